// The drives: the mount table read as the list of file systems a user would choose from,
// and the drive list control that offers them.
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "platform/filelists.h"
#include "platform/folder_scan.h"
#include "platform/form.h"
#include "platform/msgbox.h"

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
    // The root needs its own case: the test below looks for a slash right after the prefix, and in
    // "/mnt" the byte after "/" is "m".
    if (dir == "/") return !path.empty() && path[0] == '/';
    // The byte after the prefix must be a slash, so "/mnt2" does not count as lying inside "/mnt".
    return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                           path[dir.size()] == '/');
}

// Where media and shares are mounted for the user: at most two levels below /media, /mnt or
// /run/media ("/mnt/usb", "/media/user/STICK"); mounts nested deeper are some program's own.
bool removableArea(const std::string& mount) {
    for (const std::string area : {"/media", "/mnt", "/run/media"}) {
        // The area itself does not qualify, only what lies below it. The slashes are counted after
        // the area's name: "/media/user/STICK" leaves "/user/STICK" with two and passes, while
        // "/mnt/a/b/c" leaves three and fails.
        if (mount.size() > area.size() && within(mount, area))
            return std::count(mount.begin() + area.size(), mount.end(), '/') <= 2;
    }
    return false;
}

bool systemArea(const std::string& mount) {
    // Tested first because "/run/media" lies under "/run", which the list below would refuse.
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
        // The first digit stops at 3 because three octal digits must fit one byte: \377 is 255. A
        // backslash without three such digits after it is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            // For "\040" this gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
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

// The password database comes first and HOME is the fallback. Only an absolute path is accepted
// from either, and the result is empty when neither has one.
std::string homeFolder() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    return "";
}

// Opening the folder is the test itself, so both a missing folder and one without read permission
// give false.
bool readable(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    closedir(d);
    return true;
}

}  // namespace

// Works only from the table text, the home path and the folder test it is handed. The result
// starts with the root, then the mount that holds the home folder, then the others in table order.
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
        // Unescaping must wait until the fields are split, or a blank inside a mount point would
        // cut it in two.
        point = unescapeMount(point);
        if (point.empty() || point[0] != '/') continue;
        mounts.push_back({normalizePath(point, "/"), type});
    }

    // The root is listed without a folder test, so the result is never empty.
    std::vector<std::string> drives{"/"};
    auto add = [&](const std::string& point) {
        if (std::find(drives.begin(), drives.end(), point) == drives.end() && isFolder(point))
            drives.push_back(point);
    };
    if (!home.empty()) {
        // The home folder's file system is whichever mount holds it, of any type.
        std::string best;
        // The longest mount point around the home folder wins: for "/home/user" with mounts at "/"
        // and "/home", it is "/home".
        for (const Mount& m : mounts) {
            if (within(home, m.point) && m.point.size() > best.size()) best = m.point;
        }
        if (!best.empty() && !systemArea(best)) add(best);
    }
    for (const Mount& m : mounts) {
        if (systemArea(m.point) || listed(kSystemTypes, m.type)) continue;
        // Either the type or the place is enough: a tmpfs at "/mnt/work" is listed for its place,
        // but one at "/tmp" is not.
        if (listed(kDiskTypes, m.type) || removableArea(m.point)) add(m.point);
    }
    return drives;
}

std::vector<std::string> mountedDrives() {
    std::ifstream in("/proc/self/mounts");
    std::stringstream table;
    // If the table cannot be opened, the text stays empty and the list is just the root.
    if (in) table << in.rdbuf();
    return drivesFromMountTable(table.str(), homeFolder(), folderExists);
}

// Returns the longest drive that holds the path, so "/mnt/usb/a" belongs to "/mnt/usb" even though
// "/" holds it too. The result is empty when no drive does.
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

// --- Drive list ---

DriveList::DriveList(Form& f, std::string name, int index)
    : ComboBox(f, std::move(name), index, ControlKind::DriveList) {
    setDrives(mountedDrives());
}

// Replaces the list but keeps the chosen drive if it is still there. Otherwise the first drive
// takes over, and Change fires only if a drive had been chosen before, so filling in a first
// choice is silent.
void DriveList::setDrives(std::vector<std::string> drives) {
    drives_.clear();
    for (const std::string& d : drives) {
        std::string n = normalizePath(d);
        if (std::find(drives_.begin(), drives_.end(), n) == drives_.end()) drives_.push_back(n);
    }
    // At least one entry must remain, because front() is used below as the last resort.
    if (drives_.empty()) drives_.push_back("/");
    items_ = drives_;
    const std::string old = drive_;
    if (drive_.empty())
        drive_ = driveOf(folders::workingDirectory(), drives_);
    else if (std::find(drives_.begin(), drives_.end(), drive_) == drives_.end())
        drive_ = "";
    if (drive_.empty()) drive_ = drives_.front();
    showDrive();
    if (!old.empty() && old != drive_) fireChange();
}

void DriveList::refresh() {
    setDrives(mountedDrives());
}

int DriveList::positionOf(const std::string& drive) const {
    auto it = std::find(drives_.begin(), drives_.end(), drive);
    return it == drives_.end() ? -1 : static_cast<int>(it - drives_.begin());
}

void DriveList::showDrive() {
    // Kept in step with drive() without a Click: the program's own bookkeeping, not a choice.
    listIndex_ = positionOf(drive_);
    scrollIntoView();
    invalidate();
}

// Accepts a drive or any path inside one. The drive is checked for reading before `drive_` is
// assigned, and choosing the current drive again fires no Change.
void DriveList::setDrive(const std::string& drive) {
    const std::string full = normalizePath(drive);
    const std::string chosen = positionOf(full) >= 0 ? full : driveOf(full, drives_);
    // A mount point that cannot be opened is media taken out or a share gone away.
    if (chosen.empty() || !readable(chosen)) raiseError(kErrDeviceUnavailable);
    // Given "/mnt/usb/a", the drive becomes "/mnt/usb" and the full path is kept as its current
    // folder. This comes before the early return, so it also takes effect when the drive stays the
    // same.
    if (full != chosen) rememberDir(full);
    if (chosen == drive_) return;
    drive_ = chosen;
    showDrive();
    fireChange();
}

// A drive with no remembered folder answers with its own mount point.
std::string DriveList::currentDirOf(const std::string& drive) const {
    const std::string full = normalizePath(drive);
    const std::string d = positionOf(full) >= 0 ? full : driveOf(full, drives_);
    auto it = currentDir_.find(d);
    return it != currentDir_.end() ? it->second : d;
}

void DriveList::rememberDir(const std::string& dir) {
    const std::string full = normalizePath(dir);
    if (std::string d = driveOf(full, drives_); !d.empty()) currentDir_[d] = full;
}

// Turns a move of the list's index into a change of drive. The input handlers below note the
// drive's position, let ComboBox act, and then call this with the noted position.
void DriveList::followList(int before) {
    if (listIndex_ == before || listIndex_ < 0 || listIndex_ >= static_cast<int>(drives_.size()))
        return;
    try {
        setDrive(drives_[listIndex_]);
    } catch (const PlatformError& e) {
        // The index has already moved to the refused entry, so it is set back to the drive still
        // in force before the message appears.
        showDrive();
        messageBox(e.text(), mb::OkOnly, form().caption());
    }
}

bool DriveList::handleKey(const KeyEvent& k) {
    const int before = positionOf(drive_);
    const bool used = ComboBox::handleKey(k);
    followList(before);
    return used;
}

bool DriveList::handleMouse(const MouseEvent& m) {
    const int before = positionOf(drive_);
    const bool used = ComboBox::handleMouse(m);
    followList(before);
    return used;
}

// The result is what ComboBox reported, even when the drive was refused and a message shown.
bool DriveList::handleDropDownMouse(const MouseEvent& screenEvent) {
    const int before = positionOf(drive_);
    const bool used = ComboBox::handleDropDownMouse(screenEvent);
    followList(before);
    return used;
}

}  // namespace scrivex
