// Documents in the real binary: open a file through the open dialog by typing its name, edit,
// save with F4, save under a new name with F6, see it in the File menu, and leave with F9.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

TEST(DocumentsEndToEnd, OpenEditSaveSaveAsAndTheRecentList) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    {
        std::ofstream(dir / "letter.txt", std::ios::binary) << "Dear Sir\r\n";
        std::ofstream(dir / "other.txt", std::ios::binary) << "other";
    }
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    // F3: the open dialog lists the working folder; the name typed in capitals reaches the
    // file as it is spelled on disk.
    s.sendKeys({"F3"});
    ASSERT_TRUE(s.waitForText("Scrivex  Open File")) << s.capture();
    ASSERT_TRUE(s.waitForText("other.txt")) << s.capture();
    s.sendText("LETTER.TXT");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Scrivex: letter.txt")) << s.capture();
    ASSERT_TRUE(s.waitForText("Dear Sir")) << s.capture();

    // Edit at the start and save: the text and one added line end.
    s.sendText("Hello ");
    ASSERT_TRUE(s.waitForText("Hello Dear Sir")) << s.capture();
    s.sendKeys({"F4"});
    ASSERT_TRUE(s.waitUntil([&](const std::string&) {
        return readFile(dir / "letter.txt") == "Hello Dear Sir\r\n\r\n";
    })) << readFile(dir / "letter.txt");

    // F6: a new name; the File menu then lists it above the one opened before.
    s.sendKeys({"F6"});
    ASSERT_TRUE(s.waitForText("Scrivex  Save File As")) << s.capture();
    s.sendText("copy.txt");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Scrivex: copy.txt")) << s.capture();
    // The box holds what was loaded and typed; each save adds its own line end.
    EXPECT_TRUE(s.waitUntil([&](const std::string&) {
        return readFile(dir / "copy.txt") == "Hello Dear Sir\r\n\r\n";
    })) << readFile(dir / "copy.txt");
    s.sendKeys({"M-f"});
    ASSERT_TRUE(s.waitForText("1 " + dir / "copy.txt")) << s.capture();
    EXPECT_NE(s.capture().find("2 " + dir / "letter.txt"), std::string::npos) << s.capture();
    s.sendKeys({"Escape"});

    // F9 asks only whether to leave: everything is saved.
    s.sendKeys({"F9"});
    ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS ?")) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForExit()) << s.capture();
    EXPECT_EQ(s.capture().find("Save changes"), std::string::npos);
    EXPECT_EQ(readFile(dir / "letter.txt"), "Hello Dear Sir\r\n\r\n");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 3) << "letter.txt, other.txt and copy.txt, no temporary file";
}

// A name in UTF-8 on disk, chosen from the open dialog's list, opens its file and shows in
// the title as the terminal writes it.
TEST(DocumentsEndToEnd, AUtf8NameChosenFromTheListOpensAndShowsInTheTitle) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    std::ofstream(dir / "r\xC3\xA9sum\xC3\xA9.txt", std::ios::binary) << "Curriculum vitae";
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    s.sendKeys({"F3"});
    ASSERT_TRUE(s.waitForText("Scrivex  Open File")) << s.capture();
    ASSERT_TRUE(s.waitForText("r\xC3\xA9sum\xC3\xA9.txt")) << s.capture();
    // Tab to the file list, Down to its one file, Enter to take it.
    s.sendKeys({"Tab", "Down"});
    ASSERT_TRUE(s.waitUntil([&](const std::string& screen) {
        // The name box takes the chosen name: it shows twice, in the box and the list.
        const std::size_t first = screen.find("r\xC3\xA9sum\xC3\xA9.txt");
        return first != std::string::npos &&
               screen.find("r\xC3\xA9sum\xC3\xA9.txt", first + 1) != std::string::npos;
    })) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Scrivex: r\xC3\xA9sum\xC3\xA9.txt")) << s.capture();
    ASSERT_TRUE(s.waitForText("Curriculum vitae")) << s.capture();
    s.sendKeys({"F9"});
    ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS ?")) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForExit()) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
