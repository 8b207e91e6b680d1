// The document named on the command line: opened after the start-up banner as the Open
// command opens a file, with its limits, its messages and the recent-files list.
#include <string>

#include "editor/document_file.h"
#include "editor/sdi_notepad.h"
#include "platform/runtime/case_blind_names.h"
#include "platform/runtime/descriptors.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/whole_file.h"

namespace scrivex {

void frmSDINotePad::OpenStartFile(const std::string& path) {
    // The folder as the file dialogs give it, absolute, so that the title, the recent list
    // and later saves name the same file whatever the current folder becomes.
    const std::string full = normalizePath(path);
    const std::string folder = folderOf(full);
    std::string name = full == "/" ? "" : full.substr(folder.size() + (folder == "/" ? 0 : 1));
    if (name.empty() || path.ends_with('/')) {
        // "notes/": a folder, which no document can be read from; the reason is shown.
        state.DocChanged = false;
        if (!LoadDocument(path)) mnuFileNew_Click();
        return;
    }
    // Typed names match the spelling on disk without regard to case, as in the dialogs.
    const std::string onDisk = resolveCaseInsensitive(folder, name);
    name = onDisk.substr(onDisk.rfind('/') + 1);

    state.DocName = name;
    state.DocPath = folder;
    state.SearchText.clear();
    if (!somethingAt(onDisk)) {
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
