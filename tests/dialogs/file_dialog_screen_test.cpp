// The file panel's whole screen, as FileOpen shows it over a folder of a few files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dialogs/cmn_dlg.h"
#include "dialogs/file_dialogs.h"
#include "support/golden_screen.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::TempFolder;
using testing_files::writeFile;

// Compares all 25 rows of 80 columns, so a shift of one cell in a control, the frame or the
// background fails the test.
TEST(FileDialogScreen, OpenShowsNameBoxListsAndButtons) {
    TempFolder dir;
    // The folder's random name is shown in the path label and the folder tree; the screen is
    // compared with it written as XXXXXX, which needs it right below /tmp.
    const std::string base = dir.path().substr(dir.path().rfind('/') + 1);
    // The folder tree shows one row for each level above the folder. Anywhere but right below /tmp
    // it would have other rows than the expected screen, so the test is skipped there.
    if (dir.path() != "/tmp/" + base) GTEST_SKIP() << "temporary folders are not in /tmp";
    const std::string shownBase = "scrivex-XXXXXX";
    // The replacement must be as long as the real name, or the text and frame to the right of it
    // would move and no row holding it could match.
    ASSERT_EQ(base.size(), shownBase.size());
    // The two names differ in case on purpose: "*.TXT" has to match notes.txt as well, and the
    // list sorts it before README.TXT, regardless of case.
    writeFile(dir / "README.TXT", "readme");
    writeFile(dir / "notes.txt", "notes");
    ::mkdir((dir / "docs").c_str(), 0755);
    Headless h;
    int loaded = 0;
    h.run([&] { LoadCommonDialogs(loaded); });
    ASSERT_EQ(loaded, -1);

    std::vector<std::string> shown;
    h.whenModal([&](Form&) {
        // The screen has to be copied while the dialog waits, because Escape hides the window
        // before FileOpen returns.
        shown = screenRows(h, {{base, shownBase}});
        h.queueKey(key::Escape);
    });
    std::string name, folder = dir.path();
    int cancelled = 0;
    h.run([&] { FileOpen(name, folder, "*.TXT", "Open", cancelled); });
    // Confirms that Escape ended the dialog as a cancel.
    EXPECT_EQ(cancelled, -1);
    // The 17x50 panel with its frame covers 19 rows and 52 columns from row 1, column 14, which
    // leaves 14 shaded columns on both sides, one shaded row above and five below. In the tree
    // each level is indented by one more column.
    const std::vector<std::string> expected = {
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░┌────────────────────── Open ──────────────────────┐░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                                                  │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│            ┌─────────────────────┐  ┌──────────┐ │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│ File Name: │*.TXT                │  │    OK    │ │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│            └─────────────────────┘  └──────────┘ │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│  /tmp/scrivex-XXXXXX                ┌──────────┐ │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│ notes.txt                           │  Cancel  │ │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│ README.TXT        /              ↓  └──────────┘ │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                   /                              │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                    tmp                           │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                     scrivex-XXXXXX               │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                      docs                        │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                                                  │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                                                  │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                                                  │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                                                  │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                                                  │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░│                                                  │░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░└──────────────────────────────────────────────────┘░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
    };
    EXPECT_TRUE(screenIs(shown, expected));
}

}  // namespace
}  // namespace scrivex
