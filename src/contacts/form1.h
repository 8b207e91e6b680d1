// The contacts window: one record of the data file at a time in nine text boxes, browsed in
// a circle, added to, found by part of its name, reached by number, marked for deletion and
// sorted by postcode. Every change is written back when the user leaves the record; closing
// the window purges the marked records.
//
// The window is loaded each time the editor opens it and unloaded when it closes; its state
// lives in the module's ContactDatabase, which outlives it. The host (the editor) outlives
// the window.
#pragma once

#include <string>

#include "contacts/contact_database.h"
#include "contacts/contacts_host.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"

namespace scrivex {

class Form1 : public Form {
  public:
    Form1();

    // Shows the window, loading it when it is not open (its load opens the data file).
    // Returns nullptr when the data file could not be opened; the user has been told why.
    static Form1* open(ContactsHost& host);

    void setHost(ContactsHost* host) { host_ = host; }
    ContactDatabase& db() const { return contactDatabase(); }

    TextBox& fieldBox(int field) const { return get<TextBox>(kContactFields[field].box); }
    TextBox& NameBox() const { return get<TextBox>("NameBox"); }
    TextBox& CurRecBox() const { return get<TextBox>("CurRecBox"); }
    CheckBox& DelRecChk() const { return get<CheckBox>("DelRecChk"); }
    PictureBox& PrevPct() const { return get<PictureBox>("PrevPct"); }
    PictureBox& NextPct() const { return get<PictureBox>("NextPct"); }

    // --- Window reactions ---
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void fieldBox_Change(int field);
    void PrevPct_Click();
    void NextPct_Click();
    void DelRecChk_Click();
    void ContactExitDatabase_Click();

    // --- Shared procedures ---
    void ShowRecord();
    // What leaving the record on screen did.
    enum class Left {
        Kept,     // written, or nothing to write: the record stays stored as it is
        Dropped,  // a new record without a name was given up
        Failed,   // writing failed; the user has been told, the boxes keep the changes
    };
    Left LeaveRecord();
    void StoreRecord();
    void ClearRecord();
    // False when the file already holds as many records as the DataBase can count.
    bool StartNewRecord();

    // --- Commands (contact_commands.cpp) ---
    void RecordSave_Click();
    void RecordFind1st_Click();
    void RecordFind2nd_Click();
    void RecordGoto_Click();
    void RecordSort_Click();
    void HelpQuickKeys_Click();
    void HelpAdding_Click();
    void HelpDelete_Click();
    void HelpFind_Click();
    void HelpBrowse_Click();
    void HelpSorting_Click();
    void HelpPrinting_Click();
    void HelpPrintEnvelope_Click();
    void ManualRead_Click();
    void HelpAbout_Click();

    // --- Printing and merge (contact_printing.cpp) ---
    void RecordPrint_Click();
    void RecordsPrintAll_Click();
    void FilePrintLabel_Click();
    void ContactMergeAddress_Click();

    // The record counter: " 3 of  10".
    std::string counterText() const;

  private:
    void bindReactions();
    // After a command left a new record without a name and then stays where it was: the
    // record is being added again, with what the boxes hold.
    void resumeAdding(Left left);
    // Finds ContactSearchText from record `first` on; `start` is shown again when none has it.
    void findFrom(int start, int first, Left left);
    // Purges and unloads, telling the user when the purge failed.
    void closeDatabaseAndUnload();
    void showCounter();

    // The printed and merged texts, from the boxes as they stand (contact_printing.cpp).
    std::string box(const char* name) const;
    std::string recordItem() const;
    std::string allRecordsItem() const;
    std::string envelopeItem() const;
    // Eight lines joined by CR LF, the last without a line end.
    std::string addressHeading(int margin, const std::string& date) const;
    // The margin answer as a number of blanks: rounded, halves to even; nothing, a negative
    // number or no number give 0, and a margin that would take the heading past what the
    // editor holds is cut to the widest that fits.
    int marginOf(const std::string& answer, const std::string& date) const;

    ContactsHost* host_ = nullptr;
    bool closing_ = false;
    // A write failed and was reported: the next Exit closes without writing again.
    bool writeFailed_ = false;
};

}  // namespace scrivex
