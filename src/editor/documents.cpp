// The document commands of the File menu: the save question, New, Open, reopening a recent
// file, Save and Save As.
#include "editor/sdi_notepad.h"

namespace scrivex {

// Until the document commands are built, nothing is ever offered for saving, so every caller
// (New, Open, reopen and the window's Unload step) goes ahead.
bool frmSDINotePad::QuerySaveChanges() {
    return true;
}

void frmSDINotePad::mnuFileNew_Click() {}

void frmSDINotePad::mnuFileOpen_Click() {}

void frmSDINotePad::mnuFileSave_Click() {}

void frmSDINotePad::mnuFileSaveAs_Click() {}

void frmSDINotePad::mnuFileOpenList_Click(int index) {
    (void)index;
}

}  // namespace scrivex
