// The clipboard viewer: the clipboard's text full-screen in a text box the user may edit.
// "&Exit and Save" puts the edited text back into the clipboard; closing the window any
// other way drops the edits.
//
// The window has no load step: whoever opens it shows it and then fills Text1. It keeps no
// state between openings; it is loaded when shown and unloaded when closed.
#pragma once

#include <string_view>

#include "platform/forms/form.h"
#include "platform/forms/textbox.h"

namespace scrivex {

class Clipbd : public Form {
  public:
    Clipbd();

    TextBox& Text1() const { return get<TextBox>("Text1"); }

    // The length of the selection that "&Exit and Save" makes from the first character: the
    // length of the text with its leading and trailing spaces removed.
    static int savedLength(std::string_view text);

    void ExitAndSave_Click();
};

}  // namespace scrivex
