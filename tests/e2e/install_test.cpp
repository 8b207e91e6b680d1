// The installed tree: cmake --install into a fresh prefix puts the binary, the factory
// settings and the manual page in their places, and the installed binary, started from a
// folder of its own, finds the factory settings of that prefix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

namespace fs = std::filesystem;

// The background of the desktop's top row, in a pane larger than the editor window.
int desktopBackground(const TmuxSession& s) {
    const std::string screen = s.capture(true);
    return backgroundAtStart(screen.substr(0, screen.find('\n')));
}

TEST(Install, TreeUnderAnyPrefixAndTheInstalledSettingsAreFound) {
    TempFolder prefix;
    TempFolder work;  // no Scrivex.def of its own
    ASSERT_FALSE(prefix.path().empty());
    const std::string install = std::string("'") + CMAKE_COMMAND_PATH + "' --install '" +
                                SCRIVEX_BUILD_DIR + "' --prefix '" + prefix.path() +
                                "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    const std::string binary = prefix / "bin/scrivex";
    const std::string factory = prefix / "share/scrivex/Scrivex.def";
    const std::string manual = prefix / "share/man/man1/scrivex.1.gz";
    for (const std::string& f : {binary, factory, manual}) EXPECT_TRUE(fs::is_regular_file(f)) << f;
    EXPECT_EQ(readFile(factory), readFile(std::string(SCRIVEX_SOURCE_DIR) + "/data/Scrivex.def"));
    const std::string page = "gzip -dc '" + manual + "' | grep -q '^.SH EXIT STATUS'";
    EXPECT_EQ(std::system(page.c_str()), 0) << "the manual page is whole";

    // Factory settings only this prefix holds: entry 5, the desktop's background, green.
    std::string values = readFile(factory);
    std::size_t at = 0;
    for (int line = 0; line < 5; ++line) at = values.find("\r\n", at) + 2;
    values.replace(at, values.find("\r\n", at) - at, " 2 ");
    std::ofstream(factory, std::ios::binary | std::ios::trunc) << values;

    TmuxSession::Options o;
    o.cols = 100;
    o.rows = 30;
    o.workingDirectory = work.path();
    TmuxSession s("'" + binary + "'", o);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    // Desktop > Change Colours, then Default: the desktop takes the installed green.
    s.sendKeys({"M-d"});
    ASSERT_TRUE(s.waitForText("Change Colours")) << s.capture();
    s.sendKeys({"c"});
    ASSERT_TRUE(s.waitForText("Scrivex Control Panel")) << s.capture();
    EXPECT_NE(desktopBackground(s), kEntryGreen) << s.capture(true);
    s.sendKeys({"M-d"});
    EXPECT_TRUE(s.waitUntil([&](const std::string&) {
        return desktopBackground(s) == kEntryGreen;
    })) << s.capture(true);
    EXPECT_EQ(s.capture().find("Can't read factory settings"), std::string::npos) << s.capture();
    // Default only shows the values; nothing is written in the working folder.
    EXPECT_TRUE(work.names().empty());
}

}  // namespace
}  // namespace scrivex::e2e
