// Documents in the real binary: open a file through the open dialog by typing its name, edit,
// save with F4, save under a new name with F6, see it in the File menu, and leave with F9.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/tmux_session.h"

namespace scrivex::e2e {
namespace {

class DocFolder {
  public:
    DocFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scrivex-docs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DocFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DocumentsEndToEnd, OpenEditSaveSaveAsAndTheRecentList) {
    DocFolder dir;
    ASSERT_FALSE(dir.path().empty());
    {
        std::ofstream(dir.file("letter.txt"), std::ios::binary) << "Dear Sir\r\n";
        std::ofstream(dir.file("other.txt"), std::ios::binary) << "other";
    }
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitForText("press space bar")) << s.capture();
    s.sendKeys({"Space"});
    ASSERT_TRUE(s.waitForText("Exit F9")) << s.capture();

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
        return readAll(dir.file("letter.txt")) == "Hello Dear Sir\r\n\r\n";
    })) << readAll(dir.file("letter.txt"));

    // F6: a new name; the File menu then lists it above the one opened before.
    s.sendKeys({"F6"});
    ASSERT_TRUE(s.waitForText("Scrivex  Save File As")) << s.capture();
    s.sendText("copy.txt");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Scrivex: copy.txt")) << s.capture();
    // The box holds what was loaded and typed; each save adds its own line end.
    EXPECT_TRUE(s.waitUntil([&](const std::string&) {
        return readAll(dir.file("copy.txt")) == "Hello Dear Sir\r\n\r\n";
    })) << readAll(dir.file("copy.txt"));
    s.sendKeys({"M-f"});
    ASSERT_TRUE(s.waitForText("1 " + dir.file("copy.txt"))) << s.capture();
    EXPECT_NE(s.capture().find("2 " + dir.file("letter.txt")), std::string::npos) << s.capture();
    s.sendKeys({"Escape"});

    // F9 asks only whether to leave: everything is saved.
    s.sendKeys({"F9"});
    ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS ?")) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForExit()) << s.capture();
    EXPECT_EQ(s.capture().find("Save changes"), std::string::npos);
    EXPECT_EQ(readAll(dir.file("letter.txt")), "Hello Dear Sir\r\n\r\n");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 3) << "letter.txt, other.txt and copy.txt, no temporary file";
}

}  // namespace
}  // namespace scrivex::e2e
