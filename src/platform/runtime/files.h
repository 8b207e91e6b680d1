// Files by path and the program-wide table of open files, numbered like the classic file
// numbers. Every failure raises PlatformError with the classic number (see errors.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace scrivex {

enum class FileMode {
    Input,   // read from the start; the file must exist
    Output,  // create, or empty an existing file
    Append,  // create, or write after the existing end
    Random,  // fixed-length records, read and written by number; a missing file is created
};

// The open files of the program. Numbers run from 1 to kMaxFileNumber. A file stays open
// until close(), closeAll() or the end of the program (the table's destructor closes
// what is left). Paths are taken as they are; resolveCaseInsensitive (case_blind_names.h) is
// the caller's choice.
//
// Only plain files are opened: a folder, a FIFO, a device or a socket raises 75, and the
// open never waits (a FIFO without a writer is refused at once, not waited for).
//
// Sharing: a file may be open several times for Input; opening it again in any other
// mode, or opening it for Input while it is open for writing, raises 55 "File already
// open". So does opening a number that is in use.
class FileTable {
  public:
    static constexpr int kMaxFileNumber = 255;
    static constexpr int kMaxRecordLength = 32767;
    static constexpr int kDefaultRecordLength = 128;
    static constexpr std::int64_t kMaxRecordNumber = 2147483647;

    // The one table of the program.
    static FileTable& instance();

    FileTable();
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // The lowest unused number; 67 "Too many files" when all are used.
    int freeFile() const;

    // Opens `path` under the lowest free number and returns the number. For Random, a
    // record length of 0 means 128; lengths outside 1 to 32767 raise 59. A missing file
    // raises 53, a missing folder 76, a folder given as the file 75. A random-access file
    // that may only be read is opened for reading; writing a record to it raises 70.
    int open(const std::string& path, FileMode mode, int recordLength = 0);
    // The same under a number chosen by the caller (52 when outside 1 to kMaxFileNumber).
    void openAs(int number, const std::string& path, FileMode mode, int recordLength = 0);

    // Closing a number that is not open does nothing, as the classic Close does.
    void close(int number);
    void closeAll();
    bool isOpen(int number) const;
    // True when the file at `path` is open under some number.
    bool isPathOpen(const std::string& path) const;

    // Length of the file in bytes (52 when the number is not open).
    std::int64_t length(int number) const;

    // Input files: true when no byte is left to read.
    bool atEnd(int number);
    // Input files: the next `count` bytes; 62 when fewer are left (nothing is consumed).
    std::string read(int number, std::size_t count);
    // Input files: the next integer. Leading blanks and line ends (CR, LF) are skipped;
    // the number runs up to the next blank, comma or line end, and one comma or line end
    // after it is consumed, so an empty field between commas reads as 0. The token is
    // converted by textToNumber (a token that is no number reads as 0) and rounded,
    // halves to even (6 when it does not fit 32 bits). 62 at the end of the file.
    std::int32_t readInteger(int number);

    // Output and Append files: the bytes as they are, the bytes and CR LF, and an
    // integer in the print form (" 7 \r\n", "-1 \r\n").
    void write(int number, std::string_view text);
    void writeLine(int number, std::string_view text);
    void writeInteger(int number, long value);

    // Random files. Records count from 1 (63 "Bad record number" below 1 or above
    // kMaxRecordNumber). Reading a record past the end of the file never fails: the
    // bytes that are there are padded with spaces to the record length, so a record
    // of text fields reads as blank. The next record is the one after the last one read
    // or written (record 1 after opening).
    std::string readRecord(int number, std::int64_t record);
    std::string readNextRecord(int number);
    // Writes `data` padded with spaces to the record length (59 when it is longer).
    // Writing past the end extends the file; records skipped over read back as the zero
    // bytes the system fills them with.
    void writeRecord(int number, std::int64_t record, std::string_view data);
    void writeNextRecord(int number, std::string_view data);
    int recordLength(int number) const;

  private:
    struct OpenFile;
    OpenFile& get(int number, FileMode required) const;
    OpenFile& get(int number) const;
    std::map<int, std::unique_ptr<OpenFile>> files_;
};

// A file of the table open for the life of a scope: opened under the lowest free number and
// closed on every way out, errors included.
class ScopedFile {
  public:
    ScopedFile(const std::string& path, FileMode mode, int recordLength = 0)
        : number_(FileTable::instance().open(path, mode, recordLength)) {}
    ~ScopedFile() { FileTable::instance().close(number_); }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    int number() const { return number_; }

  private:
    int number_;
};

// Closes every file opened through the table.
void closeAllFiles();

// Deletes a file: 53 when it does not exist, 76 when its folder does not, 75 when it is
// open or is a folder. No wild cards.
void deleteFile(const std::string& path);

// Renames (or moves within one file system) a file: 53 / 76 for a missing source, 58
// "File already exists" when the new name is taken, 74 across file systems, 75 when the
// file is open.
void renameFile(const std::string& from, const std::string& to);

}  // namespace scrivex
