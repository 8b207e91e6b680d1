#include "accessories/calculator/calc.h"

#include <cmath>

#include "platform/base/errors.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/sound.h"

namespace scrivex {

namespace {

using K = ControlKind;
constexpr unsigned kNoTab = cf::NoTabStop;

// The window's layout, in client-area cells. Only the key trap is a tab stop; it lies
// below the visible client area, so it takes the keys without being seen.
// clang-format off
constexpr ControlSpec kLayout[] = {
    // kind            name              idx container top left h   w   caption                    fg  bg  tab flags
    {K::Label,         "lblReadout",     -1, "",        1,  1,  3, 27, "0",                       -1, -1, -1, cf::AlignRight},
    {K::Label,         "Label1",         -1, "",        4,  0,  1, 29, "     To close CTRL + F4", 14,  1},
    {K::CommandButton, "cmdNumber",       7, "",        5,  1,  3,  5, "7",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       8, "",        5,  6,  3,  5, "8",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       9, "",        5, 11,  3,  5, "9",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       4, "",        8,  1,  3,  5, "4",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       5, "",        8,  6,  3,  5, "5",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       6, "",        8, 11,  3,  5, "6",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       1, "",       11,  1,  3,  5, "1",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       2, "",       11,  6,  3,  5, "2",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       3, "",       11, 11,  3,  5, "3",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdNumber",       0, "",       14,  1,  3, 10, "0",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdDecimal",     -1, "",       14, 11,  3,  5, ".",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdCancel",      -1, "",        5, 18,  3,  5, "C",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdCancelEntry", -1, "",        5, 23,  3,  5, "CE",                      -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdOperator",     0, "",        8, 18,  3,  5, "+",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdOperator",     1, "",        8, 23,  3,  5, "-",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdOperator",     2, "",       11, 18,  3,  5, "*",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdOperator",     3, "",       11, 23,  3,  5, "/",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdOperator",     4, "",       14, 18,  3,  5, "=",                       -1, -1, -1, kNoTab},
    {K::CommandButton, "cmdPercent",     -1, "",       14, 23,  3,  5, "%",                       -1, -1, -1, kNoTab},
    {K::PictureBox,    "pctKeyTrap",     -1, "",       18,  2,  2, 23, "",                        -1, -1,  0},
};
// clang-format on

constexpr int kRows = 19;
constexpr int kCols = 31;
constexpr const char* kTitle = "Calculator";

std::function<std::string(double, std::string_view)>& numberFormatter() {
    static std::function<std::string(double, std::string_view)> f = formatNumberForUser;
    return f;
}

// The display text with the separator in force turned into the "." of the number reading.
std::string withPoint(std::string text, const std::string& separator) {
    if (separator == ",")
        if (auto at = text.find(','); at != std::string::npos) text[at] = '.';
    return text;
}

// A result beyond the floating-point range, or an entry too long to read, is reported
// instead of shown as "Inf" or raised out of the reaction.
void reportOverflow() {
    messageBox("Overflow", mb::OkOnly, kTitle);
}

}  // namespace

CalcState& calcState() {
    static CalcState state;
    return state;
}

void setCalcNumberFormatter(std::function<std::string(double, std::string_view)> formatter) {
    numberFormatter() = formatter ? std::move(formatter) : formatNumberForUser;
}

frmCalc::frmCalc() : Form("frmCalc") {
    setCaption("Scrivex-Calculator");
    move({0, 0, kRows, kCols});
    addControls(kLayout);

    for (int d = 0; d <= 9; ++d) cmdNumber(d).onClick = [this](int i) { cmdNumber_Click(i); };
    for (int i = 0; i <= 4; ++i) cmdOperator(i).onClick = [this](int k) { cmdOperator_Click(k); };
    cmdDecimal().onClick = [this](int) { cmdDecimal_Click(); };
    cmdPercent().onClick = [this](int) { cmdPercent_Click(); };
    cmdCancel().onClick = [this](int) { cmdCancel_Click(); };
    cmdCancelEntry().onClick = [this](int) { cmdCancelEntry_Click(); };
    pctKeyTrap().onKeyPress = [this](int, int& keyAscii) { pctKeyTrap_KeyPress(keyAscii); };
}

void frmCalc::Form_Load() {
    CalcState& st = calcState();
    st.DecimalEntered = false;
    st.OperandCount = 0;
    st.InputState = "NONE";
    st.PendingOperator = "";

    // The user's decimal separator, as the pattern formatting writes the point of 1.5.
    st.DecimalSeparator = ".";
    if (numberFormatter()(1.5, "#.#").find(',') != std::string::npos) {
        st.DecimalSeparator = ",";
        cmdDecimal().setCaption(",");
    }

    // Centred, truncating: left 24, top 3 on an 80-by-25 screen.
    moveTo((app().screenRows() - height()) / 2, (app().screenCols() - width()) / 2);
}

// --- Steps shared by the reactions ---

double frmCalc::displayValue() const {
    return textToNumber(withPoint(lblReadout().caption(), calcState().DecimalSeparator));
}

void frmCalc::showNumber(double value) {
    std::string text = numberToText(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (calcState().DecimalSeparator == ",")
        if (auto at = text.find('.'); at != std::string::npos) text[at] = ',';
    lblReadout().setCaption(text);
}

void frmCalc::backToKeyTrap() {
    if (loaded()) pctKeyTrap().setFocus();
}

// --- Reactions ---

void frmCalc::cmdNumber_Click(int index) {
    CalcState& st = calcState();
    // Anything but digits before starts a new number; leading zeros stay.
    if (st.InputState != "NUMS") {
        lblReadout().setCaption("");
        st.DecimalEntered = false;
    }
    lblReadout().setCaption(lblReadout().caption() + cmdNumber(index).caption());
    st.InputState = "NUMS";
    backToKeyTrap();
}

void frmCalc::cmdDecimal_Click() {
    CalcState& st = calcState();
    if (st.InputState != "NUMS") {
        lblReadout().setCaption("0" + st.DecimalSeparator);
    } else if (!st.DecimalEntered) {
        lblReadout().setCaption(lblReadout().caption() + st.DecimalSeparator);
    }
    st.DecimalEntered = true;
    st.InputState = "NUMS";
    backToKeyTrap();
}

void frmCalc::cmdOperator_Click(int index) {
    CalcState& st = calcState();
    if (st.InputState == "NUMS") ++st.OperandCount;

    // The entry is read once; an entry too long to read leaves the accumulator as it was
    // and shows it, as a failed division does.
    double entry = 0;
    bool readable = true;
    if (st.OperandCount >= 1) {
        try {
            entry = displayValue();
        } catch (const PlatformError&) {
            readable = false;
        }
    }

    if (st.OperandCount == 1) {
        if (readable) {
            st.Accumulator = entry;
        } else {
            reportOverflow();
            showNumber(st.Accumulator);
        }
    } else if (st.OperandCount == 2) {
        double result = st.Accumulator;
        if (!readable) {
            reportOverflow();
        } else {
            st.Operand = entry;
            const std::string& op = st.PendingOperator;
            if (op == "+") {
                result = st.Accumulator + st.Operand;
            } else if (op == "-") {
                result = st.Accumulator - st.Operand;
            } else if (op == "*") {
                result = st.Accumulator * st.Operand;
            } else if (op == "/") {
                if (st.Operand == 0)
                    messageBox("Can't divide by zero", mb::OkOnly, kTitle);
                else
                    result = st.Accumulator / st.Operand;
            } else if (op == "=") {
                result = st.Operand;
            }
            if (std::isfinite(result)) {
                st.Accumulator = result;
            } else {
                reportOverflow();
            }
        }
        showNumber(st.Accumulator);
        st.OperandCount = 1;
    }
    // With no operand at all nothing is computed; the operator is only remembered.
    st.InputState = "OPS";
    st.PendingOperator = cmdOperator(index).caption();
    backToKeyTrap();
}

void frmCalc::cmdPercent_Click() {
    CalcState& st = calcState();
    // The entry state is left alone, so the next operator takes the percentage as the
    // number just entered.
    double percentage = 0;
    bool ok = true;
    try {
        percentage = displayValue() * st.Accumulator / 100;
        ok = std::isfinite(percentage);
    } catch (const PlatformError&) {
        ok = false;
    }
    if (ok)
        showNumber(percentage);
    else
        reportOverflow();
    backToKeyTrap();
}

void frmCalc::cmdCancel_Click() {
    CalcState& st = calcState();
    lblReadout().setCaption("0");
    st.DecimalEntered = false;
    st.OperandCount = 0;
    st.InputState = "NONE";
    st.PendingOperator = "";
    backToKeyTrap();
}

void frmCalc::cmdCancelEntry_Click() {
    CalcState& st = calcState();
    // The pending operation and the accumulator stay; the next digit starts the operand.
    lblReadout().setCaption("0");
    st.DecimalEntered = false;
    st.InputState = "CE";
    backToKeyTrap();
}

void frmCalc::pctKeyTrap_KeyPress(int& keyAscii) {
    int ch = keyAscii;
    // Every character is taken here, so none goes on to the window's own keys.
    keyAscii = 0;
    if (ch >= '0' && ch <= '9') {
        cmdNumber_Click(ch - '0');
        return;
    }
    switch (ch) {
        case 8:
            cmdCancelEntry_Click();
            break;
        case 13:
            cmdOperator_Click(4);
            break;
        case 27:
            cmdCancel_Click();
            break;
        case '%':
            cmdPercent_Click();
            break;
        case '*':
            cmdOperator_Click(2);
            break;
        case '+':
            cmdOperator_Click(0);
            break;
        case '-':
            cmdOperator_Click(1);
            break;
        case ',':
        case '.':
            cmdDecimal_Click();
            break;
        case '/':
            cmdOperator_Click(3);
            break;
        case '=':
            cmdOperator_Click(4);
            break;
        default:
            beep();
            break;
    }
}

}  // namespace scrivex
