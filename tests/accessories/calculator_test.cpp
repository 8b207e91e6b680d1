/*
 * Drives the calculator window through simulated keys and clicks, then compares its display and
 * the shared calcState() with expected values. That state and the number formatter live outside
 * the window, so the fixture resets the first before each test and the second after it. Tests that
 * need a clean accumulator between cases reset the state again and close the window; others
 * deliberately carry it over to check what survives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessories/calculator/calc.h"
#include "platform/runtime/numbers.h"
#include "support/headless.h"
#include "support/recording_sound.h"

namespace scrivex {
namespace {

using testing_sound::SoundRecorder;

// Ctrl+F4, the key the window's own note names for closing it.
const KeyEvent kCloseKey = keyOf(key::F(4), false, true);

class CalcTest : public ::testing::Test {
  protected:
    // The state outlives a window, so without this a test would start with the accumulator the
    // previous one left.
    CalcTest() { calcState() = {}; }
    // Removes the decimal-comma formatter one test installs, which would otherwise change the
    // numbers in later tests.
    ~CalcTest() override { setCalcNumberFormatter({}); }

    frmCalc& show() {
        h.run([&] { h.app().form<frmCalc>().show(); });
        return h.app().form<frmCalc>();
    }
    // Looks the form up on each call, so it also works after a window has been closed and
    // reopened.
    std::string readout() { return h.app().form<frmCalc>().lblReadout().caption(); }

    Headless h;
    SoundRecorder sound;
};

TEST_F(CalcTest, LayoutCentredWithTheKeyTrapOutOfSight) {
    frmCalc& calc = show();
    EXPECT_EQ(calc.caption(), "Scrivex-Calculator");
    EXPECT_EQ(calc.rect(), (Rect{3, 24, 19, 31}));
    // One string for each of the window's 19 rows, borders included.
    const std::vector<std::string> expected = {
        "┌──── Scrivex-Calculator ─────┐", "│                             │",
        "│                           0 │", "│                             │",
        "│                             │", "│     To close CTRL + F4      │",
        "│ ┌───┐┌───┐┌───┐  ┌───┐┌───┐ │", "│ │ 7 ││ 8 ││ 9 │  │ C ││CE │ │",
        "│ └───┘└───┘└───┘  └───┘└───┘ │", "│ ┌───┐┌───┐┌───┐  ┌───┐┌───┐ │",
        "│ │ 4 ││ 5 ││ 6 │  │ + ││ - │ │", "│ └───┘└───┘└───┘  └───┘└───┘ │",
        "│ ┌───┐┌───┐┌───┐  ┌───┐┌───┐ │", "│ │ 1 ││ 2 ││ 3 │  │ * ││ / │ │",
        "│ └───┘└───┘└───┘  └───┘└───┘ │", "│ ┌────────┐┌───┐  ┌───┐┌───┐ │",
        "│ │   0    ││ . │  │ = ││ % │ │", "│ └────────┘└───┘  └───┘└───┘ │",
        "└─────────────────────────────┘",
    };
    for (int r = 0; r < 19; ++r) {
        // The row comes back as UTF-8, so both the offset and the length below count bytes, not
        // columns.
        std::string row = h.row(3 + r);
        // 24 wallpaper cells of three bytes each come before the window.
        EXPECT_EQ(row.substr(24 * 3, expected[r].size()), expected[r]) << "row " << r;
    }
    // The first letter of the "To close" note: window row 5 and column 6, with the window at row 3
    // and column 24.
    Cell note = h.cell(8, 30);
    EXPECT_EQ(note.fg, Colour(14));
    EXPECT_EQ(note.bg, Colour(1));
    // The key trap holds the focus and is the only tab stop.
    EXPECT_EQ(calc.activeControl(), &calc.pctKeyTrap());
    for (const auto& c : calc.controls()) {
        if (c.get() != &calc.pctKeyTrap()) {
            EXPECT_FALSE(c->tabStop()) << c->name();
        }
    }
}

// Keys typed into the key trap, in steps: after each step's keys the display shows its text.
struct Step {
    const char* keys;
    const char* shows;
};
// A named case; its steps run in one window, so each step starts from what the one before left.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST_F(CalcTest, EvaluatesFromLeftToRightWithOnePendingOperator) {
    // An operator first completes the one pending: "2+3*" shows 5, and "4=" then gives 20, not the
    // 14 that precedence would give. Percent takes its share of the accumulator: in "50+10%" it is
    // 50 * 10 / 100 = 5, which "=" adds to make 55.
    const Sequence cases[] = {
        {"sum, = again", {{"7+8=", "15"}, {"=", "15"}}},
        {"no precedence", {{"2+3*", "5"}, {"4=", "20"}}},
        {"second operator replaces the first", {{"9+-4=", "5"}}},
        {"percent of the accumulator", {{"50+10%", "5"}, {"=", "55"}}},
        {"a number after = starts again", {{"2+3=", "5"}, {"7+", "7"}, {"1=", "8"}}},
        {"Esc is C and keeps the accumulator", {{"6*2=", "12"}, {"\x1b", "0"}, {"50%", "6"}}},
        {"Backspace is CE", {{"5+\b", "0"}, {"4=", "9"}}},
        {"CE's zero is the next operand", {{"5+\b=", "0"}, {"3+2=", "5"}}},
        {"fraction without a leading zero", {{"1/2=", ".5"}}},
        {"decimal key first, then again", {{".", "0."}, {".", "0."}, {"5", "0.5"}}},
        {"one separator per number", {{"1.2.3", "1.23"}}},
        {"leading zeros stay", {{"00", "00"}}},
        {"after C an operator is forgotten", {{"\x1b+5=", "5"}}},
        {"Enter is =", {{"6*7\r", "42"}}},
        {"negative result", {{"3-5=", "-2"}}},
        {"comma types the separator too", {{"1,5+1=", "2.5"}}},
        {"exponent form", {{"1000000*1000000000=", "1E+15"}}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        calcState() = {};
        show();
        for (const Step& s : c.steps) {
            h.type(s.keys);
            EXPECT_EQ(readout(), s.shows) << "after " << s.keys;
        }
        EXPECT_TRUE(h.dialogs().empty());
        // Closing the window makes the next case's show() load a new one.
        h.press(kCloseKey);
    }
}

TEST_F(CalcTest, ReportsDivisionByZeroAndOverflowKeepingTheAccumulator) {
    // 1E200 fits in a double, but its square, 1E400, does not; 400 nines are already too large as
    // a single operand. The cases thus overflow both in the arithmetic and in reading the number.
    const std::string huge = "1" + std::string(200, '0');
    const std::string tooLong(400, '9');
    struct Case {
        std::string keys;
        const char* message;
        const char* shows;
        double accumulator;
    };
    // When an operand fails to convert, the accumulator keeps its earlier value: 3 after "3+", or
    // 0 when nothing came before. In the percent case the product overflows, so the display still
    // shows the 201 digits typed.
    const Case cases[] = {
        {"5/0=", "Can't divide by zero", "5", 5},
        {huge + "*" + huge + "=", "Overflow", "1E+200", 1e200},
        {"3+" + tooLong + "=", "Overflow", "3", 3},
        {tooLong + "+", "Overflow", "0", 0},
        {huge + "+" + huge + "%", "Overflow", huge.c_str(), 1e200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.substr(0, 12));
        calcState() = {};
        show();
        // Set up before typing, because the message box opens while the keys are being handled and
        // needs an Enter to close it.
        h.whenModal([&](Form&) { h.queueKey(key::Enter); });
        // The list of dialogs grows from case to case, so the count is compared with its value
        // before the keys.
        size_t before = h.dialogs().size();
        h.type(c.keys);
        ASSERT_EQ(h.dialogs().size(), before + 1);
        EXPECT_EQ(h.dialogs().back().text, c.message);
        EXPECT_EQ(h.dialogs().back().title, "Calculator");
        EXPECT_EQ(h.dialogs().back().style, 0);
        EXPECT_EQ(readout(), c.shows);
        EXPECT_EQ(calcState().Accumulator, c.accumulator);
        // Nothing raised out of the key handler: the calculator goes on working.
        h.type(
            "\x1b"
            "2+2=");
        EXPECT_EQ(readout(), "4");
        h.press(kCloseKey);
    }
}

TEST_F(CalcTest, DispatchesOnTheTypedCharacterAndBeepsAtOthers) {
    show();
    h.type("12");
    // Keys that type no character share their key codes with "%", "&", "(", "." and "-".
    for (int code : {key::Left, key::Up, key::Right, key::Down, key::Delete, key::Home})
        h.press(code);
    EXPECT_EQ(readout(), "12");
    EXPECT_EQ(sound->beeps, 0);
    h.type("x&(");
    h.press(key::Tab);
    EXPECT_EQ(readout(), "12");
    // One beep each for "x", "&", "(" and Tab; the earlier cursor and editing keys were silent.
    EXPECT_EQ(sound->beeps, 4);
    EXPECT_EQ(h.app().form<frmCalc>().activeControl(), &h.app().form<frmCalc>().pctKeyTrap());
}

TEST_F(CalcTest, ButtonsComputeAndGiveTheFocusBackToTheKeyTrap) {
    frmCalc& calc = show();
    auto click = [&](CommandButton& b) {
        // Already in screen coordinates, so no client origin is added; one row down and one column
        // in falls inside the button's border.
        Rect r = b.screenRect();
        h.click(r.top + 1, r.left + 1);
        EXPECT_EQ(calc.activeControl(), &calc.pctKeyTrap()) << b.name();
    };
    click(calc.cmdNumber(4));
    click(calc.cmdNumber(0));
    click(calc.cmdOperator(2));
    click(calc.cmdNumber(3));
    click(calc.cmdDecimal());
    click(calc.cmdNumber(5));
    click(calc.cmdOperator(4));
    // 40 * 3.5 = 140: operator button 2 multiplies and button 4 is "=".
    EXPECT_EQ(readout(), "140");
    click(calc.cmdCancelEntry());
    EXPECT_EQ(readout(), "0");
    click(calc.cmdPercent());
    // Clearing the entry left the accumulator at 140, so percent gives 140 * 0 / 100 = 0 here and
    // 140 * 5 / 100 = 7 after the 5.
    EXPECT_EQ(readout(), "0");
    click(calc.cmdNumber(5));
    click(calc.cmdPercent());
    EXPECT_EQ(readout(), "7");
    click(calc.cmdCancel());
    EXPECT_EQ(readout(), "0");
    EXPECT_EQ(calcState().InputState, "NONE");
    EXPECT_EQ(calcState().Accumulator, 140);
    // Keys still reach the calculator.
    h.type("9-1=");
    EXPECT_EQ(readout(), "8");
}

TEST_F(CalcTest, DecimalCommaLocale) {
    // A decimal-comma locale, as the pattern formatting of such a locale writes 1.5.
    setCalcNumberFormatter([](double value, std::string_view pattern) {
        // Formats as usual and swaps only the point, so digits and exponent stay as in the other
        // tests.
        std::string text = formatNumber(value, pattern);
        for (char& ch : text)
            if (ch == '.') ch = ',';
        return text;
    });
    frmCalc& calc = show();
    EXPECT_EQ(calc.cmdDecimal().caption(), ",");
    EXPECT_EQ(calcState().DecimalSeparator, ",");
    // The steps build on each other: "." shows "0,", and "25*2=" continues that entry as 0,25 * 2
    // = ,5. In the last case 50 * 1,5 / 100 gives ,75, and "=" adds it to 50.
    const Sequence cases[] = {
        {"comma", {{"1,5+1=", "2,5"}}},
        {"point types a comma", {{".", "0,"}, {"25*2=", ",5"}}},
        {"percent", {{"50+1,5%", ",75"}, {"=", "50,75"}}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        // The window stays open between cases; Escape clears the entry but not the accumulator,
        // which the next case's first operand replaces.
        h.press(key::Escape);
        for (const Step& s : c.steps) {
            h.type(s.keys);
            EXPECT_EQ(readout(), s.shows) << "after " << s.keys;
        }
    }
}

TEST_F(CalcTest, AccumulatorOutlivesTheWindowAndEachLoadStartsANewEntry) {
    show();
    h.type("6*2=");
    // The "+" stores 3 over the earlier 12 and is still pending when the window closes. Loading
    // again drops the operator and operand count but keeps the 3.
    h.type("3+");
    h.press(kCloseKey);
    EXPECT_FALSE(h.app().isLoaded<frmCalc>());
    show();
    EXPECT_EQ(readout(), "0");
    EXPECT_EQ(calcState().InputState, "NONE");
    EXPECT_EQ(calcState().PendingOperator, "");
    EXPECT_EQ(calcState().OperandCount, 0);
    EXPECT_EQ(calcState().Accumulator, 3);
    h.type("50%");
    // 3 * 50 / 100, worked out from the accumulator of the closed window.
    EXPECT_EQ(readout(), "1.5");
}

}  // namespace
}  // namespace scrivex
