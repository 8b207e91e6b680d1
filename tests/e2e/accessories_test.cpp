// The calculator and the alarm clock in the real binary: both open from the editor's
// Desktop keys, the calculator computes from typed keys, and the clock minimises to an icon
// that shows the running time and comes back as "Scrivex" on Ctrl+K.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

// The calculator's readout row: the row below the title of the calculator window.
std::string readoutRow(const std::string& screen) {
    std::vector<std::string> rows = lines(screen);
    for (std::size_t r = 0; r + 2 < rows.size(); ++r)
        if (rows[r].find("Scrivex-Calculator") != std::string::npos) return rows[r + 2];
    return {};
}

bool readoutShows(const std::string& screen, const std::string& number) {
    std::string row = readoutRow(screen);
    std::size_t at = row.find(" " + number + " │");
    return at != std::string::npos;
}

TEST(AccessoriesEndToEnd, CalculatorAndClock) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    // Taller than the editor window, so the icons' row below it shows.
    TmuxSession::Options options;
    options.rows = 30;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    // The clock shows the time with seconds on the 12-hour clock.
    const std::regex time12(R"(\d{1,2}:\d\d:\d\d [AP]M)");
    s.sendKeys({"C-k"});
    ASSERT_TRUE(s.waitUntil([&](const std::string& screen) {
        return screen.find("Settings") != std::string::npos && std::regex_search(screen, time12);
    })) << s.capture();

    // Minimised, it is an icon on the last row whose caption is the time.
    s.sendKeys({"C-F9"});
    const std::regex icon(R"(\[\d{1,2}:\d\d:\d\d [AP]M\])");
    ASSERT_TRUE(s.waitUntil([&](const std::string& screen) {
        std::vector<std::string> rows = lines(screen);
        return rows.size() == 30 && screen.find("Settings") == std::string::npos &&
               std::regex_search(rows[29], icon);
    })) << s.capture();
    // It goes on ticking there.
    const std::string first = lines(s.capture())[29];
    ASSERT_TRUE(s.waitUntil([&](const std::string& screen) {
        std::vector<std::string> rows = lines(screen);
        return rows.size() == 30 && rows[29] != first && std::regex_search(rows[29], icon);
    })) << s.capture();

    // The calculator over the editor: 7 + 8 =.
    s.sendKeys({"C-u"});
    ASSERT_TRUE(s.waitForText("Scrivex-Calculator")) << s.capture();
    ASSERT_TRUE(s.waitForText("To close CTRL + F4")) << s.capture();
    s.sendText("7+8");
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) { return readoutShows(screen, "8"); }))
        << s.capture();
    s.sendText("=");
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) { return readoutShows(screen, "15"); }))
        << s.capture();

    // Closed with Ctrl+F4, back to the editor, whose Ctrl+K restores the clock.
    s.sendKeys({"C-F4"});
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
        return screen.find("Scrivex-Calculator") == std::string::npos;
    })) << s.capture();
    s.sendKeys({"C-k"});
    ASSERT_TRUE(s.waitUntil([&](const std::string& screen) {
        return screen.find("Settings") != std::string::npos &&
               screen.find(" Scrivex ") != std::string::npos && std::regex_search(screen, time12);
    })) << s.capture();

    s.sendKeys({"C-F4"});
    s.sendKeys({"F9"});
    ASSERT_TRUE(s.waitForText("Exit Scrivex")) << s.capture();
    s.sendKeys({"Enter"});
    EXPECT_TRUE(s.waitForExit()) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
