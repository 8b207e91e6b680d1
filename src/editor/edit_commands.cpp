// The Edit menu: clipboard commands, date and time insertion, and the word-wrap switch
// between the two text boxes.
#include <string>

#include "accessories/clipboard/clipbd.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/application.h"
#include "platform/runtime/datetime.h"

namespace scrivex {

namespace {

// Puts `s` in place of the selection of `box` (at the caret when nothing is selected) and
// leaves the caret just after it, with nothing selected.
void insertText(TextBox& box, const std::string& s) {
    int q = box.selStart();
    const int kept = static_cast<int>(box.text().size()) - box.selLength();
    box.setSelText(s);
    // The caret goes after what went in: all of `s`, or the part of it that the box's
    // length limit let in.
    const int inserted = static_cast<int>(box.text().size()) - kept;
    box.setSelStart(q + inserted);
}

void insertNow(TextBox& box, const char* pattern) {
    insertText(box, formatDateTime(app().clockSource().now(), pattern));
}

}  // namespace

void frmSDINotePad::ApplyWordWrap() {
    // The check mark chooses the box that shows the document.
    state.ActiveEdit = menu("mnuEditWordWrap").checked() ? 1 : 0;
    TextBox& active = txtEdit(state.ActiveEdit);
    TextBox& other = txtEdit(1 - state.ActiveEdit);
    // The text and its undo history move over. When the check mark has not changed since the last
    // run, this copies the empty hidden box into the visible one and so empties the document; the
    // Contacts command relies on it.
    active.setText(other.text());
    active.takeHistoryFrom(other);
    // The caret first: setting it clears the selection.
    active.setSelStart(other.selStart());
    active.setSelLength(other.selLength());
    // The other box hides and is emptied.
    active.setVisible(true);
    other.setVisible(false);
    other.setText("");
}

// Only opening the menu updates these four items: between two openings they keep their
// state, so an accelerator may still run an item whose condition no longer holds.
void frmSDINotePad::mnuEdit_Click() {
    menu("mnuEditPaste").setEnabled(!app().clipboardText().empty());
    bool selected = !activeEdit().selText().empty();
    menu("mnuEditCopy").setEnabled(selected);
    menu("mnuEditCut").setEnabled(selected);
    menu("mnuEditDelete").setEnabled(selected);
}

void frmSDINotePad::mnuEditCut_Click() {
    app().setClipboardText(activeEdit().selText());
    activeEdit().setSelText("");
}

void frmSDINotePad::mnuEditCopy_Click() {
    app().setClipboardText(activeEdit().selText());
}

void frmSDINotePad::mnuEditPaste_Click() {
    insertText(activeEdit(), app().clipboardText());
}

void frmSDINotePad::mnuEditSelectAll_Click() {
    TextBox& box = activeEdit();
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(box.text().size()));
}

void frmSDINotePad::mnuEditDelete_Click() {
    activeEdit().setSelText("");
}

void frmSDINotePad::mnuEditViewClipboard_Click() {
    Clipbd& viewer = app().form<Clipbd>();
    viewer.show();
    viewer.Text1().setSelText(app().clipboardText());
}

void frmSDINotePad::mnuEditClearClipboard_Click() {
    app().clearClipboard();
}

void frmSDINotePad::InsertDate_Click() {
    insertNow(activeEdit(), " D-MMM-YYYY ");
}

void frmSDINotePad::mnuEditTime_Click() {
    insertNow(activeEdit(), "H:MMAM/PM  ");
}

void frmSDINotePad::InsertDateTime_Click() {
    insertNow(activeEdit(), "H:MMAM/PM  d-mmm-yyyy ");
}

void frmSDINotePad::mnuEditWordWrap_Click() {
    MenuItem& item = menu("mnuEditWordWrap");
    item.setChecked(!item.checked());
    ApplyWordWrap();
}

}  // namespace scrivex
