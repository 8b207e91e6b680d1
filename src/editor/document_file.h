// Reading and writing the bytes of a document file. Both raise PlatformError (errors.h) with
// the classic number and text, so the editor can show the platform's text for a failure.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/runtime/whole_file.h"

namespace scrivex {

// The file of a document: the folder, a "/" unless the folder ends with one, and the name.
std::string documentPath(const std::string& folder, const std::string& name);

// The largest document that can be loaded, in bytes (one less than 32K).
inline constexpr long kMaxDocumentBytes = 32767;

// Raised by loadDocumentFile for a file longer than kMaxDocumentBytes; the editor shows its
// own text for it. Its number is 6 "Overflow", the classic error of a length that does not
// fit, so code that only looks at PlatformError still sees a sensible failure.
class DocumentTooLarge : public PlatformError {
  public:
    DocumentTooLarge() : PlatformError(kErrOverflow, "File is greater than 32K") {}
};

// The bytes of the file at `path`, unchanged. Never blocks on a device or a pipe: the file is
// opened without waiting and anything but a regular file (a folder, a device, a FIFO, a
// socket) is refused with 75 "Path/File access error" before a byte is read. A missing file
// raises 53, a missing folder 76, an unreadable file 70; a regular file longer than
// kMaxDocumentBytes raises DocumentTooLarge.
// `stamp`, when given, gets the stamp of the file read (whole_file.h).
std::string loadDocumentFile(const std::string& path, FileStamp* stamp = nullptr);

// Replaces the file at `path` by `bytes` so that the old contents survive any failure
// (replaceWholeFile in whole_file.h: a flushed temporary renamed over the old file, or the
// file written in place where a rename would change its links or owner). A symbolic link is
// followed to the file it names. On failure the error says why: 76 for a missing folder, 70
// for a folder or file that may not be written, 61 for a full disk or a file size limit, 75
// when the name is a folder.
// Returns the stamp of the file written.
FileStamp saveDocumentFile(const std::string& path, std::string_view bytes);

// The bytes a save writes for the text `text`: the text and one CR LF, except where the CR
// LF would take the file past kMaxDocumentBytes, so that every saved document opens again.
std::string documentBytes(const std::string& text);

}  // namespace scrivex
