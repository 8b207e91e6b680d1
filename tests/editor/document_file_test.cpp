/*
 * Checks loading and saving of documents against real files, links, pipes and devices in a
 * temporary folder. loadError() and saveError() turn a thrown PlatformError into its number, so
 * that tables of cases can compare it and a child process can hand it back. Cases that need fewer
 * rights or a file size limit run through inChild(), which keeps those changes out of the test
 * process. After a failed save the tests look at the folder as well as the error, since the old
 * file must survive and no temporary file may remain.
 */
#include "editor/document_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::inChild;
using testing_files::modeOf;
using testing_files::readFile;
using testing_files::TempFolder;
using testing_files::writeFile;

// The error number a load or save raises, 0 when it succeeds.
int loadError(const std::string& path) {
    // Only PlatformError becomes a number; an exception of another type passes through to the
    // caller.
    try {
        loadDocumentFile(path);
        return 0;
    } catch (const PlatformError& e) {
        return e.number();
    }
}

int saveError(const std::string& path, const std::string& bytes) {
    try {
        saveDocumentFile(path, bytes);
        return 0;
    } catch (const PlatformError& e) {
        return e.number();
    }
}

TEST(LoadDocumentFile, TakesTheBytesUnchangedUpTo32767) {
    TempFolder dir;
    // The length is given because the text holds a zero byte, where a plain C string would end.
    // Mixed line ends and bytes above 127 must come back unchanged too.
    const std::string mixed = std::string("a\r\nb\nc\rd\0\xFF\xB3", 11);
    // The last case is 32765 + 2 = 32767 bytes: a closing line end counts towards the limit like
    // other bytes.
    for (const std::string& bytes :
         {std::string(), mixed, std::string(32767, 'x'), std::string(32765, 'y') + "\r\n"}) {
        writeFile(dir / "doc.txt", bytes);
        EXPECT_EQ(loadDocumentFile(dir / "doc.txt"), bytes) << bytes.size() << " bytes";
    }
}

TEST(LoadDocumentFile, OneByteOver32767IsTooLarge) {
    TempFolder dir;
    writeFile(dir / "big.txt", std::string(32768, 'x'));
    try {
        loadDocumentFile(dir / "big.txt");
        // Without this line a load that throws nothing would pass the test.
        FAIL() << "loaded";
    } catch (const DocumentTooLarge& e) {
        EXPECT_EQ(e.text(), "File is greater than 32K");
    }
}

TEST(LoadDocumentFile, RefusesWhatIsNoReadableFileWithoutWaiting) {
    TempFolder dir;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    // A FIFO with no writer would block an ordinary open, and a read from it forever.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    writeFile(dir / "plain", "x");
    struct Case {
        std::string path;
        int error;
    };
    // A missing file in an existing folder is told apart from a missing folder, and a plain file
    // used as a folder counts as the latter. /dev/zero would never reach an end if it were read.
    const Case cases[] = {
        {dir / "missing.txt", kErrFileNotFound},
        {dir / "nofolder/missing.txt", kErrPathNotFound},
        {dir / "plain/inside.txt", kErrPathNotFound},
        {dir / "sub", kErrPathFileAccess},
        {dir / "pipe", kErrPathFileAccess},
        {"/dev/null", kErrPathFileAccess},
        {"/dev/zero", kErrPathFileAccess},
        {"", kErrBadFileName},
    };
    for (const Case& c : cases) EXPECT_EQ(loadError(c.path), c.error) << c.path;
}

TEST(LoadDocumentFile, UnreadableFileGivesPermissionDenied) {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    writeFile(dir / "secret.txt", "hidden");
    ::chmod((dir / "secret.txt").c_str(), 0);
    writeFile(dir / "open.txt", "shown");
    ::chmod((dir / "open.txt").c_str(), 0644);
    std::string path = dir / "secret.txt";
    std::string readable = dir / "open.txt";
    EXPECT_EQ(inChild([&] { return loadError(path); }, /*asNobody=*/true), kErrPermissionDenied);
    // The readable file in the same folder shows that the refusal above comes from the file's own
    // bits, not from a folder the child cannot enter.
    EXPECT_EQ(inChild([&] { return loadError(readable); }, /*asNobody=*/true), 0);
}

TEST(SaveDocumentFile, WritesExactlyTheBytesAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const std::string bytes = std::string("one\r\ntwo\0\xFE", 10);
    saveDocumentFile(dir / "new.txt", bytes);
    EXPECT_EQ(readFile(dir / "new.txt"), bytes);
    // A shorter text must leave no tail of the longer one behind.
    saveDocumentFile(dir / "new.txt", "shorter");
    EXPECT_EQ(readFile(dir / "new.txt"), "shorter");
    saveDocumentFile(dir / "new.txt", "");
    EXPECT_EQ(readFile(dir / "new.txt"), "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"new.txt"});
}

TEST(SaveDocumentFile, KeepsThePermissionBitsOfTheOldFile) {
    TempFolder dir;
    // None of these is 0644, the usual mode of a new file under a umask of 022, so bits lost in a
    // save would show there.
    for (unsigned mode : {0640u, 0600u, 0755u, 0604u}) {
        writeFile(dir / "doc.txt", "old");
        ::chmod((dir / "doc.txt").c_str(), mode);
        saveDocumentFile(dir / "doc.txt", "new");
        EXPECT_EQ(modeOf(dir / "doc.txt"), mode);
        EXPECT_EQ(readFile(dir / "doc.txt"), "new");
    }
    // A new document gets the bits any new file gets.
    mode_t mask = ::umask(022);
    saveDocumentFile(dir / "fresh.txt", "x");
    ::umask(mask);
    // 0666 less the umask 022 is 0644. The umask belongs to the whole process, so it is put back
    // before this check.
    EXPECT_EQ(modeOf(dir / "fresh.txt"), 0644u);
}

TEST(SaveDocumentFile, FollowsSymbolicLinksAndReplacesTheirTarget) {
    TempFolder dir;
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0755), 0);
    writeFile(dir / "real/target.txt", "old");
    ::chmod((dir / "real/target.txt").c_str(), 0640);
    // A relative target counts from the folder that holds the link, not from the working
    // directory. The chain runs from chain to relative to real/target.txt, and dangling points at
    // a file that does not exist yet.
    ASSERT_EQ(::symlink("real/target.txt", (dir / "relative").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "relative").c_str(), (dir / "chain").c_str()), 0);
    ASSERT_EQ(::symlink("real/later.txt", (dir / "dangling").c_str()), 0);

    saveDocumentFile(dir / "chain", "through two links");
    // Both links must still be links: a save that replaced the name it was given would turn chain
    // into a plain file and leave the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "chain"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "relative"));
    EXPECT_EQ(readFile(dir / "real/target.txt"), "through two links");
    EXPECT_EQ(modeOf(dir / "real/target.txt"), 0640u);

    saveDocumentFile(dir / "dangling", "made");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
    EXPECT_EQ(readFile(dir / "real/later.txt"), "made");
    // names() lists the top folder only, so real stands for the files inside it.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"chain", "dangling", "real", "relative"}));

    // The two links point at each other, so following them never reaches a file and the save must
    // give up with an error.
    ASSERT_EQ(::symlink("loop2", (dir / "loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", (dir / "loop2").c_str()), 0);
    EXPECT_EQ(saveError(dir / "loop1", "x"), kErrPathFileAccess);
}

TEST(SaveDocumentFile, RefusesBadPlacesAndLeavesThemAsTheyWere) {
    TempFolder dir;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    writeFile(dir / "plain", "keep");
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {dir / "nofolder/doc.txt", kErrPathNotFound},
        {dir / "plain/doc.txt", kErrPathNotFound},  // the folder is a file: fails as root too
        {dir / "sub", kErrPathFileAccess},
        {"/dev/null", kErrPathFileAccess},
        {"", kErrBadFileName},
    };
    for (const Case& c : cases) EXPECT_EQ(saveError(c.path, "x"), c.error) << c.path;
    EXPECT_EQ(readFile(dir / "plain"), "keep");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"plain", "sub"}));
    // /dev/null must still be a character device. With root's rights, a save that replaced its
    // target would have put a plain file there.
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Permission bits do not stop root, so the child gives up root's rights before it saves. A
// writable file in a read-only folder is written in place; a new one cannot be made there.
TEST(SaveDocumentFile, ReadOnlyFolderTakesNoNewFileAndAReadOnlyFileStays) {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(::mkdir((dir / "ro").c_str(), 0755), 0);
    // Written before the folder loses its write bit, since afterwards a test run without root's
    // rights could not create it.
    writeFile(dir / "ro/doc.txt", "old contents");
    ::chmod((dir / "ro/doc.txt").c_str(), 0666);
    ::chmod((dir / "ro").c_str(), 0555);
    std::string inReadOnlyFolder = dir / "ro/doc.txt";
    std::string newInReadOnlyFolder = dir / "ro/new.txt";
    EXPECT_EQ(inChild([&] { return saveError(inReadOnlyFolder, "new"); }, true), 0);
    EXPECT_EQ(readFile(dir / "ro/doc.txt"), "new");
    EXPECT_EQ(modeOf(dir / "ro/doc.txt"), 0666u);
    EXPECT_EQ(inChild([&] { return saveError(newInReadOnlyFolder, "new"); }, true),
              kErrPermissionDenied);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ro"});

    // A write-protected file in a writable folder stays protected.
    ASSERT_EQ(::mkdir((dir / "rw").c_str(), 0777), 0);
    ::chmod((dir / "rw").c_str(), 0777);
    writeFile(dir / "rw/locked.txt", "locked");
    ::chmod((dir / "rw/locked.txt").c_str(), 0444);
    std::string locked = dir / "rw/locked.txt";
    std::string writable = dir / "rw/fine.txt";
    EXPECT_EQ(inChild([&] { return saveError(writable, "new"); }, true), 0);
    EXPECT_EQ(readFile(writable), "new");
    // Replacing a file by renaming needs write permission on the folder only, so a save has to
    // respect the file's own 0444 bits. The successful save of fine.txt shows that the folder is
    // no obstacle.
    EXPECT_EQ(inChild([&] { return saveError(locked, "new"); }, true), kErrPermissionDenied);
    EXPECT_EQ(readFile(locked), "locked");
    EXPECT_EQ(testing_files::modeOf(locked), 0444u);
}

TEST(SaveDocumentFile, FailingHalfwayKeepsTheOldFileByteForByte) {
    TempFolder dir;
    std::string old;
    // Makes 31890 bytes, and the doubled text 63780, so both go far beyond the 4096 byte limit.
    for (int i = 0; i < 3000; ++i) old += "line " + std::to_string(i) + "\r\n";
    writeFile(dir / "doc.txt", old);
    std::string path = dir / "doc.txt";
    // A limit of 4096 bytes lets the first part of the new text reach the disk, then stops it.
    std::string bigger = old + old;
    // The child keeps its rights (false) and gets the size limit as the last argument. The write
    // that hits the limit is reported as a full disk.
    int rc = inChild([&] { return saveError(path, bigger); }, false, 4096);
    EXPECT_EQ(rc, kErrDiskFull);
    // The old text must be whole, so the new one may not touch doc.txt before it is completely
    // written.
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
}

}  // namespace
}  // namespace scrivex
