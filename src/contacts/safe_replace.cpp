/*
 * Writes new contents to a temporary file in the target's folder and renames it over the target.
 * The caller runs write, flush and commit in that order, since commit does not flush the contents
 * itself. temp_ and fd_ record what the object still owns: the destructor removes and closes
 * whatever they name, and commit empties each as it is handed on.
 */
#include "contacts/safe_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include "platform/base/errors.h"

namespace scrivex {

namespace {

std::string nameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void removeLeftovers(const std::string& target) {
    std::string folder = folderOf(target);
    std::string stem = "." + nameOf(target) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        std::string_view name(e->d_name);
        if (!name.starts_with(stem)) continue;
        std::string_view rest = name.substr(stem.size());
        // For the target "a.dat", ".a.dat.4711.tmp" leaves "4711.tmp" here and is removed. A rest
        // that is not all digits before ".tmp", or has nothing before it, is kept.
        bool temporary = rest.ends_with(".tmp") && rest.size() > 4 &&
                         rest.substr(0, rest.size() - 4).find_first_not_of("0123456789") ==
                             std::string_view::npos;
        if (temporary || rest == "link") ::unlink((folder + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
}

ReplacementFile::ReplacementFile(const std::string& target) : target_(target) {
    // The name starts with a dot so that file lists do not show it while it exists.
    std::string stem = folderOf(target) + "/." + nameOf(target) + ".";
    auto seed = static_cast<unsigned long>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (::getpid() << 16));
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        std::string candidate =
            stem + std::to_string((seed + attempt * 7919ul) % 1000000ul) + ".tmp";
        // O_EXCL fails on a name already taken, so no existing file is opened; only that failure
        // leads to another try.
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            temp_ = candidate;
            fd_ = fd;
        } else if (errno != EEXIST) {
            raisePathErrno(errno, candidate);
        }
    }
    if (fd_ < 0) raiseError(kErrFileAlreadyExists);
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        // Only a privileged process can hand the owner on; anyone else keeps the new file
        // as its own, which is what a failed fchown leaves.
        [[maybe_unused]] int owned = ::fchown(fd_, old.st_uid, old.st_gid);
        if (::fchmod(fd_, old.st_mode & 07777) != 0) {
            // Saved before close and unlink can change errno. The cleanup is done by hand because
            // a constructor that throws gets no destructor call.
            int err = errno;
            ::close(fd_);
            fd_ = -1;
            ::unlink(temp_.c_str());
            temp_.clear();
            raiseErrno(err);
        }
    }
}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ReplacementFile::write(std::string_view bytes) {
    writeAll(fd_, bytes);
}

void ReplacementFile::flush() {
    if (::fsync(fd_) != 0) raiseErrno(errno);
}

int ReplacementFile::commit() {
    // If this fails, temp_ still names the file and the destructor removes it.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) raisePathErrno(errno, target_);
    temp_.clear();
    // If this throws, fd_ is still owned here and the destructor closes it.
    flushFolder(folderOf(target_));
    int out = fd_;
    fd_ = -1;
    return out;
}

}  // namespace scrivex
