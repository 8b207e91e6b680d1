// A fresh temporary folder per test, removed with everything in it, and small file helpers
// shared by the tests that work on real files.
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/errors.h"

namespace scrivex::testing_files {

// The number of the platform error that `f` raises, or 0 when it raises none.
inline int errorOf(auto&& f) {
    try {
        f();
    } catch (const PlatformError& e) {
        return e.number();
    }
    return 0;
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scrivex-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        // Without a folder every path would land in "/": stop the test program instead.
        if (!made) throw std::runtime_error("cannot make a temporary folder");
        path_ = made;
    }
    ~TempFolder() {
        if (path_.empty()) return;
        // Give back write and search rights a test took away, so that everything goes.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
        }
        ::chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Names in the folder, sorted (dot files included).
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Lowers the limit on the size of files this process writes for the life of a scope, with
// SIGXFSZ ignored, so a write past it fails with EFBIG: a failing write that stops root too.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(long bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{static_cast<rlim_t>(bytes), old_.rlim_max};
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

// Runs `body` in a child process and returns its result (0 to 255), or -1 when the child
// died otherwise. `asNobody`: a child of root first gives up its rights (uid and gid 65534),
// so that permission bits stop it as they stop a user; other users run it as they are.
// `fileSizeLimit` > 0 lowers RLIMIT_FSIZE and ignores SIGXFSZ, so a write past the limit
// fails with EFBIG instead of killing the child.
inline int inChild(const std::function<int()>& body, bool asNobody = false,
                   long fileSizeLimit = 0) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (asNobody && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(250);
        }
        if (fileSizeLimit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(251);
        }
        int rc = 255;
        try {
            rc = body();
        } catch (...) {
            rc = 254;
        }
        ::_exit(rc);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace scrivex::testing_files
