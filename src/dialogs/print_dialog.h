// The print dialog: FilePrint asks where printed output goes and how many copies to print,
// on the print panel of frmCmnDlg, and follows the dialog outline and error rule of
// cmn_dlg.h.
//
// Arguments, by reference:
//   copies     in: the count to propose, 0 proposing 1; out, on acceptance only: the count
//              entered, as copiesFromText reads it.
//   cancelled  -1 when the user cancelled, 0 when accepted.
// The print target does not come back: accepting sets the printer object's target itself
// (a port, or the named file, which Replace deletes there and then).
#pragma once

#include <string_view>

namespace scrivex {

void FilePrint(int& copies, int& cancelled);

// The copy count a text in the copies box stands for, 1 to 99: the number the text begins
// with, rounded to the nearest whole number (halves to even), 99 for anything above 99 (a
// number too large to read included) and 1 for anything below 1 or no number at all.
int copiesFromText(std::string_view text);

}  // namespace scrivex
