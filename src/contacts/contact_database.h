// The contacts data file and the state kept about it for the whole run of the program: the
// data file "Contact.DAT" of fixed 262-byte records numbered from 1, its backup
// "Contact.BAK", and the record numbers, buffer and flags that the contacts window works on.
//
// The file is read and written one record at a time by number while the window is open; it
// is held open, and locked against a second Scrivex, from OpenDatabase to CloseDatabase.
// Whatever fails, the user keeps a complete copy of every record: the purge and the sort
// build a new file beside the old one and only then rename it into place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "contacts/contact_record.h"

namespace scrivex {

class ContactDatabase {
  public:
    // A record count is a 16-bit number: a file of more records is not opened.
    static constexpr int kMaxRecords = 32767;

    // The data file lives in `folder`; an empty folder is the one the program started in.
    explicit ContactDatabase(std::string folder = "");
    ~ContactDatabase();
    ContactDatabase(const ContactDatabase&) = delete;
    ContactDatabase& operator=(const ContactDatabase&) = delete;

    // --- State; the window's load sets the numbers again, the rest lives for the run ---
    std::int16_t RecordLength = kContactRecordLength;
    // Records in the file, or one more while a new record is being added.
    std::int16_t RecordCount = 0;
    // The record shown, from 1 to RecordCount while the window is open.
    std::int32_t CurrentRecord = 0;
    // The record last read, or about to be written.
    ContactRecord RecordBuffer = ContactRecord::blank();
    bool RecordChanged = false;
    // Ticks less unticks of the mark box; never reset.
    std::int16_t DeleteCount = 0;
    // The answer of the last Find a Name.
    std::string ContactSearchText;

    const std::string& folder() const { return folder_; }
    // The data and backup files as found at the last open (ignoring letter case).
    const std::string& dataPath() const { return dataPath_; }
    const std::string& backupPath() const { return backupPath_; }
    bool isOpen() const { return fd_ >= 0; }
    // The data file may only be read.
    bool readOnly() const { return readOnly_; }
    // Records in the file now: its length / 262, rounded to the nearest whole number.
    int fileRecords() const;

    // Opens (creating it empty when missing) and locks the data file and counts its records.
    // Refuses, leaving the file as it was: a file locked by another Scrivex, a file of more
    // than kMaxRecords records, anything but a plain file.
    void OpenDatabase();
    // Reads record CurrentRecord into RecordBuffer; past the end of the file the missing
    // bytes read as spaces.
    void ReadRecord();
    // Writes RecordBuffer as record CurrentRecord: in place, or just after the last record,
    // never further, and never past record kMaxRecords. Bytes equal to the stored ones are not
    // written again, so browsing a read-only file works. A failed append is cut back to the old
    // length.
    void WriteRecord();
    // Closes the data file. When the mark box was ticked more often than unticked, or any
    // stored record is marked, first rebuilds it without the marked records and keeps the
    // old file as the backup. On failure the data file stays as it was and the file is
    // closed all the same; the error says why.
    void CloseDatabase();
    // Puts the records of the file in ascending order of their 12 postcode bytes (unsigned,
    // equal postcodes keep their order); bytes after the last whole record stay at the end.
    // Refuses a read-only data file (70).
    void SortByPostcode();
    // Closes the data file and opens it again by the same path, counting its records anew.
    void reopenDatabase();

    // The first record from `first` to `last` whose whole Name field holds `text`, both in
    // capitals; 0 when none does. `*position` gets where it starts, counted from 1.
    int findName(std::string_view text, int first, int last, int* position) const;

  private:
    void openFile();
    void closeFile();
    std::string readAll() const;
    void purge();

    std::string folder_;
    std::string dataPath_;
    std::string backupPath_;
    int fd_ = -1;  // the open data file, locked; -1 while closed
    bool readOnly_ = false;
};

// The contacts database of the program, in the folder the program started in.
ContactDatabase& contactDatabase();
// Starts afresh with a database in `folder` (tests); the window must not be open.
void resetContactDatabase(std::string folder);

}  // namespace scrivex
