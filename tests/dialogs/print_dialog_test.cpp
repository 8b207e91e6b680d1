#include "dialogs/print_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/cmn_dlg.h"
#include "platform/base/errors.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/printer.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::readFile;
using testing_files::TempFolder;
using testing_files::writeFile;

struct Result {
    int copies = 0;
    int cancelled = 0;
};

class PrintDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        printer().setTarget("prn");
        int loaded = 0;
        LoadCommonDialogs(loaded);
        ASSERT_EQ(loaded, -1);
    }
    void TearDown() override { printer().setTarget("prn"); }

    frmCmnDlg& dlg() { return h.app().form<frmCmnDlg>(); }

    // Runs FilePrint with `copies` proposed; `answer` sees the dialog waiting and queues
    // the keys that close it.
    Result run(int copies, std::function<void(frmCmnDlg&)> answer) {
        h.whenModal([this, answer](Form&) { answer(dlg()); });
        Result r{copies, 99};
        h.run([&] { FilePrint(r.copies, r.cancelled); });
        return r;
    }

    // Answer: the keys in order, then Enter.
    std::function<void(frmCmnDlg&)> keys(std::vector<KeyEvent> ks, int last = key::Enter) {
        return [this, ks, last](frmCmnDlg&) {
            for (const KeyEvent& k : ks) h.queueKey(k);
            h.queueKey(last);
        };
    }
    // Answer: choose File, type the name, choose Append or Replace, accept.
    std::function<void(frmCmnDlg&)> toFile(const std::string& name, bool replace) {
        return [this, name, replace](frmCmnDlg&) {
            h.queueKey(altKey('F'));
            h.queueKey(key::Tab);  // into the name box, which selects its text
            h.queueText(name);
            h.queueKey(altKey(replace ? 'R' : 'P'));
            h.queueKey(key::Enter);
        };
    }

    bool fileChoicesEnabled() {
        const bool box = dlg().txtPrintFile().enabled();
        // The strip and everything on it go together with the name box.
        EXPECT_EQ(dlg().pctPrintAppend().enabled(), box);
        EXPECT_EQ(dlg().lblPrintAppend().enabled(), box);
        EXPECT_EQ(dlg().optPrintAppend(0).enabled(), box);
        EXPECT_EQ(dlg().optPrintAppend(1).enabled(), box);
        return box;
    }

    TempFolder dir;
    Headless h;
};

TEST_F(PrintDialogTest, FirstUseProposesTheFirstPortWithTheFileChoicesDisabled) {
    const std::vector<std::string> panel = {
        "┌─────────────────── Scrivex  Print File ────────────────────┐",
        "│                                                            │",
        "│ ┌ Print Target ───────────────────────────┐  ┌───────────┐ │",
        "│ │ (•) LPT1                                │  │    OK     │ │",
        "│ │ ( ) LPT2                                │  └───────────┘ │",
        "│ │ ( ) LPT3  ┌───────────────────────────┐ │  ┌───────────┐ │",
        "│ │ ( ) File: │                           │ │  │  Cancel   │ │",
        "│ │           └───────────────────────────┘ │  └───────────┘ │",
        "│ │ If file exists: ( ) Append  (•) Replace │                │",
        "│ └─────────────────────────────────────────┘  Copies: 1     │",
        "│                                                            │",
        "└────────────────────────────────────────────────────────────┘",
    };
    Result r = run(0, [&](frmCmnDlg& d) {
        EXPECT_EQ(d.caption(), "Scrivex  Print File");
        EXPECT_EQ(d.rect(), (Rect{4, 9, 12, 62}));
        // Nine cells of wallpaper on either side.
        std::string wall;
        for (int i = 0; i < 9; ++i) wall += "░";
        for (int i = 0; i < 12; ++i) EXPECT_EQ(h.row(4 + i), wall + panel[i] + wall);
        EXPECT_TRUE(d.optPrintTarget(0).value());
        EXPECT_TRUE(d.optPrintTarget(0).hasFocus());
        EXPECT_TRUE(d.optPrintAppend(1).value());
        EXPECT_FALSE(fileChoicesEnabled());
        EXPECT_EQ(d.txtPrintCopies().text(), "1");
        h.queueKey(key::Escape);
    });
    EXPECT_EQ(r.cancelled, -1);
    EXPECT_EQ(r.copies, 0);  // left alone
    EXPECT_EQ(printer().target(), "prn");
    EXPECT_FALSE(dlg().visible());
    EXPECT_FALSE(dlg().pctFilePrint().visible());
}

TEST_F(PrintDialogTest, CopiesShownAndReadBackWithinOneToNinetyNine) {
    struct Case {
        int proposed;
        const char* shown;
        const char* typed;  // nullptr: accept what is shown
        int copies;
    };
    const Case cases[] = {
        {0, "1", nullptr, 1}, {2, " 2", nullptr, 2}, {0, "1", "250", 99},   {0, "1", "99.6", 99},
        {0, "1", "99.4", 99}, {0, "1", "1e3", 99},   {0, "1", "1e999", 99}, {0, "1", "2.5", 2},
        {0, "1", "3.5", 4},   {0, "1", "1.4", 1},    {0, "1", "0.6", 1},    {0, "1", "", 1},
        {0, "1", "abc", 1},   {0, "1", "-3", 1},     {0, "1", "-1e999", 1}, {0, "1", "12abc", 12},
        {5, " 5", " 7 ", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.shown);
        Result r = run(c.proposed, [&](frmCmnDlg& d) {
            EXPECT_EQ(d.txtPrintCopies().text(), c.shown);
            if (c.typed) {
                h.queueKey(altKey('C'));  // the label hands the focus to the box
                h.queueKey(key::Delete);
                h.queueText(c.typed);
            }
            h.queueKey(key::Enter);
        });
        EXPECT_EQ(r.cancelled, 0);
        EXPECT_EQ(r.copies, c.copies);
    }
}

TEST_F(PrintDialogTest, CopiesBoxSelectsItsWholeTextSoTypingReplacesIt) {
    // First use: the box gets the focus from its access letter.
    Result r = run(0, [&](frmCmnDlg& d) {
        h.queueKey(altKey('C'));
        h.queueText("12");
        h.queueKey(key::Enter);
        (void)d;
    });
    EXPECT_EQ(r.copies, 12);
    // Shown again, the box still has the focus and no GotFocus comes: its proposal is
    // selected all the same.
    r = run(r.copies, [&](frmCmnDlg& d) {
        EXPECT_TRUE(d.txtPrintCopies().hasFocus());
        EXPECT_EQ(d.txtPrintCopies().text(), " 12");
        EXPECT_EQ(d.txtPrintCopies().selStart(), 0);
        EXPECT_EQ(d.txtPrintCopies().selLength(), 3);
        h.queueText("3");
        h.queueKey(key::Enter);
    });
    EXPECT_EQ(r.copies, 3);
}

TEST_F(PrintDialogTest, FileChoicesAreEnabledExactlyForTheFileTarget) {
    struct Step {
        const char* what;
        std::function<void(frmCmnDlg&)> act;  // queues the input
        bool enabled;
    };
    auto alt = [this](char c) { return [this, c](frmCmnDlg&) { h.queueKey(altKey(c)); }; };
    auto clickOn = [this](int index) {
        return [this, index](frmCmnDlg& d) {
            Rect r = d.optPrintTarget(index).screenRect();
            h.screen().queue(MouseEvent{MouseEvent::Kind::Press, r.top, r.left + 1});
            h.screen().queue(MouseEvent{MouseEvent::Kind::Release, r.top, r.left + 1});
        };
    };
    const std::vector<Step> steps = {
        {"LPT1 again", alt('1'), false},
        {"File", alt('F'), true},
        {"File again", alt('F'), true},
        {"LPT2", alt('2'), false},
        {"LPT2 clicked again", clickOn(1), false},
        {"File clicked", clickOn(3), true},
        {"File clicked again", clickOn(3), true},
        {"LPT3", alt('3'), false},
    };
    // One use of the dialog walks through the steps, checking after each.
    std::size_t next = 0;
    std::function<void(Form&)> step = [&](Form&) {
        if (next > 0) {
            EXPECT_EQ(fileChoicesEnabled(), steps[next - 1].enabled) << steps[next - 1].what;
        }
        if (next == steps.size()) {
            h.queueKey(key::Escape);
            return;
        }
        steps[next++].act(dlg());
        h.whenModal(step);
    };
    h.whenModal(step);
    int copies = 0, cancelled = 0;
    h.run([&] { FilePrint(copies, cancelled); });
    EXPECT_EQ(next, steps.size());
    EXPECT_EQ(cancelled, -1);
    // A disabled name box takes no focus: Tab from the selected port passes it by.
    EXPECT_FALSE(dlg().txtPrintFile().canTakeFocus());
}

TEST_F(PrintDialogTest, OkSetsThePrinterTarget) {
    struct Case {
        std::function<void(frmCmnDlg&)> answer;
        std::string target;
        bool file;
    };
    const std::string out = dir / "out.prn";
    const Case cases[] = {
        {keys({altKey('2')}), "LPT2:", false},
        {keys({altKey('3')}), "LPT3", false},
        {keys({altKey('1')}), "LPT1:", false},
        {toFile(out, false), out, true},
        // With File chosen, a name spelt like a port is a file all the same.
        {toFile("lpt1", false), "lpt1", true},
        {toFile("prn", false), "prn", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Result r = run(0, c.answer);
        EXPECT_EQ(r.cancelled, 0);
        EXPECT_EQ(printer().target(), c.target);
        EXPECT_EQ(printer().fileTarget(), c.file);
    }
    EXPECT_FALSE(std::filesystem::exists("lpt1"));  // choosing a target creates nothing
}

TEST_F(PrintDialogTest, ReplaceDeletesTheFileAtOkAndAppendKeepsIt) {
    const std::string file = dir / "report.txt";
    writeFile(file, "earlier");
    run(0, toFile(file, false));
    EXPECT_EQ(readFile(file), "earlier");

    // Cancel, even with Replace chosen, leaves the file and the target alone.
    printer().setTarget("LPT2:");
    Result r = run(0, [&](frmCmnDlg&) {
        h.queueKey(altKey('R'));
        h.queueKey(key::Escape);
    });
    EXPECT_EQ(r.cancelled, -1);
    EXPECT_EQ(readFile(file), "earlier");
    EXPECT_EQ(printer().target(), "LPT2:");

    run(0, toFile(file, true));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(printer().target(), file);

    // Nothing to delete, or no name at all: the dialog still closes as accepted.
    for (const std::string& name : {dir / "missing.txt", std::string()}) {
        r = run(0, [&](frmCmnDlg& d) {
            d.txtPrintFile().setText(name);
            h.queueKey(key::Enter);
        });
        EXPECT_EQ(r.cancelled, 0);
        EXPECT_EQ(printer().target(), name);
        EXPECT_TRUE(printer().fileTarget());
    }
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(PrintDialogTest, ChoicesStayForTheNextUse) {
    const std::string file = dir / "kept.txt";
    // Append first, then the name, so that the name box keeps the focus.
    run(0, keys({altKey('F'), altKey('P'), altKey('F'), keyOf(key::Tab)}));
    run(0, [&](frmCmnDlg&) {
        h.queueText(file);
        h.queueKey(key::Enter);
    });
    Result r = run(0, [&](frmCmnDlg& d) {
        EXPECT_TRUE(d.optPrintTarget(3).value());
        EXPECT_EQ(d.txtPrintFile().text(), file);
        EXPECT_TRUE(d.optPrintAppend(0).value());
        EXPECT_FALSE(d.optPrintAppend(1).value());
        EXPECT_TRUE(fileChoicesEnabled());
        // The name box kept the focus: its whole name is selected for a new one.
        EXPECT_TRUE(d.txtPrintFile().hasFocus());
        EXPECT_EQ(d.txtPrintFile().selLength(), static_cast<int>(file.size()));
        h.queueKey(key::Escape);
    });
    EXPECT_EQ(r.cancelled, -1);
}

TEST_F(PrintDialogTest, OutOfMemoryCancelsWithItsMessage) {
    dlg().unload();
    h.injectLoadFailure("frmCmnDlg", kErrOutOfMemory);
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    Result r{4, 0};
    h.run([&] { FilePrint(r.copies, r.cancelled); });
    EXPECT_EQ(r.cancelled, -1);
    EXPECT_EQ(r.copies, 4);
    const DialogRecord* box = h.lastDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "Out of memory.  Can't load dialog.");
    EXPECT_EQ(box->title, "Scrivex  FilePrint");
    EXPECT_EQ(box->style & 7, mb::OkOnly);
}

}  // namespace
}  // namespace scrivex
