/*
 * Saves and reads the nineteen-number settings file on a real disk and compares bytes, values and
 * error numbers. Most tests start in an empty current folder, write through writeSettingsFile or
 * plant raw bytes, then read back through readSettingsFile. Many also look for traces left behind:
 * extra names in the folder, and file numbers still held in the shared FileTable. Failing disks
 * and missing rights are brought about with a file-size limit or a child process.
 */
#include "accessories/controlpanel/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

// The values differ in width and sign, so a line's place depends on those before it. The last one,
// 5, takes five bytes as a line, which a later test cuts off to leave eighteen.
constexpr SettingsValues kKnown = {7, 7, 0, -1, 0, 1, 7, 176, 8, 7, 0, 0, 15, 7, 0, -1, 3, 0, 5};

// Gives the number of the PlatformError that f raised, or 0 when f returned normally. Other
// exception types are not caught here and fail the test through gtest.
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
    // A number that is not negative has a blank where a negative one has its sign, so 7 and -1
    // both make lines of five bytes.
    EXPECT_EQ(bytes.substr(0, 5), " 7 \r\n");
    EXPECT_EQ(bytes.find("-1 \r\n"), 15u);  // line 4, after three 5-byte lines
    EXPECT_EQ(readSettingsFile("Scrivex.ini"), kKnown);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary file was left";
    EXPECT_EQ(FileTable::instance().freeFile(), 1) << "a file was left open";
}

TEST(SettingsFile, ReplacesTheOldFileCompletelyKeepingItsPermissions) {
    TempCwd cwd;
    // The new text is only 98 bytes long, so any tail left from these 500 would show in the
    // comparison.
    writeBytes("Scrivex.ini", std::string(500, 'x'));
    namespace fs = std::filesystem;
    // Owner-only rights differ from what the usual umask gives a new file, so a replacement that
    // did not carry the mode over would be noticed.
    fs::permissions("Scrivex.ini", fs::perms::owner_read | fs::perms::owner_write);
    writeSettingsFile("Scrivex.ini", kKnown);
    EXPECT_EQ(readBytes("Scrivex.ini"), settingsText(kKnown));
    EXPECT_EQ(fs::status("Scrivex.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A file-size limit stops the write halfway, even for root.
TEST(SettingsFile, FailedWriteLeavesTheOldFileIntact) {
    TempCwd cwd;
    const std::string old = settingsText({1, 2, 3});
    writeBytes("Scrivex.ini", old);
    {
        // Ten bytes hold two short lines out of the 98 bytes of kKnown, so the save must run out
        // part way. The object lives only in this block, ahead of the checks that follow.
        testing_files::FileSizeLimit limit(10);
        ASSERT_TRUE(limit.ok());
        EXPECT_EQ(errorOf([] { writeSettingsFile("Scrivex.ini", kKnown); }), kErrDiskFull);
    }
    EXPECT_EQ(readBytes("Scrivex.ini"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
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
    // The folder was opened to everyone above, and renaming a new file over a read-only one needs
    // rights on the folder only. The 0444 mode of the file itself therefore has to be what refuses
    // the save.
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
    // A word that is no number reads as 0 and uses up one value, so the other eighteen keep their
    // places.
    SettingsValues garbageFirst = ones;
    garbageFirst[0] = 0;
    std::string lfOnly, commas, garbage;
    // The comma form puts all nineteen values on a single line, and the garbage form spoils the
    // first line only.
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
    // In the extra-lines case the twentieth line holds 99999, which would overflow 16 bits if it
    // were read. Getting the values without an error shows that reading stops after the
    // nineteenth.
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
    // Each oversized number stands in front of a complete settings text, so the error can come
    // only from the number and not from a lack of values. 32768 is one above the largest signed
    // 16-bit number.
    const std::string huge16 = settingsText({32768}) + settingsText(kKnown);
    const std::string huge32 = " 99999999999 \r\n" + settingsText(kKnown);
    const std::string hugeDouble = " 1e999 \r\n" + settingsText(kKnown);
    // The cases keep bare c_str() pointers, so the strings above must stay alive and unchanged
    // until the loop is done.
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
        // A null text leaves the folder empty, while an empty text still makes a file of zero
        // bytes. The two must raise different errors.
        if (c.text) writeBytes("Scrivex.ini", c.text);
        EXPECT_EQ(errorOf([] { readSettingsFile("Scrivex.ini"); }), c.error) << c.what;
        EXPECT_EQ(FileTable::instance().freeFile(), 1) << c.what;
    }
}

// Odd things in the settings file's place never hang the program, eat memory or take long:
// they are refused (or read no further than a settings file can reach) and the caller falls
// back as for a missing file.
TEST(SettingsFile, WhatIsNoSettingsFileIsRefusedAtOnce) {
    TempCwd cwd;
    // A plain open of a FIFO for reading waits until somebody opens it for writing, which nobody
    // does here.
    ASSERT_EQ(::mkfifo("fifo.ini", 0644), 0);
    // This device yields zero bytes without end and never a line break, so a reader that waits for
    // either would not return.
    std::filesystem::create_symlink("/dev/zero", "zero.ini");
    std::filesystem::create_directory("folder.ini");
    const std::string longLine = std::string(300, ' ') + "7 \r\n" + settingsText(kKnown);
    writeBytes("long.ini", longLine);
    // The first line holds a valid number but runs on past any settings line.
    writeBytes("tail.ini", " 7 " + std::string(300, 'x') + "\r\n" + settingsText(kKnown));
    {
        // Fifty blocks of 1 MiB hold nothing but blanks, with no line break. The file is expected
        // to fail like an empty one, for want of a value. Leaving the block closes the stream,
        // which flushes it before the read.
        std::ofstream big("big.ini", std::ios::binary);
        const std::string block(1 << 20, ' ');
        for (int i = 0; i < 50; ++i) big << block;
    }
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {
        {"fifo.ini", kErrPathFileAccess},   {"zero.ini", kErrPathFileAccess},
        {"folder.ini", kErrPathFileAccess}, {"long.ini", kErrOverflow},
        {"tail.ini", kErrOverflow},         {"big.ini", kErrInputPastEnd},
    };
    // One clock runs over all six cases, so the two seconds are shared between them.
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { readSettingsFile(c.name); }), c.error) << c.name;
        EXPECT_EQ(FileTable::instance().freeFile(), 1) << c.name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Within a line of the longest length the values still read.
    writeBytes("widest.ini",
               std::string(kMaxSettingsLineBytes - 3, ' ') + "7 \r\n" +
                   settingsText({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // The first line has kMaxSettingsLineBytes - 3 blanks, then the 7, a blank and the CR. That is
    // exactly the constant's length, with the LF on top.
    EXPECT_EQ(readSettingsFile("widest.ini")[0], 7);
}

// Two programs saving their settings in one folder at once, as two windows of the editor
// would: a reader meanwhile always finds one whole file of either, never an empty or a
// partial one, and neither writer fails.
TEST(SettingsFile, TwoWritersAtOnceEachLeaveAWholeFile) {
    TempCwd cwd;
    SettingsValues first = kKnown;
    SettingsValues second = kKnown;
    // The first value tells the two sets apart: 7 in one, 1 in the other.
    second[0] = 1;
    second[kWallpaperRow] = 3;
    // The file is there before either writer starts, so the reader below may count a missing file
    // as a failure too.
    writeSettingsFile("Scrivex.ini", first);
    auto writer = [](const SettingsValues& v) {
        pid_t pid = ::fork();
        // The child leaves through _exit, so its copies of the parent's objects, cwd among them,
        // are not destroyed and it never returns into gtest. A failed save is remembered but does
        // not end the loop.
        if (pid == 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
            int rc = 0;
            while (std::chrono::steady_clock::now() < until) {
                if (testing_files::errorOf([&] { writeSettingsFile("Scrivex.ini", v); }) != 0)
                    rc = 1;
            }
            ::_exit(rc);
        }
        return pid;
    };
    const pid_t a = writer(first);
    const pid_t b = writer(second);
    int reads = 0;
    // The reader stops about 100 ms before the writers do, so it reads while both are still
    // saving.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        SettingsValues got{};
        ASSERT_EQ(errorOf([&] { got = readSettingsFile("Scrivex.ini"); }), 0) << "read " << reads;
        ASSERT_TRUE(got == first || got == second) << "read " << reads;
        ++reads;
    }
    // Both writers must have ended before the folder is counted, since one still at work could
    // have a file of its own there.
    for (pid_t pid : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SettingsFile, BareNamesIgnoreCaseInTheCurrentFolder) {
    TempCwd cwd;
    EXPECT_EQ(settingsFilePath(), "Scrivex.ini");
    writeBytes("SCRIVEX.INI", "");
    writeBytes("scrivex.DEF", settingsText(kKnown));
    // Once a file with other capitals exists, its own spelling is returned in place of the usual
    // one.
    EXPECT_EQ(settingsFilePath(), "SCRIVEX.INI");
    EXPECT_EQ(factorySettingsPath(), "scrivex.DEF");
}

// The installed factory settings are the toolkit's built-in look, with the "Default"
// wallpaper, in the exact settings-file form.
TEST(SettingsFile, FactoryFileHoldsTheBuiltInLook) {
    // The path starts from this source file, so the test needs the source tree where it was
    // compiled.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../data/Scrivex.def";
    SettingsValues expected{};
    // The built-in look fills the first look::Count rows, cut to 16 bits. Rows beyond it keep the
    // zero they start with.
    for (int i = 0; i < look::Count; ++i) {
        expected[i] = static_cast<std::int16_t>(ScreenAppearance::builtIn()[i]);
    }
    expected[kWallpaperRow] = 0;
    EXPECT_EQ(readBytes(path.string()), settingsText(expected));
}

}  // namespace
}  // namespace scrivex
