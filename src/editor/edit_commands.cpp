// The Edit menu: clipboard commands, date and time insertion, and the word-wrap switch
// between the two text boxes.
#include "editor/sdi_notepad.h"

namespace scrivex {

void frmSDINotePad::ApplyWordWrap() {
    // 1.
    state.ActiveEdit = menu("mnuEditWordWrap").checked() ? 1 : 0;
    TextBox& active = txtEdit(state.ActiveEdit);
    TextBox& other = txtEdit(1 - state.ActiveEdit);
    // 2. When the check mark has not changed since the last run, this copies the empty hidden
    // box into the visible one and so empties the document; the Contacts command relies on it.
    active.setText(other.text());
    // 3. The caret first: setting it clears the selection.
    active.setSelStart(other.selStart());
    active.setSelLength(other.selLength());
    // 4.
    active.setVisible(true);
    other.setVisible(false);
    // 5.
    other.setText("");
}

void frmSDINotePad::mnuEdit_Click() {}

void frmSDINotePad::mnuEditCut_Click() {}

void frmSDINotePad::mnuEditCopy_Click() {}

void frmSDINotePad::mnuEditPaste_Click() {}

void frmSDINotePad::mnuEditSelectAll_Click() {}

void frmSDINotePad::mnuEditDelete_Click() {}

void frmSDINotePad::mnuEditViewClipboard_Click() {}

void frmSDINotePad::mnuEditClearClipboard_Click() {}

void frmSDINotePad::InsertDate_Click() {}

void frmSDINotePad::mnuEditTime_Click() {}

void frmSDINotePad::InsertDateTime_Click() {}

void frmSDINotePad::mnuEditWordWrap_Click() {}

}  // namespace scrivex
