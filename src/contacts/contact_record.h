// One contact as the data file holds it: nine space-padded text fields of the PC character
// set and a deletion mark, 262 bytes with no header, separator or terminator. The layout is
// shared with every file written before, so it never changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivex {

struct ContactRecord {
    char Name[60];
    char Company[60];
    char Address[30];
    char City[24];
    char State[11];
    char Zip[12];
    char Country[24];
    char Phone[20];
    char Fax[20];
    char DelMark;  // 'X' marked for deletion, ' ' kept; any other byte counts as marked

    // A record of spaces: every field empty, not marked.
    static ContactRecord blank();
    // The record made of exactly 262 bytes (shorter input is padded with spaces).
    static ContactRecord fromBytes(std::string_view bytes);
    std::string bytes() const;
    // Only a space keeps a record when the file is rebuilt.
    bool marked() const { return DelMark != ' '; }
};

inline constexpr int kContactRecordLength = 262;
static_assert(sizeof(ContactRecord) == kContactRecordLength);

// The nine text fields in file order, with the text box that shows each.
struct ContactField {
    const char* box;  // the window's text box
    std::size_t offset;
    int width;
};
inline constexpr ContactField kContactFields[] = {
    {"NameBox", offsetof(ContactRecord, Name), 60},
    {"CompanyBox", offsetof(ContactRecord, Company), 60},
    {"AddressBox", offsetof(ContactRecord, Address), 30},
    {"CityBox", offsetof(ContactRecord, City), 24},
    {"StateBox", offsetof(ContactRecord, State), 11},
    {"ZipBox", offsetof(ContactRecord, Zip), 12},
    {"CountryBox", offsetof(ContactRecord, Country), 24},
    {"PhoneBox", offsetof(ContactRecord, Phone), 20},
    {"FaxBox", offsetof(ContactRecord, Fax), 20},
};
inline constexpr int kContactFieldCount = 9;

// The field as shown: the stored bytes without trailing spaces (only spaces go; a zero byte
// or any other byte stays).
std::string showField(const ContactRecord& r, int field);
// Stores a text into a field: its first `width` bytes, the rest filled with spaces.
void storeField(ContactRecord& r, int field, std::string_view text);

}  // namespace scrivex
