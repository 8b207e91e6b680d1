// Pasted text on the headless screen: it goes into the focused text box as text, and never
// reaches menus, accelerators, access letters or the default button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/textbox.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// These entries are what a wrongly handled paste could set off: the access letter F opens the
// menu, N picks the entry in it, and Ctrl+N reaches that entry with the menu closed.
const MenuSpec kMenu[] = {
    {0, "mnuFile", -1, "&File"},
    {1, "mnuFileNew", -1, "&New\tCtrl+N", accelCtrl('N')},
};

// Only txtEdit carries the multi-line flag, so the two boxes cover both treatments of line breaks
// and tabs. cmdOK is the default button, the one a stray Enter would press.
const ControlSpec kControls[] = {
    {ControlKind::TextBox, "txtEdit", -1, "", 0, 0, 8, 40, "", -1, -1, -1, cf::MultiLine},
    {ControlKind::TextBox, "txtName", -1, "", 9, 0, 1, 20},
    {ControlKind::CommandButton, "cmdOK", -1, "", 11, 0, 1, 8, "&OK", -1, -1, -1, cf::Default},
};

// Each handler logs its own word, so the log shows which route was taken, and an empty log shows
// that none was.
struct PasteForm : Form {
    std::vector<std::string> log;
    PasteForm() : Form("frmPaste") {
        setCaption("Paste");
        setMenu(kMenu);
        addControls(kControls);
        move({0, 0, 15, 60});
        menu("mnuFile").onClick = [this](int) { log.push_back("menu"); };
        menu("mnuFileNew").onClick = [this](int) { log.push_back("accelerator"); };
        get<CommandButton>("cmdOK").onClick = [this](int) { log.push_back("default button"); };
    }
};

struct PasteTest : ::testing::Test {
    Headless h;
    PasteForm* f = nullptr;
    void SetUp() override {
        f = &h.app().form<PasteForm>();
        h.run([&] { f->show(); });
    }
    TextBox& edit() { return f->get<TextBox>("txtEdit"); }
    TextBox& name() { return f->get<TextBox>("txtName"); }
    // Queues the text as one event and runs the form until idle, so callers can check the result
    // at once. The refused count travels beside the text, not in it.
    void paste(std::string text, int refused = 0) {
        h.screen().queue(PasteEvent{std::move(text), refused});
        h.runUntilIdle();
    }
};

TEST_F(PasteTest, TextGoesInAsTextWithLineBreaksAsTheBoxTakesThem) {
    struct Case {
        const char* what;
        bool multiLine;
        std::string pasted;
        int refused;
        std::string want;
        int beeps;
    };
    // A multi-line box stores each LF as CR LF, so the 13 pasted bytes of the first row become 16.
    // A one-line box drops breaks and tabs without a beep. Two refused characters still give a
    // single beep.
    const Case cases[] = {
        {"lines in a multi-line box", true, "one\ntwo\n\nfour", 0, "one\r\ntwo\r\n\r\nfour", 0},
        {"a tab in a multi-line box", true, "a\tb", 0, "a\tb", 0},
        {"PC-set letters", true, "caf\x82 \xc4\xc4", 0, "caf\x82 \xc4\xc4", 0},
        {"lines in a one-line box", false, "New\nFolder\n", 0, "NewFolder", 0},
        {"a tab in a one-line box", false, "a\tb", 0, "ab", 0},
        {"refused characters beep", false, "ab", 2, "ab", 1},
        {"only refused characters", true, "", 1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextBox& box = c.multiLine ? edit() : name();
        box.setText("");
        box.setFocus();
        h.runUntilIdle();
        // The beep counter runs on through all the cases, so each one compares against its own
        // starting value.
        const int beeps = h.screen().beeps();
        paste(c.pasted, c.refused);
        EXPECT_EQ(box.text(), c.want);
        EXPECT_EQ(box.selStart(), static_cast<int>(c.want.size()));
        EXPECT_EQ(h.screen().beeps() - beeps, c.beeps);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(f->log.empty()) << f->log.front();
}

TEST_F(PasteTest, ReplacesTheSelectionAsOneChangeThatUndoes) {
    edit().setFocus();
    edit().setText("Dear Sir");
    edit().setSelStart(5);
    // Bytes 5 to 7, "Sir", are selected. The start is set first because moving it drops any
    // selection.
    edit().setSelLength(3);
    int changes = 0;
    // Attached after setText, so only the paste is counted. Removing "Sir" and inserting two lines
    // must arrive as one change.
    edit().onChange = [&](int) { ++changes; };
    paste("Madam\nYours");
    EXPECT_EQ(edit().text(), "Dear Madam\r\nYours");
    EXPECT_EQ(changes, 1);
    edit().undo();
    EXPECT_EQ(edit().text(), "Dear Sir");
}

TEST_F(PasteTest, TheLengthLimitHoldsWithoutHalfALineBreak) {
    edit().setFocus();
    edit().setText(std::string(TextBox::kMaxLength - 5, 'x'));
    edit().setSelStart(TextBox::kMaxLength);
    const int beeps = h.screen().beeps();
    paste("abcd\nefgh");  // "abcd" and the CR fit; half a line break would not do
    // Five bytes were free and "abcd" took four. The line break needs two, so it is left out
    // whole, and the text after it is dropped too, although one byte is still free.
    EXPECT_EQ(edit().text().size(), static_cast<std::size_t>(TextBox::kMaxLength - 1));
    EXPECT_EQ(edit().text().substr(edit().text().size() - 5), "xabcd");
    EXPECT_EQ(h.screen().beeps() - beeps, 1);
    // One byte fills the box exactly and must not beep; the next paste has no room and gives the
    // second beep.
    paste("z");
    EXPECT_EQ(edit().text().size(), static_cast<std::size_t>(TextBox::kMaxLength));
    paste("more");
    EXPECT_EQ(edit().text().size(), static_cast<std::size_t>(TextBox::kMaxLength));
    EXPECT_EQ(h.screen().beeps() - beeps, 2);
}

TEST_F(PasteTest, NeverReachesMenusAcceleratorsOrTheDefaultButton) {
    // On the button: nothing takes text, and a line break is no Enter.
    f->get<CommandButton>("cmdOK").setFocus();
    h.runUntilIdle();
    // As keys these bytes would be Enter, Ctrl+N (code 14) and the letter F. The literal is split
    // because "\x0eF" would read F as another hex digit.
    paste(
        "\n\x0e"
        "F");
    // With the menu open the text goes nowhere and the menu stays.
    name().setFocus();
    h.press(altKey('F'));
    ASSERT_EQ(f->log, std::vector<std::string>{"menu"});
    // Typed into the open menu, "n" would choose the New entry. The log must keep just the one
    // entry that Alt+F made.
    paste("n\n");
    EXPECT_EQ(name().text(), "");
    EXPECT_TRUE(f->menuOpen());
    h.press(key::Escape);
    ASSERT_FALSE(f->menuOpen());
    EXPECT_EQ(f->log, std::vector<std::string>{"menu"});
    // The reaction that sees typed characters sees pasted ones, and may refuse them.
    name().onKeyPress = [](int, int& ascii) {
        // Setting the code to 0 swallows the character. The digits go this way and the box itself
        // drops the line break, so "a1b2\nc3" ends as "abc".
        if (ascii >= '0' && ascii <= '9') ascii = 0;
    };
    name().setFocus();
    paste("a1b2\nc3");
    EXPECT_EQ(name().text(), "abc");
    EXPECT_EQ(f->log, std::vector<std::string>{"menu"});
}

}  // namespace
}  // namespace scrivex
