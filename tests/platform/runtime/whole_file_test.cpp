/*
 * Checks that saving replaces a file as a whole and leaves nothing else behind in its folder. An
 * ordinary save may pass through a temporary file named after the saving process; a file with hard
 * links or another owner has to be written in place. The tests compare contents, inodes, owners
 * and the list of names in the folder. Saves that need a size limit, fewer rights or a violent end
 * run in a child process, so the test process itself is not affected.
 */
#include "platform/runtime/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/errors.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::errorOf;
using testing_files::inChild;
using testing_files::readFile;
using testing_files::TempFolder;
using testing_files::writeFile;

// Gives 0 when the file cannot be examined, because the structure starts out zeroed.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// The id of a process that has ended and been reaped, so that no process has it now.
long deadPid() {
    pid_t pid = ::fork();
    // _exit skips the exit handlers and buffered output copied from the test process. The parent
    // must then wait, since an ended child keeps its id until it is reaped.
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Zero-padded hexadecimal, eight digits for the process and four for the serial: 0x4321 and 0xbeef
// give .scrivex-00004321-beef.tmp.
std::string temporaryName(long pid, unsigned serial) {
    char buf[64];
    std::snprintf(buf, sizeof buf, ".scrivex-%08lx-%04x.tmp", pid, serial);
    return buf;
}

TEST(ReplaceWholeFile, ANameCloseToTheLongestAFolderAllowsSaves) {
    TempFolder dir;
    // 255 bytes is the usual limit for one name, so a temporary made by adding to the file's own
    // name could not be created.
    const std::string name(255, 'n');
    EXPECT_EQ(errorOf([&] { replaceWholeFile(dir / name, "long name"); }), 0);
    EXPECT_EQ(readFile(dir / name), "long name");
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
}

TEST(ReplaceWholeFile, HardLinksKeepSharingTheNewContents) {
    TempFolder dir;
    writeFile(dir / "doc.txt", "old");
    ASSERT_EQ(::link((dir / "doc.txt").c_str(), (dir / "other.txt").c_str()), 0);
    const ino_t inode = inodeOf(dir / "doc.txt");
    // The second text is shorter than the first, 5 bytes after 17, so an in-place write must also
    // cut off the old tail.
    for (const std::string& bytes : {std::string("a longer new text"), std::string("short")}) {
        replaceWholeFile(dir / "doc.txt", bytes);
        EXPECT_EQ(readFile(dir / "doc.txt"), bytes);
        EXPECT_EQ(readFile(dir / "other.txt"), bytes);
        EXPECT_EQ(inodeOf(dir / "doc.txt"), inode);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"doc.txt", "other.txt"}));
}

// Written in place, a save that meets the file-size limit stops before it touches the old
// contents: the room is reserved first.
TEST(ReplaceWholeFile, InPlaceSaveThatCannotGrowKeepsTheOldContents) {
    TempFolder dir;
    const std::string old(3000, 'o');
    writeFile(dir / "doc.txt", old);
    ASSERT_EQ(::link((dir / "doc.txt").c_str(), (dir / "other.txt").c_str()), 0);
    const std::string path = dir / "doc.txt";
    const std::string bigger(9000, 'n');
    // The limit of 4096 bytes lies between the old 3000 and the new 9000. The hard link forces the
    // in-place path, where a write begun too early would already have destroyed old bytes.
    EXPECT_EQ(
        inChild([&] { return errorOf([&] { replaceWholeFile(path, bigger); }); }, false, 4096),
        kErrDiskFull);
    EXPECT_EQ(readFile(path), old);
}

// Root may hand a file to any owner, so an unprivileged child does the save; a file it may
// write but does not own stays with its owner, written in place.
TEST(ReplaceWholeFile, AFileOfAnotherOwnerKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a file of another owner needs root";
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir / "theirs.txt";
    writeFile(path, "old");
    ::chmod(path.c_str(), 0666);
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    // The folder is open to everyone, so the child could create a new file and rename it over this
    // one, but the result would then belong to the child.
    EXPECT_EQ(inChild([&] { return errorOf([&] { replaceWholeFile(path, "new"); }); }, true), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"theirs.txt"});
}

TEST(ReplaceWholeFile, RemovesTheTemporariesOfProcessesThatAreGone) {
    TempFolder dir;
    const std::string dead = temporaryName(deadPid(), 0x1a2b);
    // The parent process is still running, so this name must survive the save.
    const std::string alive = temporaryName(::getppid(), 0x0001);
    // The name matches and its process is gone, but it is a folder, so it stays.
    const std::string deadFolder = temporaryName(deadPid(), 0x0002);
    for (const std::string& name : {dead, alive, std::string(".scrivex-12-1.tmp"),
                                    std::string(".scrivex-zzzzzzzz-0001.tmp")}) {
        writeFile(dir / name, "left");
    }
    ASSERT_EQ(::mkdir((dir / deadFolder).c_str(), 0755), 0);
    // Saving an unrelated file is what triggers the clearing.
    replaceWholeFile(dir / "doc.txt", "saved");
    std::vector<std::string> kept = {".scrivex-12-1.tmp", deadFolder, alive,
                                     ".scrivex-zzzzzzzz-0001.tmp", "doc.txt"};
    // The ids differ from run to run, so the place of these names in the order is not known
    // beforehand.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.names(), kept);
}

TEST(ReplaceWholeFile, TemporaryNamesCarryTheProcessId) {
    long pid = 0;
    EXPECT_TRUE(isReplaceTemporary(temporaryName(0x4321, 0xbeef), &pid));
    EXPECT_EQ(pid, 0x4321);
    // Near misses: a character added at the end, the leading dot missing, digits split 7 and 5
    // instead of 8 and 4 at the same total length, a G that is not hexadecimal, and a different
    // pattern.
    for (const char* other :
         {".scrivex-00004321-beef.tmp~", "scrivex-00004321-beef.tmp", ".scrivex-0000432-beeef.tmp",
          ".scrivex-0000432G-beef.tmp", ".doc.txt.123456.tmp"}) {
        EXPECT_FALSE(isReplaceTemporary(other)) << other;
    }
}

// Saves killed at random moments leave the old or the new file whole, never a mixture; the
// temporaries they leave carry the killed process's id, and the next save clears them.
TEST(ReplaceWholeFile, KilledSavesLeaveAWholeFileAndTheirLeftoversGo) {
    TempFolder dir;
    const std::string path = dir / "doc.txt";
    // The two texts differ in letter and in length, so a mixture or a cut-off file equals neither.
    const std::string a(200000, 'a');
    const std::string b(150000, 'b');
    writeFile(path, a);
    int leftovers = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int trial = 0; trial < 40 && std::chrono::steady_clock::now() < until; ++trial) {
        pid_t pid = ::fork();
        if (pid == 0) {
            // Loops until it is killed. It starts with b, because the file already holds a.
            for (int i = 0;; ++i) replaceWholeFile(path, i % 2 ? a : b);
        }
        // The delay runs from 2000 to 6999 microseconds and shifts with each trial: trial 13 gives
        // 2000 + 5161 % 5000 = 2161.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 397 * trial % 5000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The child has been reaped by now, so the next save sees its id as gone and may clear its
        // files.
        const std::string now = readFile(path);
        EXPECT_TRUE(now == a || now == b) << "trial " << trial << ": " << now.size() << " bytes";
        for (const std::string& name : dir.names()) {
            long owner = 0;
            if (name == "doc.txt") continue;
            EXPECT_TRUE(isReplaceTemporary(name, &owner)) << name;
            EXPECT_EQ(owner, pid);
            ++leftovers;
        }
        // Puts the first text back for the next trial and must sweep away what the killed child
        // left.
        replaceWholeFile(path, a);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
    }
    // Not a requirement, only a sign that the kills did land inside saves.
    RecordProperty("leftovers", leftovers);
}

TEST(ReadWholeFile, GivesTheStampThatASaveChanges) {
    TempFolder dir;
    writeFile(dir / "doc.txt", "first");
    const FileContents loaded = readWholeFile(dir / "doc.txt", 100);
    EXPECT_EQ(loaded.bytes, "first");
    EXPECT_EQ(loaded.stamp, stampOf(dir / "doc.txt"));
    const FileStamp saved = replaceWholeFile(dir / "doc.txt", "second!");
    EXPECT_EQ(saved, stampOf(dir / "doc.txt"));
    // The sizes differ, 5 bytes and 7, so the stamps do too, even if both writes fall within one
    // tick of the file clock.
    EXPECT_NE(saved, loaded.stamp);
    EXPECT_EQ(saved.size, 7);
    EXPECT_FALSE(stampOf(dir / "missing").exists);
    // The file has 7 bytes against a limit of 6, which is reported by a flag in the result.
    EXPECT_TRUE(readWholeFile(dir / "doc.txt", 6).tooLarge);
}

}  // namespace
}  // namespace scrivex
