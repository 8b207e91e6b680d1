// The real program on terminals of other sizes: the shell's screen comes back clean after a
// resize, and a banner wider than the terminal is cut at its right edge, not wrapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Sends Space until the editor's key bar shows (a key sent before the program reads the
// terminal can be lost).
bool passBanner(TmuxSession& s) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        s.sendKeys({"Space"});
        if (s.waitForText("Exit F9", 1000)) return true;
    }
    return false;
}

TEST(TerminalSize, TheShellScreenComesBackCleanAfterAResize) {
    struct Case {
        int rows, cols;      // at the start
        int toRows, toCols;  // after the banner
    };
    const Case cases[] = {{12, 40, 25, 80}, {25, 80, 12, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.cols << "x" << c.rows << " to " << c.toCols << "x" << c.toRows);
        TempFolder dir;
        ASSERT_FALSE(dir.path().empty());
        TmuxSession s(std::string("printf 'before\\n'; '") + SCRIVEX_BIN + "'; echo after",
                      {c.cols, c.rows, dir.path()});
        if (!s.started()) GTEST_SKIP() << "tmux cannot start a session here";
        ASSERT_TRUE(s.waitForText("SCRIVEX V")) << s.capture();
        if (c.cols < 80) s.resizeTo(c.toRows, c.toCols);  // grown while the banner shows
        ASSERT_TRUE(passBanner(s)) << s.capture();
        if (c.cols >= 80) {
            s.resizeTo(c.toRows, c.toCols);  // shrunk under the editor
            ASSERT_TRUE(s.waitUntil([&](const std::string& screen) {
                return lines(screen).size() <= static_cast<std::size_t>(c.toRows);
            }));
        }
        s.sendKeys({"F9"});
        ASSERT_TRUE(s.waitForText("Exit Scrivex")) << s.capture();
        s.sendKeys({"Enter"});
        ASSERT_TRUE(s.waitForExit()) << s.capture();
        // The whole pane, scrolled-off lines too: the shell's two lines and nothing of the
        // banner, the wallpaper or the editor (tmux adds its own note on the dead pane).
        const std::string screen = s.capture(false, true);
        std::vector<std::string> shown;
        for (const std::string& l : lines(screen))
            if (!l.empty() && !l.starts_with("Pane is dead")) shown.push_back(l);
        EXPECT_EQ(shown, (std::vector<std::string>{"before", "after"})) << screen;
    }
}

TEST(TerminalSize, ABannerWiderThanTheTerminalIsCutNotWrapped) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    TmuxSession s(std::string("'") + SCRIVEX_BIN + "'", {40, 25, dir.path()});
    if (!s.started()) GTEST_SKIP() << "tmux cannot start a session here";
    ASSERT_TRUE(s.waitForText("SCRIVEX V")) << s.capture();
    const std::vector<std::string> rows = lines(s.capture());
    ASSERT_GE(rows.size(), 17u) << s.capture();
    // Every line stands on the row it has on a wide screen, cut at column 40.
    const std::string bar = "    " + repeat("▓", 36);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(rows[r], "") << "row " << r;
    for (int r = 5; r < 10; ++r) {
        EXPECT_TRUE(rows[r].starts_with("    ")) << rows[r];
        EXPECT_NE(rows[r].find("▓"), std::string::npos) << rows[r];
    }
    EXPECT_EQ(rows[10], "");
    EXPECT_EQ(rows[11], bar);
    EXPECT_EQ(rows[12], "");
    EXPECT_EQ(rows[13], std::string(31, ' ') + "SCRIVEX V");
    EXPECT_EQ(rows[14], std::string(21, ' ') + repeat("─", 19));
    EXPECT_EQ(rows[16], bar);
    for (std::size_t r = 17; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << "row " << r;
    // Any key still ends the wait.
    s.sendKeys({"Space"});
    EXPECT_TRUE(s.waitUntil([](const std::string& screen) {
        return screen.find("SCRIVEX V") == std::string::npos;
    })) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
