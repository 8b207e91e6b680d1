// The directory list and the file list, over the path and pattern rules.
#include "platform/forms/filelists.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/letter_case.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/file_names.h"
#include "platform/runtime/folder_scan.h"

namespace scrivex {

namespace {

bool hasWildcards(const std::string& s) {
    return s.find_first_of("*?;") != std::string::npos;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A failure of something the user did with the keyboard or the mouse: there is no caller
// to hand the error to, so the user is told, and the list stays as it was.
void reportToUser(const Control& c, const PlatformError& e) {
    messageBox(e.text(), mb::OkOnly, c.form().caption());
}

}  // namespace

// --- Directory list ---

DirList::DirList(Form& f, std::string name, int index)
    : ListBox(f, std::move(name), index, ControlKind::DirList) {
    path_ = normalizePath(folders::workingDirectory());
    try {
        fill(path_);
    } catch (const PlatformError&) {
        // An unreadable working directory leaves the list empty until a path is set.
    }
}

void DirList::setPath(const std::string& path) {
    std::string next = normalizePath(path, path_);
    fill(next);  // raises before anything changes when the folder cannot be read
    if (next == path_) return;
    path_ = std::move(next);
    fireChange();
}

void DirList::refresh() {
    fill(path_);
}

std::string DirList::highlightedPath() const {
    if (listIndex_ >= 0 && listIndex_ < static_cast<int>(entryPaths_.size()))
        return entryPaths_[listIndex_];
    return path_;
}

void DirList::fill(const std::string& path) {
    folders::Listing listing = folders::read(path);

    // Visible folders first, then the hidden (dot) ones, each group sorted ignoring case:
    // a home folder's many dot-folders would otherwise bury the ones a user looks for.
    auto order = [](const std::string& a, const std::string& b) {
        bool hiddenA = a[0] == '.', hiddenB = b[0] == '.';
        if (hiddenA != hiddenB) return hiddenB;
        return folders::lessIgnoringCase(a, b);
    };
    std::sort(listing.folders.begin(), listing.folders.end(), order);

    std::vector<std::string> items{"/"};
    std::vector<std::string> paths{"/"};
    std::string sofar;
    int depth = 0;
    if (path != "/") {
        std::size_t start = 1;
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            ++depth;
            sofar += "/" + path.substr(start, slash - start);
            items.push_back(std::string(depth, ' ') +
                            nameForShowing(path.substr(start, slash - start)));
            paths.push_back(sofar);
            start = slash + 1;
        }
    }
    const int own = static_cast<int>(items.size()) - 1;
    const std::string prefix = path == "/" ? "" : path;
    for (const std::string& sub : listing.folders) {
        items.push_back(std::string(depth + 1, ' ') + nameForShowing(sub));
        paths.push_back(prefix + "/" + sub);
    }

    items_ = std::move(items);
    entryPaths_ = std::move(paths);
    // The path's own entry is highlighted without a Click: refilling is no choice of the user.
    listIndex_ = own;
    topIndex_ = 0;
    scrollIntoView();
    invalidate();
}

namespace {

// Whether Enter belongs to the window's default button, as it does in a dialog.
bool enterGoesToDefault(const Control& c) {
    const CommandButton* b = c.form().defaultButton();
    return b && b->shown() && b->enabled();
}

}  // namespace

bool DirList::handleKey(const KeyEvent& k) {
    if (k.code == key::Enter && !k.ctrl && !k.alt && !enterGoesToDefault(*this)) {
        try {
            setPath(highlightedPath());
        } catch (const PlatformError& e) {
            reportToUser(*this, e);
        }
        return true;
    }
    return ListBox::handleKey(k);
}

bool DirList::handleMouse(const MouseEvent& m) {
    const bool used = ListBox::handleMouse(m);
    const bool onScrollBar = listCount() > height() && m.col == width() - 1;
    if (m.kind == MouseEvent::Kind::DoubleClick && !onScrollBar && listIndex_ >= 0 &&
        listIndex_ == topIndex_ + m.row) {
        try {
            setPath(highlightedPath());
        } catch (const PlatformError& e) {
            reportToUser(*this, e);
        }
        return true;
    }
    return used;
}

bool DirList::wantsKey(const KeyEvent& k) const {
    return k.code == key::Enter && !enterGoesToDefault(*this);
}

// --- File list ---

FileList::FileList(Form& f, std::string name, int index)
    : ListBox(f, std::move(name), index, ControlKind::FileList) {
    path_ = normalizePath(folders::workingDirectory());
    try {
        fill(path_, pattern_);
    } catch (const PlatformError&) {
        // An unreadable working directory leaves the list empty until a path is set.
    }
}

void FileList::setPath(const std::string& path) {
    std::string next = normalizePath(path, path_);
    fill(next, pattern_);
    if (next == path_) return;
    path_ = std::move(next);
    if (onPathChange) onPathChange(index());
}

void FileList::setPattern(const std::string& pattern) {
    fill(path_, pattern);
    if (pattern == pattern_) return;
    pattern_ = pattern;
    if (onPatternChange) onPatternChange(index());
}

void FileList::refresh() {
    fill(path_, pattern_);
}

void FileList::fill(const std::string& path, const std::string& pattern) {
    folders::Listing listing = folders::read(path);
    std::sort(listing.files.begin(), listing.files.end(), folders::lessIgnoringCase);
    std::vector<std::string> shown;
    std::vector<std::string> onDisk;
    for (std::string& name : listing.files) {
        std::string s = nameForShowing(name);
        if (!matchesPattern(s, pattern)) continue;
        shown.push_back(std::move(s));
        onDisk.push_back(std::move(name));
    }
    items_ = std::move(shown);
    diskNames_ = std::move(onDisk);
    listIndex_ = -1;
    topIndex_ = 0;
    invalidate();
}

std::string FileList::diskNameFor(const std::string& shown) const {
    if (listIndex_ >= 0 && listIndex_ < static_cast<int>(diskNames_.size()) &&
        items_[listIndex_] == shown)
        return diskNames_[listIndex_];
    for (std::size_t i = 0; i < items_.size() && i < diskNames_.size(); ++i) {
        if (items_[i] == shown) return diskNames_[i];
    }
    return nameForDisk(shown);
}

void FileList::setFileName(const std::string& text) {
    if (text.empty()) return;
    // A text that names an existing folder ("docs", "/tmp/docs", "..", "/") moves the list
    // there and keeps the pattern.
    if (const std::string whole = normalizePath(nameForDisk(text), path_); isFolder(whole)) {
        setPath(whole);
        return;
    }

    // Split at the last "/": the folder part keeps its "/" (so "/NAME" is in the root).
    // The folder goes to the disk as typed names do; the name part is matched as shown.
    std::string folder = path_;
    std::string name = text;
    if (std::size_t slash = text.rfind('/'); slash != std::string::npos) {
        folder = normalizePath(nameForDisk(text.substr(0, slash + 1)), path_);
        name = text.substr(slash + 1);
    }
    // An empty name part (a folder that does not exist, "missing/") keeps the pattern; the
    // folder check below still raises 76.
    const std::string pattern = name.empty() ? pattern_ : name;

    // Path and pattern are both set, and the list refilled, before any event runs,
    // so the path reaction already sees the new pattern. A missing folder raises 76 here,
    // with nothing changed.
    fill(folder, pattern);
    const bool pathChanged = folder != path_;
    const bool patternChanged = pattern != pattern_;
    const bool anyFile = listCount() > 0;
    path_ = folder;
    pattern_ = pattern;

    // Then the events, in this order.
    if (pathChanged && onPathChange) onPathChange(index());
    if (patternChanged && onPatternChange) onPatternChange(index());
    if (name.empty() || hasWildcards(name) || !anyFile) return;

    // The name matched without regard to case; the list shows the disk's spelling, and
    // selecting it (Click) lets the window put that spelling where the user typed.
    int match = -1;
    for (int i = 0; i < listCount(); ++i) {
        if (items_[i] == name) {
            match = i;
            break;
        }
        if (match < 0 && equalIgnoringCase(items_[i], name)) match = i;
    }
    if (match >= 0) setListIndex(match);
    fireDblClick();
}

bool FileList::handleKey(const KeyEvent& k) {
    if (k.code == key::Enter && !k.ctrl && !k.alt && listIndex_ >= 0) {
        fireDblClick();
        return true;
    }
    return ListBox::handleKey(k);
}

// Enter belongs to the list only while a file is selected; with none, it goes on to the
// window's default button, which resolves whatever the user typed.
bool FileList::wantsKey(const KeyEvent& k) const {
    return k.code == key::Enter && listIndex_ >= 0;
}

}  // namespace scrivex
