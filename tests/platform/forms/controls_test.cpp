// Controls: change and click cascades fire only on real changes; option groups; lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/textbox.h"
#include "support/headless.h"

namespace scrivex {
namespace {

using CK = ControlKind;

// The columns are kind, name, index, container, row, column, height, width and an optional
// caption. Index -1 marks a control outside an array. The two optG buttons sit in fraG, while
// optOut sits on the form itself, which the exclusivity test relies on.
const ControlSpec kControls[] = {
    {CK::CheckBox, "chkA", -1, "", 0, 0, 1, 12, "A"},
    {CK::ListBox, "lstA", -1, "", 1, 0, 4, 12},
    {CK::ComboBox, "cboA", -1, "", 6, 0, 1, 12},
    {CK::TextBox, "txtA", -1, "", 7, 0, 1, 12},
    {CK::Frame, "fraG", -1, "", 0, 14, 5, 12, "Group"},
    {CK::OptionButton, "optG", 0, "fraG", 1, 1, 1, 9, "One"},
    {CK::OptionButton, "optG", 1, "fraG", 2, 1, 1, 9, "Two"},
    {CK::OptionButton, "optOut", -1, "", 6, 14, 1, 9, "Out"},
};

// Logs events as name, index if there is one, and event: "chkA.Click", but "optG1.Click" for the
// second optG. Tests compare these strings exactly.
struct Panel : Form {
    std::vector<std::string> log;
    Panel() : Form("frmPanel") {
        addControls(kControls);
        move({0, 0, 12, 40});
        for (const auto& c : controls()) {
            // The handlers outlive this loop, so they capture a copy of the name.
            std::string n = c->name();
            c->onClick = [this, n](int i) {
                log.push_back(n + (i >= 0 ? std::to_string(i) : "") + ".Click");
            };
            c->onChange = [this, n](int) { log.push_back(n + ".Change"); };
        }
        auto& lst = get<ListBox>("lstA");
        auto& cbo = get<ComboBox>("cboA");
        // Tests rely on this order: red 0, green 1, blue 2, grey 3, with two items starting with
        // "g" for the letter search.
        for (const char* s : {"red", "green", "blue", "grey"}) {
            lst.addItem(s);
            cbo.addItem(s);
        }
    }
};

struct ControlsTest : ::testing::Test {
    Headless h;
    Panel* f = nullptr;
    void SetUp() override {
        f = &h.app().form<Panel>();
        h.run([&] { f->show(); });
        // Drops whatever building and showing the form logged, so that a test sees only its own
        // events.
        f->log.clear();
    }
};

// The terminal's caret shows only where typing goes; the other controls show their focus in
// their own cells, which stay readable.
TEST_F(ControlsTest, OnlyTextBoxesShowTheCaret) {
    struct Case {
        const char* name;
        int index;
        bool caret;
        Point cue;  // control-relative: a cell drawn inverted while it has the focus
    };
    // A cue row of -1 means that no inverted cell is checked, as for the text box, which shows its
    // focus by the caret.
    const Case cases[] = {
        {"txtA", -1, true, {-1, -1}}, {"chkA", -1, false, {0, 1}}, {"optG", 0, false, {0, 1}},
        {"lstA", -1, false, {0, 0}},  {"cboA", -1, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control& ctl = *f->find(c.name, c.index);
        h.run([&] { ctl.setFocus(); });
        EXPECT_EQ(h.screen().caretShown().has_value(), c.caret);
        if (c.cue.row < 0) continue;
        const Rect r = ctl.screenRect();
        const Cell cue = h.cell(r.top + c.cue.row, r.left + c.cue.col);
        // Moving the focus away redraws the same cell without its cue, and the two colours must
        // then be exactly swapped. The focused cell was copied before the move.
        h.run([&] { f->find("txtA")->setFocus(); });
        const Cell plain = h.cell(r.top + c.cue.row, r.left + c.cue.col);
        EXPECT_EQ(cue.ch, plain.ch);  // the letter or mark stays readable
        EXPECT_EQ(cue.fg, plain.bg);
        EXPECT_EQ(cue.bg, plain.fg);
    }
}

TEST_F(ControlsTest, ProgramChangesRaiseEventsOnlyWhenValueChanges) {
    struct Step {
        std::function<void(Panel&)> act;
        std::vector<std::string> expect;
    };
    // The steps share one form, so their order counts: a repeated value comes straight after the
    // step that set it and must log nothing. The combo starts at -1, so setting -1 is no change.
    // The last step clears a list whose item 2 is selected: the index falls back to -1 without a
    // Click.
    const std::vector<Step> steps = {
        {[](Panel& p) { p.get<CheckBox>("chkA").setValue(1); }, {"chkA.Click"}},
        {[](Panel& p) { p.get<CheckBox>("chkA").setValue(1); }, {}},
        {[](Panel& p) { p.get<ListBox>("lstA").setListIndex(2); }, {"lstA.Click"}},
        {[](Panel& p) { p.get<ListBox>("lstA").setListIndex(2); }, {}},
        {[](Panel& p) { p.get<ComboBox>("cboA").setListIndex(-1); }, {}},
        {[](Panel& p) { p.get<ComboBox>("cboA").setListIndex(0); }, {"cboA.Click"}},
        {[](Panel& p) { p.get<TextBox>("txtA").setText("abc"); }, {"txtA.Change"}},
        {[](Panel& p) { p.get<TextBox>("txtA").setText("abc"); }, {}},
        {[](Panel& p) { p.get<OptionButton>("optG", 1).setValue(true); }, {"optG1.Click"}},
        {[](Panel& p) { p.get<OptionButton>("optG", 1).setValue(true); }, {}},
        {[](Panel& p) { p.get<ListBox>("lstA").clear(); }, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        f->log.clear();
        steps[i].act(*f);
        EXPECT_EQ(f->log, steps[i].expect) << "step " << i;
    }
    EXPECT_EQ(f->get<ListBox>("lstA").listIndex(), -1);
}

TEST_F(ControlsTest, MutualCascadeEndsWhenValuesSettle) {
    // Each reaction mirrors its value into the other, as settings windows do.
    auto& chk = f->get<CheckBox>("chkA");
    auto& lst = f->get<ListBox>("lstA");
    int clicks = 0;
    chk.onClick = [&](int) {
        ++clicks;
        lst.setListIndex(chk.value());
    };
    lst.onClick = [&](int) {
        ++clicks;
        chk.setValue(lst.listIndex() > 0 ? 1 : 0);
    };
    // Index 1 ticks the box, whose handler sets index 1 again, so two clicks are counted. Index 2
    // would give three, because the box would move the list back to 1 and that change would click
    // once more.
    lst.setListIndex(1);
    EXPECT_EQ(clicks, 2);  // lst -> chk -> lst(same) stops
    EXPECT_EQ(chk.value(), 1);
}

TEST_F(ControlsTest, BadValuesRaise380AndChangeNothing) {
    // Returns the error number, or 0 when nothing is thrown. An exception of another type passes
    // through and fails the test.
    auto code = [](auto&& fn) {
        try {
            fn();
        } catch (const PlatformError& e) {
            return e.number();
        }
        return 0;
    };
    // Four items allow 0 to 3, and -1 means no selection, so 4 and -2 are the nearest values out
    // of range.
    EXPECT_EQ(code([&] { f->get<ListBox>("lstA").setListIndex(4); }), 380);
    EXPECT_EQ(code([&] { f->get<ListBox>("lstA").setListIndex(-2); }), 380);
    EXPECT_EQ(code([&] { f->get<CheckBox>("chkA").setValue(2); }), 380);
    EXPECT_EQ(code([&] { f->get<CheckBox>("chkA").setForeColor(16); }), 380);
    EXPECT_EQ(f->get<ListBox>("lstA").listIndex(), -1);
    EXPECT_TRUE(f->log.empty());
}

TEST_F(ControlsTest, OptionButtonsAreExclusiveWithinTheirContainerOnly) {
    auto& one = f->get<OptionButton>("optG", 0);
    auto& two = f->get<OptionButton>("optG", 1);
    auto& out = f->get<OptionButton>("optOut");
    one.setValue(true);
    // Chosen while the first button in the frame is on, to show that a button outside the frame
    // does not clear it.
    out.setValue(true);
    EXPECT_TRUE(one.value());
    two.setValue(true);
    EXPECT_FALSE(one.value());
    EXPECT_TRUE(out.value());
    // Arrows move the choice within the group.
    two.setFocus();
    h.press(key::Up);
    EXPECT_TRUE(one.value());
    EXPECT_EQ(f->activeControl(), &one);
}

TEST_F(ControlsTest, ListKeysAndMouseSelectAndDoubleClick) {
    auto& lst = f->get<ListBox>("lstA");
    lst.setFocus();
    int dbl = 0;
    lst.onDblClick = [&](int) { ++dbl; };
    h.press(key::Down);
    EXPECT_EQ(lst.listIndex(), 0);
    h.press(key::End);
    EXPECT_EQ(lst.listIndex(), 3);
    // The search starts after the current item: from grey at 3 it wraps past red at 0 to green at
    // 1.
    h.type("g");
    EXPECT_EQ(lst.listIndex(), 1);  // next item starting with "g", wrapping
    Rect r = lst.screenRect();
    h.doubleClick(r.top + 2, r.left + 1);
    EXPECT_EQ(lst.text(), "blue");
    EXPECT_EQ(dbl, 1);
}

TEST_F(ControlsTest, ComboDropDownChoosesWithKeysAndDrawsOverWindows) {
    auto& cbo = f->get<ComboBox>("cboA");
    cbo.setFocus();
    h.press(keyOf(key::Down, false, false, true));
    ASSERT_TRUE(cbo.droppedDown());
    Rect d = cbo.dropDownRect();
    // The list opens below the box, over whatever lies there.
    std::string shown;
    // The items start one row and one column inside the drop-down, so top + 2 is item 1 and five
    // cells read its text.
    for (int c = 0; c < 5; ++c) shown += static_cast<char>(h.cell(d.top + 2, d.left + 1 + c).ch);
    EXPECT_EQ(shown, "green");
    EXPECT_EQ(h.cell(d.top, d.left).ch, 0xDA);
    h.press(key::Down);
    h.press(key::Down);
    // Two Downs from no selection have reached item 1. Clearing the log here leaves only what
    // Enter raises.
    f->log.clear();
    h.press(key::Enter);
    EXPECT_FALSE(cbo.droppedDown());
    EXPECT_EQ(cbo.text(), "green");
    EXPECT_EQ(f->log, std::vector<std::string>{"cboA.Click"});
}

TEST_F(ControlsTest, DisabledControlDrawsInDisabledColourAndIgnoresClicks) {
    auto& chk = f->get<CheckBox>("chkA");
    chk.setEnabled(false);
    h.runUntilIdle();
    Rect r = chk.screenRect();
    EXPECT_EQ(h.cell(r.top, r.left + 4).ch, 'A');
    EXPECT_EQ(h.cell(r.top, r.left + 4).fg, h.app().appearance().get(look::DisabledFg));
    h.click(r.top, r.left + 1);
    EXPECT_EQ(chk.value(), 0);
}

}  // namespace
}  // namespace scrivex
