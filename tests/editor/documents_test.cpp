#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/cmn_dlg.h"
#include "editor/document_file.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/msgbox.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::inChild;
using testing_files::readFile;
using testing_files::TempFolder;
using testing_files::writeFile;

// The editor window on a headless screen over a fresh folder, with the file dialog's lists
// already in that folder (as if an earlier dialog had ended there).
class DocumentsTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
        h.run([&] { h.app().form<frmCmnDlg>().dirOpenList().setPath(dir.path()); });
    }

    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    EditorState& st() { return ed().state; }

    // Answers for the next modal waits.
    void answerTyping(const std::string& text) {
        h.whenModal([this, text](Form&) {
            h.queueText(text);
            h.queueKey(key::Enter);
        });
    }
    void answerKey(int code) {
        h.whenModal([this, code](Form&) { h.queueKey(code); });
    }
    void answerChar(char c) {
        h.whenModal([this, c](Form&) { h.queueKey(charKey(c)); });
    }

    // F3 and the name typed into the open dialog.
    void openByDialog(const std::string& name) {
        answerTyping(name);
        h.press(key::F(3));
    }

    // The message boxes shown since the test began (the file dialog is no message box).
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const DialogRecord& r : h.dialogs()) out.push_back(r.text);
        return out;
    }

    std::vector<std::string> recentCaptions() {
        std::vector<std::string> out;
        for (int i = 1; i <= 4; ++i) {
            MenuItem* item = ed().menuBar().find("mnuFileOpenList", i);
            if (item && item->visible()) out.push_back(item->caption());
        }
        return out;
    }

    TempFolder dir;
    Headless h;
};

TEST_F(DocumentsTest, LoadsUpTo32767BytesAndRefusesOneMore) {
    writeFile(dir / "EXACT.TXT", std::string(32767, 'x'));
    writeFile(dir / "BIG.TXT", std::string(32768, 'y'));
    writeFile(dir / "EMPTY.TXT", "");

    openByDialog("EXACT.TXT");
    EXPECT_EQ(ed().activeEdit().text().size(), 32767u);
    EXPECT_EQ(ed().caption(), "Scrivex: EXACT.TXT");
    EXPECT_EQ(st().DocName, "EXACT.TXT");
    EXPECT_EQ(st().DocPath, dir.path());
    EXPECT_FALSE(st().DocChanged);
    EXPECT_TRUE(h.dialogs().empty());

    openByDialog("EMPTY.TXT");
    EXPECT_EQ(ed().activeEdit().text(), "");
    EXPECT_EQ(ed().caption(), "Scrivex: EMPTY.TXT");
    EXPECT_FALSE(st().DocChanged);

    bool busyDuringMessage = false;
    answerTyping("BIG.TXT");
    h.whenModal([&](Form&) {
        busyDuringMessage = h.app().busy();
        h.queueKey(key::Enter);
    });
    h.press(key::F(3));
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, "Can't open specified file.\r\rFile is greater than 32K");
    EXPECT_EQ(h.dialogs()[0].title, "Scrivex");
    EXPECT_EQ(h.dialogs()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(busyDuringMessage);
    EXPECT_FALSE(h.app().busy());
    EXPECT_EQ(ed().caption(), "Scrivex: Untitled");
    EXPECT_EQ(st().DocName, "Untitled");
    EXPECT_EQ(st().DocPath, "");
    EXPECT_EQ(ed().activeEdit().text(), "");
    EXPECT_FALSE(st().DocChanged);
    EXPECT_EQ(st().RecentCount, 2) << "a failed load adds no recent entry";
}

TEST_F(DocumentsTest, LoadFailuresShowThePlatformsText) {
    ::mkdir((dir / "sub").c_str(), 0755);
    ::mkfifo((dir / "pipe").c_str(), 0644);
    writeFile(dir / "plain", "x");
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {dir / "missing.txt", "File not found"},  {dir / "nowhere/missing.txt", "Path not found"},
        {dir / "plain/x.txt", "Path not found"},  {dir / "sub", "Path/File access error"},
        {dir / "pipe", "Path/File access error"}, {"/dev/zero", "Path/File access error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        h.run([&] { ed().activeEdit().setText("before"); });
        answerKey(key::Enter);
        bool loaded = true;
        h.run([&] { loaded = ed().LoadDocument(c.path); });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(h.lastDialog()->text, "Can't open specified file.\r\r" + c.reason);
        EXPECT_EQ(ed().activeEdit().text(), "") << "emptied before the file is touched";
        EXPECT_FALSE(h.app().busy());
    }
}

TEST_F(DocumentsTest, SavingWritesTheTextAndOneAddedLineEnd) {
    const std::string text = "first\r\nsecond";
    writeFile(dir / "DOC.TXT", text);
    openByDialog("DOC.TXT");
    h.press(key::F(4));
    EXPECT_EQ(readFile(dir / "DOC.TXT"), text + "\r\n");
    EXPECT_FALSE(st().DocChanged);
    // Loaded and saved again without edits: one more line end each time.
    openByDialog("DOC.TXT");
    h.press(key::F(4));
    EXPECT_EQ(readFile(dir / "DOC.TXT"), text + "\r\n\r\n");
    EXPECT_TRUE(h.dialogs().empty());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"DOC.TXT"}) << "no temporary file is left";
}

// The added line end is left out where it would make the file too long to open again.
TEST_F(DocumentsTest, ASaveNeverMakesAFileTooLongToOpen) {
    struct Case {
        std::size_t loaded;
        std::size_t saved;
    };
    for (const Case c :
         {Case{32764, 32766}, Case{32765, 32767}, Case{32766, 32766}, Case{32767, 32767}}) {
        writeFile(dir / "NEAR.TXT", std::string(c.loaded, 'x'));
        openByDialog("NEAR.TXT");
        h.press(key::F(4));
        EXPECT_EQ(readFile(dir / "NEAR.TXT").size(), c.saved) << c.loaded;
        openByDialog("NEAR.TXT");
        EXPECT_EQ(ed().activeEdit().text().size(), c.saved) << c.loaded;
    }
    EXPECT_TRUE(h.dialogs().empty());
}

// Another program writes the file after it was opened: Save asks before replacing that
// work; No keeps it and the document stays changed, Yes writes.
TEST_F(DocumentsTest, AFileChangedOnDiskIsNotOverwrittenUnasked) {
    writeFile(dir / "DOC.TXT", "mine");
    openByDialog("DOC.TXT");
    h.type("edit ");
    writeFile(dir / "DOC.TXT", "theirs, longer");
    answerChar('n');
    h.press(key::F(4));
    ASSERT_EQ(messages(), std::vector<std::string>{"DOC.TXT has changed on disk. Overwrite it?"});
    EXPECT_EQ(h.dialogs()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(h.dialogs()[0].title, "Scrivex");
    EXPECT_EQ(readFile(dir / "DOC.TXT"), "theirs, longer");
    EXPECT_TRUE(st().DocChanged);

    // Leaving: Yes to the save question, No to overwriting: the program stays with the edits.
    answerKey(key::Enter);  // the exit question
    answerChar('y');
    answerChar('n');
    h.press(key::F(9));
    EXPECT_FALSE(h.ended());
    EXPECT_EQ(ed().activeEdit().text(), "edit mine");

    answerChar('y');
    h.press(key::F(4));
    EXPECT_EQ(readFile(dir / "DOC.TXT"), "edit mine\r\n");
    EXPECT_FALSE(st().DocChanged);
    // Our own save is no change by another program, nor is a file saved under a new name.
    const std::size_t asked = h.dialogs().size();
    h.type("more ");
    h.press(key::F(4));
    EXPECT_EQ(h.dialogs().size(), asked);
    EXPECT_EQ(readFile(dir / "DOC.TXT"), "edit more mine\r\n");
}

// A name in UTF-8 on disk shows decoded in the title and the File menu; Save As with a typed
// name writes that name in UTF-8.
TEST_F(DocumentsTest, Utf8NamesRoundTripThroughTheDialogTheTitleAndASave) {
    const std::string resume = "r\xC3\xA9sum\xC3\xA9.txt";
    writeFile(dir / resume, "CV");
    openByDialog("r\x82sum\x82.txt");
    EXPECT_EQ(st().DocName, resume);
    EXPECT_EQ(ed().caption(), "Scrivex: r\x82sum\x82.txt");
    EXPECT_EQ(ed().activeEdit().text(), "CV");
    EXPECT_EQ(recentCaptions(), std::vector<std::string>{"&1 " + dir.path() + "/r\x82sum\x82.txt"});
    EXPECT_NE(h.find("Scrivex: r\xC3\xA9sum\xC3\xA9.txt").row, -1) << h.screenText();

    answerTyping("caf\x82.txt");
    h.press(key::F(6));
    EXPECT_EQ(readFile(dir / "caf\xC3\xA9.txt"), "CV\r\n");
    EXPECT_EQ(ed().caption(), "Scrivex: caf\x82.txt");
    EXPECT_TRUE(h.dialogs().empty());
}

// A file name that is no UTF-8 (Latin-1 bytes) opens, shows and saves byte for byte.
TEST_F(DocumentsTest, ANameThatIsNoUtf8KeepsItsBytes) {
    const std::string latin1 = "na\xEFve.txt";
    writeFile(dir / latin1, "old");
    openByDialog("na\xEFve.txt");
    EXPECT_EQ(st().DocName, latin1);
    h.type("new ");
    h.press(key::F(4));
    EXPECT_EQ(readFile(dir / latin1), "new old\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{latin1});
}

TEST_F(DocumentsTest, AmpersandsInANameShowAsThemselves) {
    writeFile(dir / "x&y.txt", "text");
    openByDialog("x&y.txt");
    EXPECT_EQ(recentCaptions(), std::vector<std::string>{"&1 " + dir.path() + "/x&&y.txt"});
    h.press(altKey('f'));
    EXPECT_NE(h.find("1 " + dir.path() + "/x&y.txt").row, -1) << h.screenText();
    h.press(key::Escape);
    h.press(key::Escape);
    h.type("more ");
    bool shown = false;
    h.whenModal([&](Form&) {
        shown = h.find("Save changes to x&y.txt?").row != -1;
        h.queueKey(key::Escape);
    });
    h.press(key::F(2));
    EXPECT_TRUE(shown) << h.screenText();
    EXPECT_EQ(messages(), std::vector<std::string>{"Save changes to x&y.txt?"});
}

// A recent entry with a path of 200 characters keeps the File menu on the screen, with its
// key texts and the end of the path.
TEST_F(DocumentsTest, ALongRecentPathKeepsTheFileMenuOnTheScreen) {
    std::string folder = dir.path();
    while (folder.size() < 190) {
        folder += "/deeper-folder";
        ::mkdir(folder.c_str(), 0755);
    }
    writeFile(folder + "/far.txt", "far");
    openByDialog(folder + "/far.txt");
    ASSERT_EQ(st().DocName, "far.txt");
    ASSERT_GE(recentCaptions().at(0).size(), 200u);
    h.press(altKey('f'));
    Point open = h.find("Open File");
    Point f3 = h.find("F3");
    Point ctrlH = h.find("Ctrl+H");
    ASSERT_NE(open.row, -1) << h.screenText();
    ASSERT_NE(f3.row, -1) << h.screenText();
    EXPECT_EQ(f3.col + 2, ctrlH.col + 6);
    EXPECT_LE(ctrlH.col + 6, 79);
    Point recent = h.find("1 ...");
    ASSERT_NE(recent.row, -1) << h.screenText();
    EXPECT_NE(h.row(recent.row).find("/deeper-folder/far.txt"), std::string::npos)
        << h.row(recent.row);
    h.press(key::Escape);
}

TEST_F(DocumentsTest, OpenCancelledAsksNothingAndChangesNothing) {
    h.type("unsaved");
    ASSERT_TRUE(st().DocChanged);
    answerKey(key::Escape);
    h.press(key::F(3));
    EXPECT_TRUE(h.dialogs().empty());
    EXPECT_EQ(ed().activeEdit().text(), "unsaved");
    EXPECT_TRUE(st().DocChanged);
    EXPECT_EQ(ed().caption(), "Scrivex: Untitled");
}

TEST_F(DocumentsTest, UnreadableFileAfterChangesAsksFirstThenLeavesAnEmptyUntitled) {
    writeFile(dir / "GONE.TXT", "soon gone");
    h.type("unsaved");
    answerTyping("GONE.TXT");
    // The question comes after the choice of file; while it is up the file disappears.
    h.whenModal([&](Form&) {
        ::unlink((dir / "GONE.TXT").c_str());
        h.queueKey(charKey('n'));
    });
    answerKey(key::Enter);
    h.press(key::F(3));
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Save changes to Untitled?",
                              "Can't open specified file.\r\rFile not found",
                          }));
    EXPECT_EQ(h.dialogs()[0].buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(ed().caption(), "Scrivex: Untitled");
    EXPECT_EQ(st().DocPath, "");
    EXPECT_EQ(ed().activeEdit().text(), "");
    EXPECT_FALSE(st().DocChanged);
}

TEST_F(DocumentsTest, RecentFilesKeepFourNewestFirstAndReopenKeepsTheOrder) {
    const std::vector<std::string> names = {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"};
    for (const std::string& n : names) writeFile(dir / n, "text of " + n);
    EXPECT_FALSE(ed().menu("mnuFileSep4").visible());
    EXPECT_TRUE(recentCaptions().empty());

    openByDialog("A.TXT");
    EXPECT_TRUE(ed().menu("mnuFileSep4").visible());
    EXPECT_EQ(recentCaptions(), std::vector<std::string>{"&1 " + dir / "A.TXT"});
    for (std::size_t i = 1; i < names.size(); ++i) openByDialog(names[i]);
    const std::vector<std::string> expected = {"&1 " + dir / "E.TXT", "&2 " + dir / "D.TXT",
                                               "&3 " + dir / "C.TXT", "&4 " + dir / "B.TXT"};
    EXPECT_EQ(recentCaptions(), expected);
    EXPECT_EQ(st().RecentCount, 4);
    EXPECT_EQ(st().RecentFile[3].RecentName, "B.TXT");

    // Choosing the third entry from the menu: Alt+F, then its access digit.
    h.press(altKey('f'));
    h.press(charKey('3'));
    EXPECT_EQ(ed().activeEdit().text(), "text of C.TXT");
    EXPECT_EQ(ed().caption(), "Scrivex: C.TXT");
    EXPECT_EQ(recentCaptions(), expected);

    // The same file opened again stands twice.
    openByDialog("C.TXT");
    EXPECT_EQ(recentCaptions()[0], "&1 " + dir / "C.TXT");
    EXPECT_EQ(recentCaptions()[1], "&2 " + dir / "E.TXT");
    EXPECT_EQ(recentCaptions()[3], "&4 " + dir / "C.TXT");
}

TEST_F(DocumentsTest, TheSaveQuestionShowsTheNameWithoutTrailingBlanks) {
    writeFile(dir / "notes.txt", "n");
    openByDialog("notes.txt");
    h.run([&] { ed().mnuFileOpenList_Click(1); });
    h.type("edit");
    h.run([&] { st().DocName = "notes.txt   "; });
    answerKey(key::Escape);
    h.press(key::F(2));
    EXPECT_EQ(h.lastDialog()->text, "Save changes to notes.txt?");
    EXPECT_EQ(h.lastDialog()->title, "Scrivex");
    EXPECT_EQ(ed().activeEdit().text(), "editn") << "Cancel: New does not go ahead";
}

TEST_F(DocumentsTest, UntitledInAFolderCountsAsNamed) {
    h.type("kept");
    st().DocPath = dir.path();
    h.press(key::F(4));  // no dialog: it is named
    EXPECT_TRUE(h.dialogs().empty());
    EXPECT_EQ(readFile(dir / "Untitled"), "kept\r\n");
    EXPECT_FALSE(st().DocChanged);
}

TEST_F(DocumentsTest, SaveAsNamesTheDocumentAndListsItBeforeWriting) {
    h.type("draft");
    answerTyping("new.txt");
    h.press(key::F(6));
    EXPECT_EQ(readFile(dir / "new.txt"), "draft\r\n");
    EXPECT_EQ(ed().caption(), "Scrivex: new.txt");
    EXPECT_EQ(st().DocPath, dir.path());
    EXPECT_FALSE(st().DocChanged);
    EXPECT_EQ(recentCaptions(), std::vector<std::string>{"&1 " + dir / "new.txt"});

    // A name whose write fails: the entry is there all the same and the text still changed.
    ASSERT_EQ(::symlink("nowhere/target.txt", (dir / "dangling").c_str()), 0);
    h.type("more");
    answerTyping("dangling");
    answerKey(key::Enter);
    h.press(key::F(6));
    EXPECT_EQ(h.lastDialog()->text, "Path not found\r\rCan't save current file.");
    EXPECT_EQ(ed().caption(), "Scrivex: dangling");
    EXPECT_TRUE(st().DocChanged);
    EXPECT_EQ(recentCaptions()[0], "&1 " + dir / "dangling");
}

TEST_F(DocumentsTest, QuestionAnsweredYesWithSaveAsCancelledStopsTheCommand) {
    h.type("unsaved");
    answerKey(key::Enter);   // Yes
    answerKey(key::Escape);  // the Save As dialog
    h.press(key::F(2));
    EXPECT_EQ(ed().activeEdit().text(), "unsaved");
    EXPECT_TRUE(st().DocChanged);
    EXPECT_EQ(st().DocName, "Untitled");
}

// Yes at the save question with a write that fails: the edits are on screen only, so the
// command that asked (New, Open, leaving the program) does not go ahead and drop them.
TEST_F(DocumentsTest, QuestionAnsweredYesWithAFailedWriteKeepsTheText) {
    writeFile(dir / "plain", "a file, not a folder");
    h.type("only copy");
    st().DocName = "doc.txt";
    st().DocPath = dir / "plain";
    answerKey(key::Enter);  // Yes
    answerKey(key::Enter);  // the failure's message
    h.press(key::F(2));
    EXPECT_EQ(h.lastDialog()->text, "Path not found\r\rCan't save current file.");
    EXPECT_EQ(ed().activeEdit().text(), "only copy");
    EXPECT_EQ(st().DocName, "doc.txt");
    EXPECT_TRUE(st().DocChanged);

    answerKey(key::Enter);  // Exit: OK
    answerKey(key::Enter);  // Yes
    answerKey(key::Enter);  // the failure's message
    h.press(key::F(9));
    EXPECT_EQ(h.lastDialog()->text, "Path not found\r\rCan't save current file.");
    EXPECT_FALSE(h.ended());
    ASSERT_TRUE(h.app().isLoaded<frmSDINotePad>());
    EXPECT_EQ(ed().activeEdit().text(), "only copy");
}

TEST_F(DocumentsTest, ASaveThatFailsKeepsTheDocumentChanged) {
    writeFile(dir / "plain", "a file, not a folder");
    h.type("text");
    st().DocName = "doc.txt";
    st().DocPath = dir / "plain";
    answerKey(key::Enter);
    h.press(key::F(4));
    EXPECT_EQ(h.lastDialog()->text, "Path not found\r\rCan't save current file.");
    EXPECT_EQ(h.lastDialog()->title, "Scrivex");
    EXPECT_TRUE(st().DocChanged);
    EXPECT_EQ(st().DocName, "doc.txt");
    EXPECT_FALSE(h.app().busy());
}

// The failures below need a process of their own: one that may not write (root gives up its
// rights there) or one with a file size limit.
int saveInChildEditor(const std::string& folder, const std::string& name, const std::string& text,
                      const std::string& expectedMessage) {
    Headless h;
    h.run([&] { h.app().form<frmSDINotePad>().show(); });
    frmSDINotePad& ed = h.app().form<frmSDINotePad>();
    h.run([&] { ed.activeEdit().setText(text); });
    ed.state.DocName = name;
    ed.state.DocPath = folder;
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    h.press(key::F(4));
    if (!h.lastDialog()) return 1;
    if (h.lastDialog()->text != expectedMessage) return 2;
    if (!ed.state.DocChanged) return 3;
    return 0;
}

TEST_F(DocumentsTest, ANewFileInAReadOnlyFolderFailsAndLeavesTheFolderAsItWas) {
    ::chmod(dir.path().c_str(), 0755);
    ::mkdir((dir / "ro").c_str(), 0755);
    writeFile(dir / "ro/doc.txt", "old");
    ::chmod((dir / "ro/doc.txt").c_str(), 0666);
    ::chmod((dir / "ro").c_str(), 0555);
    std::string folder = dir / "ro";
    EXPECT_EQ(inChild(
                  [&] {
                      return saveInChildEditor(folder, "new.txt", "new",
                                               "Permission denied\r\rCan't save current file.");
                  },
                  /*asNobody=*/true),
              0);
    EXPECT_EQ(readFile(dir / "ro/doc.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "ro/new.txt"));
}

TEST_F(DocumentsTest, ASaveThatFailsHalfwayLeavesTheOldFileByteForByte) {
    std::string old;
    for (int i = 0; i < 2000; ++i) old += "old line " + std::to_string(i) + "\r\n";
    writeFile(dir / "doc.txt", old);
    std::string folder = dir.path();
    std::string longer(20000, 'n');
    EXPECT_EQ(inChild(
                  [&] {
                      return saveInChildEditor(folder, "doc.txt", longer,
                                               "Disk full\r\rCan't save current file.");
                  },
                  false, 8192),
              0);
    EXPECT_EQ(readFile(dir / "doc.txt"), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
}

TEST_F(DocumentsTest, LeavingAsksAboutChangesAndSavesAnUnnamedDocument) {
    h.type("last words");
    // Exit, then Cancel at the save question: the editor stays with its document.
    answerKey(key::Enter);
    answerKey(key::Escape);
    h.press(key::F(9));
    EXPECT_FALSE(h.ended());
    EXPECT_EQ(h.lastDialog()->text, "Save changes to Untitled?");
    EXPECT_EQ(ed().activeEdit().text(), "last words");

    // Exit, Yes: the dialog window is gone already, so the save dialog loads it for itself.
    answerKey(key::Enter);
    answerKey(key::Enter);
    h.whenModal([&](Form& top) {
        EXPECT_EQ(top.tag(), "SAVE");
        h.queueText(dir / "farewell.txt");
        h.queueKey(key::Enter);
    });
    h.press(key::F(9));
    EXPECT_TRUE(h.ended());
    EXPECT_EQ(readFile(dir / "farewell.txt"), "last words\r\n");
}

}  // namespace
}  // namespace scrivex
