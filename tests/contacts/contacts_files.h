// Records and data files for the contacts tests.
#pragma once

#include <string>
#include <vector>

#include "contacts/contact_record.h"

namespace scrivex::testing_contacts {

// A record with a name and a postcode, the other fields blank; marked when `mark`.
inline ContactRecord record(const std::string& name, const std::string& zip = "",
                            bool mark = false) {
    ContactRecord r = ContactRecord::blank();
    storeField(r, 0, name);
    storeField(r, 5, zip);
    r.DelMark = mark ? 'X' : ' ';
    return r;
}

inline std::string fileOf(const std::vector<ContactRecord>& records) {
    std::string out;
    for (const ContactRecord& r : records) out += r.bytes();
    return out;
}

// The names of the whole records in the bytes of a data file.
inline std::vector<std::string> namesIn(const std::string& bytes) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at + kContactRecordLength <= bytes.size(); at += kContactRecordLength)
        out.push_back(
            showField(ContactRecord::fromBytes(bytes.substr(at, kContactRecordLength)), 0));
    return out;
}

}  // namespace scrivex::testing_contacts
