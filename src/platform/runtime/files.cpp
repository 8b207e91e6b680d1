/*
 * Keeps a map from file number to open file and carries out reads and writes on the entry found
 * there. openAs fills the map: it checks its arguments, opens the file and adds the entry last, so
 * a failed open leaves the number free. Reads and writes go through get, which refuses an unknown
 * number or an unfit mode before the file is touched. Input files are read through a buffer in
 * their entry, while records go straight to their offset. Deleting and renaming work by path, but
 * ask the table first whether the file is open.
 */
#include "platform/runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/base/errors.h"
#include "platform/runtime/descriptors.h"
#include "platform/runtime/numbers.h"

namespace scrivex {

namespace {

// Reads up to data.size() bytes at offset; returns how many were there.
std::size_t preadSome(int fd, std::string& data, off_t offset) {
    std::size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::pread(fd, data.data() + got, data.size() - got, offset + off_t(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno);
        }
        // The end of the file is no error here: the caller sees it as a count below data.size().
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

// One entry of the table. It owns its descriptor, so erasing the entry closes the file. Device and
// inode identify the file whatever path led to it, which is how clashes are found.
struct FileTable::OpenFile {
    Descriptor fd;
    FileMode mode;
    int recordLength = 0;
    bool writable = true;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t nextRecord = 1;
    // Input files read ahead through this buffer; `pos` is the first unread byte.
    std::string buffer;
    std::size_t pos = 0;

    OpenFile(Descriptor d, FileMode m) : fd(std::move(d)), mode(m) {}

    // Makes at least `want` unread bytes available if the file has them; returns how
    // many are available.
    std::size_t fill(std::size_t want) {
        // Drops the bytes already read, so that after any call the unread ones start at index 0 of
        // the buffer. read depends on this, and an index into the buffer taken before the call is
        // no longer good.
        if (pos > 0) {
            buffer.erase(0, pos);
            pos = 0;
        }
        while (buffer.size() < want) {
            char chunk[4096];
            ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                raiseErrno(errno);
            }
            if (n == 0) break;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        return buffer.size();
    }
    // The next byte, or -1 at the end.
    int peek() {
        // Answers from the buffer while it can, which spares moving its contents for a single
        // byte.
        if (pos < buffer.size()) return static_cast<unsigned char>(buffer[pos]);
        return fill(1) > 0 ? static_cast<unsigned char>(buffer[0]) : -1;
    }
};

FileTable& FileTable::instance() {
    static FileTable table;
    return table;
}

FileTable::FileTable() = default;
FileTable::~FileTable() = default;

int FileTable::freeFile() const {
    for (int n = 1; n <= kMaxFileNumber; ++n) {
        if (!files_.count(n)) return n;
    }
    raiseError(kErrTooManyFiles);
}

int FileTable::open(const std::string& path, FileMode mode, int recordLength) {
    // The number is only looked up here, not reserved; openAs claims it once the file is open.
    int number = freeFile();
    openAs(number, path, mode, recordLength);
    return number;
}

void FileTable::openAs(int number, const std::string& path, FileMode mode, int recordLength) {
    // 1. Check the number, the name and the record length before touching the file.
    if (number < 1 || number > kMaxFileNumber) raiseError(kErrBadFileNameOrNumber);
    if (files_.count(number)) raiseError(kErrFileAlreadyOpen);
    checkName(path);
    if (mode == FileMode::Random) {
        if (recordLength == 0) recordLength = kDefaultRecordLength;
        if (recordLength < 1 || recordLength > kMaxRecordLength) {
            raiseError(kErrBadRecordLength);
        }
    }

    // 2. Refuse what is no plain file (a folder, a FIFO, a device, a socket) and a clash
    //    with a file already open, before Output could empty it.
    struct stat st {};
    // A failed stat is passed over: the file may be about to be created, and if not, the open
    // below reports the reason.
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) raiseError(kErrPathFileAccess);
        for (const auto& [n, f] : files_) {
            // Two Input opens may share a file; a clash needs at least one side in another mode.
            if (f->device == st.st_dev && f->inode == st.st_ino &&
                (mode != FileMode::Input || f->mode != FileMode::Input)) {
                raiseError(kErrFileAlreadyOpen);
            }
        }
    }

    // 3. Open. O_NONBLOCK: a FIFO or device put in the file's place since the check above
    //    opens at once instead of waiting for a writer or a carrier, and is then refused.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
        case FileMode::Input:
            flags |= O_RDONLY;
            break;
        case FileMode::Output:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case FileMode::Append:
            flags |= O_WRONLY | O_CREAT | O_APPEND;
            break;
        case FileMode::Random:
            flags |= O_RDWR | O_CREAT;
            break;
    }
    bool writable = mode != FileMode::Input;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0 && mode == FileMode::Random && (errno == EACCES || errno == EROFS)) {
        // A file that may only be read can still be browsed.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        // The first open was refused for lack of write access. If the retry finds no file, the
        // real trouble is that it could not be created, so EACCES is reported instead of a missing
        // file.
        if (fd < 0) errno = errno == ENOENT ? EACCES : errno;
        writable = false;
    }
    if (fd < 0) raisePathErrno(errno, path);
    // Owned from here on, so the errors raised below still close the descriptor.
    Descriptor owned(fd);
    // Asks the descriptor, not the path, so the type and identity recorded are those of the file
    // really opened.
    if (fstat(fd, &st) != 0) raiseErrno(errno);
    if (!S_ISREG(st.st_mode)) raiseError(kErrPathFileAccess);
    // Plain files never block; reads and writes go back to the ordinary kind.
    if (int fl = ::fcntl(fd, F_GETFL); fl >= 0) (void)::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);

    auto file = std::make_unique<OpenFile>(std::move(owned), mode);
    file->recordLength = mode == FileMode::Random ? recordLength : 0;
    file->writable = writable;
    file->device = st.st_dev;
    file->inode = st.st_ino;
    files_.emplace(number, std::move(file));
}

void FileTable::close(int number) {
    files_.erase(number);
}

void FileTable::closeAll() {
    files_.clear();
}

bool FileTable::isOpen(int number) const {
    return files_.count(number) != 0;
}

FileTable::OpenFile& FileTable::get(int number) const {
    auto it = files_.find(number);
    if (it == files_.end()) raiseError(kErrBadFileNameOrNumber);
    return *it->second;
}

FileTable::OpenFile& FileTable::get(int number, FileMode required) const {
    OpenFile& f = get(number);
    // Output and Append count as one kind for writing: write asks for Output and so serves Append
    // files too.
    const bool writeMode = required == FileMode::Output || required == FileMode::Append;
    const bool ok =
        writeMode ? (f.mode == FileMode::Output || f.mode == FileMode::Append) : f.mode == required;
    if (!ok) raiseError(kErrBadFileMode);
    return f;
}

std::int64_t FileTable::length(int number) const {
    struct stat st {};
    if (fstat(get(number).fd.get(), &st) != 0) raiseErrno(errno);
    return st.st_size;
}

bool FileTable::atEnd(int number) {
    return get(number, FileMode::Input).peek() < 0;
}

std::string FileTable::read(int number, std::size_t count) {
    OpenFile& f = get(number, FileMode::Input);
    // When too few bytes are left, fill has buffered them and pos stays 0, so a smaller read can
    // still have them.
    if (f.fill(count) < count) raiseError(kErrInputPastEnd);
    std::string out = f.buffer.substr(0, count);
    // Right only because fill has just moved the unread bytes to the front.
    f.pos = count;
    return out;
}

std::int32_t FileTable::readInteger(int number) {
    OpenFile& f = get(number, FileMode::Input);
    // Asks for one byte more than is buffered, so fill must try the file. With 10 unread bytes it
    // wants 11, and getting fewer proves that the file has ended.
    std::size_t want = f.buffer.size() - f.pos + 1;
    for (;;) {
        const std::size_t available = f.fill(want);
        const bool atEnd = available < want;
        const InputField field = takeInputField(std::string_view(f.buffer).substr(f.pos), atEnd);
        if (field.kind == InputField::Empty) {
            // What is left holds no field, so it is dropped and atEnd gives true afterwards.
            f.pos = f.buffer.size();
            raiseError(kErrInputPastEnd);
        }
        if (field.kind == InputField::Token) {
            const std::string token(field.token);
            // Moved on before the conversion, so a number too large raises its error once and the
            // next call starts at the following field.
            f.pos += field.consumed;
            return toInt32(textToNumber(token));
        }
        // The field may go on past the buffered bytes, so the loop looks again with more of the
        // file, from the same start.
        want = available + 4096;
    }
}

void FileTable::write(int number, std::string_view text) {
    writeAll(get(number, FileMode::Output).fd.get(), text);
}

void FileTable::writeLine(int number, std::string_view text) {
    // Joined first, so that text and line end go to writeAll as one piece.
    std::string line(text);
    line += "\r\n";
    write(number, line);
}

void FileTable::writeInteger(int number, long value) {
    write(number, printInteger(value));
}

std::string FileTable::readRecord(int number, std::int64_t record) {
    OpenFile& f = get(number, FileMode::Random);
    if (record < 1 || record > kMaxRecordNumber) raiseError(kErrBadRecordNumber);
    std::string data(static_cast<std::size_t>(f.recordLength), ' ');
    // The offset is worked out in 64 bits: record 3 of length 128 starts at byte 256, and the
    // largest record number and length together still fit.
    std::size_t got = preadSome(f.fd.get(), data, off_t((record - 1) * f.recordLength));
    // Whatever lies past the end of the file stays blank.
    std::fill(data.begin() + std::ptrdiff_t(got), data.end(), ' ');
    // Set only after success, so a failed read leaves the next record where it was. A blank record
    // past the end still moves it on.
    f.nextRecord = record + 1;
    return data;
}

std::string FileTable::readNextRecord(int number) {
    // After the last permitted record, nextRecord lies above kMaxRecordNumber and readRecord
    // raises 63.
    return readRecord(number, get(number, FileMode::Random).nextRecord);
}

void FileTable::writeRecord(int number, std::int64_t record, std::string_view data) {
    OpenFile& f = get(number, FileMode::Random);
    if (record < 1 || record > kMaxRecordNumber) raiseError(kErrBadRecordNumber);
    if (data.size() > static_cast<std::size_t>(f.recordLength)) raiseError(kErrBadRecordLength);
    if (!f.writable) raiseError(kErrPermissionDenied);
    std::string padded(data);
    // Always writes the full length, so nothing of a longer earlier record shows through behind
    // shorter data.
    padded.resize(static_cast<std::size_t>(f.recordLength), ' ');
    writeAllAt(f.fd.get(), padded, off_t((record - 1) * f.recordLength));
    f.nextRecord = record + 1;
}

void FileTable::writeNextRecord(int number, std::string_view data) {
    writeRecord(number, get(number, FileMode::Random).nextRecord, data);
}

int FileTable::recordLength(int number) const {
    return get(number, FileMode::Random).recordLength;
}

void closeAllFiles() {
    FileTable::instance().closeAll();
}

bool FileTable::isPathOpen(const std::string& path) const {
    struct stat st {};
    // A path that cannot be looked up counts as not open; the callers report such errors
    // themselves.
    if (stat(path.c_str(), &st) != 0) return false;
    for (const auto& [n, f] : files_) {
        if (f->device == st.st_dev && f->inode == st.st_ino) return true;
    }
    return false;
}

void deleteFile(const std::string& path) {
    checkName(path);
    struct stat st {};
    // lstat looks at a symbolic link itself, so a link to a folder can be deleted. isPathOpen
    // follows the link, so one that leads to an open file is refused.
    if (lstat(path.c_str(), &st) != 0) raisePathErrno(errno, path);
    if (S_ISDIR(st.st_mode) || FileTable::instance().isPathOpen(path)) {
        raiseError(kErrPathFileAccess);
    }
    if (::unlink(path.c_str()) != 0) raisePathErrno(errno, path);
}

void renameFile(const std::string& from, const std::string& to) {
    checkName(from);
    checkName(to);
    struct stat st {};
    if (lstat(from.c_str(), &st) != 0) raisePathErrno(errno, from);
    if (FileTable::instance().isPathOpen(from)) raiseError(kErrPathFileAccess);
    // rename() would replace the target silently; the classic rename refuses.
    if (lstat(to.c_str(), &st) == 0) raiseError(kErrFileAlreadyExists);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // The source was found just above, so ENOENT is put down to the target, whose missing
        // folder then gives 76.
        if (errno == ENOENT) raisePathErrno(ENOENT, to);
        raiseErrno(errno);
    }
}

}  // namespace scrivex
