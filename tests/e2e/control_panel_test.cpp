// The control panel in the real binary: a change of the desktop colour and the wallpaper
// shows at once, OK keeps it in "Scrivex.ini", and the next start comes up in that look.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

// A terminal larger than the 80-by-25 editor window, so the desktop shows around it.
TmuxSession::Options bigPane(const std::string& dir) {
    TmuxSession::Options o;
    o.cols = 100;
    o.rows = 30;
    o.workingDirectory = dir;
    return o;
}

std::string line(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string l;
    for (int r = 0; r <= row && std::getline(in, l); ++r) {
    }
    return l;
}

bool desktopShows(const TmuxSession& s, const std::string& glyph, int ansiBg) {
    const std::string plain = line(s.capture(), 0);
    const std::string escaped = line(s.capture(true), 0);
    return plain.find(glyph + glyph + glyph) != std::string::npos &&
           backgroundAtStart(escaped) == ansiBg;
}

bool waitForDesktop(const TmuxSession& s, const std::string& glyph, int ansiBg) {
    for (int i = 0; i < 200; ++i) {
        if (desktopShows(s, glyph, ansiBg)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ControlPanelEndToEnd, SavedDesktopLookComesBackAfterRestart) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    {
        TmuxSession s(SCRIVEX_BIN, bigPane(dir.path()));
        ASSERT_NO_FATAL_FAILURE(startEditor(s));
        ASSERT_TRUE(waitForDesktop(s, "░", kEntryBlue)) << s.capture(true);

        // Desktop > Change Colours.
        s.sendKeys({"M-d"});
        ASSERT_TRUE(s.waitForText("Change Colours")) << s.capture();
        s.sendKeys({"c"});
        ASSERT_TRUE(s.waitForText("Scrivex Control Panel")) << s.capture();

        // "Desktop" is the fourth element; Tab reaches the marked foreground swatch, then the
        // marked background swatch (blue, 1); Right moves it to green (2).
        s.sendKeys({"Down", "Down", "Down"});
        s.sendKeys({"Tab", "Tab"});
        ASSERT_TRUE(s.waitForText("* BackColor")) << s.capture();
        s.sendKeys({"Right"});
        EXPECT_TRUE(waitForDesktop(s, "░", kEntryGreen)) << s.capture(true);

        // Wallpaper: "Shading 2" is two below "Default".
        s.sendKeys({"M-w"});
        s.sendKeys({"Down", "Down"});
        EXPECT_TRUE(waitForDesktop(s, "▓", kEntryGreen)) << s.capture(true);

        // Tab to OK and press it.
        s.sendKeys({"Tab", "Enter"});
        ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
            return screen.find("Scrivex Control Panel") == std::string::npos;
        })) << s.capture();

        const std::string saved = readFile(dir / "Scrivex.ini");
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < saved.size();) {
            std::size_t end = saved.find("\r\n", at);
            if (end == std::string::npos) end = saved.size();
            lines.push_back(saved.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_EQ(lines.size(), 19u) << saved;
        EXPECT_EQ(lines[5], " 2 ");    // entry 5, desktop background
        EXPECT_EQ(lines[7], " 178 ");  // entry 7, the wallpaper character
        EXPECT_EQ(lines[18], " 2 ");   // the wallpaper position

        s.sendKeys({"F9"});
        ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS")) << s.capture();
        s.sendKeys({"Enter"});
        ASSERT_TRUE(s.waitForExit()) << s.capture();
    }
    {
        TmuxSession s(SCRIVEX_BIN, bigPane(dir.path()));
        ASSERT_NO_FATAL_FAILURE(startEditor(s));
        EXPECT_TRUE(waitForDesktop(s, "▓", kEntryGreen)) << s.capture(true);
        s.sendKeys({"F9"});
        ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS")) << s.capture();
        s.sendKeys({"Enter"});
        EXPECT_TRUE(s.waitForExit()) << s.capture();
    }
}

}  // namespace
}  // namespace scrivex::e2e
