#include "accessories/controlpanel/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/base/errors.h"
#include "platform/runtime/casefold.h"
#include "platform/runtime/files.h"

namespace scrivex {

namespace {

// Closes a file of the program's file table when the scope ends, also on an error.
class OpenedFile {
  public:
    OpenedFile(const std::string& path, FileMode mode)
        : number_(FileTable::instance().open(path, mode)) {}
    ~OpenedFile() { FileTable::instance().close(number_); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int number() const { return number_; }

  private:
    int number_;
};

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

SettingsValues readSettingsFile(const std::string& path) {
    OpenedFile file(path, FileMode::Input);
    SettingsValues values{};
    for (auto& v : values) {
        const std::int32_t n = FileTable::instance().readInteger(file.number());
        if (n < std::numeric_limits<std::int16_t>::min() ||
            n > std::numeric_limits<std::int16_t>::max()) {
            raiseError(kErrOverflow);
        }
        v = static_cast<std::int16_t>(n);
    }
    return values;
}

std::string temporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

void writeSettingsFile(const std::string& path, const SettingsValues& values) {
    // A write-protected settings file stays protected, as it would against being emptied.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) raiseErrno(errno);
    const std::string temp = temporaryPathFor(path);
    // A file or link left by an earlier failed run goes first, so the new content is never
    // written through a link; a folder of that name stays, and then opening fails.
    ::unlink(temp.c_str());
    {
        OpenedFile file(temp, FileMode::Output);
        try {
            for (std::int16_t v : values) FileTable::instance().writeInteger(file.number(), v);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }
    // The new content reaches the disk before it takes the old file's place.
    if (int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        const int synced = ::fsync(fd);
        const int err = errno;
        ::close(fd);
        if (synced != 0) {
            ::unlink(temp.c_str());
            raiseErrno(err);
        }
    }
    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::chmod(temp.c_str(), old.st_mode & 07777);
    // rename() replaces the old file in one step: readers see the old or the new content.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        raiseErrno(err);
    }
}

std::string settingsFilePath() {
    return resolveCaseInsensitive("", "Scrivex.ini");
}

std::string factorySettingsPath() {
    const std::string local = resolveCaseInsensitive("", "Scrivex.def");
    if (isRegularFile(local)) return local;

    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed: <prefix>/bin/scrivex beside <prefix>/share/scrivex. In the build tree
        // the build puts a copy in <build>/share/scrivex, beside build/scrivex.
        for (const char* up : {"..", "."}) {
            const std::string besideBinary =
                (exe.parent_path() / up / "share" / "scrivex" / "Scrivex.def").string();
            if (isRegularFile(besideBinary)) return besideBinary;
        }
    }
#ifdef SCRIVEX_DATADIR
    const std::string installed = std::string(SCRIVEX_DATADIR) + "/Scrivex.def";
    if (isRegularFile(installed)) return installed;
#endif
    return local;
}

}  // namespace scrivex
