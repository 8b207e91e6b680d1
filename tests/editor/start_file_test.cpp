/*
 * Opens a path through OpenStartFile in a newly shown editor and checks three outcomes: a file
 * that exists, a name with nothing on disk yet, and a path that cannot be read. Each test looks at
 * the text, the name and folder kept in state, the recent list and whether a message box appeared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/sdi_notepad.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::TempFolder;
using testing_files::writeFile;

// The file named on the command line, opened into a freshly shown editor.
class StartFileTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    void open(const std::string& path) {
        h.run([&] { ed().OpenStartFile(path); });
    }
    TempFolder dir;
    Headless h;
};

TEST_F(StartFileTest, FileOpensAsOpenWouldWithItsFolderAndRecentEntry) {
    writeFile(dir / "Notes.txt", "line one\r\nline two");
    // A relative name, typed in other letter case, from inside the folder.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    open("./NOTES.TXT");
    // The working folder is shared by the whole process, so it goes back before a check can end
    // the test.
    std::filesystem::current_path(saved);
    EXPECT_EQ(ed().activeEdit().text(), "line one\r\nline two");
    // The name takes its spelling from the disk, not from the "NOTES.TXT" that was typed, and "./"
    // has become the full folder.
    EXPECT_EQ(ed().state.DocName, "Notes.txt");
    EXPECT_EQ(ed().state.DocPath, dir.path());
    EXPECT_EQ(ed().caption(), "Scrivex: Notes.txt");
    EXPECT_FALSE(ed().state.DocChanged);
    ASSERT_EQ(ed().state.RecentCount, 1);
    EXPECT_EQ(ed().state.RecentFile[0].RecentName, "Notes.txt");
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(StartFileTest, MissingFileIsANewDocumentOfItsName) {
    open(dir / "draft.txt");
    EXPECT_EQ(ed().activeEdit().text(), "");
    EXPECT_EQ(ed().state.DocName, "draft.txt");
    EXPECT_EQ(ed().state.DocPath, dir.path());
    EXPECT_EQ(ed().caption(), "Scrivex: draft.txt");
    EXPECT_EQ(ed().state.RecentCount, 0);  // nothing on disk to reopen yet
    EXPECT_FALSE(std::filesystem::exists(dir / "draft.txt"));
    EXPECT_TRUE(h.dialogs().empty());
}

TEST_F(StartFileTest, WhatCannotBeReadIsReportedAndLeavesAnUntitledDocument) {
    std::filesystem::create_directory(dir / "folder");
    // 32 x 1024 = 32768 bytes is already refused, so the largest size accepted lies below it.
    writeFile(dir / "big.txt", std::string(32768, 'x'));
    struct Case {
        std::string path;
        std::string reason;
    };
    // The second path ends in a slash, so it has no file name after its last separator, yet it
    // must give the same reason as the first.
    const Case cases[] = {
        {dir / "folder", "Path/File access error"},
        {dir / "folder/", "Path/File access error"},
        {dir / "big.txt", "File is greater than 32K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Set again on each pass, as each case opens one message box that has to be answered.
        h.whenModal([&](Form&) { h.queueKey(key::Enter); });
        open(c.path);
        const DialogRecord* box = h.lastDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, "Can't open specified file.\r\r" + c.reason);
        EXPECT_EQ(box->title, "Scrivex");
        EXPECT_EQ(ed().state.DocName, "Untitled");
        EXPECT_EQ(ed().state.DocPath, "");
        EXPECT_EQ(ed().activeEdit().text(), "");
        EXPECT_FALSE(ed().state.DocChanged);
        // The cases share one editor, so a failed open must not leave an entry behind for the
        // next.
        EXPECT_EQ(ed().state.RecentCount, 0);
    }
}

}  // namespace
}  // namespace scrivex
