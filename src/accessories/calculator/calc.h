// The calculator: a four-function pocket calculator with a percent key. It works strictly
// from left to right with one pending operator, so 2 + 3 * 4 = gives 20. The buttons work
// with the mouse; the keyboard reaches the calculator through the key trap, an off-screen
// picture box that always holds the focus, whose key presses are dispatched on the typed
// character (arrow and editing keys type none, so they do nothing).
//
// The window is closed with Ctrl+F4 and has no handling of its own for it; showing it again
// loads it again, which starts a new entry but keeps the accumulator.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace scrivex {

// The calculator's state. Lifetime: the whole run of the program, across any number of
// unloads and loads of the window; each load sets everything again except Accumulator and
// Operand (a test that starts a fresh application resets it by assigning {}).
struct CalcState {
    // What the last input was: "NONE" (nothing since clearing), "NUMS" (digits or the
    // decimal key), "OPS" (an operator) or "CE" (clear entry).
    std::string InputState = "NONE";
    std::string PendingOperator;  // "" or the caption of the last operator button
    int OperandCount = 0;         // 0, 1 or 2
    bool DecimalEntered = false;  // the number being entered has its separator
    double Accumulator = 0;
    double Operand = 0;
    std::string DecimalSeparator = ".";  // "." or ","
};

CalcState& calcState();

// How a load learns the user's decimal separator: it formats 1.5 with the pattern "#.#"
// through this function, which is formatNumberForUser unless a test puts a formatter of a
// decimal-comma locale in its place. An empty function restores the default.
void setCalcNumberFormatter(std::function<std::string(double, std::string_view)> formatter);

class frmCalc : public Form {
  public:
    frmCalc();

    void Form_Load() override;

    // Reactions.
    void cmdNumber_Click(int index);
    void cmdDecimal_Click();
    void cmdOperator_Click(int index);
    void cmdPercent_Click();
    void cmdCancel_Click();
    void cmdCancelEntry_Click();
    void pctKeyTrap_KeyPress(int& keyAscii);

    Label& lblReadout() const { return get<Label>("lblReadout"); }
    Label& Label1() const { return get<Label>("Label1"); }
    CommandButton& cmdNumber(int index) const { return get<CommandButton>("cmdNumber", index); }
    CommandButton& cmdDecimal() const { return get<CommandButton>("cmdDecimal"); }
    CommandButton& cmdOperator(int index) const { return get<CommandButton>("cmdOperator", index); }
    CommandButton& cmdPercent() const { return get<CommandButton>("cmdPercent"); }
    CommandButton& cmdCancel() const { return get<CommandButton>("cmdCancel"); }
    CommandButton& cmdCancelEntry() const { return get<CommandButton>("cmdCancelEntry"); }
    PictureBox& pctKeyTrap() const { return get<PictureBox>("pctKeyTrap"); }

  private:
    // The display as a number: the separator in force turned into ".". Raises Overflow (6)
    // for an entry beyond the floating-point range.
    double displayValue() const;
    // Shows a number without its leading blank and with the separator in force.
    void showNumber(double value);
    // Every button handler ends here, so that typed keys keep reaching the key trap.
    void backToKeyTrap();
};

}  // namespace scrivex
