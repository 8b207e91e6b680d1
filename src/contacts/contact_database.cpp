#include "contacts/contact_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "contacts/safe_replace.h"
#include "platform/base/errors.h"
#include "platform/base/letter_case.h"
#include "platform/runtime/case_blind_names.h"
#include "platform/runtime/descriptors.h"

namespace scrivex {

namespace {

constexpr std::int64_t kLength = kContactRecordLength;

std::string currentFolder() {
    std::unique_ptr<char, decltype(&free)> cwd(::getcwd(nullptr, 0), &free);
    return cwd ? std::string(cwd.get()) : std::string(".");
}

// The folder the program started in, where the data file is looked for whatever folder the
// program is in later.
const std::string kStartFolder = currentFolder();

std::int64_t lengthOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) raiseErrno(errno);
    return st.st_size;
}

// Records in a file of `bytes` bytes: the length / 262, rounded to the nearest whole
// number, halves to the even neighbour (655 bytes are 2 records, 917 are 4).
std::int64_t roundedCount(std::int64_t bytes) {
    std::int64_t whole = bytes / kLength;
    std::int64_t rest = bytes % kLength;
    if (rest * 2 > kLength || (rest * 2 == kLength && whole % 2 != 0)) ++whole;
    return whole;
}

// Reads up to `count` bytes at `offset`; fewer at the end of the file.
std::string readAt(int fd, std::int64_t offset, std::size_t count) {
    std::string out(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = ::pread(fd, out.data() + got, count - got, offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

void writeAt(int fd, std::int64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno);
        }
        if (n == 0) raiseError(kErrDiskFull);
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
}

// Another Scrivex holds the file: opening it here too would let two windows write records
// over each other.
PlatformError lockedByAnother() {
    return PlatformError(kErrPermissionDenied,
                         "Contact.DAT is in use by another Scrivex.\rClose the DataBase there "
                         "first.");
}

// Whether two paths are one name in one folder (two hard links of a file are two names).
bool sameEntry(const std::string& a, const std::string& b) {
    struct stat fa {};
    struct stat fb {};
    if (::stat(folderOf(a).c_str(), &fa) != 0 || ::stat(folderOf(b).c_str(), &fb) != 0)
        return false;
    return fa.st_dev == fb.st_dev && fa.st_ino == fb.st_ino &&
           a.substr(a.rfind('/') + 1) == b.substr(b.rfind('/') + 1);
}

}  // namespace

ContactDatabase::ContactDatabase(std::string folder)
    : folder_(folder.empty() ? kStartFolder : std::move(folder)) {}

ContactDatabase::~ContactDatabase() {
    closeFile();
}

void ContactDatabase::closeFile() {
    if (fd_ >= 0) ::close(fd_);  // closing also gives up the lock
    fd_ = -1;
}

int ContactDatabase::fileRecords() const {
    if (fd_ < 0) return 0;
    return static_cast<int>(std::min<std::int64_t>(roundedCount(lengthOf(fd_)), kMaxRecords + 1));
}

void ContactDatabase::openFile() {
    closeFile();
    readOnly_ = false;
    int fd = ::open(dataPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A file we may only read can still be browsed; a missing one that may not be
        // created is reported with the reason the creation failed.
        int refused = errno;
        fd = ::open(dataPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) raisePathErrno(errno == ENOENT ? refused : errno, dataPath_);
        readOnly_ = true;
    } else if (fd < 0) {
        raisePathErrno(errno, dataPath_);
    }
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0) raiseErrno(errno);
        if (!S_ISREG(st.st_mode)) raiseError(kErrPathFileAccess);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) throw lockedByAnother();
            raiseErrno(errno);
        }
        if (roundedCount(st.st_size) > kMaxRecords)
            throw PlatformError(kErrOverflow,
                                "Contact.DAT holds more than 32767 records, more than the "
                                "DataBase can show.\rThe file has not been changed.");
    } catch (...) {
        ::close(fd);
        throw;
    }
    fd_ = fd;
    // A purge or sort killed part-way may have left its new file or link: with the lock held
    // no one else is making them now.
    try {
        removeLeftovers(followLinks(dataPath_));
        removeLeftovers(followLinks(backupPath_));
    } catch (const PlatformError&) {
        // A loop of links: the purge will say so; the data file itself is open.
    }
}

void ContactDatabase::OpenDatabase() {
    RecordLength = kContactRecordLength;
    // The names are looked up again at each opening and kept for every later use, so that
    // the purge, the sort and a reopening all reach the file found here.
    dataPath_ = resolveCaseInsensitive(folder_, "Contact.DAT");
    backupPath_ = resolveCaseInsensitive(folder_, "Contact.BAK");
    openFile();
    RecordCount = static_cast<std::int16_t>(fileRecords());
}

void ContactDatabase::reopenDatabase() {
    closeFile();
    openFile();
    RecordCount = static_cast<std::int16_t>(fileRecords());
}

void ContactDatabase::ReadRecord() {
    if (fd_ < 0) raiseError(kErrBadFileNameOrNumber);
    if (CurrentRecord < 1) raiseError(kErrBadRecordNumber);
    RecordBuffer = ContactRecord::fromBytes(
        readAt(fd_, (static_cast<std::int64_t>(CurrentRecord) - 1) * kLength, kLength));
}

void ContactDatabase::WriteRecord() {
    if (fd_ < 0) raiseError(kErrBadFileNameOrNumber);
    std::int64_t length = lengthOf(fd_);
    std::int64_t stored = roundedCount(length);
    // A record further on would leave a gap of zero bytes, which reads back as marked.
    if (CurrentRecord < 1 || CurrentRecord > stored + 1) raiseError(kErrBadRecordNumber);
    // A record past the most a count can hold would leave a file that no longer opens.
    if (CurrentRecord > kMaxRecords) raiseError(kErrBadRecordNumber);
    std::int64_t offset = (static_cast<std::int64_t>(CurrentRecord) - 1) * kLength;
    std::string bytes = RecordBuffer.bytes();
    if (CurrentRecord <= stored && readAt(fd_, offset, kLength) == bytes) return;
    if (readOnly_) raiseError(kErrPermissionDenied);
    // The short last record of a file cut off mid-record is filled with spaces up to here,
    // as it read.
    if (offset > length) {
        bytes.insert(0, static_cast<std::size_t>(offset - length), ' ');
        offset = length;
    }
    try {
        writeAt(fd_, offset, bytes);
    } catch (const PlatformError&) {
        if (offset + static_cast<std::int64_t>(bytes.size()) > length)
            (void)::ftruncate(fd_, std::max(length, offset));
        throw;
    }
}

std::string ContactDatabase::readAll() const {
    return readAt(fd_, 0, static_cast<std::size_t>(lengthOf(fd_)));
}

int ContactDatabase::findName(std::string_view text, int first, int last, int* position) const {
    if (fd_ < 0 || text.empty()) return 0;
    std::string wanted = upperCase(text);
    first = std::max(first, 1);
    // One read of the whole range: a search of every record stays well under a tenth of a
    // second, where a read per record would not.
    std::string all = readAt(fd_, (static_cast<std::int64_t>(first) - 1) * kLength,
                             static_cast<std::size_t>(std::max(0, last - first + 1)) * kLength);
    for (int n = first; n <= last; ++n) {
        std::size_t at = static_cast<std::size_t>(n - first) * kLength;
        std::string name(sizeof(ContactRecord::Name), ' ');
        if (at < all.size()) {
            std::size_t have = std::min(name.size(), all.size() - at);
            name.replace(0, have, all, at, have);
        }
        std::size_t found = upperCase(name).find(wanted);
        if (found != std::string::npos) {
            if (position) *position = static_cast<int>(found) + 1;
            return n;
        }
    }
    return 0;
}

void ContactDatabase::SortByPostcode() {
    if (fd_ < 0) raiseError(kErrBadFileNameOrNumber);
    std::string all = readAll();
    std::size_t whole = all.size() / kLength;
    if (whole < 2) return;
    std::vector<std::size_t> order(whole);
    std::iota(order.begin(), order.end(), 0);
    const std::size_t zip = offsetof(ContactRecord, Zip);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::memcmp(all.data() + a * kLength + zip, all.data() + b * kLength + zip,
                           sizeof(ContactRecord::Zip)) < 0;
    });
    if (std::is_sorted(order.begin(), order.end())) return;  // already in order: nothing to do

    std::string target = followLinks(dataPath_);
    // Renaming would get round the protection of a file that may only be read.
    if (readOnly_ || ::access(target.c_str(), W_OK) != 0) raiseError(kErrPermissionDenied);
    std::string sorted;
    sorted.reserve(all.size());
    for (std::size_t i : order) sorted.append(all, i * kLength, kLength);
    sorted.append(all, whole * kLength);  // a trailing fragment stays where it was
    ReplacementFile replacement(target);
    replacement.write(sorted);
    replacement.flush();
    // Locked before it takes the old file's place, so no other Scrivex can open it between.
    if (::flock(replacement.fd(), LOCK_EX | LOCK_NB) != 0) raiseErrno(errno);
    int sortedFile = replacement.commit();
    closeFile();
    fd_ = sortedFile;
}

void ContactDatabase::purge() {
    std::string all = readAll();
    int count = static_cast<int>(roundedCount(static_cast<std::int64_t>(all.size())));
    std::string kept;
    kept.reserve(all.size());
    for (int n = 0; n < count; ++n) {
        std::size_t at = static_cast<std::size_t>(n) * kLength;
        ContactRecord r = ContactRecord::fromBytes(
            std::string_view(all).substr(std::min(at, all.size()), kLength));
        if (!r.marked()) kept += r.bytes();
    }
    std::string target = followLinks(dataPath_);
    if (readOnly_ || ::access(target.c_str(), W_OK) != 0) raiseError(kErrPermissionDenied);

    // The kept records first, flushed; then the backup from the old file; only then does the
    // new file take the data file's name. A kill anywhere leaves the old data file, or the
    // new one beside a backup that holds every record.
    ReplacementFile rebuilt(target);
    rebuilt.write(kept);
    rebuilt.flush();

    std::string backup = followLinks(backupPath_);
    // A backup name that links to the data file would become the rebuilt file itself, and
    // the old records would be in neither file.
    if (sameEntry(backup, target))
        throw PlatformError(kErrPathFileAccess,
                            "Contact.BAK is a link to the data file, so it cannot keep the old "
                            "records.");
    std::string linkName = folderOf(backup) + "/." + backup.substr(backup.rfind('/') + 1) + ".link";
    ::unlink(linkName.c_str());
    if (::link(target.c_str(), linkName.c_str()) == 0) {
        if (::rename(linkName.c_str(), backup.c_str()) != 0) {
            int err = errno;
            ::unlink(linkName.c_str());
            raisePathErrno(err, backup);
        }
        // Where the backup was already a hard link of the data file, the rename did nothing
        // and left the link name.
        ::unlink(linkName.c_str());
        flushFolder(folderOf(backup));
    } else {
        // No hard links here (or across file systems): a flushed copy does the same.
        ReplacementFile copy(backup);
        copy.write(all);
        copy.flush();
        ::close(copy.commit());
    }
    ::close(rebuilt.commit());
}

void ContactDatabase::CloseDatabase() {
    if (fd_ < 0) return;
    bool rebuild = DeleteCount > 0;
    if (!rebuild) {
        std::string all = readAll();
        for (std::size_t at = kLength - 1; at < all.size() && !rebuild; at += kLength)
            rebuild = all[at] != ' ';
    }
    try {
        if (rebuild) purge();
    } catch (...) {
        closeFile();
        throw;
    }
    closeFile();
}

namespace {
std::unique_ptr<ContactDatabase>& theDatabase() {
    static std::unique_ptr<ContactDatabase> db;
    return db;
}
}  // namespace

ContactDatabase& contactDatabase() {
    auto& db = theDatabase();
    if (!db) db = std::make_unique<ContactDatabase>();
    return *db;
}

void resetContactDatabase(std::string folder) {
    theDatabase() = std::make_unique<ContactDatabase>(std::move(folder));
}

}  // namespace scrivex
