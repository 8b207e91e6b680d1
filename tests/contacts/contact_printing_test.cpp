/*
 * Presses the contacts window's printing keys on a headless screen and compares the bytes that
 * reach the printer. PortFiles hands the printer a device per job, backed by a file, and counts
 * the jobs started and closed. The fixture installs that factory before a test and removes it
 * afterwards. A test writes records, opens the window, queues the dialog answers, presses a key,
 * then checks the job files, the counters and the record on screen. The answers must be queued
 * before the key, because the press runs the dialog.
 */
#include <gtest/gtest.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "form1_fixture.h"
#include "platform/runtime/printer.h"

namespace scrivex::testing_contacts {
namespace {

using testing_files::readFile;
using testing_files::writeFile;

// The printer port: each job goes to a real file of its own, job1.prn, job2.prn ...; the
// device can be told to fail at its first write of a given job.
class PortFiles {
  public:
    explicit PortFiles(const std::string& folder) : folder_(folder) {}
    std::string jobPath(int job) const { return folder_ + "/job" + std::to_string(job) + ".prn"; }
    int jobs() const { return jobs_; }
    int closed() const { return closed_; }
    // 0 matches no job, because numbering starts at 1.
    int failJob = 0;

    // The lambda keeps a pointer to this object, so the object must outlive the printer's use of
    // the factory. The job number goes up before the failure check: a refused job still counts in
    // jobs(), but gets no file and never reaches closed().
    PrinterPortFactory factory() {
        return [this](int) -> std::unique_ptr<PrinterDevice> {
            ++jobs_;
            if (jobs_ == failJob) throw PlatformError(kErrDeviceIO);
            return std::make_unique<Counted>(openPrintFile(jobPath(jobs_)), closed_);
        };
    }

  private:
    // Passes the bytes on and counts the close. The count goes up after the inner close returns,
    // so a close that throws is not counted.
    struct Counted : PrinterDevice {
        Counted(std::unique_ptr<PrinterDevice> d, int& closed) : inner(std::move(d)), n(closed) {}
        void write(std::string_view b) override { inner->write(b); }
        void close() override {
            inner->close();
            ++n;
        }
        std::unique_ptr<PrinterDevice> inner;
        int& n;
    };
    std::string folder_;
    int jobs_ = 0;
    int closed_ = 0;
};

// Fills the fields by index: 0 is the name, 1 the company, 5 the postcode, 7 and 8 the two
// telephone numbers. The array has nine texts, so kContactFieldCount must not exceed nine or the
// loop reads past its end.
ContactRecord full(const std::string& name, const std::string& company) {
    ContactRecord r = ContactRecord::blank();
    const std::string texts[] = {name,  company, "1 High St", "Leeds", "Yorks",
                                 "LS1", "UK",    "0113 1",    "0113 2"};
    for (int f = 0; f < kContactFieldCount; ++f) storeField(r, f, texts[f]);
    return r;
}

class ContactPrintingTest : public Form1Test {
  protected:
    void SetUp() override {
        Form1Test::SetUp();
        ::mkdir((dir / "out").c_str(), 0755);
        printer().setTarget("prn");
        printer().setPortFactory(port.factory());
    }
    void TearDown() override {
        // The factory points into port, which dies with the fixture, so it is removed here while
        // port still exists.
        printer().setPortFactory({});
        printer().setTarget("prn");
        Form1Test::TearDown();
    }
    // dir belongs to the base class and is therefore built before port needs it.
    PortFiles port{dir / "out"};
};

TEST_F(ContactPrintingTest, TheThreeLayoutsByteForByte) {
    writeRecords({full("Ann Jones", "Acme"), full("Bob", "")});
    ASSERT_TRUE(openWindow());
    struct Case {
        const char* what;
        KeyEvent key;
        std::string heading;
        std::string bytes;
    };
    // The record joins State and postcode with a comma and ends in a form feed. The envelope joins
    // them with two spaces, leaves out the telephones and has no form feed, so its end shows only
    // in the closed count.
    const std::vector<Case> cases = {
        {"record", ctrlKey('Q'), "         Print CURRENT Record",
         "\r\nAnn Jones\r\nAcme\r\n1 High St\r\nLeeds\r\nYorks, LS1\r\nUK\r\n0113 1\r\n0113 2\r\n"
         "\f"},
        {"envelope", ctrlKey('E'), "         Print Envelope or Label",
         std::string(58, ' ') +
             "\r\n\r\nAnn Jones\r\nAcme\r\n1 High St\r\nLeeds\r\nYorks  LS1\r\nUK\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Job numbers run on through the whole test, so each case is measured from here.
        int before = port.jobs();
        answerEnter();
        h.press(c.key);
        const DialogRecord& ask = h.dialogs().back();
        EXPECT_EQ(ask.title, "PrintIt");
        EXPECT_EQ(ask.style, mb::OkCancel);
        EXPECT_EQ(ask.text, c.heading +
                                "\r\n       \r\n   Make Sure your printer is ready!   \r\n       "
                                "\r\n            Continue.....?");
        ASSERT_EQ(port.jobs(), before + 1);
        EXPECT_EQ(readFile(port.jobPath(port.jobs())), c.bytes);
        EXPECT_EQ(port.closed(), port.jobs()) << "the job ends, the envelope's too";
        EXPECT_FALSE(printer().jobOpen());
    }

    // The empty Company: an empty line in the record, the separator alone in Print ALL.
    h.press(key::PageDown);
    answerEnter();
    h.press(ctrlKey('Q'));
    EXPECT_EQ(readFile(port.jobPath(port.jobs())),
              "\r\nBob\r\n\r\n1 High St\r\nLeeds\r\nYorks, LS1\r\nUK\r\n0113 1\r\n0113 2\r\n\f");
    // The earlier presses made jobs 1 to 3. Print ALL adds one per record: job 4 is Ann's and job
    // 5 is Bob's.
    answerEnter();
    h.press(ctrlKey('A'));
    EXPECT_EQ(readFile(port.jobPath(port.jobs())),
              "\r\nBob,  \r\n1 High St,  Leeds,  Yorks,  LS1,  UK\r\n0113 1,   0113 2\r\n\f");
    EXPECT_EQ(readFile(port.jobPath(port.jobs() - 1)),
              "\r\nAnn Jones,  Acme\r\n1 High St,  Leeds,  Yorks,  LS1,  UK\r\n0113 1,   0113 2\r\n"
              "\f");
}

TEST_F(ContactPrintingTest, EnvelopeGoesToTheTargetLastChosen) {
    writeRecords({full("Ann Jones", "Acme")});
    ASSERT_TRUE(openWindow());
    // A file target bypasses the port factory, which is why the job count stays at 0.
    printer().setFileTarget(dir / "label.txt");
    answerEnter();
    h.press(ctrlKey('E'));
    EXPECT_EQ(port.jobs(), 0);
    EXPECT_TRUE(readFile(dir / "label.txt").ends_with("Yorks  LS1\r\nUK\r\n"));
    EXPECT_FALSE(printer().jobOpen());
}

TEST_F(ContactPrintingTest, CancelAtPrintItSendsNothing) {
    writeRecords({full("Ann Jones", "Acme")});
    ASSERT_TRUE(openWindow());
    for (KeyEvent k : {ctrlKey('Q'), ctrlKey('A'), ctrlKey('E')}) {
        answerEscape();
        h.press(k);
    }
    // One question per key, even for Print ALL.
    EXPECT_EQ(h.dialogs().size(), 3u);
    EXPECT_EQ(port.jobs(), 0);
    EXPECT_FALSE(printer().jobOpen());
}

TEST_F(ContactPrintingTest, PrintAllPrintsEveryRecordOnAPageOfItsOwnAndEndsOnRecordOne) {
    writeRecords({full("Ann", "A"), full("Bob", "B"), full("Cy", "C")});
    ASSERT_TRUE(openWindow());
    // Starts on record 2, so the run must go back for Ann and the final counter must come from a
    // real move.
    h.press(key::PageDown);
    answerEnter();
    h.press(ctrlKey('A'));
    ASSERT_EQ(port.jobs(), 3);
    EXPECT_EQ(port.closed(), 3);
    const char* names[] = {"Ann,  A", "Bob,  B", "Cy,  C"};
    for (int j = 1; j <= 3; ++j)
        EXPECT_TRUE(readFile(port.jobPath(j)).starts_with(std::string("\r\n") + names[j - 1]));
    EXPECT_EQ(counter(), " 1 of  3");
    EXPECT_EQ(name(), "Ann");
}

TEST_F(ContactPrintingTest, PrintAllKeepsWhatWasTyped) {
    writeRecords({full("Ann", "A"), full("Bob", "B")});
    ASSERT_TRUE(openWindow());
    typeInto(w().get<TextBox>("CompanyBox"), "Typed Ltd");
    answerEnter();
    h.press(ctrlKey('A'));
    EXPECT_TRUE(readFile(port.jobPath(1)).starts_with("\r\nAnn,  Typed Ltd\r\n"));
    // Field 1 of the first 262 bytes, which are record 1: the typed company was stored as well as
    // printed.
    EXPECT_EQ(showField(ContactRecord::fromBytes(readFile(dat()).substr(0, 262)), 1), "Typed Ltd");

    // A new record with a name is stored too, and printed.
    h.press(key::F(3));
    typeInto(w().NameBox(), "Cy New");
    answerEnter();
    h.press(ctrlKey('A'));
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"Ann", "Bob", "Cy New"}));
    // Two jobs from the first run and three from the second.
    EXPECT_EQ(port.jobs(), 5);
    EXPECT_EQ(counter(), " 1 of  3");
}

TEST_F(ContactPrintingTest, PrintAllOnAnEmptyFilePrintsNothing) {
    ASSERT_TRUE(openWindow());
    answerEnter();
    h.press(ctrlKey('A'));
    EXPECT_EQ(port.jobs(), 0);
    EXPECT_EQ(counter(), " 1 of  1");
    EXPECT_EQ(w().get<TextBox>("PhoneBox").text(), " (   )     -");
}

TEST_F(ContactPrintingTest, FailurePartWayIsShownAndTheWindowShowsItsRecord) {
    writeRecords({full("Ann", "A"), full("Bob", "B"), full("Cy", "C")});
    ASSERT_TRUE(openWindow());
    // Ann's job succeeds, Bob's is refused and Cy's is not tried, so the count ends at 2. The
    // first Enter answers the print question, the second the error box.
    port.failJob = 2;
    answerEnter();
    answerEnter();
    h.press(ctrlKey('A'));
    EXPECT_EQ(h.dialogs().back().text, errorText(kErrDeviceIO));
    EXPECT_EQ(h.dialogs().back().buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(counter(), " 2 of  3");
    EXPECT_EQ(name(), "Bob");
    EXPECT_FALSE(printer().jobOpen());
    EXPECT_EQ(port.jobs(), 2);
}

TEST_F(ContactPrintingTest, FailedReopenClosesTheWindowWithoutWriting) {
    ::mkdir((dir / "db").c_str(), 0755);
    resetContactDatabase(dir / "db");
    writeFile(dir / "db/Contact.DAT", fileOf({full("Ann", "A")}));
    ASSERT_TRUE(openWindow());
    // The folder moves while the window is open, so the data file is no longer at the path Print
    // ALL reopens. The records stay intact under the new name.
    ASSERT_EQ(::rename((dir / "db").c_str(), (dir / "gone").c_str()), 0);
    answerEnter();
    answerEnter();
    h.press(ctrlKey('A'));
    EXPECT_FALSE(isOpen());
    EXPECT_NE(h.dialogs().back().text.find("could not be opened again"), std::string::npos);
    EXPECT_EQ(port.jobs(), 0);
    EXPECT_EQ(readFile(dir / "gone/Contact.DAT"), fileOf({full("Ann", "A")}));
}

}  // namespace
}  // namespace scrivex::testing_contacts
