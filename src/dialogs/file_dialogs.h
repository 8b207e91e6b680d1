// The file dialogs: FileOpen asks for an existing file, FileSave for a name to save under
// (which need not exist). Both show the file panel of frmCmnDlg modally and follow the
// dialog outline and error rule of cmn_dlg.h.
//
// Arguments, all by reference:
//   fileName   in: a name to propose, shown upper-cased ("" shows the list's pattern);
//              out, on acceptance only: the text of the name box as accepted.
//   directory  in: a folder to start in ("" leaves the lists where the last dialog left
//              them); out, on acceptance only: the file list's folder (no trailing "/"
//              but for the root "/").
//   pattern    the file list's wildcard pattern; "" gives "*.*".
//   title      the window caption; "" gives "Scrivex  Open File" / "Scrivex  Save File As".
//   cancelled  -1 when the user cancelled, 0 when accepted.
// The caller joins folder and name itself; the name may hold a folder part typed by the
// user.
#pragma once

#include <string>

namespace scrivex {

void FileOpen(std::string& fileName, std::string& directory, const std::string& pattern,
              const std::string& title, int& cancelled);

// As FileOpen, and: names of missing files are accepted; a directory that ends with "/"
// (other than the root "/") loses that one "/" in the caller's variable itself, even when
// the user then cancels.
void FileSave(std::string& fileName, std::string& directory, const std::string& pattern,
              const std::string& title, int& cancelled);

}  // namespace scrivex
