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
    // An unchanged document needs no question.
    if (!state.DocChanged) return true;
    int answer =
        messageBox("Save changes to " + shownName(state) + "?", mb::YesNoCancel, "Scrivex");
    if (answer == mb::Cancel) return false;
    if (answer == mb::No) return true;
    // Yes saves. The caller stops when no copy of the edits reached the disk: a Save As
    // cancelled in the middle, a save the user called off to keep a file changed on disk,
    // or a write that failed (its message has been shown, the document still counts as
    // changed). Going on would drop the only copy of the text.
    saveDeclined_ = false;
    mnuFileSave_Click();
    return !unnamed(state) && !saveDeclined_ && !state.DocChanged;
}

void frmSDINotePad::mnuFileNew_Click() {
    if (!QuerySaveChanges()) return;
    state.DocName = "Untitled";
    state.DocPath.clear();
    showDocName();
    // Emptying the box raises a change of its own, which the next line clears again.
    activeEdit().setText("");
    state.DocChanged = false;
    state.SearchText.clear();
    state.DiskPath.clear();
    state.DiskStamp = {};
}

void frmSDINotePad::mnuFileOpen_Click() {
    // The choice comes first: a cancelled dialog changes nothing and asks nothing.
    std::string name;
    std::string folder;
    int cancelled = 0;
    FileOpen(name, folder, "*.*", "", cancelled);
    if (cancelled) return;
    if (!QuerySaveChanges()) return;
    state.DocName = name;
    state.DocPath = folder;
    if (LoadDocument(documentPath(state.DocPath, state.DocName))) {
        showDocName();
        AddRecentFile();
        state.SearchText.clear();
        state.DocChanged = false;
        return;
    }
    // A failed load: nothing counts as changed now, so New asks nothing and leaves an
    // empty "Untitled".
    state.DocChanged = false;
    mnuFileNew_Click();
}

void frmSDINotePad::mnuFileOpenList_Click(int index) {
    if (index < 1 || index > state.RecentCount) return;
    if (!QuerySaveChanges()) return;
    const RecentEntry& entry = state.RecentFile[index - 1];
    state.DocName = entry.RecentName;
    state.DocPath = entry.RecentPath;
    // Opening from the list leaves the list in its order.
    if (LoadDocument(documentPath(state.DocPath, state.DocName))) {
        showDocName();
        state.SearchText.clear();
        state.DocChanged = false;
        return;
    }
    // A failed load ends in an empty "Untitled", as in Open.
    state.DocChanged = false;
    mnuFileNew_Click();
}

bool frmSDINotePad::LoadDocument(const std::string& path) {
    // Emptied before the file is touched: a failed load leaves the box empty.
    activeEdit().setText("");
    // The busy pointer shows while the file is read whole; its stamp is kept to notice
    // another program's writes before the next save.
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
    // A document without a name is saved under a name asked for.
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
    // The text goes to disk through a temporary file, so a write that fails keeps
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
    // The dialog edits DocName and DocPath only when the user accepts (and may take a
    // trailing "/" off DocPath even when not).
    int cancelled = 0;
    FileSave(state.DocName, state.DocPath, "*.*", "", cancelled);
    if (cancelled) return;
    showDocName();
    // The entry goes in before the file is written.
    AddRecentFile();
    mnuFileSave_Click();
}

void frmSDINotePad::AddRecentFile() {
    // The list grows up to four: the separator and element 1 exist from the start, hidden;
    // later elements are created as the list first reaches them. At four, the oldest falls
    // off when the entries move down below.
    if (state.RecentCount < kRecentMax) {
        ++state.RecentCount;
        if (state.RecentCount == 1)
            menu("mnuFileSep4").setVisible(true);
        else
            menuBar().loadElement("mnuFileOpenList", state.RecentCount);
        menu("mnuFileOpenList", state.RecentCount).setVisible(true);
    }
    // Every entry moves down one place, the captions with them.
    for (int i = state.RecentCount; i >= 2; --i) {
        state.RecentFile[i - 1] = state.RecentFile[i - 2];
        MenuItem& older = menu("mnuFileOpenList", i - 1);
        menu("mnuFileOpenList", i).setCaption(recentCaption(i, older.caption().substr(3)));
    }
    // The document goes on top. No check for duplicates: a file opened twice stands twice.
    state.RecentFile[0] = RecentEntry{state.DocName, state.DocPath};
    menu("mnuFileOpenList", 1)
        .setCaption(recentCaption(1, pathCaption(documentPath(state.DocPath, state.DocName))));
}

}  // namespace scrivex
