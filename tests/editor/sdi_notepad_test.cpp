/*
 * Checks the editor window from its load step to the end of the program. Each test runs the
 * application on a simulated screen, shows the editor, and then reads its state, the position of
 * its controls, or the cells on the screen. The exit tests share a fixture that loads one more
 * window beforehand, to see that shutdown reaches it as well. Message boxes are answered by
 * handlers that have to be set up before the key or call that opens the box.
 */
#include "editor/sdi_notepad.h"

#include <gtest/gtest.h>

#include "accessories/controlpanel/control_panel.h"
#include "dialogs/cmn_dlg.h"
#include "platform/base/errors.h"
#include "platform/forms/msgbox.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// The reference belongs to the application inside h, so it is good only while h lives and the
// editor stays loaded.
frmSDINotePad& showEditor(Headless& h) {
    h.run([&] { h.app().form<frmSDINotePad>().show(); });
    return h.app().form<frmSDINotePad>();
}

// Halves go to the even neighbour: 50 - 25 leaves 12.5 and gives 12, while 28 - 25 leaves 1.5 and
// gives 2. The same holds below zero, where -2.5 gives -2. Plain integer division would fail the
// 28 and 83 cases, with 1 in place of 2.
TEST(CentreHalfEven, RoundsExactHalvesToTheEvenCell) {
    struct Case {
        int screen, window, expected;
    };
    const Case cases[] = {
        {25, 25, 0}, {43, 25, 9}, {50, 25, 12}, {28, 25, 2},  {26, 25, 0},  {83, 80, 2},
        {81, 80, 0}, {24, 25, 0}, {22, 25, -2}, {20, 25, -2}, {19, 25, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centreHalfEven(c.screen, c.window), c.expected) << c.screen << " - " << c.window;
}

TEST(EditorWindow, LoadStepSetsTheStateAndPlacesTheWindow) {
    struct Case {
        int rows, cols, top, left;
    };
    // Rows and columns are placed independently. At 43x60 the top is (43 - 25) / 2 = 9, while the
    // left would be -10 and is held at 0.
    for (const Case& c :
         {Case{25, 80, 0, 0}, Case{43, 80, 9, 0}, Case{50, 80, 12, 0}, Case{28, 83, 2, 2},
          // A terminal smaller than the window: it starts at the corner, title and menus
          // in view, rather than centred off the screen.
          Case{20, 60, 0, 0}, Case{43, 60, 9, 0}}) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
        Headless h(c.rows, c.cols);
        frmSDINotePad& ed = showEditor(h);
        // The size stays 25 by 80 even on a smaller terminal; only the corner moves.
        EXPECT_EQ(ed.rect(), (Rect{c.top, c.left, 25, 80}));
        EXPECT_EQ(ed.caption(), "Scrivex: Untitled");
        EXPECT_EQ(ed.state.DocName, "Untitled");
        EXPECT_EQ(ed.state.DocPath, "");
        EXPECT_FALSE(ed.state.DocChanged);
        EXPECT_EQ(ed.state.ActiveEdit, 0);
        EXPECT_EQ(ed.state.SearchText, "");
        EXPECT_EQ(ed.state.RecentCount, 0);
        EXPECT_TRUE(ed.txtEdit(0).visible());
        EXPECT_FALSE(ed.txtEdit(1).visible());
        EXPECT_EQ(ed.txtEdit(1).text(), "");
        // Asks only for a form that is already loaded. form<frmCmnDlg>() would load it on the spot
        // and hide that the editor had not done so.
        frmCmnDlg* dlg = h.app().loadedForm<frmCmnDlg>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->tag(), "H");
        EXPECT_FALSE(dlg->visible());
        EXPECT_FALSE(h.ended());
    }
}

TEST(EditorWindow, BoxesFillTheClientAreaAboveTheKeyBar) {
    Headless h;
    frmSDINotePad& ed = showEditor(h);
    EXPECT_EQ(ed.clientHeight(), 22);
    EXPECT_EQ(ed.clientWidth(), 78);
    // The two boxes cover the same area, as only one is visible at a time. They take 21 of the 22
    // client rows and the key bar takes the last.
    EXPECT_EQ(ed.txtEdit(0).rect(), (Rect{0, 0, 21, 78}));
    EXPECT_EQ(ed.txtEdit(1).rect(), (Rect{0, 0, 21, 78}));
    EXPECT_EQ(ed.Label1().rect(), (Rect{21, 0, 1, 78}));
    EXPECT_TRUE(ed.txtEdit(0).multiLine());
    EXPECT_EQ(ed.txtEdit(0).scrollBars(), TextBox::ScrollBars::Both);
    EXPECT_TRUE(ed.txtEdit(1).multiLine());
    EXPECT_EQ(ed.txtEdit(1).scrollBars(), TextBox::ScrollBars::Vertical);

    // On screen: title on the frame row, key bar yellow on blue on the last client row.
    const std::string keys =
        " Help F1    New F2    Open F3    Save F4    Print F5     DBase F10    Exit F9";
    EXPECT_EQ(keys.size(), 77u);
    EXPECT_NE(h.row(0).find("Scrivex: Untitled"), std::string::npos);
    Point at = h.find(keys);
    // The bar is at client row 21, column 0; the client area starts at screen row 2, column 1,
    // hence row 23, column 1. The text opens with a space, so its H is one cell further on.
    EXPECT_EQ(at, (Point{23, 1}));
    Cell c = h.cell(23, 2);
    EXPECT_EQ(c.ch, 'H');
    EXPECT_EQ(c.fg, 14);
    EXPECT_EQ(c.bg, 1);
}

TEST(EditorWindow, ResizeWhileMinimisedChangesNothing) {
    Headless h;
    frmSDINotePad& ed = showEditor(h);
    h.run([&] { ed.setWindowState(WindowState::Minimized); });
    // Makes sure the case is real: with no client area, a handler that went on would size the
    // boxes from zero.
    ASSERT_EQ(ed.clientWidth(), 0);
    h.run([&] { ed.Form_Resize(); });
    EXPECT_EQ(ed.txtEdit(0).rect(), (Rect{0, 0, 21, 78}));
    EXPECT_EQ(ed.txtEdit(1).rect(), (Rect{0, 0, 21, 78}));
    EXPECT_EQ(ed.Label1().rect(), (Rect{21, 0, 1, 78}));
}

TEST(EditorWindow, TypingMarksTheDocumentChanged) {
    Headless h;
    frmSDINotePad& ed = showEditor(h);
    h.type("Dear Sir");
    EXPECT_EQ(ed.txtEdit(0).text(), "Dear Sir");
    EXPECT_TRUE(ed.state.DocChanged);
    EXPECT_NE(h.find("Dear Sir").row, -1);
}

// Text set by code counts as a change too, even in the box that is not in use.
TEST(EditorWindow, ChangeOfTheHiddenBoxMarksTheDocumentChangedToo) {
    Headless h;
    frmSDINotePad& ed = showEditor(h);
    h.run([&] { ed.txtEdit(1).setText("x"); });
    EXPECT_TRUE(ed.state.DocChanged);
}

class ExitTest : public testing::Test {
  protected:
    void SetUp() override {
        // Asking for the form loads it without showing it, so the exit tests have a hidden window
        // to account for.
        h.run([&] { h.app().form<frmControlPanel>(); });
        showEditor(h);
    }
    void exitAnswering(int keyCode) {
        h.whenModal([this, keyCode](Form&) { h.queueKey(keyCode); });
        h.press(key::F(9));
        const DialogRecord* box = h.lastDialog();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, " Exit Scrivex and return to DOS ? ");
        EXPECT_EQ(box->title, "Scrivex");
        EXPECT_EQ(box->style & 7, mb::OkCancel);
    }
    Headless h;
};

TEST_F(ExitTest, CancelLeavesEverythingAsItWas) {
    h.type("kept");
    exitAnswering(key::Escape);
    EXPECT_EQ(h.lastDialog()->result, mb::Cancel);
    EXPECT_FALSE(h.ended());
    // Has to come before form<frmSDINotePad>(), which would otherwise load a new, empty editor and
    // hide the loss of the old one.
    ASSERT_TRUE(h.app().isLoaded<frmSDINotePad>());
    EXPECT_EQ(h.app().form<frmSDINotePad>().txtEdit(0).text(), "kept");
    EXPECT_TRUE(h.app().isLoaded<frmCmnDlg>());
    EXPECT_TRUE(h.app().isLoaded<frmControlPanel>());
    EXPECT_EQ(h.dialogs().size(), 1u);
}

TEST_F(ExitTest, OkUnloadsEveryWindowAndEndsTheProgram) {
    exitAnswering(key::Enter);
    EXPECT_EQ(h.lastDialog()->result, mb::Ok);
    EXPECT_TRUE(h.ended());
    EXPECT_EQ(h.dialogs().size(), 1u) << "an unchanged document asks nothing more";
    EXPECT_FALSE(h.app().isLoaded<frmCmnDlg>());
    EXPECT_FALSE(h.app().isLoaded<frmControlPanel>());
}

// With an unchanged document this way out asks nothing, unlike F9, but unloads the same windows.
TEST_F(ExitTest, ClosingTheWindowRunsTheSameShutdown) {
    h.press(keyOf(key::F(4), false, true));  // the toolkit's close command
    EXPECT_TRUE(h.ended());
    EXPECT_TRUE(h.dialogs().empty());
    EXPECT_FALSE(h.app().isLoaded<frmCmnDlg>());
    EXPECT_FALSE(h.app().isLoaded<frmControlPanel>());
}

// Out of memory has a fixed wording; another error puts its own text in front of the same ending.
TEST(EditorWindow, EndsAtOnceWhenTheCommonDialogsCannotLoad) {
    struct Case {
        int error;
        std::string text;
    };
    for (const Case& c :
         {Case{kErrOutOfMemory, "Out of memory.  Can't load Common Dialogs."},
          Case{kErrDeviceIO, errorText(kErrDeviceIO) + ".  Can't load Common Dialogs."}}) {
        SCOPED_TRACE(c.error);
        Headless h;
        // Set before the editor is shown, because its load step is what loads the dialogs.
        h.injectLoadFailure("frmCmnDlg", c.error);
        h.whenModal([&](Form&) { h.queueKey(key::Enter); });
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
        EXPECT_TRUE(h.ended());
        ASSERT_EQ(h.dialogs().size(), 1u);
        EXPECT_EQ(h.dialogs()[0].text, c.text);
        EXPECT_EQ(h.dialogs()[0].title, "Common Dialog");
    }
}

}  // namespace
}  // namespace scrivex
