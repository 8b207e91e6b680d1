// Undo and redo in the editor's text boxes: a script of edits, and the text after each
// Ctrl+Z and Ctrl+Y.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/sdi_notepad.h"
#include "support/headless.h"

namespace scrivex {
namespace {

class UndoTest : public testing::Test {
  protected:
    void SetUp() override {
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    TextBox& box() { return ed().activeEdit(); }
    // Runs a script: each step is "type:<text>", a key ("Z" undo, "Y" redo, "BS", "DEL",
    // "LEFT", "HOME", "SHIFT-END", "CUT", "PASTE", "DATE", "WRAP") and the expected text after.
    struct Step {
        std::string action;
        std::string text;
    };
    void runScript(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.action);
            if (s.action.rfind("type:", 0) == 0)
                h.type(s.action.substr(5));
            else if (s.action == "Z")
                h.press(ctrlKey('Z'));
            else if (s.action == "Y")
                h.press(ctrlKey('Y'));
            else if (s.action == "BS")
                h.press(key::Backspace);
            else if (s.action == "DEL")
                h.press(key::Delete);
            else if (s.action == "LEFT")
                h.press(key::Left);
            else if (s.action == "HOME")
                h.press(key::Home);
            else if (s.action == "SHIFT-END")
                h.press(keyOf(key::End, true));
            else if (s.action == "CUT")
                h.press(ctrlKey('C'));
            else if (s.action == "PASTE")
                h.press(ctrlKey('P'));
            else if (s.action == "DATE")
                h.press(ctrlKey('D'));
            else if (s.action == "WRAP")
                h.press(ctrlKey('W'));
            else
                FAIL() << "unknown action";
            EXPECT_EQ(box().text(), s.text);
        }
    }
    Headless h;
};

TEST_F(UndoTest, TypingRunsAreOneStepAndRedoMakesThemAgain) {
    runScript({
        {"type:hello", "hello"},
        {"Z", ""},
        {"Z", ""},  // nothing left: no change
        {"Y", "hello"},
        {"Y", "hello"},
        {"type: world", "hello world"},
        {"Z", "hello"},
        {"type:!", "hello!"},  // a new change forgets what was undone
        {"Y", "hello!"},
        {"Z", "hello"},
        {"Z", ""},
    });
}

TEST_F(UndoTest, DeletionRunsCutPasteAndInsertsAreStepsOfTheirOwn) {
    runScript({
        {"type:abcdef", "abcdef"},
        {"BS", "abcde"},
        {"BS", "abcd"},
        {"Z", "abcdef"},  // both Backspaces at once
        {"HOME", "abcdef"},
        {"DEL", "bcdef"},
        {"DEL", "cdef"},
        {"Z", "abcdef"},
        {"SHIFT-END", "abcdef"},
        {"CUT", ""},
        {"PASTE", "abcdef"},
        {"PASTE", "abcdefabcdef"},
        {"Z", "abcdef"},
        {"Z", ""},
        {"Z", "abcdef"},  // selected again, as it was before the cut
        {"DATE", " 5-Mar-1994 "},
        {"Z", "abcdef"},
        {"Y", " 5-Mar-1994 "},
    });
}

TEST_F(UndoTest, UndoBringsBackTheSelectionAndMarksTheDocumentChanged) {
    h.type("one two");
    h.run([&] {
        box().setSelStart(4);
        box().setSelLength(3);
        ed().state.DocChanged = false;
    });
    h.type("X");
    EXPECT_EQ(box().text(), "one X");
    h.run([&] { ed().state.DocChanged = false; });
    h.press(ctrlKey('Z'));
    EXPECT_EQ(box().text(), "one two");
    EXPECT_EQ(box().selStart(), 4);
    EXPECT_EQ(box().selLength(), 3);
    EXPECT_TRUE(ed().state.DocChanged);
}

TEST_F(UndoTest, WordWrapKeepsTheHistoryAndNewStartsAFreshOne) {
    runScript({
        {"type:first", "first"},
        {"WRAP", "first"},
        {"type: second", "first second"},
        {"Z", "first"},
        {"Z", ""},
        {"Y", "first"},
        {"WRAP", "first"},
        {"Z", ""},
    });
    h.type("unsaved");
    h.run([&] { ed().state.DocChanged = false; });  // so New asks nothing
    h.press(key::F(2));
    EXPECT_EQ(box().text(), "");
    h.press(ctrlKey('Z'));
    EXPECT_EQ(box().text(), "");
}

}  // namespace
}  // namespace scrivex
