/*
 * Drives FileOpen and FileSave through the real file and folder lists over a fresh temporary
 * folder, with keys and mouse events as the user's input. A test passes a list of answers; one is
 * used up at each modal wait, in order, whether the wait is the dialog, a message box, or the
 * dialog again after input that did not close it. The name and folder go in and come back in a
 * Result together with the cancelled flag. SetUp loads the window as kept loaded, so its lists and
 * current folder carry over from one use to the next within a test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/cmn_dlg.h"
#include "dialogs/file_dialogs.h"
#include "platform/base/errors.h"
#include "platform/forms/msgbox.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::TempFolder;
using testing_files::writeFile;

// Carries the in/out arguments of one dialog call, so a test can check what was written back and
// what was left alone after a cancel.
struct Result {
    std::string name;
    std::string dir;
    int cancelled = 0;
};

// Real lists over a fresh folder:
//   README.TXT  notes.txt  Letter.doc  docs/INSIDE.TXT  docs/deeper/
class FileDialogTest : public testing::Test {
  protected:
    // ASSERT is used here because a test without its folder or its loaded window would fail in
    // misleading ways; a fatal failure in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        writeFile(dir / "README.TXT", "readme");
        writeFile(dir / "notes.txt", "notes");
        writeFile(dir / "Letter.doc", "letter");
        ::mkdir((dir / "docs").c_str(), 0755);
        ::mkdir((dir / "docs/deeper").c_str(), 0755);
        writeFile(dir / "docs/INSIDE.TXT", "inside");
        int loaded = 0;
        LoadCommonDialogs(loaded);
        ASSERT_EQ(loaded, -1);
    }

    // Loads the window if it is not loaded, so this is no way to find out whether it is; use
    // h.app().isLoaded for that.
    frmCmnDlg& dlg() { return h.app().form<frmCmnDlg>(); }

    // Runs FileOpen (or FileSave) with the given answers for its modal waits, in order.
    Result run(bool save, std::string name, std::string folder,
               std::vector<std::function<void(Form&)>> answers, std::string pattern = "*.*") {
        // The answers must be queued before h.run, which does not return until the dialog has
        // closed. There has to be one for each wait, message boxes included.
        for (auto& a : answers) h.whenModal(std::move(a));
        // 99 is neither 0 nor -1, so a call that never sets cancelled cannot pass for either
        // outcome.
        Result r{std::move(name), std::move(folder), 99};
        h.run([&] {
            if (save)
                FileSave(r.name, r.dir, pattern, "", r.cancelled);
            else
                FileOpen(r.name, r.dir, pattern, "", r.cancelled);
        });
        return r;
    }
    Result open(std::string name, std::string folder,
                std::vector<std::function<void(Form&)>> answers) {
        return run(false, std::move(name), std::move(folder), std::move(answers));
    }

    // Answers that type into the focused control, then press a key.
    std::function<void(Form&)> typeThen(std::string text, int key = key::Enter) {
        // Text and key are captured by value, because the answer runs long after this function has
        // returned.
        return [this, text, key](Form&) {
            h.queueText(text);
            h.queueKey(key);
        };
    }
    std::function<void(Form&)> press(int key) {
        return [this, key](Form&) { h.queueKey(key); };
    }
    // Checks what the dialog shows while it waits, then presses a key.
    std::function<void(Form&)> inspectThen(std::function<void(frmCmnDlg&)> check, int key) {
        // The check is copied into the answer, but what it captured by reference stays a
        // reference. That works because the test's locals outlive the run call that uses them.
        return [this, check, key](Form&) {
            check(dlg());
            h.queueKey(key);
        };
    }

    void queueMouse(MouseEvent::Kind kind, const Control& c, int row) {
        // Row 0 is the control's top line and the column is one in from its left edge. In a list,
        // row 1 is therefore the second entry; on a three-line button, row 1 is the middle line.
        Rect r = c.screenRect();
        h.screen().queue(MouseEvent{kind, r.top + row, r.left + 1});
    }
    void queueClick(const Control& c, int row) {
        queueMouse(MouseEvent::Kind::Press, c, row);
        queueMouse(MouseEvent::Kind::Release, c, row);
    }

    std::vector<std::string> listed(const ListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i));
        return out;
    }

    // Declared before h, so it is destroyed after it: the application goes away before the folder
    // its lists are reading.
    TempFolder dir;
    Headless h;
};

TEST_F(FileDialogTest, OpensInTheGivenFolderWithThePanelAndCaption) {
    Result r =
        open("", dir.path(),
             {inspectThen(
                 [&](frmCmnDlg& d) {
                     // The call passes an empty caption, which gives the default title for
                     // opening.
                     EXPECT_EQ(d.caption(), "Scrivex  Open File");
                     EXPECT_EQ(d.rect(), (Rect{1, 14, 19, 52}));
                     EXPECT_EQ(d.lblOpenPath().caption(), dir.path());
                     EXPECT_EQ(d.txtOpenFile().text(), "*.*");
                     EXPECT_TRUE(d.txtOpenFile().hasFocus());
                     // The whole pattern is selected, so typed text replaces it. The typing tests
                     // rely on this, as they never clear the box.
                     EXPECT_EQ(d.txtOpenFile().selLength(), 3);
                     EXPECT_EQ(listed(d.filOpenList()),
                               (std::vector<std::string>{"Letter.doc", "notes.txt", "README.TXT"}));
                     EXPECT_EQ(d.dirOpenList().path(), dir.path());
                     EXPECT_EQ(d.tag(), "H");
                     // The panel as the screen shows it.
                     EXPECT_NE(h.row(4).find("File Name:"), std::string::npos);
                     EXPECT_NE(h.row(4).find("OK"), std::string::npos);
                     EXPECT_NE(h.row(7).find("Cancel"), std::string::npos);
                 },
                 key::Escape)});
    EXPECT_EQ(r.cancelled, -1);
    EXPECT_EQ(r.name, "");
    // A cancelled dialog leaves the caller's name and folder as they were passed in.
    EXPECT_EQ(r.dir, dir.path());
    EXPECT_FALSE(dlg().visible());
    EXPECT_FALSE(dlg().pctFileOpen().visible());
}

TEST_F(FileDialogTest, TypedNamesInEitherCaseReachTheSpellingOnDisk) {
    struct Case {
        std::string typed, name, folder;
    };
    // Matching ignores case and the result takes the spelling on disk: typing NOTES.TXT gives back
    // notes.txt. For docs/inside.txt the folder part moves to r.dir, which ends in /docs, and the
    // name becomes INSIDE.TXT.
    const Case cases[] = {
        {"README.TXT", "README.TXT", ""},
        {"readme.txt", "README.TXT", ""},
        {"NOTES.TXT", "notes.txt", ""},
        // A typed path moves the lists, and the box keeps the bare name.
        {"docs/inside.txt", "INSIDE.TXT", "/docs"},
        {dir / "docs/INSIDE.TXT", "INSIDE.TXT", "/docs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Passing the folder each time matters, because the window stays loaded and the cases with
        // a path leave its lists in docs.
        Result r = open("", dir.path(), {typeThen(c.typed)});
        EXPECT_EQ(r.cancelled, 0);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.dir, dir.path() + c.folder);
        EXPECT_EQ(dlg().dirOpenList().path(), dir.path() + c.folder);
        // The accepted mark must be gone after each use, or the next cancel would look like an
        // acceptance.
        EXPECT_EQ(dlg().cmdOpenCancel().tag(), "");
    }
}

TEST_F(FileDialogTest, AWildcardRefiltersAndShowsThePatternUpperCased) {
    Result r = open("", dir.path(),
                    {typeThen("*.txt"),
                     inspectThen(
                         [&](frmCmnDlg& d) {
                             // The second answer runs in the same dialog: a wildcard changes the
                             // filter and does not close the window. Letter.doc drops out, and
                             // notes.txt stays although the pattern is now in capitals.
                             EXPECT_TRUE(d.visible());
                             EXPECT_EQ(d.txtOpenFile().text(), "*.TXT");
                             EXPECT_EQ(d.filOpenList().pattern(), "*.TXT");
                             EXPECT_EQ(listed(d.filOpenList()),
                                       (std::vector<std::string>{"notes.txt", "README.TXT"}));
                             EXPECT_TRUE(d.txtOpenFile().hasFocus());
                         },
                         key::Escape)});
    EXPECT_EQ(r.cancelled, -1);
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(FileDialogTest, AMissingNameIsRefusedByOpenAndAcceptedBySave) {
    // Three waits, three answers: the typed name, the message box, and the dialog again.
    Result opened = open("", dir.path(),
                         {typeThen("missing.txt"),
                          [&](Form& top) {
                              EXPECT_EQ(h.lastDialog()->text, "File not found");
                              EXPECT_EQ(h.lastDialog()->title, "Scrivex  Open File");
                              // The box is a modal form of its own, on top of the dialog that is
                              // still waiting.
                              EXPECT_NE(&top, &dlg());
                              h.queueKey(key::Enter);
                          },
                          inspectThen(
                              [&](frmCmnDlg& d) {
                                  EXPECT_TRUE(d.visible());
                                  EXPECT_EQ(d.txtOpenFile().text(), "missing.txt");
                                  // The refused name stays in the box for correction, and it must
                                  // not end up as a filter: the pattern is still "*.*" and all
                                  // three files are listed.
                                  EXPECT_EQ(d.filOpenList().pattern(), "*.*");
                                  EXPECT_EQ(d.filOpenList().listCount(), 3);
                              },
                              key::Escape)});
    EXPECT_EQ(opened.cancelled, -1);

    Result saved = run(true, "", dir.path(), {[&](Form&) {
                           // Save mode is added to the kept-loaded mark, "H" plus "SAVE", and
                           // taken off again at the end. If "H" were lost, the window would be
                           // unloaded after the first save.
                           EXPECT_EQ(dlg().tag(), "HSAVE");
                           EXPECT_EQ(dlg().caption(), "Scrivex  Save File As");
                           h.queueText("new.txt");
                           h.queueKey(key::Enter);
                       }});
    EXPECT_EQ(saved.cancelled, 0);
    // The name matches no file, so there is no spelling on disk to adopt and it comes back as
    // typed.
    EXPECT_EQ(saved.name, "new.txt");
    EXPECT_EQ(saved.dir, dir.path());
    EXPECT_EQ(dlg().tag(), "H");
}

TEST_F(FileDialogTest, ClickCopiesTheNameAndOkOrDoubleClickAccepts) {
    Result clicked = open("", dir.path(), {[&](Form&) {
                              // The click puts the focus in the list, so the Enter that follows
                              // goes to the list and not to the name box.
                              queueClick(dlg().filOpenList(), 1);  // notes.txt
                              h.queueKey(key::Enter);              // the list takes it
                          }});
    EXPECT_EQ(clicked.cancelled, 0);
    EXPECT_EQ(clicked.name, "notes.txt");

    // The box equal to the selection: OK accepts at once.
    Result ok = open("", dir.path(), {[&](Form&) {
                         queueClick(dlg().filOpenList(), 2);  // README.TXT
                         queueClick(dlg().cmdOpenOK(), 1);
                     }});
    EXPECT_EQ(ok.cancelled, 0);
    EXPECT_EQ(ok.name, "README.TXT");

    Result doubled = open("", dir.path(), {[&](Form&) {
                              // A double click arrives as press, release, double click, release;
                              // the first press already selects Letter.doc.
                              queueClick(dlg().filOpenList(), 0);
                              queueMouse(MouseEvent::Kind::DoubleClick, dlg().filOpenList(), 0);
                              queueMouse(MouseEvent::Kind::Release, dlg().filOpenList(), 0);
                          }});
    EXPECT_EQ(doubled.cancelled, 0);
    EXPECT_EQ(doubled.name, "Letter.doc");
    EXPECT_TRUE(dlg().txtOpenFile().hasFocus()) << "accepting leaves the focus in the box";
}

TEST_F(FileDialogTest, OkOpensAHighlightedFolderInsteadOfAccepting) {
    // The box names an existing file, so OK would accept it if the highlighted folder did not come
    // first.
    Result r = open("README.TXT", dir.path(),
                    {[&](Form&) {
                         DirList& dirs = dlg().dirOpenList();
                         dirs.setFocus();
                         // The arrow moves the highlight to the subfolder without opening it.
                         h.queueKey(key::Down);
                         queueClick(dlg().cmdOpenOK(), 1);
                     },
                     inspectThen(
                         [&](frmCmnDlg& d) {
                             EXPECT_TRUE(d.visible());
                             EXPECT_EQ(d.dirOpenList().path(), dir / "docs");
                             EXPECT_EQ(d.filOpenList().path(), dir / "docs");
                             EXPECT_EQ(d.lblOpenPath().caption(), dir / "docs");
                             // The name is replaced by the pattern because it belonged to the
                             // folder just left.
                             EXPECT_EQ(d.txtOpenFile().text(), "*.*");
                         },
                         key::Escape)});
    EXPECT_EQ(r.cancelled, -1);
    // Opening the folder changed the lists only; the later cancel leaves the caller's name and
    // folder untouched.
    EXPECT_EQ(r.name, "README.TXT");
    EXPECT_EQ(r.dir, dir.path());
}

TEST_F(FileDialogTest, CancelAndEscapeLeaveTheArgumentsAndTheListsStay) {
    // Closing the window with Ctrl+F4 cancels too: the window is hidden, not unloaded, so it
    // keeps its kept-loaded mark and its lists.
    enum class Way { Button, Esc, Close };
    for (Way way : {Way::Button, Way::Esc, Way::Close}) {
        SCOPED_TRACE(static_cast<int>(way));
        Result r = open("notes.txt", dir / "docs", {[&](Form&) {
                            // The proposed name is shown in capitals, while after the cancel the
                            // caller still has "notes.txt".
                            EXPECT_EQ(dlg().txtOpenFile().text(), "NOTES.TXT");
                            if (way == Way::Button)
                                queueClick(dlg().cmdOpenCancel(), 1);
                            else if (way == Way::Esc)
                                h.queueKey(key::Escape);
                            else
                                h.queueKey(keyOf(key::F(4), false, true));
                        }});
        EXPECT_EQ(r.cancelled, -1);
        EXPECT_EQ(r.name, "notes.txt");
        EXPECT_EQ(r.dir, dir / "docs");
        // Checked before dlg() is used again, since that call would load a missing window and hide
        // the failure.
        ASSERT_TRUE(h.app().isLoaded<frmCmnDlg>());
        EXPECT_EQ(dlg().tag(), "H");
    }
    // The next open dialog, given no folder, starts where this one ended.
    Result next = open("", "",
                       {inspectThen(
                           [&](frmCmnDlg& d) {
                               EXPECT_EQ(d.filOpenList().path(), dir / "docs");
                               EXPECT_EQ(d.lblOpenPath().caption(), dir / "docs");
                           },
                           key::Escape)});
    // The starting folder came from the lists; on cancel it is not copied into the caller's empty
    // argument.
    EXPECT_EQ(next.dir, "");
}

// An empty name box names no file: OK puts the pattern back instead of accepting "".
TEST_F(FileDialogTest, OkWithAnEmptyNameBoxShowsThePatternAgain) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        Result r = run(save, "", dir.path(),
                       {[&](Form&) {
                            // The text is set from code; only the click on OK goes through the
                            // input queue.
                            h.run([&] { dlg().txtOpenFile().setText(""); });
                            queueClick(dlg().cmdOpenOK(), 1);
                        },
                        inspectThen(
                            [&](frmCmnDlg& d) {
                                EXPECT_TRUE(d.visible());
                                EXPECT_EQ(d.txtOpenFile().text(), "*.*");
                            },
                            key::Escape)});
        EXPECT_EQ(r.cancelled, -1);
    }
}

// The window stays loaded between uses; each use reads both lists again, so folders and
// files made since the last one show.
TEST_F(FileDialogTest, EachUseShowsFoldersAndFilesMadeSinceTheLast) {
    // This first use fills the lists, so the second could show them out of date. With an empty
    // folder argument the second stays in the same folder, and no change of path would refresh
    // them.
    open("", dir.path(), {press(key::Escape)});
    ::mkdir((dir / "later").c_str(), 0755);
    writeFile(dir / "later.txt", "x");
    open("", "",
         {inspectThen(
             [&](frmCmnDlg& d) {
                 auto folders = listed(d.dirOpenList());
                 auto files = listed(d.filOpenList());
                 // Looks for part of an entry, so that an indented row in the folder tree is still
                 // found.
                 auto has = [](const std::vector<std::string>& v, const std::string& x) {
                     for (const auto& e : v)
                         if (e.find(x) != std::string::npos) return true;
                     return false;
                 };
                 EXPECT_TRUE(has(folders, "later")) << "the new folder is listed";
                 EXPECT_TRUE(has(files, "later.txt")) << "the new file is listed";
             },
             key::Escape)});
}

TEST_F(FileDialogTest, AFolderThatDoesNotExistIsPassedOver) {
    // Puts the lists in a known folder first; the missing one must leave them there.
    open("", dir.path(), {press(key::Escape)});
    Result r = open("", dir / "nowhere",
                    {inspectThen(
                        [&](frmCmnDlg& d) {
                            EXPECT_EQ(d.filOpenList().path(), dir.path());
                            EXPECT_EQ(d.txtOpenFile().text(), "*.*");
                        },
                        key::Escape)});
    EXPECT_EQ(r.cancelled, -1);
    // A bad folder passed by the caller is ignored silently, unlike a bad path typed by the user,
    // which brings up a message.
    EXPECT_TRUE(h.dialogs().empty()) << "the dialog's error rule shows nothing";
}

TEST_F(FileDialogTest, ATypedPathInAMissingFolderIsReportedAndTheDialogStays) {
    // The typed path fails while the dialog is open, so the user gets a message and then the same
    // dialog back, with the lists still in the folder they were in.
    Result r = open("", dir.path(),
                    {typeThen("nowhere/file.txt"),
                     [&](Form&) {
                         EXPECT_EQ(h.lastDialog()->text, "Path not found");
                         EXPECT_EQ(h.lastDialog()->title, "Scrivex  Open File");
                         h.queueKey(key::Enter);
                     },
                     inspectThen(
                         [&](frmCmnDlg& d) {
                             EXPECT_TRUE(d.visible());
                             EXPECT_TRUE(d.txtOpenFile().hasFocus());
                             EXPECT_EQ(d.filOpenList().path(), dir.path());
                         },
                         key::Escape)});
    EXPECT_EQ(r.cancelled, -1);
}

TEST_F(FileDialogTest, SaveDropsOneTrailingSlashButTheRootKeepsIt) {
    // The slash is removed from the caller's own argument before the dialog shows, so the shorter
    // folder comes back even after a cancel. The name is put in capitals for display only and
    // returns as "Untitled".
    Result r = run(true, "Untitled", dir.path() + "/", {[&](Form&) {
                       EXPECT_EQ(dlg().txtOpenFile().text(), "UNTITLED");
                       EXPECT_EQ(dlg().filOpenList().path(), dir.path());
                       EXPECT_EQ(dlg().dirOpenList().path(), dir.path());
                       h.queueKey(key::Escape);
                   }});
    EXPECT_EQ(r.cancelled, -1);
    EXPECT_EQ(r.dir, dir.path()) << "the edit stays although the user cancelled";
    EXPECT_EQ(r.name, "Untitled");
    EXPECT_EQ(dlg().tag(), "H");

    // Dropping the slash from "/" would leave an empty string, which means no folder given, so the
    // root is exempt.
    Result root = run(true, "x", "/", {[&](Form&) {
                          EXPECT_EQ(dlg().filOpenList().path(), "/");
                          EXPECT_EQ(dlg().dirOpenList().path(), "/");
                          h.queueKey(key::Escape);
                      }});
    EXPECT_EQ(root.dir, "/");
}

TEST_F(FileDialogTest, SaveAcceptsAnExistingNameWithItsSpellingOnDisk) {
    // Enter accepts the proposed name as it stands; readme.txt then comes back as README.TXT, the
    // file it matches.
    Result r = run(true, "readme.txt", dir.path(), {press(key::Enter)});
    EXPECT_EQ(r.cancelled, 0);
    EXPECT_EQ(r.name, "README.TXT");
    EXPECT_EQ(r.dir, dir.path());
}

TEST_F(FileDialogTest, SaveWithTheWindowUnloadedLoadsItAndUnloadsItAgain) {
    dlg().unload();
    // Lets the unload finish, so the save really starts without a window.
    h.runUntilIdle();
    Result r = run(true, "", dir.path(), {[&](Form&) {
                       // Loaded on demand, the window has no "H", only "SAVE", and so it is
                       // unloaded when the save ends.
                       EXPECT_EQ(dlg().tag(), "SAVE");
                       h.queueText("later.txt");
                       h.queueKey(key::Enter);
                   }});
    EXPECT_EQ(r.cancelled, 0);
    EXPECT_EQ(r.name, "later.txt");
    EXPECT_FALSE(h.app().isLoaded<frmCmnDlg>());
}

// Names on disk in UTF-8 show in the PC set; whatever a name shows as, choosing it reaches
// its own bytes, and a typed name goes to the disk in UTF-8.
TEST_F(FileDialogTest, Utf8NamesShowInThePcSetAndReachTheirFilesByteForByte) {
    // A separate folder keeps the list to these four names, so the row numbers below are fixed.
    TempFolder odd;
    // A hex escape takes in every hex digit that follows it. These strings work because the next
    // character is never 0-9 or a-f; keep that in mind when changing a name.
    const std::string resume = "r\xC3\xA9sum\xC3\xA9.txt";
    const std::string euro = "\xE2\x82\xACuro.txt";  // both show as "\xFEuro.txt"
    const std::string lira = "\xE2\x82\xA4uro.txt";
    const std::string latin1 = "caf\xE9.txt";  // no UTF-8: shows as its PC bytes
    for (const std::string& n : {resume, euro, lira, latin1}) writeFile(odd / n, n);
    Result typed = open("", odd.path(), {[&](Form&) {
                            EXPECT_EQ(listed(dlg().filOpenList()),
                                      (std::vector<std::string>{"caf\xE9.txt", "r\x82sum\x82.txt",
                                                                "\xFEuro.txt", "\xFEuro.txt"}));
                            EXPECT_NE(h.find("r\xC3\xA9sum\xC3\xA9.txt").row, -1);
                            // Typed in the PC set, where \x82 is the accented e. The match ignores
                            // the case of the plain letters, and the result is the UTF-8 name on
                            // disk.
                            h.queueText("R\x82SUM\x82.TXT");
                            h.queueKey(key::Enter);
                        }});
    EXPECT_EQ(typed.cancelled, 0);
    EXPECT_EQ(typed.name, resume);

    // The second of two names that show alike is the one chosen.
    for (int row : {2, 3}) {
        // Both rows show the same text, so looking the file up by its shown name would find the
        // same one twice. Row 2 is lira because its third byte, A4, sorts before euro's AC.
        Result chosen = open("", odd.path(), {[&](Form&) {
                                 queueClick(dlg().filOpenList(), row);
                                 h.queueKey(key::Enter);
                             }});
        EXPECT_EQ(chosen.name, row == 2 ? lira : euro) << row;  // in the order of their bytes
    }
    // The bytes on disk are not valid UTF-8, and they must come back unchanged instead of being
    // converted.
    Result kept = open("", odd.path(), {typeThen("caf\xE9.txt")});
    EXPECT_EQ(kept.name, latin1);

    // No such file exists, so the typed bytes are converted: \xA4 becomes C3 B1 and each \x82
    // becomes C3 A9.
    Result saved = run(true, "", odd.path(), {typeThen("na\xA4ve \x82t\x82.txt")});
    EXPECT_EQ(saved.name, "na\xC3\xB1ve \xC3\xA9t\xC3\xA9.txt");
}

TEST_F(FileDialogTest, EnterInTheDirectoryListActsAsOk) {
    Result r =
        open("", dir.path(),
             {[&](Form&) {
                  // Compare the OK button test: the highlighted folder is opened the same way, but
                  // by Enter in the list.
                  dlg().dirOpenList().setFocus();
                  h.queueKey(key::Down);  // highlights docs
                  h.queueKey(key::Enter);
              },
              inspectThen(
                  [&](frmCmnDlg& d) {
                      EXPECT_TRUE(d.visible());
                      EXPECT_EQ(d.dirOpenList().path(), dir / "docs");
                      EXPECT_EQ(listed(d.filOpenList()), std::vector<std::string>{"INSIDE.TXT"});
                      // The focus moves from the list back to the box with the pattern selected,
                      // ready for a name to be typed.
                      EXPECT_TRUE(d.txtOpenFile().hasFocus());
                      EXPECT_EQ(d.txtOpenFile().text(), "*.*");
                      EXPECT_EQ(d.txtOpenFile().selLength(), 3);
                  },
                  key::Escape)});
    EXPECT_EQ(r.cancelled, -1);
}

// With notes.txt and NOTES.TXT side by side, proposing the capitals would replace the other
// file; the proposal keeps the document's own spelling then.
TEST_F(FileDialogTest, SaveProposesCapitalsOnlyWhenNoOtherFileIsSpelledSo) {
    // Runs one save of notes.txt accepted with Enter, and returns what the box proposed together
    // with the name that came back.
    auto proposal = [&] {
        std::string shown;
        Result r =
            run(true, "notes.txt", dir.path(),
                {inspectThen([&](frmCmnDlg& d) { shown = d.txtOpenFile().text(); }, key::Enter)});
        EXPECT_EQ(r.cancelled, 0);
        return std::make_pair(shown, r.name);
    };
    EXPECT_EQ(proposal(), std::make_pair(std::string("NOTES.TXT"), std::string("notes.txt")));
    // Needs a file system that tells letter case apart; otherwise this would write over notes.txt.
    // With both files present, accepting NOTES.TXT would mean the other file, so the proposal
    // stays in small letters.
    writeFile(dir / "NOTES.TXT", "another file");
    EXPECT_EQ(proposal(), std::make_pair(std::string("notes.txt"), std::string("notes.txt")));
}

TEST_F(FileDialogTest, ThePathLabelShowsAmpersandsAndKeepsTheEndOfALongPath) {
    const std::string folder = dir / "a&b with a rather long name";
    ::mkdir(folder.c_str(), 0755);
    Result r =
        open("", folder,
             {inspectThen(
                 [&](frmCmnDlg& d) {
                     const std::string caption = d.lblOpenPath().caption();
                     // The path is too long for the label, so its start gives way to "..." and the
                     // end, which tells folders apart, stays.
                     EXPECT_TRUE(caption.starts_with("...")) << caption;
                     // In a caption a single & marks an access key, so it is doubled there; the
                     // screen shows it once, as the search below confirms.
                     EXPECT_TRUE(caption.ends_with("/a&&b with a rather long name")) << caption;
                     EXPECT_NE(h.find("/a&b with a rather long name").row, -1) << h.screenText();
                 },
                 key::Escape)});
    EXPECT_EQ(r.cancelled, -1);
}

}  // namespace
}  // namespace scrivex
