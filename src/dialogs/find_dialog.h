// The find dialog: FindText asks for the text to search for and, as the caller allows, for
// the match-case, whole-word and direction options. It shows the find panel of frmCmnDlg
// modally and follows the dialog outline and error rule of cmn_dlg.h; the search itself is
// the caller's.
//
// Arguments, all by reference:
//   findText   in: the text shown in the Find What box; out, on acceptance only: the box's
//              text, the empty text included.
//   options    the options word. In: sets the three option controls; out, on acceptance
//              only: read back from them. Bits kFindMatchCase, kFindWholeWord, kFindUpward;
//              other bits are ignored on input and 0 on output.
//   hideMask   which option controls are hidden (same bit values; kFindUpward hides the
//              direction frame). A hidden option keeps the value the options word gave it.
//   cancelled  -1 when the user cancelled, 0 when accepted.
#pragma once

#include <string>

namespace scrivex {

inline constexpr int kFindMatchCase = 1;
inline constexpr int kFindWholeWord = 2;
inline constexpr int kFindUpward = 4;

void FindText(std::string& findText, int& options, int hideMask, int& cancelled);

}  // namespace scrivex
