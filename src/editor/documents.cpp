// The document commands of the File menu: the save question, New, Open, reopening a recent
// file, Save and Save As, with the reading and writing of the document and the recent-files
// list at the foot of the File menu.
#include <string>

#include "dialogs/file_dialogs.h"
#include "editor/document_file.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_text.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/file_names.h"

namespace scrivex {

namespace {

constexpr int kRecentMax = 4;

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The document's name as the user sees it in a message.
std::string shownName(const EditorState& s) {
    return nameForShowing(withoutTrailingBlanks(s.DocName));
}

// The busy pointer for the length of a file operation, put back however it ends.
class BusyPointer {
  public:
    explicit BusyPointer(Application& app) : app_(app) { app_.setBusy(true); }
    ~BusyPointer() { app_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    Application& app_;
};

bool unnamed(const EditorState& s) {
    return s.DocName == "Untitled" && s.DocPath.empty();
}

// The caption of recent-files element `i`: "&", the digit, a blank and the rest.
std::string recentCaption(int i, const std::string& rest) {
    return "&" + std::to_string(i) + " " + rest;
}

// A file's path as a menu caption shows it: decoded for the screen, and every "&" in it
// doubled so that it shows as itself. The menu shortens it to the screen, keeping its end.
std::string pathCaption(const std::string& path) {
    return literalCaption(nameForShowing(path));
}

}  // namespace

bool frmSDINotePad::QuerySaveChanges() {
    // 1.
    if (!state.DocChanged) return true;
    // 2.
    int answer =
        messageBox("Save changes to " + shownName(state) + "?", mb::YesNoCancel, "Scrivex");
    // 3. and 4.
    if (answer == mb::Cancel) return false;
    if (answer == mb::No) return true;
    // 5. Only a Save As cancelled in the middle stops the caller; a failed write does not.
    // Nor does a save the user called off to keep a file changed on disk: the edits would
    // be lost unsaved.
    saveDeclined_ = false;
    mnuFileSave_Click();
    return !unnamed(state) && !saveDeclined_;
}

void frmSDINotePad::mnuFileNew_Click() {
    // 1.
    if (!QuerySaveChanges()) return;
    // 2.
    state.DocName = "Untitled";
    state.DocPath.clear();
    showDocName();
    // 3. This raises a change of its own; 4. clears it again.
    activeEdit().setText("");
    state.DocChanged = false;
    state.SearchText.clear();
    state.DiskPath.clear();
    state.DiskStamp = {};
}

void frmSDINotePad::mnuFileOpen_Click() {
    // 1. The choice comes first: a cancelled dialog changes nothing and asks nothing.
    std::string name;
    std::string folder;
    int cancelled = 0;
    FileOpen(name, folder, "*.*", "", cancelled);
    if (cancelled) return;
    // 2.
    if (!QuerySaveChanges()) return;
    // 3.
    state.DocName = name;
    state.DocPath = folder;
    // 4.
    if (LoadDocument(documentPath(state.DocPath, state.DocName))) {
        showDocName();
        AddRecentFile();
        state.SearchText.clear();
        state.DocChanged = false;
        return;
    }
    // 5. Nothing counts as changed now, so New asks nothing and leaves an empty "Untitled".
    state.DocChanged = false;
    mnuFileNew_Click();
}

void frmSDINotePad::mnuFileOpenList_Click(int index) {
    if (index < 1 || index > state.RecentCount) return;
    // 1.
    if (!QuerySaveChanges()) return;
    // 2.
    const RecentEntry& entry = state.RecentFile[index - 1];
    state.DocName = entry.RecentName;
    state.DocPath = entry.RecentPath;
    // 3. The list keeps its order.
    if (LoadDocument(documentPath(state.DocPath, state.DocName))) {
        showDocName();
        state.SearchText.clear();
        state.DocChanged = false;
        return;
    }
    // 4.
    state.DocChanged = false;
    mnuFileNew_Click();
}

bool frmSDINotePad::LoadDocument(const std::string& path) {
    // 1. Before the file is touched: a failed load leaves the box empty.
    activeEdit().setText("");
    // 2. to 7.
    BusyPointer busy(app());
    try {
        FileStamp stamp;
        activeEdit().setText(loadDocumentFile(path, &stamp));
        state.DiskPath = path;
        state.DiskStamp = stamp;
        return true;
    } catch (const PlatformError& e) {
        // DocumentTooLarge carries "File is greater than 32K"; anything else the platform's text.
        messageBox("Can't open specified file.\r\r" + e.text(), mb::OkOnly, "Scrivex");
        return false;
    }
}

void frmSDINotePad::mnuFileSave_Click() {
    // 1.
    if (unnamed(state)) {
        mnuFileSaveAs_Click();
        return;
    }
    // Another program may have written the file since it was loaded or saved here: its
    // work is not overwritten without asking.
    const std::string path = documentPath(state.DocPath, state.DocName);
    if (path == state.DiskPath) {
        const FileStamp now = stampOf(path);
        if (now.exists && now != state.DiskStamp &&
            messageBox(shownName(state) + " has changed on disk. Overwrite it?", mb::YesNo,
                       "Scrivex") != mb::Yes) {
            saveDeclined_ = true;
            return;
        }
    }
    // 2. to 6. The text goes to disk through a temporary file, so a write that fails keeps
    // the last good copy; the document then still counts as changed. A text of 32,766 or
    // 32,767 bytes goes without the added line end, which would make it too long to open.
    BusyPointer busy(app());
    try {
        state.DiskStamp = saveDocumentFile(path, documentBytes(activeEdit().text()));
        state.DiskPath = path;
        state.DocChanged = false;
    } catch (const PlatformError& e) {
        messageBox(e.text() + "\r\rCan't save current file.", mb::OkOnly, "Scrivex");
    }
}

void frmSDINotePad::mnuFileSaveAs_Click() {
    // 1. The dialog edits DocName and DocPath only when the user accepts (and may take a
    // trailing "/" off DocPath even when not).
    int cancelled = 0;
    FileSave(state.DocName, state.DocPath, "*.*", "", cancelled);
    if (cancelled) return;
    // 2.
    showDocName();
    // 3. The entry goes in before the file is written.
    AddRecentFile();
    // 4.
    mnuFileSave_Click();
}

void frmSDINotePad::AddRecentFile() {
    // 1. The separator and element 1 exist from the start, hidden; later elements are
    // created as the list first reaches them. At four, the oldest falls off in step 2.
    if (state.RecentCount < kRecentMax) {
        ++state.RecentCount;
        if (state.RecentCount == 1)
            menu("mnuFileSep4").setVisible(true);
        else
            menuBar().loadElement("mnuFileOpenList", state.RecentCount);
        menu("mnuFileOpenList", state.RecentCount).setVisible(true);
    }
    // 2.
    for (int i = state.RecentCount; i >= 2; --i) {
        state.RecentFile[i - 1] = state.RecentFile[i - 2];
        MenuItem& older = menu("mnuFileOpenList", i - 1);
        menu("mnuFileOpenList", i).setCaption(recentCaption(i, older.caption().substr(3)));
    }
    // 3. No check for duplicates: a file opened twice stands twice.
    state.RecentFile[0] = RecentEntry{state.DocName, state.DocPath};
    // 4.
    menu("mnuFileOpenList", 1)
        .setCaption(recentCaption(1, pathCaption(documentPath(state.DocPath, state.DocName))));
}

}  // namespace scrivex
