// The contacts database in the real binary: F10, two records added with F3, browsing back,
// marking one for deletion, and Exit DataBase purging it into the backup; and an address
// merged into the editor as the head of a letter.
#include <gtest/gtest.h>

#include <ctime>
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

// Today as the letter heading writes it: " 5-Mar/1994 ".
std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return " " + std::to_string(local.tm_mday) + "-" + months[local.tm_mon] + "/" +
           std::to_string(local.tm_year + 1900) + " ";
}

TEST(ContactsEndToEnd, MergeAnAddressIntoTheEditor) {
    TempFolder dir;
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    s.sendKeys({"F10"});
    ASSERT_TRUE(s.waitForText(" 1 of  1")) << s.capture();
    s.sendText("Carol Merge");
    s.sendKeys({"Tab"});
    s.sendText("Widgets Ltd");
    s.sendKeys({"F2"});
    ASSERT_TRUE(s.waitForText("Set Left Margin")) << s.capture();
    s.sendText("3");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Scrivex: Untitled")) << s.capture();
    ASSERT_TRUE(s.waitForText("   Carol Merge")) << s.capture();
    std::string screen = s.capture();
    EXPECT_NE(screen.find(today()), std::string::npos) << screen;
    EXPECT_NE(screen.find("   Widgets Ltd"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Contacts DataBase "), std::string::npos) << screen;
    std::string data = readFile(dir / "Contact.DAT");
    ASSERT_EQ(data.size(), 262u);
    EXPECT_EQ(nameOf(data, 0), "Carol Merge");

    // The letter counts as changed: leaving asks about it.
    s.sendKeys({"F9"});
    ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS ?")) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Save changes to Untitled?")) << s.capture();
    s.sendKeys({"n"});
    ASSERT_TRUE(s.waitForExit()) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
