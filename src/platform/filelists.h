// The drive list, the directory list and the file list, which together let the user pick a
// file. A "drive" is a mounted file system a user would choose from ("/" first).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace scrivex {

// The mounted file systems offered as drives: "/" first, then the home folder's file system
// and removable media under /media, /mnt and /run/media (read from /proc/self/mounts).
std::vector<std::string> mountedDrives();
// The drive (mount point from the list) that holds `path`: the longest matching prefix.
std::string driveOf(const std::string& path, const std::vector<std::string>& drives);

// Shows one line: the current drive; arrows or the drop-down choose another.
class DriveList : public ComboBox {
public:
    DriveList(Form& f, std::string name, int index);
    const std::string& drive() const { return drive_; }
    // Chooses a drive (a listed mount point, or any path on one); raises Change when it
    // changes. Raises error 68 "Device unavailable" for a drive that cannot be read.
    void setDrive(const std::string& drive);
    // The directory last used on that drive (its mount point at first).
    std::string currentDirOf(const std::string& drive) const;
    void rememberDir(const std::string& dir);
    void refresh();  // reads the mount table again

private:
    std::string drive_;
    std::vector<std::string> drives_;
    std::map<std::string, std::string> currentDir_;
};

// Shows the path's ancestors (one per line, indented) and its subfolders; Enter or a
// double-click opens the highlighted entry.
class DirList : public ListBox {
public:
    DirList(Form& f, std::string name, int index);
    const std::string& path() const { return path_; }
    // Raises Change when the path changes. Raises error 76 "Path not found" when the folder
    // does not exist, and the platform's error when it cannot be read; the list is unchanged.
    // A relative path is taken from the current path.
    void setPath(const std::string& path);
    // The folder of the highlighted entry (listIndex), or path() when nothing is highlighted.
    std::string highlightedPath() const;
    void refresh();

    bool handleKey(const KeyEvent& k) override;
    bool handleMouse(const MouseEvent& m) override;
    bool wantsKey(const KeyEvent& k) const override;

private:
    void fill();
    std::string path_;
    std::vector<std::string> entryPaths_;  // full path of each list entry
};

// Shows the files (not folders) of its path that match its pattern.
class FileList : public ListBox {
public:
    FileList(Form& f, std::string name, int index);

    const std::string& path() const { return path_; }
    // Raises onPathChange when the path changes; error 76 when the folder does not exist.
    void setPath(const std::string& path);
    const std::string& pattern() const { return pattern_; }
    // "*" and "?", several patterns separated by ";", matched without regard to case; "*.*"
    // matches every name. Raises onPatternChange when the pattern changes.
    void setPattern(const std::string& pattern);
    // The selected file name, "" for none.
    std::string fileName() const { return text(); }
    // The typed-name operation:
    //  1. split at the last "/": the part up to and including it is a folder, the rest a pattern;
    //  2. a folder part becomes the path (error 76 "Path not found" when missing);
    //  3. the name part becomes the pattern and the list is refilled;
    //  4. then, in this order: onPathChange (if the path changed), onPatternChange (if the
    //     pattern changed), and, when the name part holds none of "*", "?", ";" and the list
    //     holds at least one file: the matching file is selected (raising Click) and
    //     onDblClick is raised.
    // A text that names an existing folder with no file part is taken as the new path.
    void setFileName(const std::string& text);
    void refresh();

    std::function<void(int index)> onPathChange;
    std::function<void(int index)> onPatternChange;

    bool handleKey(const KeyEvent& k) override;  // Enter raises DblClick
    bool wantsKey(const KeyEvent& k) const override;

private:
    void fill();
    std::string path_;
    std::string pattern_ = "*.*";
};

// Matches a name against one pattern or several separated by ";", ignoring case.
bool matchesPattern(const std::string& name, const std::string& patterns);

}  // namespace scrivex
