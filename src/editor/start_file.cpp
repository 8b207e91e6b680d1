// The document named on the command line: opened after the start-up banner as the Open
// command opens a file, with its limits, its messages and the recent-files list.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "editor/document_file.h"
#include "editor/sdi_notepad.h"
#include "platform/runtime/case_blind_names.h"

namespace scrivex {

namespace {

// Whether nothing at all stands at `path` (a dangling link counts as something: saving
// follows it).
bool nothingThere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

void frmSDINotePad::OpenStartFile(const std::string& path) {
    namespace fs = std::filesystem;
    // The folder as the file dialogs give it, absolute, so that the title, the recent list
    // and later saves name the same file whatever the current folder becomes.
    std::error_code ec;
    fs::path full = fs::absolute(fs::path(path), ec);
    if (ec) full = fs::path(path);
    full = full.lexically_normal();
    std::string folder = full.parent_path().string();
    std::string name = full.filename().string();
    if (name.empty()) {
        // "notes/": a folder, which no document can be read from; the reason is shown.
        state.DocChanged = false;
        if (!LoadDocument(path)) mnuFileNew_Click();
        return;
    }
    // Typed names match the spelling on disk without regard to case, as in the dialogs.
    const std::string onDisk = resolveCaseInsensitive(folder, name);
    name = fs::path(onDisk).filename().string();

    state.DocName = name;
    state.DocPath = folder;
    state.SearchText.clear();
    if (nothingThere(onDisk)) {
        // A new document: empty, named after the file, which the first save creates.
        activeEdit().setText("");
        showDocName();
        state.DocChanged = false;
        return;
    }
    if (LoadDocument(documentPath(state.DocPath, state.DocName))) {
        showDocName();
        AddRecentFile();
        state.DocChanged = false;
        return;
    }
    // As after a failed Open: an empty "Untitled", nothing to save.
    state.DocChanged = false;
    mnuFileNew_Click();
}

}  // namespace scrivex
