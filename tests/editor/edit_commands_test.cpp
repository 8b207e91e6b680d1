/*
 * Presses the editor's shortcut and menu keys in a headless application, then checks the document,
 * the clipboard, the menu items and the windows. The fixture shows the editor; setDoc and
 * setClipboard set up the starting state inside h.run, h.press sends the keys, and the checks read
 * the result back through ed(), box() and h.app(). The enabled state of the Edit items is kept
 * between openings of the menu, so a shortcut acts on what the last opening found, or on all items
 * enabled if there was none. Ctrl+W swaps two text boxes, so the active one has to be looked up
 * again after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "accessories/about/about_scrivex.h"
#include "accessories/clipboard/clipbd.h"
#include "editor/sdi_notepad.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// GoogleTest builds a new fixture object for each test, so h and the editor shown in it are not
// carried over from one test to the next.
class EditCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    // Looks up the active box on every call. A reference kept across Ctrl+W would still point to
    // the box that has just been hidden.
    TextBox& box() { return ed().activeEdit(); }
    // A document with a selection, not marked as changed.
    void setDoc(const std::string& text, int start, int length = 0) {
        h.run([&] {
            // The text goes in first because the selection is a position within it. The flag is
            // cleared last, so whatever the earlier steps do to it, the test starts from an
            // unchanged document.
            box().setText(text);
            box().setSelStart(start);
            box().setSelLength(length);
            ed().state.DocChanged = false;
        });
    }
    void setClipboard(const std::string& text) {
        h.run([&] { h.app().setClipboardText(text); });
    }
    // Opens the Edit menu (its title's Click runs first) and closes it again.
    void openAndCloseEditMenu() {
        h.press(altKey('E'));
        // A failing ASSERT returns from this helper only; the test that called it carries on with
        // its next line.
        ASSERT_TRUE(ed().menuOpen());
        h.press(key::Escape);
        ASSERT_FALSE(ed().menuOpen());
    }
    bool enabled(const char* item) { return ed().menu(item).enabled(); }
    Headless h;
};

TEST_F(EditCommandsTest, SelectAllThenDeleteEmptiesTheDocument) {
    setDoc("first line\r\nsecond line", 3);
    setClipboard("kept");
    h.press(ctrlKey('S'));
    EXPECT_EQ(box().selStart(), 0);
    // 10 characters, 2 for the \r\n and 11 more: a line break counts as two positions in the
    // selection.
    EXPECT_EQ(box().selLength(), 23);
    EXPECT_FALSE(ed().state.DocChanged);
    h.press(ctrlKey('L'));
    EXPECT_EQ(box().text(), "");
    EXPECT_TRUE(ed().state.DocChanged);
    // Delete removes the selection without passing it through the clipboard, which is what sets it
    // apart from Cut.
    EXPECT_EQ(h.app().clipboardText(), "kept");
}

TEST_F(EditCommandsTest, DeleteWithNothingSelectedChangesNothing) {
    setDoc("abc", 1);
    h.press(ctrlKey('L'));
    EXPECT_EQ(box().text(), "abc");
    EXPECT_FALSE(ed().state.DocChanged);
}

TEST_F(EditCommandsTest, CutAndCopyPutTheSelectionOnBothClipboards) {
    setDoc("one two three", 4, 3);
    h.press(ctrlKey('O'));
    EXPECT_EQ(h.app().clipboardText(), "two");
    // The screen is offered the text separately from the application's own clipboard, so a copy
    // that reached only one of them would fail here.
    EXPECT_EQ(h.screen().offeredClipboard(), "two");
    EXPECT_EQ(box().text(), "one two three");
    EXPECT_FALSE(ed().state.DocChanged);

    setDoc("one two three", 8, 5);
    h.press(ctrlKey('C'));
    EXPECT_EQ(h.app().clipboardText(), "three");
    EXPECT_EQ(h.screen().offeredClipboard(), "three");
    EXPECT_EQ(box().text(), "one two ");
    // The caret stays where the cut text began: "three" started at 8, which is now the end of the
    // text.
    EXPECT_EQ(box().selStart(), 8);
    EXPECT_TRUE(ed().state.DocChanged);
}

TEST_F(EditCommandsTest, CutOrCopyWithNothingSelectedEmptiesTheClipboard) {
    for (char accelerator : {'O', 'C'}) {
        SCOPED_TRACE(accelerator);
        setDoc("abc", 1);
        // Filled again on each pass; otherwise Cut would find the clipboard already emptied by
        // Copy and the check would prove nothing.
        setClipboard("old");
        h.press(ctrlKey(accelerator));  // still enabled: the Edit menu was never opened
        EXPECT_EQ(h.app().clipboardText(), "");
        EXPECT_EQ(box().text(), "abc");
    }
}

TEST_F(EditCommandsTest, PasteLeavesTheCaretRightAfterThePastedText) {
    struct Case {
        // The expected caret is start plus the length of the pasted text, whatever was selected:
        // "big " at 6 gives 6 + 4 = 10, and "a\r\nb" at 0 gives 4 because \r and \n both count.
        int start, length;
        const char* clipboard;
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {6, 0, "big ", "hello big world", 10},     // in the middle of a line
        {6, 5, "there", "hello there", 11},        // over a selection
        {0, 0, "a\r\nb", "a\r\nbhello world", 4},  // a line break inside
        {6, 5, "", "hello ", 6},                   // an empty clipboard removes the selection
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setDoc("hello world", c.start, c.length);
        setClipboard(c.clipboard);
        h.press(ctrlKey('P'));
        EXPECT_EQ(box().text(), c.text);
        EXPECT_EQ(box().selStart(), c.caret);
        EXPECT_EQ(box().selLength(), 0);
    }
    // Near the length limit only part of the clipboard goes in; the caret follows that part.
    setDoc(std::string(TextBox::kMaxLength - 7, 'x'), 10);
    // The document is 7 characters short of the limit, so 7 of the 100 go in. They fill positions
    // 10 to 16, the next character is an old x, and the caret ends at 10 + 7 = 17.
    setClipboard(std::string(100, 'p'));
    h.press(ctrlKey('P'));
    EXPECT_EQ(box().text().size(), static_cast<std::size_t>(TextBox::kMaxLength));
    EXPECT_EQ(box().text().substr(10, 8), "pppppppx");
    EXPECT_EQ(box().selStart(), 17);
}

TEST_F(EditCommandsTest, OpeningTheEditMenuAloneUpdatesTheEnabledItems) {
    // Before the first opening every item is enabled.
    for (const char* item : {"mnuEditPaste", "mnuEditCopy", "mnuEditCut", "mnuEditDelete"})
        EXPECT_TRUE(enabled(item)) << item;

    setDoc("abc", 0);
    // With no selection and an empty clipboard, all four items have a reason to be disabled at the
    // next opening.
    setClipboard("");
    openAndCloseEditMenu();
    for (const char* item : {"mnuEditPaste", "mnuEditCopy", "mnuEditCut", "mnuEditDelete"})
        EXPECT_FALSE(enabled(item)) << item;
    EXPECT_TRUE(enabled("mnuEditSelectAll"));
    EXPECT_TRUE(enabled("mnuEditViewClipboard"));

    // Selecting text afterwards changes nothing until the menu is opened again: the
    // accelerators of the disabled items do nothing.
    h.press(keyOf(key::Right, true));
    h.press(keyOf(key::Right, true));
    // Makes sure there is a selection to act on; without one, the three shortcuts below would
    // leave the text alone even if they were enabled.
    ASSERT_EQ(box().selText(), "ab");
    h.press(ctrlKey('O'));
    h.press(ctrlKey('C'));
    h.press(ctrlKey('L'));
    EXPECT_EQ(h.app().clipboardText(), "");
    EXPECT_EQ(box().text(), "abc");
    EXPECT_FALSE(enabled("mnuEditCopy"));

    openAndCloseEditMenu();
    EXPECT_TRUE(enabled("mnuEditCopy"));
    EXPECT_TRUE(enabled("mnuEditCut"));
    EXPECT_TRUE(enabled("mnuEditDelete"));
    EXPECT_FALSE(enabled("mnuEditPaste"));
    // The same key that did nothing above now copies, since the second opening enabled the item.
    h.press(ctrlKey('O'));
    EXPECT_EQ(h.app().clipboardText(), "ab");

    // Paste follows the clipboard at the next opening, and the selection that has gone
    // disables the other three again.
    h.press(key::End);
    openAndCloseEditMenu();
    EXPECT_TRUE(enabled("mnuEditPaste"));
    EXPECT_FALSE(enabled("mnuEditCopy"));
}

TEST_F(EditCommandsTest, WordWrapOnOffOnKeepsTextCaretAndSelection) {
    const std::string text = "a long line of words\r\nand a second";
    setDoc(text, 7, 4);
    // The editor starts with word wrap off, so three presses give on, off, on. Box 1 is the
    // wrapping one and box 0 the other; the third pass shows that a box emptied earlier is filled
    // again properly.
    const bool expected[] = {true, false, true};
    for (bool on : expected) {
        SCOPED_TRACE(on);
        h.press(ctrlKey('W'));
        EXPECT_EQ(ed().menu("mnuEditWordWrap").checked(), on);
        EXPECT_EQ(ed().state.ActiveEdit, on ? 1 : 0);
        TextBox& shown = ed().txtEdit(on ? 1 : 0);
        TextBox& hidden = ed().txtEdit(on ? 0 : 1);
        EXPECT_TRUE(shown.visible());
        EXPECT_FALSE(hidden.visible());
        EXPECT_EQ(shown.text(), text);
        EXPECT_EQ(shown.selStart(), 7);
        EXPECT_EQ(shown.selLength(), 4);
        // The text moves rather than being copied, so the hidden box holds no stale document.
        EXPECT_EQ(hidden.text(), "");
        EXPECT_TRUE(shown.hasFocus()) << "typing goes on in the box now shown";
    }
    // setDoc cleared this flag before the loop, so toggling word wrap by itself marks the document
    // as changed.
    EXPECT_TRUE(ed().state.DocChanged);
    h.type("X");
    EXPECT_EQ(box().text(), "a long X of words\r\nand a second");  // typed over the selection
}

TEST_F(EditCommandsTest, DateAndTimeInsertsFollowTheClock) {
    struct Case {
        DateTime now;
        char accelerator;
        const char* inserted;
    };
    // The three times cover the edges of the 12-hour clock: 14:07 becomes 2:07PM, 0:05 becomes
    // 12:05AM and 12:30 stays 12:30PM. The hour and the day carry no leading zero.
    const DateTime afternoon{1994, 3, 5, 14, 7, 0};
    const DateTime afterMidnight{1994, 3, 5, 0, 5, 0};
    const DateTime noon{2001, 12, 25, 12, 30, 0};
    const Case cases[] = {
        {afternoon, 'D', " 5-Mar-1994 "},
        {afternoon, 'T', "2:07PM  "},
        {afternoon, 'A', "2:07PM  5-Mar-1994 "},
        {afterMidnight, 'T', "12:05AM  "},
        {afterMidnight, 'A', "12:05AM  5-Mar-1994 "},
        {noon, 'T', "12:30PM  "},
        {noon, 'D', " 25-Dec-2001 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inserted);
        h.clock().set(c.now);
        setDoc("[xx]", 1, 2);  // the selection is replaced
        h.press(ctrlKey(c.accelerator));
        const std::string s = c.inserted;
        EXPECT_EQ(box().text(), "[" + s + "]");
        // The insert starts at 1, after the bracket, so the 8 characters of "2:07PM  " leave the
        // caret at 9.
        EXPECT_EQ(box().selStart(), 1 + static_cast<int>(s.size()));
        EXPECT_EQ(box().selLength(), 0);
        EXPECT_TRUE(ed().state.DocChanged);
    }
}

TEST_F(EditCommandsTest, ViewClipboardOpensTheViewerModelessWithTheClipboardText) {
    setDoc("document", 2, 3);
    setClipboard("abc");
    h.press(ctrlKey('V'));
    Clipbd* viewer = h.app().loadedForm<Clipbd>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->visible());
    EXPECT_EQ(h.app().activeForm(), viewer);
    EXPECT_EQ(h.app().modalDepth(), 0);
    EXPECT_EQ(viewer->Text1().text(), "abc");

    h.press(key::End);
    // The trailing spaces are part of the test: the box holds "abcd   " on exit, but the clipboard
    // gets "abcd".
    h.type("d   ");
    h.press(altKey('I'));
    h.press(charKey('e'));
    EXPECT_FALSE(h.app().isLoaded<Clipbd>());
    EXPECT_EQ(h.app().clipboardText(), "abcd");
    EXPECT_EQ(h.app().activeForm(), &ed());
    EXPECT_EQ(box().text(), "document");
    // The keys typed in the viewer did not reach the document: positions 2 to 4 are still
    // selected.
    EXPECT_EQ(box().selText(), "cum");
}

TEST_F(EditCommandsTest, ClearClipboardEmptiesIt) {
    setClipboard("abc");
    h.press(ctrlKey('E'));
    EXPECT_EQ(h.app().clipboardText(), "");
    // An empty clipboard opens an empty viewer.
    h.press(ctrlKey('V'));
    // Checks that the key really opened the viewer before its text is read.
    ASSERT_TRUE(h.app().isLoaded<Clipbd>());
    EXPECT_EQ(h.app().form<Clipbd>().Text1().text(), "");
}

TEST_F(EditCommandsTest, AboutOpensModelessAndOkLeavesTheEditorAsItWas) {
    setDoc("some text", 5, 4);
    h.press(altKey('H'));
    h.press(charKey('a'));
    AboutScrivex* about = h.app().loadedForm<AboutScrivex>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->visible());
    EXPECT_EQ(h.app().modalDepth(), 0);
    EXPECT_EQ(h.app().activeForm(), about);
    // Enter presses OK, which unloads the window instead of just hiding it, and the editor becomes
    // active again.
    h.press(key::Enter);
    EXPECT_FALSE(h.app().isLoaded<AboutScrivex>());
    EXPECT_EQ(h.app().activeForm(), &ed());
    EXPECT_EQ(box().text(), "some text");
    EXPECT_EQ(box().selText(), "text");
    EXPECT_FALSE(ed().state.DocChanged);
}

}  // namespace
}  // namespace scrivex
