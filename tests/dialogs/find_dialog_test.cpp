#include "dialogs/find_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/cmn_dlg.h"
#include "dialogs/file_dialogs.h"
#include "platform/base/errors.h"
#include "platform/forms/msgbox.h"
#include "support/headless.h"

namespace scrivex {
namespace {

struct Result {
    std::string text;
    int options = 0;
    int cancelled = 99;
};

class FindDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        int loaded = 0;
        LoadCommonDialogs(loaded);
        ASSERT_EQ(loaded, -1);
    }
    frmCmnDlg& dlg() { return h.app().form<frmCmnDlg>(); }

    // Runs FindText with the given answers for its modal wait.
    Result find(std::string text, int options, int hideMask, std::function<void(Form&)> answer) {
        h.whenModal(std::move(answer));
        Result r{std::move(text), options};
        h.run([&] { FindText(r.text, r.options, hideMask, r.cancelled); });
        return r;
    }
    std::function<void(Form&)> keys(std::vector<KeyEvent> ks, std::string typed = "") {
        return [this, ks, typed](Form&) {
            h.queueText(typed);
            for (const KeyEvent& k : ks) h.queueKey(k);
        };
    }
    // Checks what the dialog shows while it waits, then presses a key.
    std::function<void(Form&)> inspectThen(std::function<void()> check, int key) {
        return [this, check, key](Form&) {
            h.app().present();
            check();
            h.queueKey(key);
        };
    }
    Headless h;
};

TEST_F(FindDialogTest, OptionsWordRoundTrip) {
    struct Case {
        int options, hideMask;
        std::vector<KeyEvent> keys;  // pressed before Enter; the box has the focus first
        int expected;
    };
    const KeyEvent tab = keyOf(key::Tab), space = keyOf(' ');
    const Case cases[] = {
        {5, 0, {}, 5},  // Match Case ticked, Whole Word clear, Up selected
        {0, 0, {}, 0},  // all clear and Down selected
        {8, 0, {}, 0},  // bits other than 1, 2 and 4 do not survive
        {15, 0, {}, 7},
        {7, 7, {}, 7},  // hidden options come back as they went in
        {13, 7, {}, 5},
        {2, 2, {}, 2},
        {6, 4, {}, 6},
        {0, 7, {}, 0},  // the editor's call
        // The user ticks Match Case (the next stop after the box) and then Whole Word.
        {0, 0, {tab, space}, 1},
        {4, 0, {tab, tab, space}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " mask " << c.hideMask);
        std::vector<KeyEvent> ks = c.keys;
        ks.push_back(keyOf(key::Enter));
        Result r = find("word", c.options, c.hideMask, keys(ks));
        EXPECT_EQ(r.cancelled, 0);
        EXPECT_EQ(r.text, "word");
        EXPECT_EQ(r.options, c.expected);
        EXPECT_FALSE(dlg().visible());
    }
}

TEST_F(FindDialogTest, CancelLeavesTextAndOptionsUnchanged) {
    // Esc, the Cancel button by mouse, and closing the window all cancel, after changes.
    const std::vector<std::function<void(Form&)>> cancels = {
        keys({keyOf(key::Tab), keyOf(' '), keyOf(key::Escape)}, "other"),
        [this](Form&) {
            h.queueText("other");
            Rect r = dlg().cmdSearchCancel().screenRect();
            h.click(r.top + 1, r.left + 3);
        },
        [this](Form&) {
            h.queueText("other");
            h.queueKey(keyOf(key::F(4), false, true));
        },
    };
    for (std::size_t i = 0; i < cancels.size(); ++i) {
        SCOPED_TRACE(i);
        Result r = find("word", 5, 0, cancels[i]);
        EXPECT_EQ(r.cancelled, -1);
        EXPECT_EQ(r.text, "word");
        EXPECT_EQ(r.options, 5);
        EXPECT_FALSE(dlg().visible());
        EXPECT_TRUE(h.app().isLoaded<frmCmnDlg>());
    }
    // An accepted use after them still reads as accepted, and the one after that cancelled.
    EXPECT_EQ(find("word", 0, 7, keys({keyOf(key::Enter)})).cancelled, 0);
    EXPECT_EQ(find("word", 0, 7, keys({keyOf(key::Escape)})).cancelled, -1);
}

TEST_F(FindDialogTest, TypingReplacesTheProposedTextOnEveryUse) {
    // First use, a second use with the focus still in the box, then a use after the file
    // panel had the focus.
    EXPECT_EQ(find("old", 0, 7, keys({keyOf(key::Enter)}, "new")).text, "new");
    EXPECT_EQ(find("again", 0, 7, keys({keyOf(key::Enter)}, "x")).text, "x");
    h.whenModal([this](Form&) { h.queueKey(key::Escape); });
    std::string name, folder;
    int cancelled = 0;
    h.run([&] { FileOpen(name, folder, "*.*", "", cancelled); });
    EXPECT_EQ(find("third", 0, 7, keys({keyOf(key::Enter)}, "y")).text, "y");
    // The empty text is accepted as it is; judging it is the caller's.
    Result r = find("some", 0, 7, keys({keyOf(key::Backspace), keyOf(key::Enter)}));
    EXPECT_EQ(r.cancelled, 0);
    EXPECT_EQ(r.text, "");
}

TEST_F(FindDialogTest, FindNextButtonAcceptsByMouse) {
    Result r = find("word", 0, 7, [this](Form&) {
        Rect b = dlg().cmdSearchFind().screenRect();
        h.click(b.top + 1, b.left + 3);
    });
    EXPECT_EQ(r.cancelled, 0);
    EXPECT_EQ(r.text, "word");
}

// The whole window as it shows on the 80 by 25 screen (rows 5 to 14), with every option and
// with none (the editor's call).
TEST_F(FindDialogTest, Layout) {
    const std::vector<std::string> all = {
        "░░░░░░┌─────────────────────── Scrivex  Find Text ───────────────────────┐░░░░░░",
        "░░░░░░│                                                                  │░░░░░░",
        "░░░░░░│            ┌────────────────────────────────┐  ┌───────────────┐ │░░░░░░",
        "░░░░░░│ Find What: │proposal                        │  │   Find Next   │ │░░░░░░",
        "░░░░░░│            └────────────────────────────────┘  └───────────────┘ │░░░░░░",
        "░░░░░░│                          ┌ Direction ───────┐  ┌───────────────┐ │░░░░░░",
        "░░░░░░│ [X] Match Case           │ (•) Up  ( ) Down │  │    Cancel     │ │░░░░░░",
        "░░░░░░│ [ ] Whole Word           └──────────────────┘  └───────────────┘ │░░░░░░",
        "░░░░░░│                                                                  │░░░░░░",
        "░░░░░░└──────────────────────────────────────────────────────────────────┘░░░░░░",
    };
    const std::vector<std::string> none = {
        "░░░░░░┌─────────────────────── Scrivex  Find Text ───────────────────────┐░░░░░░",
        "░░░░░░│                                                                  │░░░░░░",
        "░░░░░░│            ┌────────────────────────────────┐  ┌───────────────┐ │░░░░░░",
        "░░░░░░│ Find What: │proposal                        │  │   Find Next   │ │░░░░░░",
        "░░░░░░│            └────────────────────────────────┘  └───────────────┘ │░░░░░░",
        "░░░░░░│                                                ┌───────────────┐ │░░░░░░",
        "░░░░░░│                                                │    Cancel     │ │░░░░░░",
        "░░░░░░│                                                └───────────────┘ │░░░░░░",
        "░░░░░░│                                                                  │░░░░░░",
        "░░░░░░└──────────────────────────────────────────────────────────────────┘░░░░░░",
    };
    auto windowRows = [this] {
        std::vector<std::string> rows;
        for (int r = 5; r < 15; ++r) rows.push_back(h.row(r));
        return rows;
    };
    std::vector<std::string> shownAll, shownNone;
    find("proposal", 5, 0, inspectThen([&] { shownAll = windowRows(); }, key::Escape));
    find("proposal", 5, 7, inspectThen([&] { shownNone = windowRows(); }, key::Escape));
    EXPECT_EQ(shownAll, all);
    EXPECT_EQ(shownNone, none);
}

TEST_F(FindDialogTest, WindowCaptionPlaceAndFocus) {
    find("proposal", 0, 7,
         inspectThen(
             [this] {
                 EXPECT_EQ(dlg().caption(), "Scrivex  Find Text");
                 EXPECT_EQ(dlg().rect(), (Rect{5, 6, 10, 68}));
                 EXPECT_EQ(dlg().pctFindText().height(), 8);
                 EXPECT_TRUE(dlg().pctFindText().visible());
                 EXPECT_FALSE(dlg().pctFileOpen().visible());
                 EXPECT_TRUE(dlg().txtSearchFind().hasFocus());
                 EXPECT_EQ(dlg().txtSearchFind().selText(), "proposal");
                 EXPECT_FALSE(dlg().chkSearchCase().shown());
                 EXPECT_FALSE(dlg().chkSearchWord().shown());
                 EXPECT_FALSE(dlg().optSearchDir(0).shown());
                 EXPECT_TRUE(dlg().cmdSearchFind().shown());
             },
             key::Escape));
    EXPECT_FALSE(dlg().pctFindText().visible());
}

TEST_F(FindDialogTest, OutOfMemoryCancelsUnderItsOwnTitle) {
    h.run([] { UnloadCommonDialogs(); });
    h.injectLoadFailure("frmCmnDlg", kErrOutOfMemory);
    h.whenModal([this](Form&) { h.queueKey(key::Enter); });
    Result r{"word", 3};
    h.run([&] { FindText(r.text, r.options, 0, r.cancelled); });
    EXPECT_EQ(r.cancelled, -1);
    EXPECT_EQ(r.text, "word");
    EXPECT_EQ(r.options, 3);
    ASSERT_NE(h.lastDialog(), nullptr);
    EXPECT_EQ(h.lastDialog()->text, "Out of memory.  Can't load dialog.");
    EXPECT_EQ(h.lastDialog()->title, "Scrivex  FindText");
}

}  // namespace
}  // namespace scrivex
