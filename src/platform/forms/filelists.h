// The drive list, the directory list and the file list, which together let the user pick a
// file. A "drive" is a mounted file system a user would choose from ("/" first).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/runtime/mounts.h"
#include "platform/runtime/paths.h"

namespace scrivex {

// Shows one line: the current drive; arrows or the drop-down choose another.
class DriveList : public ComboBox {
  public:
    // Offers mountedDrives(), showing the drive of the working directory.
    DriveList(Form& f, std::string name, int index);
    const std::string& drive() const { return drive_; }
    // Chooses a drive (a listed mount point, or any path on one, which then becomes that
    // drive's current directory); raises Change when the drive changes. A drive whose mount
    // point cannot be opened raises 68 "Device unavailable" and changes nothing.
    // A choice by the user (arrows, drop-down) goes the same way; a failure there is shown
    // in a message box and the list goes back to the current drive.
    void setDrive(const std::string& drive);
    // The directory last used on that drive (its mount point at first); `drive` may be
    // any path on it.
    std::string currentDirOf(const std::string& drive) const;
    // Makes `dir` the current directory of the drive that holds it.
    void rememberDir(const std::string& dir);
    void refresh();  // reads the mount table again
    const std::vector<std::string>& drives() const { return drives_; }
    // Offers these drives instead of the mount table's ("/" is added when none is given);
    // the current drive stays when listed, else becomes the first (raising Change).
    void setDrives(std::vector<std::string> drives);

    bool handleKey(const KeyEvent& k) override;
    bool handleMouse(const MouseEvent& m) override;
    bool handleDropDownMouse(const MouseEvent& screenEvent) override;

  private:
    int positionOf(const std::string& drive) const;
    void showDrive();
    void followList(int before);
    std::string drive_;
    std::vector<std::string> drives_;
    std::map<std::string, std::string> currentDir_;
};

// Shows the path's ancestors (one per line, each indented one more blank: "/", " home",
// "  user") and its subfolders (indented one more than the path, sorted without regard to
// case, dot-folders after the others), their names as nameForShowing makes them; the path's
// own entry is highlighted. Paths given and returned are the disk's. The arrows move the
// highlight without opening; a double-click opens the highlighted entry, and so does Enter
// in a window without a default button (a failure there is shown in a message box and the
// list stays). In a window with one, Enter is that button's, as in any list.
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
    // Reads `path` and shows it; raises (changing nothing) when it cannot be read.
    void fill(const std::string& path);
    std::string path_;
    std::vector<std::string> entryPaths_;  // full path of each list entry
};

// Shows the files (regular files and links to them, not folders) of its path that match its
// pattern, sorted without regard to case. Names are shown as nameForShowing makes them
// (file_names.h) and the pattern and typed names are matched against what is shown; each
// entry keeps its name's bytes on disk, which diskNameFor gives back. Enter raises DblClick
// while a file is selected; with none selected it is left to the window's default button.
class FileList : public ListBox {
  public:
    FileList(Form& f, std::string name, int index);

    const std::string& path() const { return path_; }
    // Raises onPathChange when the path changes; error 76 when the folder does not exist,
    // the platform's error when it cannot be read (nothing changes then). A relative path
    // (also "") is taken from the current path.
    void setPath(const std::string& path);
    const std::string& pattern() const { return pattern_; }
    // "*" and "?", several patterns separated by ";", matched without regard to case; "*.*"
    // matches every name. Refills the list; raises onPatternChange when the pattern changes.
    void setPattern(const std::string& pattern);
    // The selected file name as shown, "" for none.
    std::string fileName() const { return text(); }
    // The name on disk of a file name as shown or typed: the bytes of the listed file that
    // shows so (the selected one first), so that a name taken from the list reaches that
    // very file whatever it shows as; otherwise the text encoded for the disk (UTF-8).
    std::string diskNameFor(const std::string& shown) const;
    // The typed-name operation:
    //  1. split at the last "/": the part up to and including it is a folder, the rest a pattern;
    //  2. a folder part becomes the path (error 76 "Path not found" when missing);
    //  3. the name part becomes the pattern and the list is refilled;
    //  4. then, in this order: onPathChange (if the path changed), onPatternChange (if the
    //     pattern changed), and, when the name part holds none of "*", "?", ";" and the list
    //     holds at least one file: the matching file is selected (raising Click) and
    //     onDblClick is raised.
    // A text that names an existing folder with no file part ("docs", "/tmp/docs", "..",
    // "/") is taken as the new path, the pattern unchanged. An empty name part ("docs/")
    // keeps the pattern and selects nothing. Of several files matching the name, the one
    // spelled exactly so is chosen, else the first in the list. "" does nothing.
    void setFileName(const std::string& text);
    void refresh();

    std::function<void(int index)> onPathChange;
    std::function<void(int index)> onPatternChange;

    bool handleKey(const KeyEvent& k) override;  // Enter raises DblClick
    bool wantsKey(const KeyEvent& k) const override;

  private:
    // Reads `path`, keeps the files matching `pattern` and shows them (nothing selected);
    // raises, changing nothing, when the folder cannot be read.
    void fill(const std::string& path, const std::string& pattern);
    std::string path_;
    std::string pattern_ = "*.*";
    std::vector<std::string> diskNames_;  // the bytes on disk of each entry
};

}  // namespace scrivex
