/*
 * Drives the contacts window through keys, clicks and menu commands, then checks the screen cells,
 * the record counter, the dialogs and the bytes of the data file. The counter tells which record
 * the window is on, and the file tells whether leaving a record wrote it. Records are 262 bytes
 * long and lie end to end, so record n starts at byte (n - 1) * 262. Dialog answers are queued
 * before the key that raises the dialog. Where a test opens the window more than once, it closes
 * it first, so that each opening reads the file afresh.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "form1_fixture.h"

namespace scrivex::testing_contacts {
namespace {

using testing_files::inChild;
using testing_files::readFile;
using testing_files::writeFile;

// The postcodes run from 5 down to 1, so a sort reverses the list. Records 2 and 4 both contain
// "smi" in different case, which gives the name search two matches.
std::vector<ContactRecord> fiveRecords() {
    return {record("Ann Jones", "5"), record("John SMITH", "4"), record("Cy Young", "3"),
            record("Di Smithers", "2"), record("Ed Wood", "1")};
}

TEST_F(Form1Test, WholeScreen) {
    // The second record is there to make the counter read 1 of 2.
    writeRecords({record("John SMITH", "LS1 4AB"), record("Ann")});
    ASSERT_TRUE(openWindow());
    const char* expected[] = {
        "┌────────────────────── Scrivex  -:-  Contacts DataBase ───────────────────────┐",
        "│ File  Records  Search  Help                                      menu:Alt    │",
        "│                                                                              │",
        "│             ┌────────────────────────────────────────────────────────────┐   │",
        "│   Name:     │John SMITH                                                  │   │",
        "│             └────────────────────────────────────────────────────────────┘   │",
        "│             ┌────────────────────────────────────────────────────────────┐   │",
        "│   Company:  │                                                            │   │",
        "│             └────────────────────────────────────────────────────────────┘   │",
        "│             ┌────────────────────────────┐        ┌──────────────────────┐   │",
        "│   Street:   │                            │   City:│                      │   │",
        "│             └────────────────────────────┘        └──────────────────────┘   │",
        "│             ┌─────────┐       ┌──────────┐        ┌──────────────────────┐   │",
        "│   State:    │         │P.Code:│LS1 4AB   │Country:│                      │   │",
        "│             └─────────┘       └──────────┘        └──────────────────────┘   │",
        "│             ┌──────────────────────┐              ┌──────────────────────┐   │",
        "│   Phone:    │                      │     Facimile:│                      │   │",
        "│             └──────────────────────┘              └──────────────────────┘   │",
        "│                                                                              │",
        "│             ┌──────────┐        ┌────┐      ┌────┐                 ┌─────┐   │",
        "│   Record #  │ 1 of  2  │ Browse:│ << │<<  >>│ >> │  Mark To Delete:│ [ ] │   │",
        "│             └──────────┘        └────┘      └────┘                 └─────┘   │",
        "│                                                                              │",
        "│   <TAB>    Help F1    Merge F2    Add F3    Goto F5    Find F7    Exit F9    │",
        "└──────────────────────────────────────────────────────────────────────────────┘",
    };
    // EXPECT lets the loop go on, so one run reports every row that differs.
    for (int r = 0; r < 25; ++r) EXPECT_EQ(h.row(r), expected[r]) << "row " << r;
    EXPECT_EQ(w().windowState(), WindowState::Maximized);
}

TEST_F(Form1Test, Colours) {
    ASSERT_TRUE(openWindow());
    struct Case {
        const char* text;
        int fg, bg;
    };
    for (Case c : {Case{"Name:", 1, 7}, {"<<  >>", 0, 7}, {"<TAB>", 14, 1}, {"Record #", 1, 7}}) {
        Point p = h.find(c.text);
        // A missing text gives a negative row, which must stop the test before the cell is read.
        ASSERT_GE(p.row, 0) << c.text;
        EXPECT_EQ(h.cell(p.row, p.col).fg, c.fg) << c.text;
        EXPECT_EQ(h.cell(p.row, p.col).bg, c.bg) << c.text;
    }
    Point box = h.find(" (   )     -");  // inside the phone box
    ASSERT_GE(box.row, 0);
    // The match begins with a blank; one column on is the opening bracket, a cell that has a
    // visible character.
    EXPECT_EQ(h.cell(box.row, box.col + 1).fg, 0);
    EXPECT_EQ(h.cell(box.row, box.col + 1).bg, 7);
}

TEST_F(Form1Test, EmptyOrMissingFileOpensOnANewRecord) {
    // The missing case comes first, before this test has written any file to the folder.
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        if (!missing) writeFile(dat(), "");
        ASSERT_TRUE(openWindow());
        EXPECT_EQ(counter(), " 1 of  1");
        EXPECT_EQ(name(), "");
        EXPECT_EQ(w().get<TextBox>("PhoneBox").text(), " (   )     -");
        EXPECT_EQ(w().get<TextBox>("FaxBox").text(), " (   )     -");
        EXPECT_EQ(w().DelRecChk().value(), 0);
        // Browsing the only, empty, new record leaves it being added: no record 0.
        h.run([&] { w().NextPct_Click(); });
        h.run([&] { w().PrevPct_Click(); });
        EXPECT_EQ(counter(), " 1 of  1");
        h.press(key::F(9));
        EXPECT_FALSE(isOpen());
        // The telephone templates alone do not make a record worth storing: without a name nothing
        // is written, and the file still has no bytes after the exit.
        EXPECT_EQ(readFile(dat()), "");
    }
}

TEST_F(Form1Test, BrowsingWrapsRoundAndWorksFromTheKeyboard) {
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    struct Step {
        const char* what;
        int keyCode;  // 0: click Previous; 1: click Next
        std::string name;
        std::string counter;
    };
    // Each step starts where the one before it ended, so their order matters.
    const std::vector<Step> steps = {
        {"Previous from 1", 0, "Ed Wood", " 5 of  5"},
        {"Next from 5", 1, "Ann Jones", " 1 of  5"},
        {"PgDn", key::PageDown, "John SMITH", " 2 of  5"},
        {"PgUp", key::PageUp, "Ann Jones", " 1 of  5"},
        {"PgUp wraps", key::PageUp, "Ed Wood", " 5 of  5"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.keyCode == 0) {
            h.click(h.find(" << ").row, h.find(" << ").col + 1);
        } else if (s.keyCode == 1) {
            // The blanks are part of the search text because a bare >> also occurs in the label
            // between the two pictures. Adding 1 to the column puts the click on the arrow itself.
            h.click(h.find(" >> ").row, h.find(" >> ").col + 1);
        } else {
            h.press(s.keyCode);
        }
        EXPECT_EQ(name(), s.name);
        EXPECT_EQ(counter(), s.counter);
    }
    // The steps ended on record 5, so Next wraps to 1 and Previous then wraps back to 5.
    h.run([&] { w().NextPct().setFocus(); });
    h.press(key::Space);
    EXPECT_EQ(counter(), " 1 of  5") << "Space clicks the focused browse picture";
    h.run([&] { w().PrevPct().setFocus(); });
    h.press(key::Space);
    EXPECT_EQ(counter(), " 5 of  5");
    // Going round the ends has not appended a record.
    EXPECT_EQ(namesOnDisk().size(), 5u);
}

TEST_F(Form1Test, LeavingRulesForNewAndStoredRecords) {
    struct Case {
        const char* what;
        int records;
        bool next;  // else Previous
        std::string counterAfter;
    };
    // The expected counters fit a return to record 1 followed by the move. With five records,
    // Previous wraps from 1 to 5 and Next goes to 2; with one record, Next wraps to 1 again.
    for (Case c : {Case{"new record, Previous", 5, false, " 5 of  5"},
                   {"new record, Next", 5, true, " 2 of  5"},
                   {"new record, Next, one record", 1, true, " 1 of  1"}}) {
        SCOPED_TRACE(c.what);
        std::vector<ContactRecord> rs = fiveRecords();
        rs.resize(c.records);
        writeRecords(rs);
        ASSERT_TRUE(openWindow());
        h.press(key::F(3));  // a new, empty record
        // numberToText puts a blank before a positive number, hence the two blanks after "of": "
        // 6" + " of " + " 6" gives " 6 of  6".
        EXPECT_EQ(counter(), numberToText(c.records + 1) + " of " + numberToText(c.records + 1));
        typeInto(w().get<TextBox>("CityBox"), "Nowhere");  // no name: still dropped
        c.next ? h.press(key::PageDown) : h.press(key::PageUp);
        EXPECT_EQ(counter(), c.counterAfter);
        EXPECT_EQ(namesOnDisk().size(), static_cast<std::size_t>(c.records));
        // Closes the window so that the next case can write its own file and open on it.
        h.press(key::F(9));
    }

    // A stored record whose name is emptied keeps what the file has.
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    typeInto(w().NameBox(), "");
    typeInto(w().get<TextBox>("ZipBox"), "999");
    h.press(key::PageDown);
    EXPECT_EQ(counter(), " 2 of  5");
    // Neither the emptied name nor the postcode typed beside it reached the file.
    EXPECT_EQ(readFile(dat()), fileOf(fiveRecords()));
    // A change typed into a named record is written on leaving.
    typeInto(w().get<TextBox>("ZipBox"), "999");
    h.press(key::PageDown);
    ContactRecord changed = record("John SMITH", "999");
    // Bytes 262 to 523 are record 2. Its telephone fields stay blank, since the templates belong
    // to records started in the window.
    EXPECT_EQ(readFile(dat()).substr(262, 262), changed.bytes());
    h.press(key::F(9));
}

TEST_F(Form1Test, BrowsingPastAnUnchangedRecordLeavesItsBytesAsTheyWere) {
    // A NUL and an e acute (PC byte 0x82) survive showing and storing.
    ContactRecord odd = record(std::string("Jos\x82 \0Z", 7), "AB\x82");
    storeField(odd, 8, std::string("\0\0", 2));
    writeRecords({odd, record("Bob")});
    ASSERT_TRUE(openWindow());
    EXPECT_EQ(name(), std::string("Jos\x82 \0Z", 7));
    h.press(key::PageDown);
    // The second PageDown wraps from record 2 to record 1, so the odd record is shown again and
    // then left once more by the exit.
    h.press(key::PageDown);
    h.press(key::F(9));
    EXPECT_EQ(readFile(dat()), fileOf({odd, record("Bob")}));
}

TEST_F(Form1Test, SixtyFirstCharacterBeepsAndTheLastCharacterGoes) {
    ASSERT_TRUE(openWindow());
    std::string sixty(60, 'a');
    // A different last letter shows which character is removed.
    sixty[59] = 'z';
    typeInto(w().NameBox(), sixty);
    EXPECT_EQ(h.screen().beeps(), 0);
    // Typed with the caret at the start: still the last character is the one removed.
    h.run([&] { w().NameBox().setSelStart(0); });
    h.type("Q");
    EXPECT_EQ(h.screen().beeps(), 1);
    // Q in front makes 61 characters, and the z at the end goes, not the Q just typed. The caret
    // then stands at the end, at 60.
    EXPECT_EQ(name(), "Q" + std::string(59, 'a'));
    EXPECT_EQ(w().NameBox().selStart(), 60);
    // A pasted text several characters too long is cut one character, and one beep, at a time.
    h.run([&] { w().get<TextBox>("StateBox").setText("123456789012345"); });
    EXPECT_EQ(w().get<TextBox>("StateBox").text(), "12345678901");
    // State holds 11 characters, so 15 lose four with a beep for each; the earlier beep makes
    // five.
    EXPECT_EQ(h.screen().beeps(), 5);
}

TEST_F(Form1Test, AddARecord) {
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    h.press(key::F(3));
    EXPECT_EQ(counter(), " 6 of  6");
    // No name: refused under the editor's title, nothing written.
    answerEnter();
    // The first F3 left a stored record and needed no answer. This one tries to save the nameless
    // new record and raises the message.
    h.press(key::F(3));
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, "Record MUST have a NAME to Save");
    EXPECT_EQ(h.dialogs()[0].title, "Scrivex");
    EXPECT_EQ(h.dialogs()[0].style, mb::OkOnly | mb::Exclamation);
    EXPECT_EQ(counter(), " 6 of  6");

    typeInto(w().NameBox(), "Fay New");
    h.press(key::F(3));
    EXPECT_EQ(counter(), " 7 of  7");
    EXPECT_EQ(name(), "");
    EXPECT_EQ(namesOnDisk().back(), "Fay New");
    EXPECT_EQ(namesOnDisk().size(), 6u);
    // A stored record on screen: F3 writes its change and starts a new record.
    h.press(key::PageUp);
    EXPECT_EQ(counter(), " 6 of  6");
    typeInto(w().get<TextBox>("ZipBox"), "77");
    h.press(key::F(3));
    EXPECT_EQ(counter(), " 7 of  7");
    ContactRecord stored = record("Fay New", "77");
    storeField(stored, 7, " (   )     -");  // the telephone templates are stored as they are
    storeField(stored, 8, " (   )     -");
    // Record 6 starts at byte 5 * 262 = 1310.
    EXPECT_EQ(readFile(dat()).substr(5 * 262, 262), stored.bytes());
}

TEST_F(Form1Test, FindANameAndFindNext) {
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    h.press(key::PageDown);
    // Searching onward from record 3 would meet Di Smithers at 4 first, so landing on 2 shows that
    // the search starts at the top.
    h.press(key::PageDown);  // on record 3
    answerTyping("smi");
    h.press(key::F(7));
    EXPECT_EQ(h.dialogs().back().title, "Name Search");
    EXPECT_EQ(h.dialogs().back().text, "Partial name to find");
    EXPECT_EQ(counter(), " 2 of  5") << "searches from record 1";
    // In "John SMITH" the match begins after five characters. Case is ignored in the search, and
    // the selection shows the letters as stored.
    EXPECT_EQ(w().NameBox().selStart(), 5);
    EXPECT_EQ(w().NameBox().selText(), "SMI");
    EXPECT_TRUE(w().NameBox().hasFocus());

    // Find Next goes on after record 2 and finds "Smi" in Di Smithers. No record after 4 matches,
    // so the next F8 raises the message and leaves the window where it is.
    h.press(key::F(8));
    EXPECT_EQ(counter(), " 4 of  5");
    EXPECT_EQ(w().NameBox().selText(), "Smi");

    std::size_t before = h.dialogs().size();
    answerEnter();
    h.press(key::F(8));  // no wrap round to record 1
    ASSERT_EQ(h.dialogs().size(), before + 1);
    EXPECT_EQ(h.dialogs().back().text, "Search found no match");
    EXPECT_EQ(h.dialogs().back().title, "Information");
    EXPECT_EQ(h.dialogs().back().style, mb::OkOnly);
    EXPECT_EQ(counter(), " 4 of  5");
    EXPECT_EQ(name(), "Di Smithers");

    // Cancel stores the empty text: a Find Next after it does nothing.
    answerEscape();
    h.press(key::F(7));
    EXPECT_EQ(db().ContactSearchText, "");
    before = h.dialogs().size();
    h.press(key::F(8));
    // No new dialog: an empty search text ends Find Next without even the no-match message.
    EXPECT_EQ(h.dialogs().size(), before);
    EXPECT_EQ(counter(), " 4 of  5");
}

TEST_F(Form1Test, GoToRecord) {
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    struct Case {
        const char* answer;
        int record;  // 0: out of range, the record on screen stays
    };
    // A half goes to the even number, so 2.5 gives 2 and 3.5 gives 4. Text after a leading number
    // is ignored, as in " 4x", and text with no number counts as out of range. The very large
    // answers must be refused too, not wrapped or cut into a valid record number.
    const Case cases[] = {{"3", 3},    {"2.5", 2},         {"3.5", 4},   {" 4x", 4},
                          {"abc", 0},  {"0", 0},           {"6", 0},     {"-1", 0},
                          {"1e10", 0}, {"99999999999", 0}, {"1e999", 0}, {"5", 5}};
    // The record expected on screen. A refused answer leaves it alone, so after " 4x" it stays 4
    // until the last case moves it to 5.
    int shown = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::size_t before = h.dialogs().size();
        answerTyping(c.answer);
        if (c.record == 0) answerEnter();
        h.press(key::F(5));
        // Index before is the question box; when the answer is refused, back() is the error box
        // that followed it.
        EXPECT_EQ(h.dialogs()[before].title, "Go To Record");
        EXPECT_EQ(h.dialogs()[before].text, "Go to record number");
        if (c.record == 0) {
            ASSERT_EQ(h.dialogs().size(), before + 2);
            EXPECT_EQ(h.dialogs().back().text, "Record number is out-of-range");
            EXPECT_EQ(h.dialogs().back().title, "Error!");
        } else {
            shown = c.record;
        }
        EXPECT_EQ(counter(), numberToText(shown) + " of  5");
    }
}

TEST_F(Form1Test, CommandsThatDropTheNewRecordAndStayGoBackToAdding) {
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    h.press(key::F(3));
    ASSERT_EQ(counter(), " 6 of  6");
    answerEscape();
    h.press(key::F(5));  // Go To cancelled
    EXPECT_EQ(counter(), " 6 of  6");
    // 9 lies beyond the five stored records. The second answer closes the error box.
    answerTyping("9");
    answerEnter();
    h.press(key::F(5));  // out of range
    EXPECT_EQ(counter(), " 6 of  6");
    answerTyping("nobody");
    answerEnter();
    h.press(key::F(7));  // no match
    EXPECT_EQ(counter(), " 6 of  6");
    // Still a new record: adding it writes record 6 once and starts record 7.
    typeInto(w().NameBox(), "Gil");
    // Had the cancelled commands left the position wrong, Gil would get another number or be
    // written twice. The counter and the list of names rule out both.
    h.press(key::F(3));
    EXPECT_EQ(counter(), " 7 of  7");
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"Ann Jones", "John SMITH", "Cy Young",
                                                       "Di Smithers", "Ed Wood", "Gil"}));
}

TEST_F(Form1Test, SortByPostcodeShowsRecordOne) {
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    h.press(key::PageDown);
    // This postcode is only on screen when F6 is pressed, so the sort must store the record first.
    // The order by postcode is then 0, 1, 2, 3, 5.
    typeInto(w().get<TextBox>("ZipBox"), "0");  // John SMITH now sorts first
    h.press(key::F(6));
    EXPECT_EQ(counter(), " 1 of  5");
    EXPECT_EQ(name(), "John SMITH");
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"John SMITH", "Ed Wood", "Di Smithers",
                                                       "Cy Young", "Ann Jones"}));
    EXPECT_FALSE(h.app().busy());

    // On an empty file the window goes on with a new record.
    h.press(key::F(9));
    // Emptied while the window is closed; the next opening starts on a new record, and sorting has
    // nothing to move.
    writeFile(dat(), "");
    ASSERT_TRUE(openWindow());
    h.press(key::F(6));
    EXPECT_EQ(counter(), " 1 of  1");
}

TEST_F(Form1Test, MarkedRecordIsPurgedOnExitAndKeptInTheBackup) {
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    h.run([&] { w().DelRecChk().setFocus(); });
    h.press(key::Space);
    // The tick raises the count at once, before the record is left.
    EXPECT_EQ(db().DeleteCount, 1);
    h.press(key::F(9));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(namesOnDisk(),
              (std::vector<std::string>{"John SMITH", "Cy Young", "Di Smithers", "Ed Wood"}));
    std::vector<ContactRecord> old = fiveRecords();
    // The backup holds all five records with the mark on the first, so it is taken after the mark
    // is stored and before the purge.
    old[0].DelMark = 'X';
    EXPECT_EQ(readFile(bak()), fileOf(old));
}

TEST_F(Form1Test, RecordMarkedThenBrowsedAwayFromIsStillPurged) {
    writeRecords(fiveRecords());
    ASSERT_TRUE(openWindow());
    // The count returns to this value although record 2 is still marked in the file. The exit must
    // purge all the same, so the count alone cannot decide it.
    int start = db().DeleteCount;
    h.press(key::PageDown);
    h.run([&] { w().DelRecChk().setFocus(); });
    h.press(key::Space);  // record 2 marked
    h.press(key::PageDown);
    EXPECT_EQ(db().DeleteCount, start) << "the unticked record 3 took the count back";
    // Closed by the toolkit's own command: the same as Exit DataBase.
    h.press(keyOf(key::F(4), false, true));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(namesOnDisk(),
              (std::vector<std::string>{"Ann Jones", "Cy Young", "Di Smithers", "Ed Wood"}));
}

TEST_F(Form1Test, TheDataBaseHoldsAt32767Records) {
    std::string bytes;
    bytes.reserve(32766u * 262);
    ContactRecord r = record("Someone");
    // One record short of the limit, which leaves room for a single new one.
    for (int i = 0; i < 32766; ++i) bytes += r.bytes();
    writeFile(dat(), bytes);
    ASSERT_TRUE(openWindow());
    h.press(key::F(3));
    EXPECT_EQ(counter(), " 32767 of  32767");
    typeInto(w().NameBox(), "Last");
    answerEnter();
    h.press(key::F(3));
    // F3 does two things here: it stores record 32767, which succeeds, and then asks for number
    // 32768, which is refused. The window therefore stays on "Last".
    EXPECT_EQ(readFile(dat()).size(), 32767u * 262) << "the record on screen is stored";
    ASSERT_FALSE(h.dialogs().empty());
    EXPECT_NE(h.dialogs().back().text.find("32767"), std::string::npos);
    EXPECT_EQ(counter(), " 32767 of  32767");
    EXPECT_EQ(name(), "Last");
    h.press(key::F(9));

    // One more record in the file: the window refuses to open, the file is untouched.
    writeFile(dat(), bytes + r.bytes() + r.bytes());
    answerEnter();
    EXPECT_FALSE(openWindow());
    EXPECT_FALSE(isOpen());
    EXPECT_NE(h.dialogs().back().text.find("more than 32767"), std::string::npos);
    EXPECT_EQ(h.dialogs().back().title, "Error!");
    EXPECT_EQ(readFile(dat()).size(), 32768u * 262);
}

TEST_F(Form1Test, SecondWindowOnTheSameFileIsRefused) {
    writeRecords(fiveRecords());
    ContactDatabase other(dir.path());
    // Holds the data file through a second database object, so the window's own opening is refused
    // until CloseDatabase lets it go.
    other.OpenDatabase();
    answerEnter();
    EXPECT_FALSE(openWindow());
    EXPECT_NE(h.dialogs().back().text.find("in use by another Scrivex"), std::string::npos);
    other.CloseDatabase();
    EXPECT_TRUE(openWindow());
}

TEST_F(Form1Test, FailedWriteIsReportedAndTheSecondExitCloses) {
    writeRecords(fiveRecords());
    // A file size limit makes the new record's append fail, as a full disk would.
    int rc = inChild(
        [&] {
            Headless hh;
            CountingHost hostHere;
            hh.run([&] { Form1::open(hostHere); });
            Form1& f = hh.app().form<Form1>();
            hh.press(key::F(3));
            // typeInto sends its keys to the fixture's own screen, so the text is set directly
            // here.
            hh.run([&] { f.NameBox().setText("Won't fit"); });
            hh.whenModal([&](Form&) { hh.queueKey(key::Enter); });
            // The first exit fails to store the new record, shows the message and leaves the
            // window open with the text still in it.
            hh.press(key::F(9));
            if (!hh.app().isLoaded<Form1>()) return 1;  // must stay open after the failure
            if (hh.dialogs().empty() ||
                hh.dialogs().back().text.find("could not be saved") == std::string::npos)
                return 2;
            if (f.NameBox().text() != "Won't fit") return 3;
            hh.press(key::F(9));
            if (hh.app().isLoaded<Form1>()) return 4;  // the second Exit closes
            return 0;
        },
        false, 5 * 262 + 50);
    EXPECT_EQ(rc, 0);
    // Any part of the sixth record that got written has been removed, so the file is back to 1310
    // bytes.
    EXPECT_EQ(readFile(dat()), fileOf(fiveRecords())) << "the failed append was cut back";
}

TEST_F(Form1Test, HelpBoxes) {
    ASSERT_TRUE(openWindow());
    answerEnter();
    h.press(key::F(1));
    const DialogRecord& quick = h.dialogs().back();
    EXPECT_EQ(quick.title, " Quick Keys! ");
    EXPECT_EQ(quick.style, mb::OkOnly | mb::Information);
    EXPECT_EQ(quick.text,
              "\r\n      F1   Quick Keys        \r\n      F2   Merge Address     "
              "\r\n      F3   Add a Record      \r\n      F5   Goto Record No.   "
              "\r\n      F6   Sort by Postcode  \r\n      F7   Find a Name       "
              "\r\n      F8   Find Next         \r\n      F9   Exit To DOS       "
              "\r\n Ctrl +P   Print a Record    \r\n Ctrl +A   Print ALL Records ");
    struct Topic {
        const char* item;
        const char* title;
        int lines;
    };
    for (Topic t : {Topic{"HelpAdding", "Scrivex - Add a Record Help", 7},
                    {"HelpDelete", "Scrivex - Delete a Record Help", 8},
                    {"HelpFind", "Scrivex - Finding Records Help", 7},
                    {"HelpBrowse", "Scrivex - Browsing Records Help", 7},
                    {"HelpSorting", "Scrivex - Sorting Records Help", 7},
                    {"HelpPrinting", "Scrivex - Printing Records Help.", 9},
                    {"HelpPrintEnvelope", "Scrivex - Print Envelope or Label", 6}}) {
        answerEnter();
        h.run([&] { w().menu(t.item).click(); });
        const DialogRecord& box = h.dialogs().back();
        EXPECT_EQ(box.title, t.title);
        EXPECT_TRUE(box.text.starts_with("\r\n ")) << t.item;
        // Counts the line breaks by stepping two characters past each one. The text opens with a
        // break, so the number of breaks equals the number of lines after it.
        int lines = 0;
        for (std::size_t at = box.text.find("\r\n"); at != std::string::npos;
             at = box.text.find("\r\n", at + 2))
            ++lines;
        EXPECT_EQ(lines, t.lines) << t.item;
    }
    // These two items go to the host and not to a message box, so no answer is queued and the
    // host's counters show the calls.
    h.run([&] { w().menu("HelpAbout").click(); });
    h.run([&] { w().menu("ManualRead").click(); });
    EXPECT_EQ(host.abouts, 1);
    EXPECT_EQ(host.manuals, 1);
}

TEST_F(Form1Test, MenuBar) {
    ASSERT_TRUE(openWindow());
    const auto& titles = w().menuBar().titles();
    // Checked with ASSERT because back() below needs a list that is not empty. The count of 23 is
    // larger than the number of titles that WholeScreen shows on the bar.
    ASSERT_EQ(titles.size(), 23u);
    EXPECT_EQ(titles.back()->name(), "ctlMenuAlt");
    EXPECT_EQ(titles.back()->caption(), "menu:Alt");
    EXPECT_EQ(w().menu("RecordPrint").accelerator().code, 'Q');
    EXPECT_TRUE(w().menu("RecordPrint").accelerator().ctrl);
    // The tab separates the caption from the key shown beside it, and the ampersand marks the
    // access letter.
    EXPECT_EQ(w().menu("RecordGoto").caption(), "&Goto Record No.\tF5");
}

}  // namespace
}  // namespace scrivex::testing_contacts
