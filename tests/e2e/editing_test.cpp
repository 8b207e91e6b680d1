// Editing in the real binary: select with Shift and the arrows, copy with Ctrl+O, paste with
// Ctrl+P, and switch word wrap with Ctrl+W on a line longer than the window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

// The text-box part of a screen row: what lies between the window's left border and the
// first run of blanks that reaches the right border or scroll bar.
std::string boxText(const std::string& row) {
    const std::string border = "│";
    std::size_t at = row.find(border);
    if (at == std::string::npos) return {};
    std::string rest = row.substr(at + border.size());
    std::size_t end = rest.find("  ");
    return end == std::string::npos ? rest : rest.substr(0, end);
}

// "w01 w02 ... w30 ": 120 characters, longer than any row of the window.
std::string longLine() {
    std::string s;
    for (int i = 1; i <= 30; ++i) s += (i < 10 ? "w0" : "w") + std::to_string(i) + " ";
    return s;
}

TEST(EditingEndToEnd, CopyPasteAndWordWrap) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    // Select "world" with Shift+Left and copy it; the first paste puts it back in place of
    // the selection and leaves the caret after it, so the second one doubles it.
    s.sendText("hello world");
    ASSERT_TRUE(s.waitForText("hello world")) << s.capture();
    s.sendKeys({"S-Left", "S-Left", "S-Left", "S-Left", "S-Left"});
    s.sendKeys({"C-o", "C-p", "C-p"});
    ASSERT_TRUE(s.waitForText("hello worldworld")) << s.capture();

    // A long line of words: the wide box keeps it on one row (row 3 of the screen, below
    // the title and the menu bar), scrolled to show its end.
    s.sendKeys({"Enter"});
    s.sendText(longLine());
    ASSERT_TRUE(s.waitForText("w30")) << s.capture();
    {
        std::vector<std::string> rows = lines(s.capture());
        ASSERT_GE(rows.size(), 5u);
        EXPECT_NE(rows[3].find("w30"), std::string::npos) << s.capture();
        EXPECT_EQ(boxText(rows[4]), "") << s.capture();
    }

    // Word wrap on: the line goes on in the next row, broken at a space.
    s.sendKeys({"C-w"});
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
        std::vector<std::string> rows = lines(screen);
        return rows.size() >= 5 && boxText(rows[4]).rfind("w", 0) == 0;
    })) << s.capture();
    std::vector<std::string> rows = lines(s.capture());
    EXPECT_EQ(boxText(rows[2]), "hello worldworld") << s.capture();
    EXPECT_EQ(boxText(rows[3]).rfind("w01 w02", 0), 0u) << s.capture();
    // Whole words only: the upper row ends with a complete word, the next row starts with
    // the word after it.
    std::istringstream upper(boxText(rows[3]));
    std::string word, last;
    while (upper >> word) last = word;
    ASSERT_EQ(last.size(), 3u) << rows[3];
    const std::string next = boxText(rows[4]).substr(0, 3);
    EXPECT_EQ(std::stoi(next.substr(1)), std::stoi(last.substr(1)) + 1) << s.capture();
    EXPECT_NE(s.capture().find("w30"), std::string::npos) << s.capture();

    // And off again: one row per line once more.
    s.sendKeys({"C-w"});
    EXPECT_TRUE(s.waitUntil([](const std::string& screen) {
        std::vector<std::string> r = lines(screen);
        return r.size() >= 5 && boxText(r[4]).empty();
    })) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
