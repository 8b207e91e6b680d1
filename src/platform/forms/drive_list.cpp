// The drive list control: the mounted file systems offered as drives, each with the folder
// last used on it.
#include "platform/base/errors.h"
#include "platform/forms/filelists.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/file_names.h"
#include "platform/runtime/folder_scan.h"

namespace scrivex {

DriveList::DriveList(Form& f, std::string name, int index)
    : ComboBox(f, std::move(name), index, ControlKind::DriveList) {
    setDrives(mountedDrives());
}

// Rebuilds the list and settles which drive is current. drives_ and items_ are filled in the same
// order, so one position serves both.
void DriveList::setDrives(std::vector<std::string> drives) {
    drives_.clear();
    for (const std::string& d : drives) {
        std::string n = normalizePath(d);
        if (std::find(drives_.begin(), drives_.end(), n) == drives_.end()) drives_.push_back(n);
    }
    // The list is never left empty, which the front() below depends on.
    if (drives_.empty()) drives_.push_back("/");
    items_.clear();
    for (const std::string& d : drives_) items_.push_back(nameForShowing(d));
    // Kept to tell whether the current drive went away. If "/mnt/usb" was current and only "/"
    // remains, "/" takes its place and Change is raised; a first fill, with no earlier drive,
    // raises none.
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

// Compares exactly, so the argument must already be normalized; -1 is also the list's own value
// for no selection.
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

void DriveList::setDrive(const std::string& drive) {
    const std::string full = normalizePath(drive);
    const std::string chosen = positionOf(full) >= 0 ? full : driveOf(full, drives_);
    // A mount point that cannot be opened is media taken out or a share gone away.
    if (chosen.empty() || !folderReadable(chosen)) raiseError(kErrDeviceUnavailable);
    // Stored before the test for an unchanged drive, so a folder on the current drive is
    // remembered too, and before Change, so a handler can already ask currentDirOf() for it.
    if (full != chosen) rememberDir(full);
    if (chosen == drive_) return;
    drive_ = chosen;
    showDrive();
    fireChange();
}

std::string DriveList::currentDirOf(const std::string& drive) const {
    const std::string full = normalizePath(drive);
    const std::string d = positionOf(full) >= 0 ? full : driveOf(full, drives_);
    auto it = currentDir_.find(d);
    // A drive with no remembered folder answers with its own path.
    return it != currentDir_.end() ? it->second : d;
}

void DriveList::rememberDir(const std::string& dir) {
    const std::string full = normalizePath(dir);
    if (std::string d = driveOf(full, drives_); !d.empty()) currentDir_[d] = full;
}

// Turns a move of the highlight into a change of drive. The callers take the old position from
// drive_ before the base class handles the event.
void DriveList::followList(int before) {
    if (listIndex_ == before || listIndex_ < 0 || listIndex_ >= static_cast<int>(drives_.size()))
        return;
    try {
        setDrive(drives_[listIndex_]);
    } catch (const PlatformError& e) {
        // setDrive raises the error before it changes drive_, so this puts the highlight back on
        // the drive still in use before the message appears.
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

// A choice in the open list arrives here rather than through handleMouse, so it needs the same
// follow-up.
bool DriveList::handleDropDownMouse(const MouseEvent& screenEvent) {
    const int before = positionOf(drive_);
    const bool used = ComboBox::handleDropDownMouse(screenEvent);
    followList(before);
    return used;
}

}  // namespace scrivex
