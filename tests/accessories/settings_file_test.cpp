#include "accessories/controlpanel/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "accessories/control_panel_fixture.h"
#include "platform/base/errors.h"
#include "platform/forms/appearance.h"
#include "platform/runtime/files.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing::readBytes;
using testing::settingsText;
using testing::TempCwd;
using testing::writeBytes;

constexpr SettingsValues kKnown = {7, 7, 0, -1, 0, 1, 7, 176, 8, 7, 0, 0, 15, 7, 0, -1, 3, 0, 5};

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const PlatformError& e) {
        return e.number();
    }
    return 0;
}

TEST(SettingsFile, WritesNineteenPrintFormLinesWithCrLf) {
    TempCwd cwd;
    writeSettingsFile("Scrivex.ini", kKnown);
    const std::string bytes = readBytes("Scrivex.ini");
    EXPECT_EQ(bytes, settingsText(kKnown));
    EXPECT_EQ(bytes.substr(0, 5), " 7 \r\n");
    EXPECT_EQ(bytes.find("-1 \r\n"), 15u);  // line 4, after three 5-byte lines
    EXPECT_EQ(readSettingsFile("Scrivex.ini"), kKnown);
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor("Scrivex.ini")));
    EXPECT_EQ(FileTable::instance().freeFile(), 1) << "a file was left open";
}

TEST(SettingsFile, ReplacesTheOldFileCompletelyKeepingItsPermissions) {
    TempCwd cwd;
    writeBytes("Scrivex.ini", std::string(500, 'x'));
    namespace fs = std::filesystem;
    fs::permissions("Scrivex.ini", fs::perms::owner_read | fs::perms::owner_write);
    // A stale temporary file left as a link must not be written through.
    writeBytes("elsewhere", "keep");
    fs::create_symlink("elsewhere", temporaryPathFor("Scrivex.ini"));
    writeSettingsFile("Scrivex.ini", kKnown);
    EXPECT_EQ(readBytes("Scrivex.ini"), settingsText(kKnown));
    EXPECT_EQ(fs::status("Scrivex.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::is_symlink("Scrivex.ini"));
    EXPECT_EQ(readBytes("elsewhere"), "keep");
}

// The temporary name taken by a folder makes creating the temporary file fail, which is
// how a folder that refuses new files looks (permission bits do not stop root).
TEST(SettingsFile, FailedWriteLeavesTheOldFileIntact) {
    TempCwd cwd;
    const std::string old = settingsText({1, 2, 3});
    writeBytes("Scrivex.ini", old);
    std::filesystem::create_directory(temporaryPathFor("Scrivex.ini"));
    EXPECT_NE(errorOf([] { writeSettingsFile("Scrivex.ini", kKnown); }), 0);
    EXPECT_EQ(readBytes("Scrivex.ini"), old);
    EXPECT_TRUE(std::filesystem::is_directory(temporaryPathFor("Scrivex.ini")));
    EXPECT_EQ(FileTable::instance().freeFile(), 1);
}

// A settings file the user made read-only is not replaced behind their back. Root may write
// anything, so the save runs in a child that has given up its rights.
TEST(SettingsFile, WriteProtectedFileIsRefusedAndKept) {
    testing_files::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir / "Scrivex.ini";
    const std::string old = settingsText({1, 2, 3});
    testing_files::writeFile(path, old);
    ::chmod(path.c_str(), 0444);
    int rc = testing_files::inChild(
        [&] { return testing_files::errorOf([&] { writeSettingsFile(path, kKnown); }); },
        /*asNobody=*/true);
    EXPECT_EQ(rc, kErrPermissionDenied);
    EXPECT_EQ(testing_files::readFile(path), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Scrivex.ini"});
}

TEST(SettingsFile, ReadsWhatTheClassicInputTakes) {
    SettingsValues ones{};
    ones.fill(1);
    SettingsValues garbageFirst = ones;
    garbageFirst[0] = 0;
    std::string lfOnly, commas, garbage;
    for (int i = 0; i < 19; ++i) {
        lfOnly += " 1 \n";
        commas += i ? ",1" : "1";
        garbage += i ? " 1 \r\n" : "abc\r\n";
    }
    struct Case {
        const char* what;
        std::string text;
        SettingsValues expected;
    };
    const Case cases[] = {
        {"LF only", lfOnly, ones},
        {"commas", commas + "\r\n", ones},
        {"extra lines", settingsText(ones) + " 99999 \r\n junk\r\n", ones},
        {"a token that is no number", garbage, garbageFirst},
        {"extremes of 16 bits",
         settingsText({-32768, 32767, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
         SettingsValues{-32768, 32767, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        writeBytes("Scrivex.ini", c.text);
        EXPECT_EQ(readSettingsFile("Scrivex.ini"), c.expected) << c.what;
        EXPECT_EQ(FileTable::instance().freeFile(), 1) << c.what;
    }
}

TEST(SettingsFile, ReadFailuresRaiseAndCloseTheFile) {
    std::string eighteen = settingsText(kKnown);
    eighteen.resize(eighteen.size() - 5);  // drop line 19 (" 5 \r\n")
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        int error;
    };
    const std::string huge16 = settingsText({32768}) + settingsText(kKnown);
    const std::string huge32 = " 99999999999 \r\n" + settingsText(kKnown);
    const std::string hugeDouble = " 1e999 \r\n" + settingsText(kKnown);
    const Case cases[] = {
        {"missing file", nullptr, kErrFileNotFound},
        {"empty file", "", kErrInputPastEnd},
        {"18 values", eighteen.c_str(), kErrInputPastEnd},
        {"beyond 16 bits", huge16.c_str(), kErrOverflow},
        {"beyond 32 bits", huge32.c_str(), kErrOverflow},
        {"beyond a double", hugeDouble.c_str(), kErrOverflow},
    };
    for (const Case& c : cases) {
        TempCwd cwd;
        if (c.text) writeBytes("Scrivex.ini", c.text);
        EXPECT_EQ(errorOf([] { readSettingsFile("Scrivex.ini"); }), c.error) << c.what;
        EXPECT_EQ(FileTable::instance().freeFile(), 1) << c.what;
    }
}

TEST(SettingsFile, BareNamesIgnoreCaseInTheCurrentFolder) {
    TempCwd cwd;
    EXPECT_EQ(settingsFilePath(), "Scrivex.ini");
    writeBytes("SCRIVEX.INI", "");
    writeBytes("scrivex.DEF", settingsText(kKnown));
    EXPECT_EQ(settingsFilePath(), "SCRIVEX.INI");
    EXPECT_EQ(factorySettingsPath(), "scrivex.DEF");
}

// The installed factory settings are the toolkit's built-in look, with the "Default"
// wallpaper, in the exact settings-file form.
TEST(SettingsFile, FactoryFileHoldsTheBuiltInLook) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../data/Scrivex.def";
    SettingsValues expected{};
    for (int i = 0; i < look::Count; ++i) {
        expected[i] = static_cast<std::int16_t>(ScreenAppearance::builtIn()[i]);
    }
    expected[kWallpaperRow] = 0;
    EXPECT_EQ(readBytes(path.string()), settingsText(expected));
}

}  // namespace
}  // namespace scrivex
