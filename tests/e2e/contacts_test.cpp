// The contacts database in the real binary: F10, two records added with F3, browsing back,
// marking one for deletion, and Exit DataBase purging it into the backup.
#include <gtest/gtest.h>

#include <string>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

std::string nameOf(const std::string& file, int record) {
    std::string name = file.substr(static_cast<std::size_t>(record) * 262, 60);
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

TEST(ContactsEndToEnd, AddTwoBrowseMarkOneAndExit) {
    TempFolder dir;
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    s.sendKeys({"F10"});
    ASSERT_TRUE(s.waitForText("Contacts DataBase")) << s.capture();
    ASSERT_TRUE(s.waitForText(" 1 of  1")) << s.capture();
    s.sendText("Alpha One");
    s.sendKeys({"F3"});
    ASSERT_TRUE(s.waitForText(" 2 of  2")) << s.capture();
    s.sendText("Beta Two");
    s.sendKeys({"F3"});
    ASSERT_TRUE(s.waitForText(" 3 of  3")) << s.capture();

    // Back over the new, empty record (given up) to the second one.
    s.sendKeys({"PPage"});
    ASSERT_TRUE(s.waitForText(" 2 of  2")) << s.capture();
    ASSERT_TRUE(s.waitForText("Beta Two")) << s.capture();
    // From the name box the mark box is twelve tab stops on.
    for (int i = 0; i < 12; ++i) s.sendKeys({"Tab"});
    s.sendKeys({"Space"});
    ASSERT_TRUE(s.waitForText("[X]")) << s.capture();

    s.sendKeys({"F9"});
    ASSERT_TRUE(s.waitForText("Scrivex: Untitled")) << s.capture();
    ASSERT_TRUE(s.waitUntil([&](const std::string& screen) {
        return screen.find("Contacts DataBase ") == std::string::npos;
    })) << s.capture();

    std::string data = readFile(dir / "Contact.DAT");
    ASSERT_EQ(data.size(), 262u);
    EXPECT_EQ(nameOf(data, 0), "Alpha One");
    std::string backup = readFile(dir / "Contact.BAK");
    ASSERT_EQ(backup.size(), 2u * 262);
    EXPECT_EQ(nameOf(backup, 0), "Alpha One");
    EXPECT_EQ(nameOf(backup, 1), "Beta Two");
    EXPECT_EQ(backup[2 * 262 - 1], 'X');

    s.sendKeys({"F9"});
    ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS ?")) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForExit()) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
