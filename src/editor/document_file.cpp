#include "editor/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <string>

#include "platform/runtime/fd_io.h"

namespace scrivex {

namespace {

std::string nameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (the path itself when it is no link). The end
// need not exist: a link to a file not yet written names the file to create.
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

// A new, empty file beside `target` under a name no one else uses, open for writing.
// Its name starts with a dot so that a file list does not show it while it exists.
Descriptor createTemporary(const std::string& target, std::string& tempPath) {
    std::string stem = folderOf(target) + "/." + nameOf(target) + ".";
    auto seed = static_cast<unsigned long>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (::getpid() << 16));
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string((seed + attempt * 7919ul) % 1000000ul) + ".tmp";
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) return Descriptor(fd);
        if (errno != EEXIST) raisePathErrno(errno, tempPath);
    }
    raiseError(kErrFileAlreadyExists);
}

// Writes, flushes and renames; on a failure leaves the temporary file for the caller to remove.
void replaceThroughTemporary(const std::string& target, const struct stat* old,
                             std::string_view bytes, std::string& tempPath) {
    Descriptor fd = createTemporary(target, tempPath);
    if (old) {
        // Only a privileged process can hand the owner on; anyone else keeps the new file
        // as its own, which is what a failed fchown leaves.
        [[maybe_unused]] int owned = ::fchown(fd.get(), old->st_uid, old->st_gid);
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) raiseErrno(errno);
    }
    writeAll(fd.get(), bytes);
    if (::fsync(fd.get()) != 0) raiseErrno(errno);
    if (fd.close() != 0) raiseErrno(errno);
    if (::rename(tempPath.c_str(), target.c_str()) != 0) raisePathErrno(errno, target);
    tempPath.clear();
    // Make the rename itself last; a folder that cannot be flushed does not undo the save.
    Descriptor folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) (void)::fsync(folder.get());
}

}  // namespace

std::string documentPath(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string loadDocumentFile(const std::string& path) {
    checkName(path);
    // O_NONBLOCK: opening a FIFO with no writer or a device that waits for a carrier returns
    // at once; fstat then turns it away before any read could wait.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) raisePathErrno(errno, path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) raiseErrno(errno);
    if (!S_ISREG(st.st_mode)) raiseError(kErrPathFileAccess);
    if (st.st_size > kMaxDocumentBytes) throw DocumentTooLarge();

    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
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
    return bytes;
}

void saveDocumentFile(const std::string& path, std::string_view bytes) {
    checkName(path);
    std::string target = followLinks(path);
    struct stat folder {};
    if (::stat(folderOf(target).c_str(), &folder) != 0) {
        // A folder path running through a plain file is as missing as an absent one.
        if (errno == ENOENT || errno == ENOTDIR) raiseError(kErrPathNotFound);
        raiseErrno(errno);
    }
    if (!S_ISDIR(folder.st_mode)) raiseError(kErrPathNotFound);

    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        // Only a plain file is replaced: renaming over a device node or a folder would
        // destroy something that is no document.
        if (!S_ISREG(old.st_mode)) raiseError(kErrPathFileAccess);
        // A write-protected file stays protected, as it would against being emptied.
        if (::access(target.c_str(), W_OK) != 0) raiseErrno(errno);
    } else if (errno != ENOENT) {
        raisePathErrno(errno, target);
    }

    std::string tempPath;
    try {
        replaceThroughTemporary(target, exists ? &old : nullptr, bytes, tempPath);
    } catch (...) {
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        throw;
    }
}

}  // namespace scrivex
