/*
 * Pins down how the editor hands a document over between text box 0 (wrap off) and box 1 (wrap
 * on), by setting the menu's check mark, running ApplyWordWrap inside h.run and then reading both
 * boxes.
 */
#include <gtest/gtest.h>

#include "editor/sdi_notepad.h"
#include "support/headless.h"

namespace scrivex {
namespace {

class ApplyWordWrapTest : public testing::Test {
  protected:
    void SetUp() override {
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    // Changes the mark only; the tests call ApplyWordWrap themselves afterwards, and it picks the
    // box from this mark.
    void setWrap(bool on) { ed().menu("mnuEditWordWrap").setChecked(on); }
    Headless h;
};

TEST_F(ApplyWordWrapTest, MovesTextCaretAndSelectionIntoTheCheckedBox) {
    h.run([&] {
        ed().txtEdit(0).setText("one two\r\nthree");
        // Start 4 skips "one " and length 3 covers "two", so a lost caret or selection would show.
        ed().txtEdit(0).setSelStart(4);
        ed().txtEdit(0).setSelLength(3);
        // Cleared after setText, so the true value expected below must come from the switch.
        ed().state.DocChanged = false;
        setWrap(true);
        ed().ApplyWordWrap();
    });
    EXPECT_EQ(ed().state.ActiveEdit, 1);
    EXPECT_EQ(ed().txtEdit(1).text(), "one two\r\nthree");
    EXPECT_EQ(ed().txtEdit(1).selStart(), 4);
    EXPECT_EQ(ed().txtEdit(1).selLength(), 3);
    EXPECT_TRUE(ed().txtEdit(1).visible());
    EXPECT_FALSE(ed().txtEdit(0).visible());
    EXPECT_EQ(ed().txtEdit(0).text(), "");
    EXPECT_TRUE(ed().state.DocChanged);

    // The way back starts with box 0 empty, so its text and selection can only come from box 1.
    h.run([&] {
        setWrap(false);
        ed().ApplyWordWrap();
    });
    EXPECT_EQ(ed().state.ActiveEdit, 0);
    EXPECT_EQ(ed().txtEdit(0).text(), "one two\r\nthree");
    EXPECT_EQ(ed().txtEdit(0).selStart(), 4);
    EXPECT_EQ(ed().txtEdit(0).selLength(), 3);
    EXPECT_TRUE(ed().txtEdit(0).visible());
    EXPECT_FALSE(ed().txtEdit(1).visible());
    EXPECT_EQ(ed().txtEdit(1).text(), "");
}

// With the mark left off, box 0 is both source and target, and "letter" is lost: flip the mark
// before each call.
TEST_F(ApplyWordWrapTest, UnchangedCheckMarkEmptiesTheDocument) {
    h.run([&] {
        ed().txtEdit(0).setText("letter");
        ed().ApplyWordWrap();
    });
    EXPECT_EQ(ed().state.ActiveEdit, 0);
    EXPECT_EQ(ed().txtEdit(0).text(), "");
    EXPECT_TRUE(ed().txtEdit(0).visible());
}

}  // namespace
}  // namespace scrivex
