/*
 * Exercises the numbered file table and its helpers on real files in a temporary folder. A test
 * typically puts bytes on disk, opens them through the shared table, and compares the returned
 * data, the bytes left behind or the error number of a refused call. The mode decides the access:
 * Input reads in order, Output and Append write in order, and Random works on fixed-length records
 * counted from 1. The table is one instance for the whole process, so the fixture closes
 * everything after each test, and several tests rely on file numbers starting at 1 again.
 */
#include "platform/runtime/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/errors.h"
#include "platform/runtime/case_blind_names.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test; every file of the table is closed afterwards.
class FilesTest : public ::testing::Test {
  protected:
    // The table outlives the test object, so a file left open would keep its number taken in the
    // next test. TearDown runs before the members are destroyed, so the files are closed while the
    // folder object still exists.
    void TearDown() override { closeAllFiles(); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    FileTable& files() { return FileTable::instance(); }

    // folder_ must stay ahead of dir_: members are initialised in declaration order, and dir_
    // takes its path from it.
    testing_files::TempFolder folder_;
    std::string dir_ = folder_.path();
};

using testing_files::errorOf;

TEST_F(FilesTest, WriteAppendAndReadBack) {
    int out = files().open(path("a.txt"), FileMode::Output);
    files().writeLine(out, "first");
    files().write(out, "x");
    files().close(out);
    int app = files().open(path("a.txt"), FileMode::Append);
    files().writeInteger(app, 7);
    files().close(app);
    // "first" with its line end takes 7 bytes, the bare x takes 1 and the printed 7 takes 5
    // (blank, digit, blank, CR, LF), which gives the length of 13 below. write adds no line end of
    // its own.
    EXPECT_EQ(contents("a.txt"), "first\r\nx 7 \r\n");

    int in = files().open(path("a.txt"), FileMode::Input);
    EXPECT_EQ(files().length(in), 13);
    EXPECT_EQ(files().read(in, 7), "first\r\n");
    EXPECT_FALSE(files().atEnd(in));
    // Seven of the 13 bytes are consumed, so 6 remain, and a request for 7 is refused whole
    // instead of returning a short piece.
    EXPECT_EQ(errorOf([&] { files().read(in, 7); }), kErrInputPastEnd);
    EXPECT_EQ(files().read(in, 5), "x 7 \r");  // the failed read consumed nothing
    EXPECT_EQ(files().read(in, 1), "\n");
    EXPECT_TRUE(files().atEnd(in));
    EXPECT_EQ(files().read(in, 0), "");

    // Output empties an existing file.
    files().close(in);
    files().close(files().open(path("a.txt"), FileMode::Output));
    EXPECT_EQ(contents("a.txt"), "");
}

TEST_F(FilesTest, ReadIntegersInPrintFormAndOtherSeparators) {
    // Blanks around a value are skipped, and a comma, CR LF, LF or a lone CR ends a field. Thus
    // the two commas after 4 enclose an empty field, and 12abc gives its leading 12.
    put("n.ini", " 7 \r\n-1 \r\n 176 \r\n3,4,,x5\n  2.5 ,3.5\r12abc\n");
    int f = files().open(path("n.ini"), FileMode::Input);
    std::vector<int> got;
    for (int i = 0; i < 10; ++i) got.push_back(files().readInteger(f));
    // An empty field and a token that is no number read as 0; 2.5 and 3.5 round to even.
    EXPECT_EQ(got, (std::vector<int>{7, -1, 176, 3, 4, 0, 0, 2, 4, 12}));
    EXPECT_EQ(errorOf([&] { files().readInteger(f); }), kErrInputPastEnd);
}

TEST_F(FilesTest, WrittenIntegersReadBack) {
    int out = files().open(path("s.ini"), FileMode::Output);
    const std::vector<int> values = {7, -1, 0, 176, -32768, 32767};
    for (int v : values) files().writeInteger(out, v);
    files().close(out);
    EXPECT_EQ(contents("s.ini").substr(0, 10), " 7 \r\n-1 \r\n");
    int in = files().open(path("s.ini"), FileMode::Input);
    for (int v : values) EXPECT_EQ(files().readInteger(in), v);
    EXPECT_EQ(errorOf([&] { files().readInteger(in); }), kErrInputPastEnd);
}

TEST_F(FilesTest, IntegerTooLargeOverflows) {
    put("big", "99999999999 5");
    int in = files().open(path("big"), FileMode::Input);
    EXPECT_EQ(errorOf([&] { files().readInteger(in); }), kErrOverflow);
}

TEST_F(FilesTest, RecordsByNumberAndInOrder) {
    int f = files().open(path("r.dat"), FileMode::Random, 4);
    EXPECT_EQ(files().length(f), 0);
    EXPECT_EQ(files().recordLength(f), 4);
    files().writeRecord(f, 1, "aaaa");
    // The in-order calls continue after the record last used, so this one goes to record 2, and
    // after the read of record 2 below the next read gives record 3.
    files().writeNextRecord(f, "bb");  // padded with spaces
    files().writeRecord(f, 3, "cccc");
    EXPECT_EQ(files().length(f), 12);
    EXPECT_EQ(files().readRecord(f, 2), "bb  ");
    EXPECT_EQ(files().readNextRecord(f), "cccc");
    EXPECT_EQ(files().readNextRecord(f), "    ");  // past the end: blank, no failure
    EXPECT_EQ(files().readRecord(f, 1000), "    ");
    EXPECT_EQ(files().length(f), 12);  // reading does not lengthen the file
    files().writeRecord(f, 2, "BBBB");
    files().close(f);
    EXPECT_EQ(contents("r.dat"), "aaaaBBBBcccc");

    // Reopened, the next record starts at 1 again.
    f = files().open(path("r.dat"), FileMode::Random, 4);
    EXPECT_EQ(files().readNextRecord(f), "aaaa");
}

TEST_F(FilesTest, ShortFinalRecordIsPaddedWithSpaces) {
    put("c.dat", std::string(262, 'x') + "yyy");  // not a multiple of the record length
    int f = files().open(path("c.dat"), FileMode::Random, 262);
    // One full record of 262 bytes and 3 bytes of a second make 265; opening does not round the
    // length up to 524. Record 2 is then those 3 bytes and 259 spaces.
    EXPECT_EQ(files().length(f), 265);
    EXPECT_EQ(files().readRecord(f, 1), std::string(262, 'x'));
    EXPECT_EQ(files().readRecord(f, 2), "yyy" + std::string(259, ' '));
    EXPECT_EQ(files().readRecord(f, 3), std::string(262, ' '));
}

TEST_F(FilesTest, WritingPastTheEndExtendsTheFile) {
    int f = files().open(path("gap.dat"), FileMode::Random, 3);
    // Record 3 starts at byte offset 2 * 3 = 6 and ends at 9. The skipped records 1 and 2 lie
    // inside the file and read as zero bytes, unlike records past the end, which read as spaces.
    files().writeRecord(f, 3, "zzz");
    EXPECT_EQ(files().length(f), 9);
    EXPECT_EQ(files().readRecord(f, 3), "zzz");
    EXPECT_EQ(files().readRecord(f, 1), std::string(3, '\0'));
}

TEST_F(FilesTest, BadRecordArguments) {
    int f = files().open(path("r.dat"), FileMode::Random, 4);
    EXPECT_EQ(errorOf([&] { files().readRecord(f, 0); }), kErrBadRecordNumber);
    EXPECT_EQ(errorOf([&] { files().writeRecord(f, -1, "a"); }), kErrBadRecordNumber);
    EXPECT_EQ(errorOf([&] { files().readRecord(f, FileTable::kMaxRecordNumber + 1); }),
              kErrBadRecordNumber);
    // Text shorter than a record is padded, but 7 characters for a 4-byte record are refused, not
    // cut, and the file stays empty.
    EXPECT_EQ(errorOf([&] { files().writeRecord(f, 1, "toolong"); }), kErrBadRecordLength);
    EXPECT_EQ(files().length(f), 0);
    EXPECT_EQ(errorOf([&] { files().open(path("x"), FileMode::Random, -1); }), kErrBadRecordLength);
    EXPECT_EQ(errorOf([&] { files().open(path("x"), FileMode::Random, 40000); }),
              kErrBadRecordLength);
    int d = files().open(path("default.dat"), FileMode::Random);
    EXPECT_EQ(files().recordLength(d), FileTable::kDefaultRecordLength);
}

TEST_F(FilesTest, OperationsCheckTheMode) {
    put("in.txt", "abc");
    int in = files().open(path("in.txt"), FileMode::Input);
    int out = files().open(path("out.txt"), FileMode::Output);
    int rnd = files().open(path("r.dat"), FileMode::Random, 8);
    EXPECT_EQ(errorOf([&] { files().write(in, "x"); }), kErrBadFileMode);
    EXPECT_EQ(errorOf([&] { files().readRecord(in, 1); }), kErrBadFileMode);
    EXPECT_EQ(errorOf([&] { files().read(out, 1); }), kErrBadFileMode);
    EXPECT_EQ(errorOf([&] { files().readInteger(rnd); }), kErrBadFileMode);
    EXPECT_EQ(errorOf([&] { files().write(rnd, "x"); }), kErrBadFileMode);
}

TEST_F(FilesTest, NumbersAndCloseAll) {
    EXPECT_EQ(files().freeFile(), 1);
    put("in.txt", "abc");
    int a = files().open(path("in.txt"), FileMode::Input);
    int b = files().open(path("in.txt"), FileMode::Input);  // several readers are fine
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // open takes the lowest free number, so closing 1 makes it the next one again although 2 is
    // still in use.
    files().close(a);
    EXPECT_EQ(files().freeFile(), 1);
    files().openAs(10, path("other.txt"), FileMode::Output);
    // The clash is over number 10, not the file: in.txt is open for reading only, which another
    // reader would not disturb.
    EXPECT_EQ(errorOf([&] { files().openAs(10, path("in.txt"), FileMode::Input); }),
              kErrFileAlreadyOpen);
    EXPECT_EQ(errorOf([&] { files().openAs(0, path("in.txt"), FileMode::Input); }),
              kErrBadFileNameOrNumber);
    EXPECT_EQ(errorOf([&] { files().openAs(256, path("in.txt"), FileMode::Input); }),
              kErrBadFileNameOrNumber);
    EXPECT_EQ(errorOf([&] { files().length(3); }), kErrBadFileNameOrNumber);
    files().close(3);  // not open: nothing happens

    closeAllFiles();
    EXPECT_FALSE(files().isOpen(b));
    EXPECT_FALSE(files().isOpen(10));
    EXPECT_EQ(files().freeFile(), 1);
    // Closed for real: the descriptors are gone, so the file can be opened for writing.
    files().close(files().open(path("in.txt"), FileMode::Output));
}

TEST_F(FilesTest, AllNumbersInUse) {
    put("in.txt", "abc");
    // Each number is filled with a reader of the same file, which the table permits. freeFile then
    // reports the shortage by an error, not by a special number.
    for (int i = 1; i <= FileTable::kMaxFileNumber; ++i) {
        files().open(path("in.txt"), FileMode::Input);
    }
    EXPECT_EQ(errorOf([&] { files().freeFile(); }), kErrTooManyFiles);
}

TEST_F(FilesTest, SameFileOpenForWritingTwice) {
    put("data.txt", "keep");
    int w = files().open(path("data.txt"), FileMode::Append);
    // The check has to come before the file is emptied, or the refused Output would already have
    // lost the data.
    EXPECT_EQ(errorOf([&] { files().open(path("data.txt"), FileMode::Output); }),
              kErrFileAlreadyOpen);
    EXPECT_EQ(contents("data.txt"), "keep");  // the refused Output did not empty it
    EXPECT_EQ(errorOf([&] { files().open(path("data.txt"), FileMode::Input); }),
              kErrFileAlreadyOpen);
    // The same file under another spelling of its path is still the same file.
    EXPECT_EQ(errorOf([&] { files().open(dir_ + "/./data.txt", FileMode::Random, 4); }),
              kErrFileAlreadyOpen);
    files().close(w);
    int r = files().open(path("data.txt"), FileMode::Input);
    EXPECT_EQ(errorOf([&] { files().open(path("data.txt"), FileMode::Append); }),
              kErrFileAlreadyOpen);
    files().close(r);
}

TEST_F(FilesTest, MissingFileAndMissingFolder) {
    EXPECT_EQ(errorOf([&] { files().open(path("none.txt"), FileMode::Input); }), kErrFileNotFound);
    for (FileMode m : {FileMode::Input, FileMode::Output, FileMode::Append, FileMode::Random}) {
        EXPECT_EQ(errorOf([&] { files().open(path("nodir/x.txt"), m); }), kErrPathNotFound);
    }
    // A plain file used as a folder counts as a path that does not exist.
    put("plain", "x");
    EXPECT_EQ(errorOf([&] { files().open(path("plain/x.txt"), FileMode::Output); }),
              kErrPathNotFound);
    EXPECT_EQ(errorOf([&] { files().open(dir_, FileMode::Input); }), kErrPathFileAccess);
    EXPECT_EQ(errorOf([&] { files().open(dir_, FileMode::Output); }), kErrPathFileAccess);
    EXPECT_EQ(errorOf([&] { files().open("", FileMode::Input); }), kErrBadFileName);
    EXPECT_EQ(errorOf([&] { files().open(path(std::string(300, 'n')), FileMode::Output); }),
              kErrBadFileName);
    EXPECT_EQ(files().freeFile(), 1);  // nothing was left half-open
}

// Permission bits do not stop root, so the checks run in a child that has given up root's
// rights (as anyone else it runs as it is); it answers with the number of the first check
// that failed.
TEST_F(FilesTest, ReadOnlyFolderRefusesNewFiles) {
    ::chmod(dir_.c_str(), 0755);
    fs::create_directory(path("ro"));
    put("ro/existing.dat", "abcd");
    chmod(path("ro/existing.dat").c_str(), 0444);
    // The folder loses its write bit last, since existing.dat has to be created in it first.
    chmod(path("ro").c_str(), 0555);
    const int failed = testing_files::inChild(
        [&] {
            // Plain return codes are used because a failed EXPECT in the child would be recorded
            // only there and not in the parent's test result.
            if (errorOf([&] { files().open(path("ro/new.txt"), FileMode::Output); }) !=
                kErrPermissionDenied)
                return 1;
            if (errorOf([&] { files().open(path("ro/new.dat"), FileMode::Random, 4); }) !=
                kErrPermissionDenied)
                return 2;
            // A read-only random file can still be read; writing it is refused.
            int f = files().open(path("ro/existing.dat"), FileMode::Random, 4);
            if (files().readRecord(f, 1) != "abcd") return 3;
            if (errorOf([&] { files().writeRecord(f, 1, "wxyz"); }) != kErrPermissionDenied)
                return 4;
            files().close(f);
            // On POSIX, removing a name needs write permission on the folder, so the folder's 0555
            // is enough to stop this.
            if (errorOf([&] { deleteFile(path("ro/existing.dat")); }) != kErrPermissionDenied)
                return 5;
            return 0;
        },
        /*asNobody=*/true);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(contents("ro/existing.dat"), "abcd");
    EXPECT_EQ(fs::directory_iterator(path("ro"))->path().filename(), "existing.dat");
}

// The program's own files (settings, contacts) are opened through the table: whatever stands
// in their place that is no plain file is refused at once, in every mode, and left alone.
TEST_F(FilesTest, OnlyPlainFilesOpenAndNothingWaits) {
    // A blocking open of a FIFO for reading alone waits until a writer appears, so an
    // implementation that opened it plainly would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", path("zero"));
    fs::create_symlink("/dev/null", path("null"));
    for (const char* name : {"fifo", "zero", "null"}) {
        for (FileMode mode :
             {FileMode::Input, FileMode::Output, FileMode::Append, FileMode::Random}) {
            EXPECT_EQ(errorOf([&] { files().open(path(name), mode); }), kErrPathFileAccess)
                << name << " mode " << int(mode);
        }
    }
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_EQ(files().freeFile(), 1);
}

TEST_F(FilesTest, DeleteFile) {
    put("a.bak", "x");
    deleteFile(path("a.bak"));
    EXPECT_FALSE(fs::exists(path("a.bak")));
    EXPECT_EQ(errorOf([&] { deleteFile(path("a.bak")); }), kErrFileNotFound);
    EXPECT_EQ(errorOf([&] { deleteFile(path("nodir/a.bak")); }), kErrPathNotFound);
    EXPECT_EQ(errorOf([&] { deleteFile(dir_); }), kErrPathFileAccess);
    put("open.txt", "x");
    int f = files().open(path("open.txt"), FileMode::Input);
    // POSIX itself would let an open file be unlinked; the refusal is deleteFile's own rule, and
    // it ends once the table closes the file.
    EXPECT_EQ(errorOf([&] { deleteFile(path("open.txt")); }), kErrPathFileAccess);
    files().close(f);
    deleteFile(path("open.txt"));
    EXPECT_FALSE(fs::exists(path("open.txt")));
}

TEST_F(FilesTest, RenameFile) {
    put("Contact.DAT", "records");
    renameFile(path("Contact.DAT"), path("Contact.BAK"));
    EXPECT_FALSE(fs::exists(path("Contact.DAT")));
    EXPECT_EQ(contents("Contact.BAK"), "records");

    put("other", "o");
    // A POSIX rename silently replaces an existing target, so the refusal has to be renameFile's
    // own doing.
    EXPECT_EQ(errorOf([&] { renameFile(path("other"), path("Contact.BAK")); }),
              kErrFileAlreadyExists);
    EXPECT_EQ(contents("Contact.BAK"), "records");  // the existing file was not replaced
    EXPECT_EQ(errorOf([&] { renameFile(path("missing"), path("x")); }), kErrFileNotFound);
    EXPECT_EQ(errorOf([&] { renameFile(path("nodir/a"), path("x")); }), kErrPathNotFound);
    EXPECT_EQ(errorOf([&] { renameFile(path("other"), path("nodir/x")); }), kErrPathNotFound);
    int f = files().open(path("other"), FileMode::Append);
    EXPECT_EQ(errorOf([&] { renameFile(path("other"), path("new")); }), kErrPathFileAccess);
    files().close(f);
}

// Looks a name up in a folder without regard to case and returns the path with the spelling found
// on disk. The later part needs a case-sensitive file system, as Contact.DAT and contact.dat must
// exist side by side there. When neither matches exactly, Contact.DAT wins because 'C' (0x43)
// sorts before 'c' (0x63).
TEST_F(FilesTest, CaseInsensitiveNames) {
    put("Contact.DAT", "x");
    for (const char* spelling : {"Contact.DAT", "Contact.Dat", "Contact.dat", "CONTACT.DAT"}) {
        EXPECT_EQ(resolveCaseInsensitive(dir_, spelling), path("Contact.DAT")) << spelling;
    }
    // Without a match the name comes back as typed, so a new file can be created under that
    // spelling.
    EXPECT_EQ(resolveCaseInsensitive(dir_, "New.Dat"), path("New.Dat"));
    EXPECT_EQ(resolveCaseInsensitive(dir_ + "/", "contact.dat"), path("Contact.DAT"));
    EXPECT_EQ(resolvePathCaseInsensitive(path("contact.DAT")), path("Contact.DAT"));
    EXPECT_EQ(resolveCaseInsensitive(dir_ + "/nodir", "a.txt"), dir_ + "/nodir/a.txt");

    // The exact spelling wins over another that differs only in case.
    put("contact.dat", "y");
    EXPECT_EQ(resolveCaseInsensitive(dir_, "contact.dat"), path("contact.dat"));
    EXPECT_EQ(resolveCaseInsensitive(dir_, "Contact.DAT"), path("Contact.DAT"));
    // Neither exact: the first in byte order, every time.
    EXPECT_EQ(resolveCaseInsensitive(dir_, "CONTACT.dat"), path("Contact.DAT"));

    // An empty folder means the current one and gives the bare name.
    fs::path old = fs::current_path();
    fs::current_path(dir_);
    EXPECT_EQ(resolveCaseInsensitive("", "CONTACT.dat"), "Contact.DAT");
    EXPECT_EQ(resolvePathCaseInsensitive("new.txt"), "new.txt");
    // The current folder belongs to the whole process and dir_ is temporary, so the old one must
    // be restored. A failed EXPECT does not leave the function and so cannot skip this line.
    fs::current_path(old);
}

}  // namespace
}  // namespace scrivex
