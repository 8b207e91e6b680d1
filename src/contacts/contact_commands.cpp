// The contacts window's commands that add, find, go to and sort records, and its Help menu.
#include <initializer_list>
#include <string>

#include "contacts/form1.h"
#include "platform/base/errors.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/numbers.h"

namespace scrivex {

namespace {

// Runs the contacts window's commands to add, find, go to and sort records, and shows its help
// boxes. The find, go to and sort commands first call LeaveRecord and stop if it reports Failed;
// only then may they move to another record. A move sets CurrentRecord, then calls ReadRecord and
// ShowRecord, in that order. When such a command ends without moving, resumeAdding gets the result
// of leaving, so that a new record given up on the way is taken up again. The search text stays in
// the database object between commands, and BusyPointer shows the busy state for the length of a
// scope.
class BusyPointer {
  public:
    BusyPointer() { app().setBusy(true); }
    // Runs on every way out of the scope, early returns and exceptions included, so the busy state
    // cannot outlast the work.
    ~BusyPointer() { app().setBusy(false); }
    // A copy would have its own destructor, which would end the busy state while the first object
    // still needs it.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// A help box: every line preceded by CR LF, so the box opens with an empty line.
void helpBox(const char* title, std::initializer_list<const char*> lines) {
    std::string text;
    // The std::string is needed because two character pointers cannot be added. Lines "A" and "B"
    // give CR LF A CR LF B, with no line end after the last.
    for (const char* line : lines) text += std::string("\r\n") + line;
    messageBox(text, mb::OkOnly | mb::Information, title);
}

}  // namespace

// Stores the record on screen and opens an empty one, so the same command both starts and finishes
// an entry. The name is checked before LeaveRecord, so a nameless record stays on screen for the
// user to complete.
void Form1::RecordSave_Click() {
    ContactDatabase& d = db();
    // With no records stored there is nothing to save yet, so the name check is passed over and
    // the first entry begins.
    if (d.RecordCount == 0) {
        StartNewRecord();
        return;
    }
    if (NameBox().text().empty()) {
        messageBox("Record MUST have a NAME to Save", mb::OkOnly | mb::Exclamation, "Scrivex");
        return;
    }
    if (LeaveRecord() == Left::Failed) return;
    if (!StartNewRecord()) {
        // The record on screen is stored; the count cannot grow past what it can hold.
        messageBox(
            "The DataBase is full: it holds 32767 records, the most it can count.\r"
            "This record has been saved; no new record can be added.",
            mb::OkOnly | mb::Exclamation, "Scrivex");
    }
}

// Searches from record `first` up to the last one. `start` is the record to show again after a
// miss, and `left` tells whether leaving gave up a new record, in which case that entry is resumed
// instead.
void Form1::findFrom(int start, int first, Left left) {
    ContactDatabase& d = db();
    BusyPointer busy;
    int position = 0;
    int found = d.findName(d.ContactSearchText, first, d.RecordCount, &position);
    if (found > 0) {
        d.CurrentRecord = found;
        d.ReadRecord();
        ShowRecord();
        // The caret first: setting it clears the selection.
        NameBox().setSelStart(position - 1);
        // Marks just the matching part of the name: "son" found at position 5 of "Johnson" gives
        // start 4 and length 3.
        NameBox().setSelLength(static_cast<int>(d.ContactSearchText.size()));
        NameBox().setFocus();
        return;
    }
    if (left == Left::Dropped) {
        // The search began on a new record that leaving gave up: it is being added again.
        resumeAdding(left);
    } else {
        d.CurrentRecord = start;
        d.ReadRecord();
        ShowRecord();
    }
    messageBox("Search found no match", mb::OkOnly, "Information");
}

void Form1::RecordFind1st_Click() {
    ContactDatabase& d = db();
    Left left = LeaveRecord();
    if (left == Left::Failed) return;
    // Taken after LeaveRecord, so it is the position that leaving ended with.
    int start = d.CurrentRecord;
    // The answer replaces the stored search text even when it is empty, and after an empty answer
    // Find Next does nothing until a new name is entered.
    d.ContactSearchText = inputBox("Partial name to find", "Name Search");
    if (d.ContactSearchText.empty()) {
        resumeAdding(left);
        return;
    }
    findFrom(start, 1, left);
}

void Form1::RecordFind2nd_Click() {
    ContactDatabase& d = db();
    Left left = LeaveRecord();
    if (left == Left::Failed) return;
    if (d.ContactSearchText.empty()) {
        resumeAdding(left);
        return;
    }
    // It does not wrap round to record 1.
    findFrom(d.CurrentRecord, d.CurrentRecord + 1, left);
}

// Both a number outside 1 to RecordCount and text that cannot be converted end in the out-of-range
// message, with the current record number unchanged.
void Form1::RecordGoto_Click() {
    ContactDatabase& d = db();
    Left left = LeaveRecord();
    if (left == Left::Failed) return;
    std::string answer = inputBox("Go to record number", "Go To Record", "1");
    if (answer.empty()) {
        resumeAdding(left);
        return;
    }
    // Zero is below the first record number, so it serves as the value for a failed conversion.
    std::int32_t number = 0;
    try {
        number = toInt32(textToNumber(answer));
    } catch (const PlatformError&) {
        number = 0;  // too large to convert: as out of range as any other number
    }
    if (number >= 1 && number <= d.RecordCount) {
        d.CurrentRecord = number;
        d.ReadRecord();
        ShowRecord();
        return;
    }
    resumeAdding(left);
    messageBox("Record number is out-of-range", mb::OkOnly, "Error!");
}

// Leaves the record before sorting, so that the sort works on what leaving has stored. Sorting
// renumbers the records, so the old position means nothing afterwards and record 1 is shown.
void Form1::RecordSort_Click() {
    ContactDatabase& d = db();
    Left left = Left::Kept;
    {
        // The inner block ends the busy state before the first sorted record is read and shown.
        BusyPointer busy;
        left = LeaveRecord();
        if (left == Left::Failed) return;
        try {
            d.SortByPostcode();
        } catch (const PlatformError& e) {
            resumeAdding(left);
            messageBox("The records could not be sorted.\r\r" + e.text(),
                       mb::OkOnly | mb::Exclamation, "Error!");
            return;
        }
    }
    // Leaving may have given up the only entry; with no record 1 to read, a new record is started
    // instead.
    if (d.RecordCount == 0) {
        StartNewRecord();
        return;
    }
    d.CurrentRecord = 1;
    d.ReadRecord();
    ShowRecord();
}

// --- Help ---

void Form1::HelpQuickKeys_Click() {
    // The keys are plain text here. A changed shortcut must also be changed in the topic boxes
    // below, which repeat F3, F5, F6, F7 and F8.
    helpBox(" Quick Keys! ", {"      F1   Quick Keys        ", "      F2   Merge Address     ",
                              "      F3   Add a Record      ", "      F5   Goto Record No.   ",
                              "      F6   Sort by Postcode  ", "      F7   Find a Name       ",
                              "      F8   Find Next         ", "      F9   Exit To DOS       ",
                              " Ctrl +P   Print a Record    ", " Ctrl +A   Print ALL Records "});
}

void Form1::HelpAdding_Click() {
    helpBox("Scrivex - Add a Record Help",
            {" Press F3 or click on ADD A RECORD from the RECORD menu ",
             " to ADD a Record to the DataBase.                       ",
             " Fill in the various fields of the  DataBase Record and ",
             " then press  F3  or click on ADD A RECORD once again to ",
             " save the record to the DataBase.                       ",
             " The record counter will be incremented to show the new ",
             " number of records in the DataBase.                     "});
}

void Form1::HelpDelete_Click() {
    // An entry holding only blanks makes a spacer line between two paragraphs.
    helpBox("Scrivex - Delete a Record Help",
            {" To DELETE a record click on the MARK TO DELETE Box ",
             " or press the SPACEBAR while the Box has the focus. ", " ",
             " When you EXIT the DataBase all records marked with ",
             " and X in the Box, will be deleted.                 ", "  ",
             " A Record  marked for deletion can be  UNMARKED  by ",
             " clicking on the Box a SECOND time.                 "});
}

void Form1::HelpFind_Click() {
    helpBox("Scrivex - Finding Records Help",
            {" Press  F7 or click on FIND A NAME from the  SEARCH  ",
             " menu. Enter the NAME to find and select OK.         ",
             " Press F8 or click on FIND NEXT from the SEARCH menu ",
             " to find the next occurance of the name.             ", " ",
             " Press F5 or click on GOTO RECORD NO from the SEARCH ",
             " menu and enter the record number to FIND.           "});
}

void Form1::HelpBrowse_Click() {
    helpBox("Scrivex - Browsing Records Help",
            {" You can BROWSE the records by clicking on the  <<  >> ",
             " symbols which allow you to view the PREVIOUS or  NEXT ", " records respectively.",
             " When the index reaches either end of the DataBase the ",
             " index is assigned the  value of the  other end.  This ",
             " assignment implements a wraparound (or circular list) ", " feature.  "});
}

void Form1::HelpSorting_Click() {
    helpBox("Scrivex - Sorting Records Help",
            {" Press  F6 or click on SORT BY POSTCODE from the ",
             " RECORDS menu to arrange the records by Postcode.", " ",
             " Remember that when sorted,  the  index  numbers ",
             " will be  given to the  records in  sorted order ",
             " rather than the order in which each record  was ", " added to the DataBase.  "});
}

void Form1::HelpPrinting_Click() {
    helpBox(
        "Scrivex - Printing Records Help.",
        {" You can print a single record by pressing CTRL + P ",
         " or by clicking on PRINT A RECORD from the  RECORDS ",
         " Menu.  The record will be printed just as it would ", " appear on the top of a letter.",
         " ", " You can print ALL records by pressing CTRL + A  or ",
         " by clicking on PRINT ALL RECORDS from the  RECORDS ",
         " Menu.  The records will be printed on THREE  lines ",
         " with a line space between each record."});
}

void Form1::HelpPrintEnvelope_Click() {
    helpBox("Scrivex - Print Envelope or Label",
            {" To print the current record on an Envelope or Label ",
             " select Print Envelope  from  the FILE MENU or press ",
             " CTRL + E.  A dialogue box will ask you to check the ",
             " printer is ready. Select OK to print a  label or to ",
             " print the  current  record  to  an envelope. Select  ",
             " CANCEL to cancel the procedure. "});
}

void Form1::ManualRead_Click() {
    // Without a host the command does nothing; the same holds for the About box.
    if (host_) host_->readManual();
}

void Form1::HelpAbout_Click() {
    if (host_) host_->showAbout();
}

}  // namespace scrivex
