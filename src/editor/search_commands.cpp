// The Search menu: Find asks for the text in the find dialog, Find Next repeats the last
// search. Both search the document from the end of the selection and wrap around once.
// Matching is exact: upper and lower case differ, and there is no whole-word rule and no
// backward search, so the dialog shows none of its options.
#include <string>

#include "dialogs/find_dialog.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"

namespace scrivex {

namespace {

constexpr int kHideAllOptions = kFindMatchCase | kFindWholeWord | kFindUpward;

// The first occurrence of `what` at or after `from`, or npos. Nothing is found from the
// end of the text on, not even the empty string: an empty search at the end of a document
// goes on to the pass from the start, and an empty document has no match at all.
std::string::size_type findFrom(const std::string& text, const std::string& what,
                                std::string::size_type from) {
    if (from >= text.size()) return std::string::npos;
    return text.find(what, from);
}

}  // namespace

void frmSDINotePad::mnuSearchFind_Click() {
    // Taken before the dialog opens, so a selection becomes the search text even when the
    // dialog is then cancelled.
    TextBox& box = activeEdit();
    if (box.selLength() != 0) state.SearchText = box.selText();
    int options = 0;  // the options are hidden and their answer ignored
    int cancelled = 0;
    FindText(state.SearchText, options, kHideAllOptions, cancelled);
    if (cancelled) return;
    SearchDocument();
}

void frmSDINotePad::mnuSearchNext_Click() {
    if (state.SearchText.empty()) {
        mnuSearchFind_Click();
        return;
    }
    SearchDocument();
}

void frmSDINotePad::SearchDocument() {
    TextBox& box = activeEdit();
    const std::string text = box.text();
    const std::string& what = state.SearchText;
    // From just after the selection, or from the caret when nothing is selected.
    const auto start = static_cast<std::string::size_type>(box.selStart() + box.selLength());
    auto at = findFrom(text, what, start);
    // A search that did not start at the very beginning has not covered the whole text yet.
    if (at == std::string::npos && (box.selStart() != 0 || box.selLength() != 0))
        at = findFrom(text, what, 0);
    if (at == std::string::npos) {
        app().beep();
        messageBox("Match not found", mb::OkOnly, "Scrivex");
        return;
    }
    box.setSelStart(static_cast<int>(at));
    box.setSelLength(static_cast<int>(what.size()));
}

}  // namespace scrivex
