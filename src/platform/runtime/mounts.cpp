// The mount table read as the list of file systems a user would choose from as drives.
#include "platform/runtime/mounts.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/errors.h"
#include "platform/runtime/folder_scan.h"
#include "platform/runtime/paths.h"

namespace scrivex {

namespace {

// File systems that hold a user's files: local disks, removable media, network shares.
constexpr std::array kDiskTypes = {
    "ext2",    "ext3",    "ext4",    "xfs",  "btrfs", "vfat", "msdos",    "exfat",    "ntfs",
    "ntfs3",   "fuseblk", "iso9660", "udf",  "f2fs",  "zfs",  "jfs",      "reiserfs", "hfs",
    "hfsplus", "nfs",     "nfs4",    "cifs", "smb3",  "9p",   "virtiofs", "drvfs",    "fuse.sshfs",
};

// Kernel and system file systems that are never a place for files, even under /mnt.
constexpr std::array kSystemTypes = {
    "proc",     "sysfs",   "devtmpfs",    "devpts",   "cgroup",    "cgroup2",    "securityfs",
    "debugfs",  "tracefs", "autofs",      "mqueue",   "hugetlbfs", "pstore",     "bpf",
    "configfs", "fusectl", "binfmt_misc", "efivarfs", "nsfs",      "rpc_pipefs", "selinuxfs",
};

template <std::size_t N>
bool listed(const std::array<const char*, N>& types, const std::string& type) {
    return std::any_of(types.begin(), types.end(), [&](const char* t) { return type == t; });
}

// `path` is `dir` or lies inside it.
bool within(const std::string& path, const std::string& dir) {
    if (dir == "/") return !path.empty() && path[0] == '/';
    return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                           path[dir.size()] == '/');
}

// Where media and shares are mounted for the user: at most two levels below /media, /mnt or
// /run/media ("/mnt/usb", "/media/user/STICK"); mounts nested deeper are some program's own.
bool removableArea(const std::string& mount) {
    for (const std::string area : {"/media", "/mnt", "/run/media"}) {
        if (mount.size() > area.size() && within(mount, area))
            return std::count(mount.begin() + area.size(), mount.end(), '/') <= 2;
    }
    return false;
}

bool systemArea(const std::string& mount) {
    if (within(mount, "/run/media")) return false;
    for (const char* dir : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"}) {
        if (within(mount, dir)) return true;
    }
    return false;
}

// Mount points are written with octal escapes for blanks and backslashes ("\040").
std::string unescapeMount(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out +=
                static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool folderExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeFolder() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    return "";
}

}  // namespace

bool folderReadable(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    closedir(d);
    return true;
}

std::vector<std::string> drivesFromMountTable(
    std::string_view table, const std::string& home,
    const std::function<bool(const std::string&)>& isFolder) {
    struct Mount {
        std::string point;
        std::string type;
    };
    std::vector<Mount> mounts;
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type)) continue;
        point = unescapeMount(point);
        if (point.empty() || point[0] != '/') continue;
        mounts.push_back({normalizePath(point, "/"), type});
    }

    std::vector<std::string> drives{"/"};
    auto add = [&](const std::string& point) {
        if (std::find(drives.begin(), drives.end(), point) == drives.end() && isFolder(point))
            drives.push_back(point);
    };
    if (!home.empty()) {
        // The home folder's file system is whichever mount holds it, of any type.
        std::string best;
        for (const Mount& m : mounts) {
            if (within(home, m.point) && m.point.size() > best.size()) best = m.point;
        }
        if (!best.empty() && !systemArea(best)) add(best);
    }
    for (const Mount& m : mounts) {
        if (systemArea(m.point) || listed(kSystemTypes, m.type)) continue;
        if (listed(kDiskTypes, m.type) || removableArea(m.point)) add(m.point);
    }
    return drives;
}

std::vector<std::string> mountedDrives() {
    std::ifstream in("/proc/self/mounts");
    std::stringstream table;
    if (in) table << in.rdbuf();
    return drivesFromMountTable(table.str(), homeFolder(), folderExists);
}

std::string driveOf(const std::string& path, const std::vector<std::string>& drives) {
    const std::string full = normalizePath(path);
    std::string best;
    bool found = false;
    for (const std::string& d : drives) {
        if (within(full, d) && (!found || d.size() > best.size())) {
            best = d;
            found = true;
        }
    }
    return best;
}

}  // namespace scrivex
