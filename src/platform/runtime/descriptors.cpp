/*
 * Closes descriptors, writes whole buffers and turns failed path operations into the platform's
 * errors. Both write loops carry on after an interrupted or partial write, so they return only
 * once all the data is handed over.
 */
#include "platform/runtime/descriptors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/errors.h"

namespace scrivex {

void Descriptor::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int Descriptor::close() {
    int rc = ::close(fd_);
    // Cleared even when close fails, so that the destructor cannot close a number the system has
    // since given to another file.
    fd_ = -1;
    return rc;
}

void writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno);
        }
        if (n == 0) raiseError(kErrDiskFull);
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

void writeAllAt(int fd, std::string_view data, std::int64_t offset) {
    while (!data.empty()) {
        ssize_t n = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno(errno);
        }
        if (n == 0) raiseError(kErrDiskFull);
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void checkName(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) raiseError(kErrBadFileName);
}

void raisePathErrno(int err, const std::string& path) {
    if (err == ENOENT) {
        // ENOENT does not say which part of the path is missing, so the folder is looked up
        // separately.
        struct stat st {};
        if (::stat(folderOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            raiseError(kErrPathNotFound);
        raiseError(kErrFileNotFound);
    }
    raiseErrno(err);
}

}  // namespace scrivex
