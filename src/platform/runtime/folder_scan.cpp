/*
 * Lists one folder's subfolders and files by name, and supplies an ordering and a fallback folder
 * for such lists. The path is checked with stat before it is opened, then each directory entry
 * goes to one of two vectors or is dropped. The result is not sorted here; lessIgnoringCase is
 * left for the caller to apply.
 */
#include "platform/runtime/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/base/errors.h"

namespace scrivex::folders {

namespace {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

unsigned char lowerAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

}  // namespace

Listing read(const std::string& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) {
        // errno cannot tell a missing folder from a missing file; here it is always a folder.
        if (errno == ENOENT || errno == ENOTDIR) raiseError(kErrPathNotFound);
        raiseErrno(errno);
    }
    if (!S_ISDIR(st.st_mode)) raiseError(kErrPathNotFound);

    std::unique_ptr<DIR, DirCloser> d(opendir(dir.c_str()));
    if (!d) {
        if (errno == ENOENT || errno == ENOTDIR) raiseError(kErrPathNotFound);
        raiseErrno(errno);
    }
    Listing out;
    const int fd = dirfd(d.get());
    while (dirent* e = readdir(d.get())) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool isDir = false;
        bool isFile = false;
        // The type stored in the entry saves a stat call per name. Pipes, sockets and devices
        // match no branch, keep both flags false and are dropped.
        if (e->d_type == DT_DIR) {
            isDir = true;
        } else if (e->d_type == DT_REG) {
            isFile = true;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            // Follow the link: a link to a folder is a folder, to a file a file; a broken
            // link is neither.
            struct stat target {};
            if (fstatat(fd, e->d_name, &target, 0) != 0) continue;
            isDir = S_ISDIR(target.st_mode);
            isFile = S_ISREG(target.st_mode);
        }
        if (isDir)
            out.folders.push_back(std::move(name));
        else if (isFile)
            out.files.push_back(std::move(name));
    }
    return out;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = lowerAscii(static_cast<unsigned char>(a[i]));
        unsigned char y = lowerAscii(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    // Reached when one name begins with the other, so "ab" comes before "ABC". With equal lengths
    // only case differs, and "A" (65) sorts before "a" (97).
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string workingDirectory() {
    // With a null buffer and size 0, getcwd allocates the result with malloc, so it must be
    // released with free, not delete.
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    if (!cwd || cwd.get()[0] != '/') return "/";
    return cwd.get();
}

}  // namespace scrivex::folders
