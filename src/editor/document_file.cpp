#include "editor/document_file.h"

#include <string>

#include "platform/runtime/whole_file.h"

namespace scrivex {

std::string documentPath(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string loadDocumentFile(const std::string& path) {
    FileContents file = readWholeFile(path, kMaxDocumentBytes);
    if (file.tooLarge) throw DocumentTooLarge();
    return std::move(file.bytes);
}

void saveDocumentFile(const std::string& path, std::string_view bytes) {
    replaceWholeFile(path, bytes);
}

}  // namespace scrivex
