// The editor window: the main window for the whole run of the program. It holds the document
// in one of its two text boxes, the key bar, the menu tree of every editor command, and the
// editor state that the document, editing, search, print, help and desktop commands share.
//
// The window is loaded once at start-up and is never hidden; its controls and state live until
// the program ends. Its reactions are split by command group over several files:
// sdi_notepad.cpp (building, load, resize, unload, exit), documents.cpp (File commands on
// the document), edit_commands.cpp (Edit menu), search_commands.cpp (Search menu),
// print_document.cpp (Print), help_commands.cpp (Help menu), shell_commands.cpp (the shell
// and the manual), contacts_command.cpp (the contacts window) and desktop_commands.cpp (the
// Desktop menu's accessories).
#pragma once

#include <array>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"
#include "platform/runtime/whole_file.h"

namespace scrivex {

// One entry of the recent-files list.
// Names and folders are kept whole: a Linux file name runs to 255 bytes and a path much
// further, so a cut name would reopen another file (or none).
struct RecentEntry {
    std::string RecentName;  // file name
    std::string RecentPath;  // folder
};

// The document and the memory of the commands. Invariants: ActiveEdit is 1 exactly when
// mnuEditWordWrap is checked; txtEdit element ActiveEdit is visible and holds the whole
// document, the other element is hidden and empty; the document is unnamed exactly when
// DocName is "Untitled" and DocPath is empty.
struct EditorState {
    std::string DocName = "Untitled";  // file name without folder
    std::string DocPath;               // folder; empty while unnamed
    bool DocChanged = false;           // changed since last loaded, saved or cleared
    int ActiveEdit = 0;                // 0 the wide box, 1 the word-wrap box
    std::string SearchText;            // the remembered search string
    // Entry i (1 = the most recently added) is RecentFile[i - 1]; RecentCount is 0 to 4.
    std::array<RecentEntry, 4> RecentFile;
    int RecentCount = 0;
    // The file as the document last loaded or saved it, so a save notices when another
    // program has written it since; DiskPath is empty for a document from no file.
    std::string DiskPath;
    FileStamp DiskStamp;
};

class frmSDINotePad : public Form {
  public:
    frmSDINotePad();

    // Public so that the other editor files, the contacts merge and tests reach it.
    EditorState state;

    // Element 0 is the wide box, element 1 the word-wrap box.
    TextBox& txtEdit(int index) const { return get<TextBox>("txtEdit", index); }
    TextBox& activeEdit() const { return txtEdit(state.ActiveEdit); }
    Label& Label1() const { return get<Label>("Label1"); }

    // Sets the title from DocName.
    void showDocName();

    // --- Window reactions (sdi_notepad.cpp) ---
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    void txtEdit_Change(int index);
    void mnuFileExit_Click();

    // --- Document commands (documents.cpp) ---
    // The save question that protects unsaved changes: true to proceed (the caller may drop
    // or has saved the changes), false to abort what the caller was about to do.
    bool QuerySaveChanges();
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileOpenList_Click(int index);
    // Reads the file at `path` into element ActiveEdit (emptied first, so a failure leaves it
    // empty); false after telling the user why it failed.
    bool LoadDocument(const std::string& path);
    // Puts DocName and DocPath at the top of the recent-files list in the File menu.
    void AddRecentFile();
    // The file named on the command line, opened as Open would (start_file.cpp); a file that
    // does not exist yet gives an empty document of its name, which the first save creates.
    void OpenStartFile(const std::string& path);

    // --- Editing commands (edit_commands.cpp) ---
    // Makes the box that matches the word-wrap check mark the visible one, moving the text,
    // caret and selection into it and emptying the other.
    void ApplyWordWrap();
    void mnuEdit_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditSelectAll_Click();
    void mnuEditDelete_Click();
    void mnuEditViewClipboard_Click();
    void mnuEditClearClipboard_Click();
    void InsertDate_Click();
    void mnuEditTime_Click();
    void InsertDateTime_Click();
    void mnuEditWordWrap_Click();

    // --- Printing the document (print_document.cpp) ---
    void mnuFilePrint_Click();

    // --- Search commands (search_commands.cpp) ---
    void mnuSearchFind_Click();
    void mnuSearchNext_Click();
    // Selects the next occurrence of SearchText in element ActiveEdit, from the end of the
    // selection and then once from the start; the bell and "Match not found" when there is
    // none, with the caret and selection left as they were.
    void SearchDocument();

    // --- Help boxes and the About window (help_commands.cpp) ---
    void mnuQuickKeys_Click();
    void HelpNew_Click();
    void HelpOpen_Click();
    void HelpSave_Click();
    void HelpPrint_Click();
    void HelpCut_Click();
    void HelpSelect_Click();
    void HelpClipboard_Click();
    void HelpDate_Click();
    void HelpWordWrap_Click();
    void HelpSearch_Click();
    void HelpShellToDOS_Click();
    void MnuHelpAbout_Click();

    // --- The command shell and the manual reader (shell_commands.cpp) ---
    void mnuFileShell_Click();
    void HelpManual_Click();

    // --- The contacts window (contacts_command.cpp) ---
    void FileContacts_Click();

    // --- The Desktop menu's accessories (desktop_commands.cpp) ---
    void DesktopColours_Click();
    void DesktopCalculator_Click();
    void DesktopAlarmClock_Click(int index);

  private:
    void bindMenu();
    // Set by Save when the user chose to keep a file that changed on disk, so that the save
    // question does not drop the edits as if they had been saved.
    bool saveDeclined_ = false;
};

// left or top of a window centred on the screen: (screen - window) / 2 rounded to the nearest
// cell, halves to even (12.5 gives 12, 1.5 gives 2, -0.5 gives 0).
int centreHalfEven(int screenSize, int windowSize);

}  // namespace scrivex
