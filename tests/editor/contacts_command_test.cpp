/*
 * Checks what F10 does to the open document on its way to the contacts window. A changed document
 * first brings up the save question, and the text is cleared only once the window has really
 * opened; a cancelled question or a database that will not open leaves text and name as they were.
 * The tests set up a changed document, queue the answers in the order the boxes will appear, and
 * only then press the key.
 */
#include <gtest/gtest.h>

#include <string>

#include "contacts/contact_database.h"
#include "contacts/form1.h"
#include "editor/sdi_notepad.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::TempFolder;

// The editor with the contacts database in a fresh folder.
class ContactsCommandTest : public testing::Test {
  protected:
    void SetUp() override {
        resetContactDatabase(dir.path());
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    void TearDown() override { resetContactDatabase(dir.path()); }

    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    // A named, changed document, as after opening a file and typing.
    void namedChangedDocument() {
        h.run([&] {
            ed().state.DocName = "LETTER.TXT";
            ed().state.DocPath = dir.path();
            ed().showDocName();
            // Setting the text is what marks the document changed, as the assertion below
            // confirms; without that F10 would have nothing to ask about.
            ed().activeEdit().setText("Dear Sir");
        });
        ASSERT_TRUE(ed().state.DocChanged);
    }
    void answerKey(int code) {
        h.whenModal([this, code](Form&) { h.queueKey(code); });
    }

    TempFolder dir;
    Headless h;
};

TEST_F(ContactsCommandTest, CancelAtTheSaveQuestionStopsF10) {
    namedChangedDocument();
    answerKey(key::Escape);
    h.press(key::F(10));
    ASSERT_EQ(h.dialogs().size(), 1u);
    EXPECT_EQ(h.dialogs()[0].text, "Save changes to LETTER.TXT?");
    EXPECT_FALSE(h.app().isLoaded<Form1>());
    EXPECT_EQ(ed().activeEdit().text(), "Dear Sir");
    EXPECT_EQ(ed().state.DocName, "LETTER.TXT");
}

TEST_F(ContactsCommandTest, F10OpensTheWindowAndStartsAnEmptyUntitledDocument) {
    for (bool wordWrap : {false, true}) {
        SCOPED_TRACE(wordWrap ? "word wrap" : "wide");
        if (wordWrap) h.press(ctrlKey('W'));
        namedChangedDocument();
        answerKey('N');
        h.press(key::F(10));
        ASSERT_TRUE(h.app().isLoaded<Form1>());
        EXPECT_EQ(h.app().activeForm(), &h.app().form<Form1>());
        EXPECT_EQ(ed().activeEdit().text(), "");
        EXPECT_EQ(ed().state.DocName, "Untitled");
        EXPECT_EQ(ed().state.DocPath, "");
        EXPECT_EQ(ed().caption(), "Scrivex: Untitled");
        EXPECT_FALSE(ed().state.DocChanged);
        EXPECT_EQ(ed().state.ActiveEdit, wordWrap ? 1 : 0);

        // While the window is open, F10 brings it to the front and leaves the document alone.
        h.run([&] { ed().activeEdit().setText("typed later"); });
        // The contacts window is active now, so the editor's handler is called directly instead of
        // through a key. No answer is queued although the document is changed: no save question is
        // expected this time.
        h.run([&] { ed().FileContacts_Click(); });
        EXPECT_EQ(ed().activeEdit().text(), "typed later");
        EXPECT_EQ(h.app().activeForm(), &h.app().form<Form1>());
        h.press(key::F(9));  // Exit DataBase
        EXPECT_FALSE(h.app().isLoaded<Form1>());
        h.run([&] {
            // setText marks the document changed, so the flag is cleared after it. The second
            // round then starts from an empty, unchanged document.
            ed().activeEdit().setText("");
            ed().state.DocChanged = false;
        });
    }
}

TEST_F(ContactsCommandTest, AWindowThatCannotOpenLeavesTheDocumentAlone) {
    // Holds the database open until the test body ends, so the window's own attempt to open it
    // fails during F10.
    ContactDatabase holder(dir.path());
    holder.OpenDatabase();  // as another Scrivex would hold it
    namedChangedDocument();
    // The first answer is for the save question, the second for the error box. Even after No the
    // text must survive, because the window did not open.
    answerKey('N');
    answerKey(key::Enter);
    h.press(key::F(10));
    EXPECT_FALSE(h.app().isLoaded<Form1>());
    EXPECT_EQ(ed().activeEdit().text(), "Dear Sir");
    EXPECT_EQ(ed().state.DocName, "LETTER.TXT");
    EXPECT_EQ(h.dialogs().back().title, "Error!");
}

}  // namespace
}  // namespace scrivex
