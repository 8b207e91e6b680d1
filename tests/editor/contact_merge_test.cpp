/*
 * Drives the contact merge through the keyboard and checks the letter heading it leaves in the
 * editor. Each test opens the contacts window with F10, presses F2 through merge(), which answers
 * the margin box, and then reads the editor's text. Two tests also read the contacts file back,
 * because a merge stores or drops the record on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/contact_database.h"
#include "contacts/contact_record.h"
#include "contacts/form1.h"
#include "editor/sdi_notepad.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::readFile;
using testing_files::TempFolder;
using testing_files::writeFile;

// The editor over a contacts file of one full record, the clock on 5 March 1994.
class ContactMergeTest : public testing::Test {
  protected:
    void SetUp() override {
        resetContactDatabase(dir.path());
        ContactRecord r = ContactRecord::blank();
        // One text per field index. The loop runs to kContactFieldCount, so a further field needs
        // a further text here.
        const char* texts[] = {"Ann Jones", "Acme", "1 High St", "Leeds", "Yorks",
                               "LS1",       "UK",   "0113 1",    "0113 2"};
        for (int f = 0; f < kContactFieldCount; ++f) storeField(r, f, texts[f]);
        writeFile(dir / "Contact.DAT", r.bytes());
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    void TearDown() override { resetContactDatabase(dir.path()); }

    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    // A failed ASSERT_TRUE only returns from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void openContacts() {
        h.press(key::F(10));
        ASSERT_TRUE(h.app().isLoaded<Form1>());
    }
    // F2, answering the margin box with `answer` (nullptr: Cancel).
    void merge(const char* answer) {
        h.whenModal([this, answer](Form&) {
            if (!answer) {
                h.queueKey(key::Escape);
                return;
            }
            h.queueKey(key::Delete);  // the default "0" is selected
            h.queueText(answer);
            h.queueKey(key::Enter);
        });
        h.press(key::F(2));
    }
    // The margin goes in seven times, before the blank line and before each of the six address
    // lines; the last line has no line end.
    static std::string heading(int margin) {
        std::string m(static_cast<std::size_t>(margin), ' ');
        return std::string(58, ' ') + " 5-Mar/1994 \r\n" + m + "\r\n" + m + "Ann Jones\r\n" + m +
               "Acme\r\n" + m + "1 High St\r\n" + m + "Leeds\r\n" + m + "Yorks  LS1\r\n" + m + "UK";
    }

    TempFolder dir;
    Headless h;
};

TEST_F(ContactMergeTest, TheHeadingWithEachMarginAnswer) {
    // heading(0) is 123 bytes and each margin space adds seven, so the widest margin is (32767 -
    // 123) / 7 = 4663. That gives 32764 bytes, while 4664 would give 32771.
    const int widest = (32767 - static_cast<int>(heading(0).size())) / 7;
    struct Case {
        const char* answer;
        int margin;
    };
    // Cancel, text that is no number and a negative number all give 0. Halves go to the even
    // neighbour, and numbers too large are cut to widest.
    for (Case c : {Case{"4", 4},
                   {nullptr, 0},
                   {"abc", 0},
                   {"-3", 0},
                   {"2.5", 2},
                   {"3.5", 4},
                   {"40000", widest},
                   {"1e999", widest}}) {
        SCOPED_TRACE(c.answer ? c.answer : "Cancel");
        ASSERT_NO_FATAL_FAILURE(openContacts());
        merge(c.answer);
        EXPECT_EQ(h.dialogs().back().title, "Set Left Margin");
        EXPECT_EQ(h.dialogs().back().text,
                  "Enter No of Spaces required for LEFT Margin...Default = 0    (TAB length = 8 "
                  "Spaces)");
        EXPECT_FALSE(h.app().isLoaded<Form1>());
        EXPECT_EQ(ed().activeEdit().text(), heading(c.margin));
        EXPECT_EQ(ed().caption(), "Scrivex: Untitled");
        EXPECT_TRUE(ed().state.DocChanged);
        // The next F10 asks about the merged letter; No lets it go.
        h.whenModal([this](Form&) { h.queueKey('N'); });
    }
    EXPECT_LE(heading(widest).size(), 32767u);
    EXPECT_GT(heading(widest + 1).size(), 32767u);
}

TEST_F(ContactMergeTest, WithWordWrapTheHeadingGoesIntoTheBoxOnScreen) {
    h.press(ctrlKey('W'));
    ASSERT_EQ(ed().state.ActiveEdit, 1);
    ASSERT_NO_FATAL_FAILURE(openContacts());
    merge("0");
    EXPECT_EQ(ed().txtEdit(1).text(), heading(0));
    EXPECT_EQ(ed().txtEdit(0).text(), "");
    EXPECT_TRUE(ed().txtEdit(1).visible());
}

TEST_F(ContactMergeTest, ANewRecordWithoutANameMergesItsBoxesAndIsDropped) {
    ASSERT_NO_FATAL_FAILURE(openContacts());
    h.press(key::F(3));
    h.type("x");  // into the name box, then taken out again
    h.press(key::Backspace);
    h.run([&] { h.app().form<Form1>().get<TextBox>("CityBox").setText("York"); });
    merge("0");
    // Empty fields keep their lines, so only line ends stand before York. The two empty fields
    // after it leave just the two spaces that separate them.
    EXPECT_TRUE(ed().activeEdit().text().find("\r\n\r\n\r\n\r\nYork\r\n  \r\n") !=
                std::string::npos)
        << ed().activeEdit().text();
    // The file is back to the one record that SetUp wrote.
    EXPECT_EQ(readFile(dir / "Contact.DAT").size(), 262u);
}

TEST_F(ContactMergeTest, MergeWritesTheRecordOnScreenFirst) {
    ASSERT_NO_FATAL_FAILURE(openContacts());
    // Nothing saves the record between this change and F2, so the file can hold the new company
    // only if the merge wrote it.
    h.run([&] { h.app().form<Form1>().get<TextBox>("CompanyBox").setText("New Co"); });
    merge("1");
    EXPECT_NE(ed().activeEdit().text().find(" New Co\r\n"), std::string::npos);
    ContactRecord stored = ContactRecord::fromBytes(readFile(dir / "Contact.DAT"));
    EXPECT_EQ(showField(stored, 1), "New Co");
}

}  // namespace
}  // namespace scrivex
