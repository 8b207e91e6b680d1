/*
 * Turns a document's folder and name into a path and moves its bytes through the whole-file
 * routines, holding loads to kMaxDocumentBytes.
 */
#include "editor/document_file.h"

#include <string>

#include "platform/runtime/whole_file.h"

namespace scrivex {

std::string documentPath(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string loadDocumentFile(const std::string& path, FileStamp* stamp) {
    FileContents file = readWholeFile(path, kMaxDocumentBytes);
    // Thrown before the stamp is handed over, so an oversized file leaves the caller's stamp
    // untouched.
    if (file.tooLarge) throw DocumentTooLarge();
    if (stamp) *stamp = file.stamp;
    return std::move(file.bytes);
}

FileStamp saveDocumentFile(const std::string& path, std::string_view bytes) {
    return replaceWholeFile(path, bytes);
}

std::string documentBytes(const std::string& text) {
    // 32,765 bytes still gain the line end, making exactly 32,767.
    if (text.size() + 2 > static_cast<std::size_t>(kMaxDocumentBytes)) return text;
    return text + "\r\n";
}

}  // namespace scrivex
