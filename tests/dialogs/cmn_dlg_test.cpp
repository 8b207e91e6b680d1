/*
 * Checks the common dialog window from loading to unloading: where a panel is placed, when the
 * window stays loaded, and the outline that a dialog procedure follows step by step. The
 * application runs headless; a test hands whenModal the reaction to a waiting dialog and then
 * starts the code under test, usually inside h.run, so the reaction has to be registered first.
 * Outcomes come back through int arguments, -1 for true and 0 for false, and through tags: "H" on
 * the window keeps it loaded, "FALSE" on the Cancel button marks an accepted dialog.
 */
#include "dialogs/cmn_dlg.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/forms/msgbox.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// ShowPanel's placement, from the panel sizes on the text screens the program runs on.
TEST(PanelWindowRect, CentresTruncatingAndTwoRowsAboveCentre) {
    struct Case {
        int screenRows, screenCols, panelHeight, panelWidth;
        Rect expected;  // top, left, height, width
    };
    // The frame adds 2 to each panel size; left is (columns - width) / 2 and top is (rows -
    // height) / 2 - 2. On 25x80 a 17x50 panel becomes 19x52, so left is (80 - 52) / 2 = 14 and top
    // is (25 - 19) / 2 - 2 = 1. The 30-row panel gives -7 / 2 = -3 and then -5, where flooring
    // would give -6.
    const Case cases[] = {
        // pctFileOpen, pctFilePrint, pctFindText (at the height FindText gives it, and stored).
        {25, 80, 17, 50, {1, 14, 19, 52}},
        {25, 80, 10, 60, {4, 9, 12, 62}},
        {25, 80, 8, 66, {5, 6, 10, 68}},
        {25, 80, 11, 66, {4, 6, 13, 68}},
        {43, 80, 17, 50, {10, 14, 19, 52}},
        {43, 80, 10, 60, {13, 9, 12, 62}},
        {43, 80, 8, 66, {14, 6, 10, 68}},
        {50, 80, 17, 50, {13, 14, 19, 52}},
        {50, 80, 10, 60, {17, 9, 12, 62}},
        {50, 80, 8, 66, {18, 6, 10, 68}},
        // Larger than the screen: truncation toward zero, not flooring.
        {25, 80, 17, 80, {1, -1, 19, 82}},
        {25, 80, 17, 81, {1, -1, 19, 83}},
        {25, 80, 30, 50, {-5, 14, 32, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenCols << "x" << c.screenRows << " panel "
                                        << c.panelHeight << "x" << c.panelWidth);
        EXPECT_EQ(panelWindowRect(c.screenRows, c.screenCols, c.panelHeight, c.panelWidth),
                  c.expected);
    }
}

class CommonDialogTest : public testing::Test {
  protected:
    // Loads the window and replaces the two buttons' handlers, so the tests need no file lists.
    // The handlers hold a reference to the form, which is sound because the buttons that own them
    // belong to that same form.
    frmCmnDlg& loadWithButtons() {
        int loaded = 0;
        LoadCommonDialogs(loaded);
        EXPECT_EQ(loaded, -1);
        frmCmnDlg& dlg = h.app().form<frmCmnDlg>();
        // The file panel's OK and Cancel buttons with plain stand-in reactions: accepting
        // sets the accepted mark, both hide the window.
        ok().onClick = [&dlg, this](int) {
            // The accepted mark sits on the Cancel button, not on OK, which is why steps.collect
            // is handed cancel().
            cancel().setTag("FALSE");
            dlg.hide();
        };
        cancel().onClick = [&dlg](int) { dlg.hide(); };
        return dlg;
    }
    CommandButton& ok() { return h.app().form<frmCmnDlg>().get<CommandButton>("cmdOpenOK"); }
    CommandButton& cancel() {
        return h.app().form<frmCmnDlg>().get<CommandButton>("cmdOpenCancel");
    }

    // A dialog procedure on the file panel following the outline; `result` is its in/out
    // argument, written back only on acceptance.
    void procedure(std::string& result, int& cancelled) {
        // The order matters: the first step brings up the window, show returns once a button has
        // hidden it, collect runs its lambda only if the accepted mark was set, and finish puts
        // the panel away.
        DialogSteps steps("FileOpen", cancelled);
        steps.run([] { DialogSteps::window().setCaption("Open"); });
        frmCmnDlg& dlg = DialogSteps::window();
        steps.show(dlg.pctFileOpen(), ok(), cancel());
        steps.collect(cancel(), [&] { result = "chosen"; });
        steps.finish(dlg.pctFileOpen());
    }

    // 43 rows instead of 25 put the file panel's window at top (43 - 19) / 2 - 2 = 10.
    Headless h{43, 80};
};

TEST_F(CommonDialogTest, LoadMarksTheWindowKeptLoadedAndLeavesItHidden) {
    int loaded = 0;
    LoadCommonDialogs(loaded);
    EXPECT_EQ(loaded, -1);
    frmCmnDlg* dlg = h.app().loadedForm<frmCmnDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->tag(), "H");
    EXPECT_FALSE(dlg->visible());
    EXPECT_TRUE(h.dialogs().empty());
    struct Panel {
        PictureBox& box;
        int height, width;
    };
    // These are the stored sizes. The find panel is 11 rows high here, while the placement table
    // also lists it with 8, the height FindText gives it.
    for (const Panel& p : {Panel{dlg->pctFileOpen(), 17, 50}, Panel{dlg->pctFilePrint(), 10, 60},
                           Panel{dlg->pctFindText(), 11, 66}}) {
        SCOPED_TRACE(p.box.name());
        EXPECT_EQ(p.box.rect(), (Rect{0, 0, p.height, p.width}));
        EXPECT_FALSE(p.box.visible());
        EXPECT_TRUE(p.box.border());
        EXPECT_TRUE(p.box.isContainer());
    }
}

TEST_F(CommonDialogTest, LoadFailureShowsWhyAndClearsTheFlag) {
    struct Case {
        int error;
        std::string text;
    };
    // Running out of memory has its own wording; another error puts its errorText in front of the
    // same ending.
    const Case cases[] = {
        {kErrOutOfMemory, "Out of memory.  Can't load Common Dialogs."},
        {kErrPathNotFound, errorText(kErrPathNotFound) + ".  Can't load Common Dialogs."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        h.injectLoadFailure("frmCmnDlg", c.error);
        // The form never comes up, so the modal wait is the message box, and Enter closes it.
        h.whenModal([&](Form&) { h.queueKey(key::Enter); });
        // Starting from -1 proves that the failing load itself writes the 0.
        int loaded = -1;
        h.run([&] { LoadCommonDialogs(loaded); });
        EXPECT_EQ(loaded, 0);
        EXPECT_FALSE(h.app().isLoaded<frmCmnDlg>());
        const DialogRecord* box = h.lastDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->title, "Common Dialog");
        EXPECT_EQ(box->style & 7, mb::OkOnly);
    }
}

TEST_F(CommonDialogTest, ShowPanelPreparesAndPlacesTheWindowThenRunsItModally) {
    frmCmnDlg& dlg = loadWithButtons();
    // Expectations inside the reaction would pass unnoticed if it never ran; this flag catches
    // that.
    bool sawModal = false;
    h.whenModal([&](Form& top) {
        sawModal = true;
        EXPECT_EQ(&top, &dlg);
        EXPECT_EQ(dlg.rect(), (Rect{10, 14, 19, 52}));
        EXPECT_TRUE(dlg.pctFileOpen().visible());
        // The border was on after loading. ShowPanel turns it off, as the window now draws the
        // frame around the panel.
        EXPECT_FALSE(dlg.pctFileOpen().border());
        EXPECT_FALSE(dlg.pctFindText().visible());
        EXPECT_EQ(dlg.defaultButton(), &ok());
        EXPECT_EQ(dlg.cancelButton(), &cancel());
        h.queueKey(key::Enter);  // the default button
    });
    h.run([&] { ShowPanel(dlg.pctFileOpen(), ok(), cancel()); });
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(dlg.visible());
    // ShowPanel leaves the mark in place; clearing it belongs to the collect step, which is not
    // used here.
    EXPECT_EQ(cancel().tag(), "FALSE");
}

TEST_F(CommonDialogTest, CancelAfterAnAcceptedUseReportsCancelled) {
    loadWithButtons();
    std::string result = "before";
    int cancelled = 0;
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    h.run([&] { procedure(result, cancelled); });
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(result, "chosen");
    EXPECT_EQ(cancel().tag(), "") << "the accepted mark is cleared after use";
    frmCmnDlg* dlg = h.app().loadedForm<frmCmnDlg>();
    ASSERT_NE(dlg, nullptr) << "kept loaded between dialogs";
    EXPECT_FALSE(dlg->visible());
    EXPECT_FALSE(dlg->pctFileOpen().visible());
    EXPECT_EQ(dlg->caption(), "Open");

    // The second use shares the loaded window with the first. A mark left over from the accepted
    // run would make this Escape count as acceptance, so cancelled has to go from 0 to -1.
    result = "again";
    h.whenModal([&](Form&) { h.queueKey(key::Escape); });
    h.run([&] { procedure(result, cancelled); });
    EXPECT_EQ(cancelled, -1);
    EXPECT_EQ(result, "again") << "nothing is copied out of a cancelled dialog";
    EXPECT_TRUE(h.app().isLoaded<frmCmnDlg>());
}

TEST_F(CommonDialogTest, WindowLoadedOnDemandIsUnloadedAtTheEnd) {
    frmCmnDlg& dlg = h.app().form<frmCmnDlg>();  // first access: empty tag
    EXPECT_EQ(dlg.tag(), "");
    // The tag holds "SAVE" without the "H", so the window is in save mode but not kept loaded, and
    // finish has to unload it.
    dlg.setTag("SAVE");
    EXPECT_TRUE(isSaveMode(dlg));
    EXPECT_FALSE(isKeptLoaded(dlg));
    int cancelled = 0;
    DialogSteps steps("FileSave", cancelled);
    h.run([&] { EXPECT_TRUE(steps.finish(dlg.pctFileOpen())); });
    EXPECT_FALSE(h.app().isLoaded<frmCmnDlg>());
}

TEST_F(CommonDialogTest, OutOfMemoryEndsTheProcedureCancelled) {
    h.injectLoadFailure("frmCmnDlg", kErrOutOfMemory);
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    int cancelled = 0;
    bool laterStepRan = false;
    h.run([&] {
        DialogSteps steps("FindText", cancelled);
        // window() is the access that loads the form, so the injected failure strikes inside the
        // step. Out of memory is the error that ends the outline: run returns false, and the next
        // step is refused without being called.
        EXPECT_FALSE(steps.run([] { DialogSteps::window(); }));
        EXPECT_FALSE(steps.run([&] { laterStepRan = true; }));
        EXPECT_TRUE(steps.stopped());
    });
    EXPECT_EQ(cancelled, -1);
    EXPECT_FALSE(laterStepRan);
    const DialogRecord* box = h.lastDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "Out of memory.  Can't load dialog.");
    EXPECT_EQ(box->title, "Scrivex  FindText");
    EXPECT_EQ(box->style & 7, mb::OkOnly);
}

TEST_F(CommonDialogTest, OtherErrorsAreIgnoredAndTheNextStepRuns) {
    int cancelled = 0;
    bool nextRan = false;
    // The counterpart to running out of memory: run swallows the error, still returns true, and
    // leaves cancelled at 0 with no message shown.
    DialogSteps steps("FileOpen", cancelled);
    EXPECT_TRUE(steps.run([] { throw PlatformError(kErrPathNotFound); }));
    EXPECT_TRUE(steps.run([&] { nextRan = true; }));
    EXPECT_TRUE(nextRan);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(h.dialogs().empty());
}

// Stands in for the editor window, which lives in a module above this one.
class EditorStandIn : public Form {
  public:
    EditorStandIn() : Form("frmSDINotePad") {}
    void Form_Unload(int&) override { dialogLoadedAtUnload = app().isLoaded<frmCmnDlg>(); }
    // Static: the window object itself is destroyed once the loop is back at top level.
    static inline bool dialogLoadedAtUnload = true;
};

TEST_F(CommonDialogTest, UnloadTakesTheDialogWindowAwayThenTheEditorWindow) {
    int loaded = 0;
    LoadCommonDialogs(loaded);
    h.app().form<EditorStandIn>().show();
    h.run([] { UnloadCommonDialogs(); });
    EXPECT_FALSE(h.app().isLoaded<frmCmnDlg>());
    EXPECT_FALSE(h.app().isLoaded<EditorStandIn>());
    // False here proves the order: the dialog window was already gone when the editor window's
    // unload event ran.
    EXPECT_FALSE(EditorStandIn::dialogLoadedAtUnload);
}

}  // namespace
}  // namespace scrivex
