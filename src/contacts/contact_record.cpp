/*
 * Turns a contact record into its raw file bytes and back, and moves single fields between it and
 * plain text. The struct's memory is the file layout, so whole records are copied as they stand
 * and kContactFields locates each field.
 */
#include "contacts/contact_record.h"

#include <algorithm>
#include <cstring>

namespace scrivex {

namespace {

const char* fieldAt(const ContactRecord& r, int field) {
    return reinterpret_cast<const char*>(&r) + kContactFields[field].offset;
}

}  // namespace

ContactRecord ContactRecord::blank() {
    ContactRecord r;
    std::memset(&r, ' ', sizeof r);
    return r;
}

ContactRecord ContactRecord::fromBytes(std::string_view bytes) {
    ContactRecord r = blank();
    // A short last record keeps the spaces from blank() in its missing bytes, DelMark included, so
    // it counts as not marked.
    std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
}

std::string ContactRecord::bytes() const {
    return std::string(reinterpret_cast<const char*>(this), sizeof *this);
}

std::string showField(const ContactRecord& r, int field) {
    std::string_view text(fieldAt(r, field), static_cast<std::size_t>(kContactFields[field].width));
    std::size_t last = text.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view{}
                                                      : text.substr(0, last + 1));
}

void storeField(ContactRecord& r, int field, std::string_view text) {
    auto width = static_cast<std::size_t>(kContactFields[field].width);
    char* dest = reinterpret_cast<char*>(&r) + kContactFields[field].offset;
    std::size_t n = std::min(text.size(), width);
    std::memcpy(dest, text.data(), n);
    // Clears what a longer earlier text left behind: 7 bytes stored in Zip are followed by 5
    // spaces.
    std::memset(dest + n, ' ', width - n);
}

}  // namespace scrivex
