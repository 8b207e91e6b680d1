/*
 * Runs the contact records and their database through real files in a temporary folder, as fixed
 * records of 262 bytes. A test puts the data file in place, opens the database, and then reads,
 * writes, sorts or closes it. Closing is also what purges: marked records are dropped and the
 * whole old file goes to Contact.BAK. Locks, permissions and full disks are tried in a child
 * process that reports back through a number. The last tests kill children during a purge or a
 * sort and look for every name in the data file and the backup together.
 */
#include "contacts/contact_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "contacts/contact_record.h"
#include "contacts_files.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_contacts::fileOf;
using testing_contacts::namesIn;
using testing_contacts::record;
using testing_files::errorOf;
using testing_files::inChild;
using testing_files::modeOf;
using testing_files::readFile;
using testing_files::TempFolder;
using testing_files::writeFile;

TEST(ContactRecordTest, LayoutIsTheFilesByteForByte) {
    struct Field {
        std::size_t offset, width;
    };
    // The fields follow each other without gaps, so each offset plus its width gives the next, as
    // in 150 + 24 = 174. The last one ends at 241 + 20 = 261, where the mark byte stands, which
    // makes 262 bytes in all. Padding between members would shift everything after it in the file.
    const Field fields[] = {{0, 60},   {60, 60},  {120, 30}, {150, 24}, {174, 11},
                            {185, 12}, {197, 24}, {221, 20}, {241, 20}};
    for (int f = 0; f < kContactFieldCount; ++f) {
        EXPECT_EQ(kContactFields[f].offset, fields[f].offset) << f;
        EXPECT_EQ(static_cast<std::size_t>(kContactFields[f].width), fields[f].width) << f;
    }
    EXPECT_EQ(offsetof(ContactRecord, DelMark), 261u);

    ContactRecord r = ContactRecord::blank();
    const char* texts[] = {"John SMITH", "Acme", "1 High St", "Leeds", "Yorks",
                           "LS1 4AB",    "UK",   "0113 1",    "0113 2"};
    for (int f = 0; f < kContactFieldCount; ++f) storeField(r, f, texts[f]);
    r.DelMark = 'X';
    // The expected bytes are built from blanks and the table above, so that the check does not
    // lean on storeField.
    std::string expected(262, ' ');
    for (int f = 0; f < kContactFieldCount; ++f)
        expected.replace(fields[f].offset, std::strlen(texts[f]), texts[f]);
    expected[261] = 'X';
    EXPECT_EQ(r.bytes(), expected);
    for (int f = 0; f < kContactFieldCount; ++f) EXPECT_EQ(showField(r, f), texts[f]);
}

TEST(ContactRecordTest, StoringCutsAndPadsShowingDropsOnlyTrailingSpaces) {
    ContactRecord r = ContactRecord::blank();
    // The text has 14 letters and the field takes 11, so "and" is cut off at the end.
    storeField(r, 4, "Northumberland");  // 11 wide
    EXPECT_EQ(showField(r, 4),
              "Northumber"
              "l");
    // The length 7 is given because the text holds a NUL, which would otherwise end it. Of its
    // bytes a, NUL, b, blank, 0x82, blank, blank, showing drops the last two and keeps the blank
    // inside, which leaves five.
    storeField(r, 5, std::string("a\0b \x82  ", 7));  // a NUL and e-acute stay
    EXPECT_EQ(showField(r, 5), std::string("a\0b \x82", 5));
    // Zip fills its 12 bytes with no terminator, so it can only be read with its width.
    EXPECT_EQ(std::string(r.Zip, 12), std::string("a\0b \x82       ", 12));
    // An empty text must blank the whole field, or bytes of the earlier one would still show.
    storeField(r, 5, "");
    EXPECT_EQ(showField(r, 5), "");
}

// The database member is not opened here, so a test can first put its files, modes and links in
// place and then call OpenDatabase.
class ContactDatabaseTest : public testing::Test {
  protected:
    std::string dat() const { return dir / "Contact.DAT"; }
    std::string bak() const { return dir / "Contact.BAK"; }
    // Writes the file directly, without the database, so that a test of reading does not depend on
    // WriteRecord.
    void writeRecords(const std::vector<ContactRecord>& rs) { writeFile(dat(), fileOf(rs)); }

    // The folder must be declared before the database, whose initializer takes its path.
    // Destruction runs the other way round, so the database goes before its folder does.
    TempFolder dir;
    ContactDatabase db{dir.path()};
};

TEST_F(ContactDatabaseTest, MissingFileIsCreatedEmpty) {
    db.OpenDatabase();
    EXPECT_EQ(db.RecordCount, 0);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Contact.DAT"});
    EXPECT_EQ(readFile(dat()), "");
}

TEST_F(ContactDatabaseTest, CountIsTheLengthOver262RoundedHalvesToEven) {
    struct Case {
        std::size_t bytes;
        int count;
    };
    // 130 bytes are 0.496 of a record and count as 0. Exact halves go to the even number: 131 is
    // 0.5 and gives 0, 655 is 2.5 and gives 2, 917 is 3.5 and gives 4. The others round to the
    // nearest, so 400 (1.53) gives 2 and 600 (2.29) gives 2 as well.
    for (Case c : {Case{0, 0},
                   {130, 0},
                   {131, 0},
                   {262, 1},
                   {400, 2},
                   {600, 2},
                   {655, 2},
                   {700, 3},
                   {917, 4}}) {
        writeFile(dat(), std::string(c.bytes, ' '));
        ContactDatabase fresh(dir.path());
        fresh.OpenDatabase();
        EXPECT_EQ(fresh.RecordCount, c.count) << c.bytes << " bytes";
    }
}

TEST_F(ContactDatabaseTest, FindsTheDataFileWhateverItsCaseAndKeepsThatPath) {
    writeRecords({record("Ann")});
    ::rename(dat().c_str(), (dir / "contact.dat").c_str());
    db.OpenDatabase();
    EXPECT_EQ(db.RecordCount, 1);
    EXPECT_EQ(db.dataPath(), dir / "contact.dat");
    // One more than RecordCount is the number that appends.
    db.CurrentRecord = 2;
    db.RecordBuffer = record("Bob");
    db.WriteRecord();
    // Reopening looks the file up again and must land on the same lower-case name, now with two
    // records.
    db.reopenDatabase();
    EXPECT_EQ(db.RecordCount, 2);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"contact.dat"}) << "one file, no second";
}

TEST_F(ContactDatabaseTest, ReadsAndWritesByNumber) {
    writeRecords({record("Ann"), record("Bob")});
    db.OpenDatabase();
    db.CurrentRecord = 2;
    db.ReadRecord();
    EXPECT_EQ(showField(db.RecordBuffer, 0), "Bob");
    db.CurrentRecord = 5;  // past the end: blank, no failure
    db.ReadRecord();
    EXPECT_EQ(db.RecordBuffer.bytes(), std::string(262, ' '));

    // The append of record 3 comes before the change of record 2, so the place written has to
    // follow from CurrentRecord and not from where the last write ended.
    db.RecordBuffer = record("Cy");
    db.CurrentRecord = 3;
    db.WriteRecord();
    db.RecordBuffer = record("Bo2");
    db.CurrentRecord = 2;
    db.WriteRecord();
    EXPECT_EQ(namesIn(readFile(dat())), (std::vector<std::string>{"Ann", "Bo2", "Cy"}));
    // Never further than just after the last record: a gap would read back as marked.
    db.CurrentRecord = 5;
    // With three records, number 4 would be the furthest allowed. Number 5 raises 63, and the file
    // stays at 786 bytes.
    EXPECT_EQ(errorOf([&] { db.WriteRecord(); }), 63);
    EXPECT_EQ(readFile(dat()).size(), 3u * 262);
}

TEST_F(ContactDatabaseTest, UnchangedRecordWrittenBackIsByteIdentical) {
    // The record holds a NUL and a byte above 127, which a copy through C strings or a change of
    // character set would not bring back unaltered.
    std::string odd(262, ' ');
    odd.replace(0, 6, std::string("J\0\x82 x", 5) + "y");
    odd[261] = ' ';
    writeFile(dat(), odd + record("B").bytes());
    ::chmod(dat().c_str(), 0444);
    db.OpenDatabase();
    // Root can open a 0444 file for writing, so the flag may be false for root. The rest of the
    // test holds either way, as nothing needs to be written.
    EXPECT_TRUE(db.readOnly() || ::geteuid() == 0);
    db.CurrentRecord = 1;
    db.ReadRecord();
    db.WriteRecord();  // the same bytes: not written, so a read-only file is no failure
    EXPECT_EQ(readFile(dat()).substr(0, 262), odd);
}

TEST_F(ContactDatabaseTest, ShortLastRecordIsFilledWithSpacesNotZeros) {
    // 400 bytes count as two records; a third one lands after a space-filled record 2.
    std::string bytes = record("Ann").bytes() + std::string(138, 'q');
    writeFile(dat(), bytes);
    db.OpenDatabase();
    ASSERT_EQ(db.RecordCount, 2);
    db.RecordBuffer = record("Cy");
    db.CurrentRecord = 3;
    db.WriteRecord();
    std::string after = readFile(dat());
    ASSERT_EQ(after.size(), 3u * 262);
    // Record 2 runs from byte 262 up to 524, but the old file ended at 400. Its 138 bytes stay,
    // and the 124 after them, the mark byte included, must become blanks before record 3 starts at
    // 524.
    EXPECT_EQ(after.substr(262, 138), std::string(138, 'q'));
    EXPECT_EQ(after.substr(400, 124), std::string(124, ' '));
    EXPECT_EQ(namesIn(after)[2], "Cy");
}

TEST_F(ContactDatabaseTest, ReadOnlyFileBrowsesButRefusesChanges) {
    if (::geteuid() == 0) {
        // Root writes through permission bits: run the check as an ordinary user.
        writeRecords({record("Ann", "2")});
        ::chmod(dat().c_str(), 0444);
        ::chmod(dir.path().c_str(), 0777);
        // A failed gtest check in a child would not reach the parent, so the number tells which
        // step went wrong: 1 the file was not seen as read-only, 2 a change to record 1 was not
        // refused with 70, 3 the same for an append.
        int rc = inChild(
            [&] {
                ContactDatabase d(dir.path());
                d.OpenDatabase();
                if (!d.readOnly()) return 1;
                d.CurrentRecord = 1;
                d.ReadRecord();
                d.RecordBuffer = record("Changed");
                if (errorOf([&] { d.WriteRecord(); }) != 70) return 2;
                d.CurrentRecord = 2;
                if (errorOf([&] { d.WriteRecord(); }) != 70) return 3;
                return 0;
            },
            true);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(namesIn(readFile(dat())), std::vector<std::string>{"Ann"});
        return;
    }
    // Only an ordinary user gets this far, and for that user the permission bits count without a
    // child.
    writeRecords({record("Ann")});
    ::chmod(dat().c_str(), 0444);
    db.OpenDatabase();
    EXPECT_TRUE(db.readOnly());
    db.RecordBuffer = record("Changed");
    db.CurrentRecord = 1;
    EXPECT_EQ(errorOf([&] { db.WriteRecord(); }), 70);
}

TEST_F(ContactDatabaseTest, FailedAppendIsCutBackToTheOldLength) {
    writeRecords({record("Ann"), record("Bob")});
    // A file size limit stands in for a full disk: the third record does not fit whole.
    int rc = inChild(
        [&] {
            ContactDatabase d(dir.path());
            d.OpenDatabase();
            d.CurrentRecord = 3;
            d.RecordBuffer = record("Cy");
            return errorOf([&] { d.WriteRecord(); });
        },
        false, 2 * 262 + 100);
    // The limit is 624 bytes and record 3 starts at 524, so 100 of its 262 bytes can go out before
    // the write fails. They have to be cut off again, or a torn record would stay at the end of
    // the file.
    EXPECT_EQ(rc, 61);
    EXPECT_EQ(readFile(dat()), fileOf({record("Ann"), record("Bob")}));
}

TEST_F(ContactDatabaseTest, SecondScrivexOnTheSameFolderIsRefused) {
    writeRecords({record("Ann")});
    db.OpenDatabase();
    // The child returns 0 when it was refused with the expected text, 2 when refused with another,
    // and 1 when the file opened after all.
    int rc = inChild([&] {
        ContactDatabase other(dir.path());
        try {
            other.OpenDatabase();
        } catch (const PlatformError& e) {
            return e.text().find("in use by another Scrivex") != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(rc, 0);
    db.CloseDatabase();
    ContactDatabase later(dir.path());
    EXPECT_EQ(errorOf([&] { later.OpenDatabase(); }), 0) << "closing gives the file up";
}

TEST_F(ContactDatabaseTest, MoreThan32767RecordsAreRefusedAndTheFileUntouched) {
    writeFile(dat(), "");
    // Stretching the empty file gives it the length of 32768 records, filled with zero bytes,
    // without writing them out. Only the length matters here.
    ASSERT_EQ(::truncate(dat().c_str(), 32768L * 262), 0);
    try {
        db.OpenDatabase();
        FAIL() << "opened";
    } catch (const PlatformError& e) {
        EXPECT_NE(e.text().find("more than 32767 records"), std::string::npos) << e.text();
    }
    // A refused open must leave the object closed, because the same one is opened again below.
    EXPECT_FALSE(db.isOpen());
    struct stat st {};
    ::stat(dat().c_str(), &st);
    EXPECT_EQ(st.st_size, 32768L * 262);

    // One record fewer is exactly the limit, and that must still open.
    ASSERT_EQ(::truncate(dat().c_str(), 32767L * 262), 0);
    db.OpenDatabase();
    EXPECT_EQ(db.RecordCount, 32767);
}

// Found by the contacts fuzzer: record 32768 could be written after the last of 32767, and
// the file then no longer opened.
TEST_F(ContactDatabaseTest, NoRecordIsWrittenPast32767AndTheFileStillOpens) {
    writeFile(dat(), "");
    // The file is 32766.62 records long, which rounds up to 32767.
    ASSERT_EQ(::truncate(dat().c_str(), 32767L * 262 - 100), 0);  // the last record short
    db.OpenDatabase();
    ASSERT_EQ(db.RecordCount, 32767);
    db.RecordBuffer = record("Last");
    // This is RecordCount + 1, which in a smaller file would be an ordinary append. The upper
    // limit has to be checked apart from the rule against gaps.
    db.CurrentRecord = 32768;
    EXPECT_EQ(errorOf([&] { db.WriteRecord(); }), kErrBadRecordNumber);
    db.CurrentRecord = 32767;
    // Writing the short last record fills it up to its full 262 bytes, so the length ends exactly
    // at the limit.
    db.WriteRecord();
    struct stat st {};
    ::stat(dat().c_str(), &st);
    EXPECT_EQ(st.st_size, 32767L * 262);
    db.reopenDatabase();
    EXPECT_EQ(db.RecordCount, 32767);
}

TEST_F(ContactDatabaseTest, FindNameIgnoresCaseAndSearchesTheWholeField) {
    writeRecords({record("Ann Jones"), record("John SMITH"), record("smithers")});
    db.OpenDatabase();
    int pos = 0;
    // The search starts at the record given second and returns the number of the first match, or
    // 0. The position counts from 1 within the name: in "John SMITH" the S is the sixth character.
    EXPECT_EQ(db.findName("smi", 1, 3, &pos), 2);
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(db.findName("smi", 3, 3, &pos), 3);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(db.findName("zz", 1, 3, &pos), 0);
    // The name field is 60 wide and padded with blanks, so blanks at the end of the search text
    // find their match there.
    EXPECT_EQ(db.findName("SMITH  ", 1, 3, &pos), 2) << "trailing spaces are part of the field";
    // The only "Ann" is in record 1, and the search begins at 2.
    EXPECT_EQ(db.findName("ann", 2, 3, &pos), 0);
}

// --- The purge ---

struct PurgeCase {
    const char* what;
    // One entry for each record, in file order; the records are named R1, R2 and so on.
    std::vector<bool> marks;
    int deleteCount;
    std::vector<std::string> kept;  // empty: no rebuild expected, no backup made
    // Tells a purge that keeps every record but still writes a backup from no purge at all, since
    // the data file looks the same after both.
    bool rebuilt;
};

// Either sign is enough to start the rebuild: a mark in the file or a DeleteCount above 0. With
// neither, the data file and the older backup stay as they were.
TEST_F(ContactDatabaseTest, PurgeKeepsTheUnmarkedAndBacksUpTheWholeFile) {
    const std::vector<PurgeCase> cases = {
        {"one marked", {false, true, false}, 1, {"R1", "R3"}, true},
        {"all marked", {true, true, true}, 3, {}, true},
        {"none marked, count above 0", {false, false, false}, 1, {"R1", "R2", "R3"}, true},
        {"none marked, count 0", {false, false, false}, 0, {"R1", "R2", "R3"}, false},
        {"marked, then browsed away (count back at 0)",
         {false, true, false},
         0,
         {"R1", "R3"},
         true},
    };
    for (const PurgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(bak().c_str());
        std::vector<ContactRecord> rs;
        for (std::size_t i = 0; i < c.marks.size(); ++i)
            rs.push_back(record("R" + std::to_string(i + 1), "", c.marks[i]));
        // The text serves both outcomes: a rebuild must replace it with the full old file, and
        // without one it must still be there.
        writeFile(bak(), "old backup");
        writeRecords(rs);
        ::chmod(dat().c_str(), 0640);
        ContactDatabase d(dir.path());
        // Set before the open, so OpenDatabase must not put it back to 0, or the case with no
        // marks and a count of 1 would not rebuild.
        d.DeleteCount = static_cast<std::int16_t>(c.deleteCount);
        d.OpenDatabase();
        d.CloseDatabase();
        EXPECT_EQ(namesIn(readFile(dat())), c.kept);
        EXPECT_EQ(readFile(dat()).size(), c.kept.size() * 262);
        // The rebuilt file is a new one, so the mode of the old file has to be carried over to it.
        EXPECT_EQ(modeOf(dat()), 0640u);
        EXPECT_EQ(readFile(bak()), c.rebuilt ? fileOf(rs) : "old backup");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"Contact.BAK", "Contact.DAT"}));
    }
}

// Found by the contacts fuzzer: a backup name that links to the data file made the backup
// the rebuilt file itself, so the marked records were gone from both and the old file
// survived only under a hidden name.
TEST_F(ContactDatabaseTest, PurgeRefusesABackupThatIsTheDataFileAndKeepsEveryRecord) {
    const std::string all = fileOf({record("A", "", true), record("B")});
    writeFile(dir / "real.dat", all);
    for (const char* data : {"Contact.DAT", "real.dat"}) {
        SCOPED_TRACE(data);
        // The data file is the file itself or a link to it; the backup links to it.
        ::unlink(dat().c_str());
        ::unlink(bak().c_str());
        // In the first round the records move into Contact.DAT itself; in the second Contact.DAT
        // is a link to real.dat. Either way Contact.BAK leads to Contact.DAT, so both names end at
        // the same file.
        if (std::string(data) == "Contact.DAT") {
            ::rename((dir / "real.dat").c_str(), dat().c_str());
        } else {
            ASSERT_EQ(::symlink("real.dat", dat().c_str()), 0);
        }
        ASSERT_EQ(::symlink("Contact.DAT", bak().c_str()), 0);
        ContactDatabase d(dir.path());
        d.DeleteCount = 1;
        d.OpenDatabase();
        EXPECT_EQ(errorOf([&] { d.CloseDatabase(); }), kErrPathFileAccess);
        // The refusal is raised as an error, yet the database must come out of it closed.
        EXPECT_FALSE(d.isOpen());
        EXPECT_EQ(readFile(dat()), all);
        // A name with a dot in front would be a working file that the purge left in the folder.
        for (const std::string& n : dir.names()) EXPECT_NE(n[0], '.') << n;
        // Moves the records back to real.dat, which the second round needs as the target of its
        // link.
        if (std::string(data) == "Contact.DAT") ::rename(dat().c_str(), (dir / "real.dat").c_str());
    }
}

// A backup that is a second hard link of the data file keeps the old records (the rebuilt
// file gets a new inode) and no link is left beside it.
TEST_F(ContactDatabaseTest, PurgeWithTheBackupAHardLinkOfTheDataFileLeavesNothingBehind) {
    const std::string all = fileOf({record("A", "", true), record("B")});
    writeFile(dat(), all);
    // Both names now share one inode, so a purge that rewrote the data file in place would change
    // the backup along with it.
    ASSERT_EQ(::link(dat().c_str(), bak().c_str()), 0);
    db.DeleteCount = 1;
    db.OpenDatabase();
    db.CloseDatabase();
    EXPECT_EQ(readFile(dat()), fileOf({record("B")}));
    EXPECT_EQ(readFile(bak()), all);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Contact.BAK", "Contact.DAT"}));
}

TEST_F(ContactDatabaseTest, PurgeOfAReadOnlyFileIsRefusedAndKeepsIt) {
    writeRecords({record("A", "", true), record("B")});
    ::chmod(dat().c_str(), 0444);
    ::chmod(dir.path().c_str(), 0777);  // the folder may be written: only the file says no
    int rc = inChild(
        [&] {
            ContactDatabase d(dir.path());
            d.OpenDatabase();
            int error = errorOf([&] { d.CloseDatabase(); });
            // 100 reports a database that stayed open after the refusal; otherwise the error
            // number itself goes back. No DeleteCount is set, so the mark on A alone must make the
            // close try to purge.
            return d.isOpen() ? 100 : error;
        },
        true);
    EXPECT_EQ(rc, 70);
    EXPECT_EQ(readFile(dat()), fileOf({record("A", "", true), record("B")}));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Contact.DAT"});
}

TEST_F(ContactDatabaseTest, PurgeOnAFullDiskKeepsTheDataFile) {
    std::vector<ContactRecord> rs;
    // Even numbers are marked, so 20 of the 40 records stay. The rebuilt file needs 5240 bytes,
    // and the limit allows 2620.
    for (int i = 0; i < 40; ++i) rs.push_back(record("R" + std::to_string(i), "", i % 2 == 0));
    writeRecords(rs);
    std::string before = readFile(dat());
    // The limit lets the data file stand but not a copy of half of it.
    int rc = inChild(
        [&] {
            ContactDatabase d(dir.path());
            d.OpenDatabase();
            return errorOf([&] { d.CloseDatabase(); });
        },
        false, 10 * 262);
    EXPECT_EQ(rc, 61);
    EXPECT_EQ(readFile(dat()), before);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Contact.DAT"}) << "no temporary file left";
}

// --- The sort ---

TEST_F(ContactDatabaseTest, SortIsByTheTwelveBytesUnsignedAndStable) {
    struct Case {
        const char* what;
        std::vector<std::string> in;   // "name/zip"
        std::vector<std::string> out;  // names in the sorted order
    };
    // The keys are compared byte by byte from the left: "10000" comes before "3100" because 1 is
    // below 3, a blank (32) comes before the digits (from 48), and capitals (from 65) before small
    // letters (from 97). Compared as signed bytes, 0x82 would be negative and come before z.
    const std::vector<Case> cases = {
        {"text, not numbers", {"a/3100", "b/10000"}, {"b", "a"}},
        {"capitals first", {"a/ab1", "b/AB1"}, {"b", "a"}},
        {"leading blanks before digits", {"a/123", "b/  99"}, {"b", "a"}},
        {"blank first", {"a/1", "b/", "c/0"}, {"b", "c", "a"}},
        {"ties keep their order", {"a/5", "b/1", "c/5", "d/1", "e/5"}, {"b", "d", "a", "c", "e"}},
        {"bytes above 127 after letters", {"a/\x82", "b/z"}, {"b", "a"}},
        {"reverse order", {"a/5", "b/4", "c/3", "d/2", "e/1"}, {"e", "d", "c", "b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ContactRecord> rs;
        for (const std::string& s : c.in) {
            // Everything after the slash is the zip, so "b/" gives a record whose zip is all
            // blanks.
            std::size_t slash = s.find('/');
            rs.push_back(record(s.substr(0, slash), s.substr(slash + 1)));
        }
        writeRecords(rs);
        ContactDatabase d(dir.path());
        d.OpenDatabase();
        // The caller may be in the middle of editing a record, so the sort must not use this
        // buffer for its own work.
        d.RecordBuffer = record("untouched");
        d.SortByPostcode();
        EXPECT_EQ(namesIn(readFile(dat())), c.out);
        EXPECT_EQ(showField(d.RecordBuffer, 0), "untouched");
        // The sort puts a new file in place of the old one, so the open database has to move over
        // to it. Reading through the old handle would still give the old order.
        d.CurrentRecord = 1;
        d.ReadRecord();
        EXPECT_EQ(showField(d.RecordBuffer, 0), c.out[0]) << "reads the sorted file";
        d.CloseDatabase();
    }
}

TEST_F(ContactDatabaseTest, SortKeepsATrailingFragmentTheModeAndTheLinkTarget) {
    ::mkdir((dir / "real").c_str(), 0755);
    std::string target = dir / "real/data";
    // Two records and five more bytes make 529, which is 2.02 records and counts as 2. The five
    // bytes belong to no record, so they must stay at the end, unsorted.
    writeFile(target, fileOf({record("b", "2"), record("a", "1")}) + "tail!");
    ::chmod(target.c_str(), 0604);
    // The data file's name is a link into a subfolder, so the sorted file has to replace the
    // target there and not the link.
    ASSERT_EQ(::symlink("real/data", dat().c_str()), 0);
    db.OpenDatabase();
    db.SortByPostcode();
    EXPECT_EQ(readFile(target), fileOf({record("a", "1"), record("b", "2")}) + "tail!");
    EXPECT_EQ(modeOf(target), 0604u);
    struct stat st {};
    // lstat looks at the name itself, where stat would follow the link and report on the target.
    ASSERT_EQ(::lstat(dat().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Contact.DAT", "real"}));
}

TEST_F(ContactDatabaseTest, SortHoldsTheLockOnTheNewFile) {
    writeRecords({record("b", "2"), record("a", "1")});
    db.OpenDatabase();
    db.SortByPostcode();
    // A file lock belongs to the file and not to its name, so the new file would be free for
    // others unless the sort locks that one too.
    int rc = inChild([&] {
        ContactDatabase other(dir.path());
        return errorOf([&] { other.OpenDatabase(); });
    });
    EXPECT_EQ(rc, 70);
}

TEST_F(ContactDatabaseTest, SortOfAReadOnlyFileIsRefused) {
    writeRecords({record("b", "2"), record("a", "1")});
    ::chmod(dat().c_str(), 0444);
    ::chmod(dir.path().c_str(), 0777);
    // The folder is writable, so swapping in a sorted copy would be possible; the mode of the data
    // file must be what refuses it.
    int rc = inChild(
        [&] {
            ContactDatabase d(dir.path());
            d.OpenDatabase();
            return errorOf([&] { d.SortByPostcode(); });
        },
        true);
    EXPECT_EQ(rc, 70);
    EXPECT_EQ(namesIn(readFile(dat())), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ContactDatabaseTest, OpeningClearsWhatAKilledPurgeOrSortLeftBehind) {
    writeRecords({record("Ann")});
    // The first three names have the form that is cleared: a dot, the name of the data file or the
    // backup, then "link" or a number and "tmp". The last two only come close, one with another
    // ending and one without the dot, and have to stay.
    for (const char* name : {".Contact.DAT.123456.tmp", ".Contact.BAK.link", ".Contact.BAK.77.tmp",
                             ".Contact.DAT.notes", "Contact.DAT.1.tmp"})
        writeFile(dir / name, "x");
    db.OpenDatabase();
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{".Contact.DAT.notes", "Contact.DAT", "Contact.DAT.1.tmp"}));
}

// --- Kills in the middle ---

// Every record of `original` is in the data file or the backup, and the data file is whole:
// either the old file or the rebuilt one.
// Returns whether the operation had finished (the data file is the rebuilt one).
bool expectNothingLost(const TempFolder& dir, const std::vector<std::string>& original,
                       const std::vector<std::string>& rebuilt, int delayUs) {
    std::string dat = readFile(dir / "Contact.DAT");
    std::string bak = readFile(dir / "Contact.BAK");
    std::vector<std::string> names = namesIn(dat);
    EXPECT_EQ(dat.size() % 262, 0u) << delayUs;
    EXPECT_TRUE(names == original || names == rebuilt) << "killed after " << delayUs << " us";
    // The names of both files are put together, because a record counts as kept when either file
    // has it.
    std::multiset<std::string> have(names.begin(), names.end());
    for (const std::string& n : namesIn(bak)) have.insert(n);
    // Once the purge has swapped the data file, the marked records can be found only in the
    // backup. This check therefore fails if the swap can happen before the backup is complete.
    for (const std::string& n : original) EXPECT_TRUE(have.count(n)) << n << " lost, " << delayUs;
    return names == rebuilt;
}

// Runs op in a child on a fresh copy of the file, once to its end for the time it takes and then
// 31 times with a kill after a growing delay. The files are checked after each run. `done` lists
// the names the data file holds when op has finished.
template <class Operation>
void killAtManyPoints(TempFolder& dir, const std::string& bytes,
                      const std::vector<std::string>& original,
                      const std::vector<std::string>& done, Operation op) {
    auto runChild = [&](int delayUs) {
        writeFile(dir / "Contact.DAT", bytes);
        ::unlink((dir / "Contact.BAK").c_str());
        pid_t pid = ::fork();
        // The child opens a database of its own, so its lock goes when the process does. It leaves
        // through _exit, so its copy of the parent's folder object is not destroyed.
        if (pid == 0) {
            ContactDatabase d(dir.path());
            op(d);
            ::_exit(0);
        }
        auto start = std::chrono::steady_clock::now();
        // A negative delay means no kill, and the child runs to its end.
        if (delayUs >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            ::kill(pid, SIGKILL);
        }
        // The files may be looked at only after this wait, since until then the child could still
        // be changing them.
        int status = 0;
        ::waitpid(pid, &status, 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    long whole = runChild(-1);  // one run to its end, to spread the kills over
    expectNothingLost(dir, original, done, -1);
    EXPECT_EQ(namesIn(readFile(dir / "Contact.DAT")), done);
    // Counts the runs that left the rebuilt file in place, even if the kill came before the child
    // had exited.
    int finished = 0;
    for (int i = 0; i <= 30; ++i) {
        // The delays grow in steps of a 25th of the full run, up to 1.2 times its length. If the
        // run took 50000 us, i = 10 kills after 20000 and i = 30 after 60000, so the kills reach
        // past the end even when a later run is somewhat slower.
        int delay = static_cast<int>(whole * i / 25);
        runChild(delay);
        finished += expectNothingLost(dir, original, done, delay);
    }
    EXPECT_LT(finished, 31) << "no kill landed before the end";
}

TEST_F(ContactDatabaseTest, KilledPurgeNeverLosesARecord) {
    std::vector<ContactRecord> rs;
    std::vector<std::string> original, kept;
    // 6000 records make a file of 1572000 bytes, which gives the purge enough work for kills to
    // land inside it.
    for (int i = 0; i < 6000; ++i) {
        std::string name = "R" + std::to_string(i);
        // Every third record from R0 on is marked, so 2000 go and 4000 stay.
        rs.push_back(record(name, "", i % 3 == 0));
        original.push_back(name);
        if (i % 3 != 0) kept.push_back(name);
    }
    killAtManyPoints(dir, fileOf(rs), original, kept, [](ContactDatabase& d) {
        d.OpenDatabase();
        d.CloseDatabase();
    });
}

TEST_F(ContactDatabaseTest, KilledSortNeverLosesARecord) {
    std::vector<ContactRecord> rs;
    std::vector<std::string> original, sorted;
    for (int i = 0; i < 6000; ++i) {
        char zip[8];
        // The zips count down from 06000 for R0 to 00001 for R5999. The leading zeros make the
        // order of the bytes the same as that of the numbers.
        std::snprintf(zip, sizeof zip, "%05d", 6000 - i);
        rs.push_back(record("R" + std::to_string(i), zip));
        original.push_back("R" + std::to_string(i));
    }
    // The keys all differ and fall steadily, so the sorted order is exactly the reverse of the
    // original.
    sorted.assign(original.rbegin(), original.rend());
    killAtManyPoints(dir, fileOf(rs), original, sorted, [](ContactDatabase& d) {
        d.OpenDatabase();
        d.SortByPostcode();
    });
}

}  // namespace
}  // namespace scrivex
