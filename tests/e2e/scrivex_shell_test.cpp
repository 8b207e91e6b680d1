// The real program in a real 80 by 25 terminal: the banner, the editor window, the File menu,
// typing, and leaving through F9 with the terminal given back in its normal mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

// Works on whole strings rather than single chars because glyphs such as ▓ take several bytes in
// UTF-8. A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Number of characters (not bytes) in UTF-8 text.
std::size_t length(const std::string& utf8) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: ▓ is E2 96 93, three bytes, and adds 1.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// dir_ must stay declared after folder_: members are initialised in declaration order, and its
// initialiser calls folder_.path().
class ScrivexShell : public testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no session starts without a
    // working folder.
    void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }
    TempFolder folder_;
    const std::string& dir_ = folder_.path();
};

TEST_F(ScrivexShell, BannerEditorMenuAndExit) {
    // After the program the shell reports its status and the terminal modes it left behind.
    std::string command = std::string("'") + SCRIVEX_BIN +
                          "'; echo \"status=$?\"; stty -a | tr ' ;' '\\n\\n' | "
                          "grep -E '^-?(icanon|echo)$' | tr '\\n' ' '; echo; echo finished";
    TmuxSession tmux(command, {80, 25, dir_});
    // GTEST_SKIP also returns from the test, so nothing below runs without a session.
    if (!tmux.started()) GTEST_SKIP() << "tmux cannot start a session here";

    const std::string prompt =
        "                                                       press space bar...";
    ASSERT_TRUE(tmux.waitForText("press space bar...")) << tmux.capture();
    std::vector<std::string> rows = lines(tmux.capture());
    // The checks below read up to rows[19]; a shorter capture has to stop the test here, before
    // the vector is indexed past its end.
    ASSERT_GE(rows.size(), 20u);
    const std::string bar = "    " + repeat("▓", 69);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(rows[r], "") << "row " << r;
    std::size_t longest = 0;
    for (int r = 5; r < 10; ++r) {
        SCOPED_TRACE(rows[r]);
        EXPECT_TRUE(rows[r].starts_with("    ")) << "the logo starts in column 5";
        std::string rest = rows[r];
        // Removes each permitted glyph by its full byte length, three bytes for the blocks and one
        // for the blank, until none is found. Whatever is left in rest is a character the logo
        // should not contain.
        for (const char* glyph : {"▓", "▌", " "})
            for (std::size_t at; (at = rest.find(glyph)) != std::string::npos;)
                rest.erase(at, std::string(glyph).size());
        EXPECT_EQ(rest, "") << "only strokes and blanks";
        longest = std::max(longest, length(rows[r]));
    }
    // Counted in characters from the left edge, so the widest logo row is the 4 leading blanks
    // plus 71 columns.
    EXPECT_EQ(longest, 75u);
    EXPECT_EQ(rows[10], "");
    EXPECT_EQ(rows[11], bar);
    EXPECT_EQ(rows[12], "");
    EXPECT_EQ(rows[13], "                               SCRIVEX V2.10");
    EXPECT_EQ(rows[14], std::string(21, ' ') + repeat("─", 34));
    EXPECT_EQ(rows[15], "");
    EXPECT_EQ(rows[16], bar);
    EXPECT_EQ(rows[17], "");
    EXPECT_EQ(rows[18], "");
    EXPECT_EQ(rows[19], prompt);

    // Any key goes on, not only the space bar.
    tmux.sendText("x");
    ASSERT_TRUE(tmux.waitForText("Scrivex: Untitled")) << tmux.capture();
    // The rows still hold the banner until the screen is captured again.
    rows = lines(tmux.capture());
    EXPECT_NE(rows[0].find("Scrivex: Untitled"), std::string::npos);
    EXPECT_NE(rows[1].find("menu:ALT"), std::string::npos);
    EXPECT_NE(rows[23].find(
                  " Help F1    New F2    Open F3    Save F4    Print F5     DBase F10    Exit F9"),
              std::string::npos)
        << rows[23];
    EXPECT_EQ(rows[2].find('x'), std::string::npos) << "the key that ended the wait is not typed";

    tmux.sendText("Dear Sir");
    ASSERT_TRUE(tmux.waitForText("Dear Sir")) << tmux.capture();
    // Row 0 is the caption and row 1 the menu bar, so row 2 is the first line of text, right after
    // the window's left border.
    EXPECT_TRUE(lines(tmux.capture())[2].starts_with("│Dear Sir"));

    tmux.sendKeys({"M-f"});
    ASSERT_TRUE(tmux.waitForText("Contacts DataBase")) << tmux.capture();
    const std::pair<const char*, const char*> items[] = {
        {"Contacts DataBase", "F10"}, {"New File", "F2"},        {"Open File", "F3"},
        {"Save File", "F4"},          {"Save File As...", "F6"}, {"Print File", "F5"},
        {"Shell To DOS", "Ctrl+H"},   {"Exit Scrivex", "F9"},
    };
    rows = lines(tmux.capture());
    int lastRow = -1;
    for (const auto& [label, keyName] : items) {
        SCOPED_TRACE(label);
        int found = -1;
        // The search starts below the previous match, which makes the order of the items part of
        // the test. The label alone is not enough: "Save File " also occurs in the "Save File
        // As..." row, and only the key F4 after it tells the two apart.
        for (int r = lastRow + 1; r < static_cast<int>(rows.size()) && found < 0; ++r) {
            std::size_t at = rows[r].find(std::string(label) + " ");
            if (at != std::string::npos &&
                rows[r].find(std::string(" ") + keyName + " ", at) != std::string::npos)
                found = r;
        }
        EXPECT_GT(found, lastRow) << "item with its key, below the one before";
        // A missing item leaves found at -1 and fails the check above; lastRow is kept, so the
        // remaining items are still searched from the last good row.
        if (found > lastRow) lastRow = found;
    }

    tmux.sendKeys({"Escape"});
    // Waits for the menu to disappear, so that F9 is sent to the editor and not to an open menu.
    ASSERT_TRUE(tmux.waitUntil([](const std::string& s) {
        return s.find("Contacts DataBase") == std::string::npos;
    })) << tmux.capture();

    tmux.sendKeys({"F9"});
    ASSERT_TRUE(tmux.waitForText("Exit Scrivex and return to DOS ?")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    // The typed letter is an unsaved change: the save question comes after the confirmation.
    ASSERT_TRUE(tmux.waitForText("Save changes to Untitled?")) << tmux.capture();
    tmux.sendKeys({"n"});
    // This word is the last thing the command echoes, so the exit status and the terminal modes
    // are already printed once it shows.
    ASSERT_TRUE(tmux.waitForText("finished")) << tmux.capture();
    std::string after = tmux.capture(false, true);
    EXPECT_NE(after.find("status=0"), std::string::npos) << after;
    EXPECT_NE(after.find("icanon echo"), std::string::npos) << "terminal modes restored\n" << after;
    EXPECT_EQ(after.find("Scrivex: Untitled"), std::string::npos) << "the screen is given back";
    EXPECT_EQ(after.find("Dear Sir"), std::string::npos);
}

}  // namespace
}  // namespace scrivex::e2e
