// The mount table read as the list of file systems a user would choose from as drives.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivex {

// The mounted file systems offered as drives: "/" first, then the home folder's file system
// and removable media under /media, /mnt and /run/media (read from /proc/self/mounts).
std::vector<std::string> mountedDrives();
// The drive (mount point from the list) that holds `path`: the longest matching prefix.
// A relative path is taken from the working directory; "" when no drive holds it.
std::string driveOf(const std::string& path, const std::vector<std::string>& drives);
// The drives offered for a mount table in the /proc/self/mounts format: "/" first, then the
// mount point holding `home` (if not "/"), then the other mounts a user would choose from
// (real disk and network file systems, and anything up to two levels below /media, /mnt and
// /run/media; never /proc, /sys, /dev, /run, /boot or /snap), in table order, no repeats.
// `isFolder` tells mount points that are folders from bind-mounted files.
std::vector<std::string> drivesFromMountTable(
    std::string_view table, const std::string& home,
    const std::function<bool(const std::string&)>& isFolder);
// Whether the folder can be opened for reading (a drive with no medium cannot).
bool folderReadable(const std::string& dir);

}  // namespace scrivex
