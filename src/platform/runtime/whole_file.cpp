#include "platform/runtime/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <memory>

#include "platform/base/errors.h"
#include "platform/runtime/descriptors.h"

namespace scrivex {

namespace {

constexpr std::string_view kTempPrefix = ".scrivex-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kPidDigits = 8;
constexpr std::size_t kSerialDigits = 4;

FileStamp stampFrom(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

std::string hex(unsigned long value, std::size_t digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*lx", static_cast<int>(digits), value);
    return buf;
}

bool isHex(std::string_view s) {
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Removes the temporaries in `folder` whose process has gone: a save that a crash or kill -9
// cut short leaves one, and nobody else would ever clear it. A process that still runs (or
// runs under another user, so that kill says EPERM) keeps its file. Failures are ignored:
// this is tidying, not part of the save.
void removeLeftovers(const std::string& folder) {
    std::unique_ptr<DIR, DirCloser> d(::opendir(folder.c_str()));
    if (!d) return;
    const int fd = ::dirfd(d.get());
    while (dirent* e = ::readdir(d.get())) {
        long pid = 0;
        if (!isReplaceTemporary(e->d_name, &pid)) continue;
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        (void)::unlinkat(fd, e->d_name, 0);
    }
}

// A new, empty file in `folder` under a name no one else uses, open for writing.
Descriptor createTemporary(const std::string& folder, std::string& tempPath) {
    const std::string pid = hex(static_cast<unsigned long>(::getpid()), kPidDigits);
    auto seed =
        static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned long attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/" + std::string(kTempPrefix) + pid + "-" +
                   hex((seed + attempt * 7919ul) & 0xFFFF, kSerialDigits) +
                   std::string(kTempSuffix);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) return Descriptor(fd);
        if (errno != EEXIST) {
            tempPath.clear();
            return Descriptor();
        }
    }
    tempPath.clear();
    errno = EEXIST;
    return Descriptor();
}

// Writes the file itself: for a file the rename would change (its links, its owner) or in a
// folder where no new file may be made.
FileStamp writeInPlace(const std::string& target, std::string_view bytes) {
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) raisePathErrno(errno, target);
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0) raiseErrno(errno);
    if (!S_ISREG(now.st_mode)) raiseError(kErrPathFileAccess);
    // Reserve the room past the old end first: a full disk or a size limit then fails here,
    // before a byte of the old contents is overwritten.
    const auto wanted = static_cast<off_t>(bytes.size());
    if (wanted > now.st_size) {
        const int rc = ::posix_fallocate(fd.get(), now.st_size, wanted - now.st_size);
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) raiseErrno(rc);
    }
    writeAllAt(fd.get(), bytes, 0);
    if (::ftruncate(fd.get(), wanted) != 0) raiseErrno(errno);
    if (::fsync(fd.get()) != 0) raiseErrno(errno);
    if (::fstat(fd.get(), &now) != 0) raiseErrno(errno);
    if (fd.close() != 0) raiseErrno(errno);
    return stampFrom(now);
}

}  // namespace

std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) raisePathErrno(errno, path);
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    raiseError(kErrPathFileAccess);  // a loop of links
}

void flushFolder(const std::string& folder) {
    // A folder that cannot be flushed does not undo the save.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());
}

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return stampFrom(st);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool somethingAt(const std::string& path) {
    struct stat st {};
    return !path.empty() && (::lstat(path.c_str(), &st) == 0 || errno != ENOENT);
}

std::string runningBinaryFolder() {
    std::string exe(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0) return "";
    exe.resize(static_cast<std::size_t>(n));
    return folderOf(exe);
}

int openRegularFileForReading(const std::string& path) {
    checkName(path);
    // O_NONBLOCK: opening a FIFO with no writer or a device that waits for a carrier returns
    // at once; fstat then turns it away before any read could wait.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) raisePathErrno(errno, path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) raiseErrno(errno);
    if (!S_ISREG(st.st_mode)) raiseError(kErrPathFileAccess);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd.release();
}

FileContents readWholeFile(const std::string& path, std::int64_t maxBytes) {
    Descriptor fd(openRegularFileForReading(path));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) raiseErrno(errno);
    FileContents out;
    out.stamp = stampFrom(st);
    if (st.st_size > maxBytes) {
        out.tooLarge = true;
        return out;
    }
    std::string& bytes = out.bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno);
        }
        if (n == 0) break;  // the file shrank since fstat: take what is there
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return out;
}

bool isReplaceTemporary(std::string_view name, long* pid) {
    constexpr std::size_t length =
        kTempPrefix.size() + kPidDigits + 1 + kSerialDigits + kTempSuffix.size();
    if (name.size() != length || !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
        return false;
    const std::string_view pidPart = name.substr(kTempPrefix.size(), kPidDigits);
    const std::string_view serial = name.substr(kTempPrefix.size() + kPidDigits + 1, kSerialDigits);
    if (name[kTempPrefix.size() + kPidDigits] != '-' || !isHex(pidPart) || !isHex(serial))
        return false;
    if (pid) *pid = std::stol(std::string(pidPart), nullptr, 16);
    return true;
}

FileStamp replaceWholeFile(const std::string& path, std::string_view bytes) {
    checkName(path);
    const std::string target = followLinks(path);
    const std::string folder = folderOf(target);
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0) {
        // A folder path running through a plain file is as missing as an absent one.
        if (errno == ENOENT || errno == ENOTDIR) raiseError(kErrPathNotFound);
        raiseErrno(errno);
    }
    if (!S_ISDIR(folderStat.st_mode)) raiseError(kErrPathNotFound);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        // Only a plain file is replaced: renaming over a device node or a folder would
        // destroy something that is no file of ours.
        if (!S_ISREG(old.st_mode)) raiseError(kErrPathFileAccess);
        // A write-protected file stays protected, as it would against being emptied.
        if (::access(target.c_str(), W_OK) != 0) raiseErrno(errno);
        // A rename would give this name a new file and leave the other links on the old one.
        if (old.st_nlink > 1) return writeInPlace(target, bytes);
    } else if (errno != ENOENT) {
        raisePathErrno(errno, target);
    }

    removeLeftovers(folder);
    std::string tempPath;
    Descriptor fd = createTemporary(folder, tempPath);
    if (fd.get() < 0) {
        const int err = errno;
        // A writable file in a folder that takes no new files can still be saved.
        if (exists && (err == EACCES || err == EPERM)) return writeInPlace(target, bytes);
        raisePathErrno(err, target);
    }
    try {
        if (exists) {
            // Only a privileged process may hand a file to another owner or to a group it
            // is not in; where that fails, replacing would take the file from its owner.
            if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
                fd.reset();
                ::unlink(tempPath.c_str());
                tempPath.clear();
                return writeInPlace(target, bytes);
            }
            if (::fchmod(fd.get(), old.st_mode & 07777) != 0) raiseErrno(errno);
        }
        writeAll(fd.get(), bytes);
        if (::fsync(fd.get()) != 0) raiseErrno(errno);
        struct stat written {};
        if (::fstat(fd.get(), &written) != 0) raiseErrno(errno);
        if (fd.close() != 0) raiseErrno(errno);
        if (::rename(tempPath.c_str(), target.c_str()) != 0) raisePathErrno(errno, target);
        tempPath.clear();
        flushFolder(folder);
        return stampFrom(written);
    } catch (...) {
        fd.reset();
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        throw;
    }
}

}  // namespace scrivex
