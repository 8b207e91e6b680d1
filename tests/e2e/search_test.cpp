// Search in the real binary: Find (F7) asks for the word and selects its first match, Find
// Next (F8) goes on to the next one and then wraps around to the first again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

int cursorColumn(const TmuxSession& s) {
    std::string out;
    if (s.tmux({"display-message", "-p", "-t", "main", "#{cursor_x}"}, &out) != 0) return -1;
    return std::stoi(out);
}

bool waitForCursorColumn(const TmuxSession& s, int col) {
    for (int i = 0; i < 200; ++i) {
        if (cursorColumn(s) == col) return true;
        usleep(50'000);
    }
    return false;
}

TEST(SearchEndToEnd, FindThenFindNextWrapsAround) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    // The text starts in column 1, inside the window's border; a selected match leaves the
    // caret at its end.
    s.sendText("cat dog cat");
    ASSERT_TRUE(s.waitForText("cat dog cat")) << s.capture();
    ASSERT_TRUE(waitForCursorColumn(s, 12)) << s.capture();

    s.sendKeys({"F7"});
    ASSERT_TRUE(s.waitForText("Scrivex  Find Text")) << s.capture();
    EXPECT_NE(s.capture().find("Find What:"), std::string::npos);
    EXPECT_EQ(s.capture().find("Match Case"), std::string::npos) << s.capture();
    s.sendText("cat");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
        return screen.find("Find Text") == std::string::npos;
    })) << s.capture();
    EXPECT_TRUE(waitForCursorColumn(s, 4)) << "the first match: " << cursorColumn(s);

    s.sendKeys({"F8"});
    EXPECT_TRUE(waitForCursorColumn(s, 12)) << "the second match: " << cursorColumn(s);

    s.sendKeys({"F8"});
    EXPECT_TRUE(waitForCursorColumn(s, 4)) << "back to the first: " << cursorColumn(s);

    // The first match is selected, not just reached: typing replaces it.
    s.sendText("X");
    EXPECT_TRUE(s.waitForText("X dog cat")) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
