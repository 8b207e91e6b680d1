/*
 * Builds the contacts window from constant tables, ties menu items and controls to member
 * functions, and moves records between the boxes and the ContactDatabase buffer. Browsing runs in
 * a fixed order: LeaveRecord stores and writes what is on screen, the record number moves,
 * ReadRecord fills the buffer and ShowRecord copies it to the boxes. A new record exists at first
 * only as numbers: RecordCount and CurrentRecord stand one above fileRecords() until it is written
 * or dropped. Two flags steer closing: writeFailed_ lets a close go ahead after a reported
 * failure, and closing_ keeps Form_Unload from repeating the work of Exit.
 */
#include "contacts/form1.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/numbers.h"

namespace scrivex {

namespace {

using K = ControlKind;

constexpr int kBlack = 0, kBlue = 1, kGrey = 7, kYellow = 14;
constexpr unsigned kBox = cf::Border;

// The window in its 80 by 25 design; the first thirteen rows take the focus in table order.
// Geometry inside Frame1 is relative to the frame.
constexpr ControlSpec kControls[] = {
    // kind      name          index container top left  h   w  caption   fg      bg  tab
    {K::TextBox, "NameBox", -1, "", 1, 13, 3, 62, "", kBlack, kGrey, 0, kBox},
    {K::TextBox, "CompanyBox", -1, "", 4, 13, 3, 62, "", kBlack, kGrey, 1, kBox},
    {K::TextBox, "AddressBox", -1, "", 7, 13, 3, 30, "", kBlack, kGrey, 2, kBox},
    {K::TextBox, "CityBox", -1, "", 7, 51, 3, 24, "", kBlack, kGrey, 3, kBox},
    {K::TextBox, "StateBox", -1, "", 10, 13, 3, 11, "", kBlack, kGrey, 4, kBox},
    {K::TextBox, "ZipBox", -1, "", 10, 31, 3, 12, "", kBlack, kGrey, 5, kBox},
    {K::TextBox, "CountryBox", -1, "", 10, 51, 3, 24, "", kBlack, kGrey, 6, kBox},
    {K::TextBox, "PhoneBox", -1, "", 13, 13, 3, 24, "", kBlack, kGrey, 7, kBox},
    {K::TextBox, "FaxBox", -1, "", 13, 51, 3, 24, "", kBlack, kGrey, 8, kBox},
    {K::TextBox, "CurRecBox", -1, "", 17, 13, 3, 12, "", kBlack, kGrey, 9, kBox},
    {K::PictureBox, "PrevPct", -1, "", 17, 33, 3, 6, "", kBlack, kGrey, 10, cf::Border},
    {K::PictureBox, "NextPct", -1, "", 17, 45, 3, 6, "", kBlack, kGrey, 11, cf::Border},
    {K::Frame, "Frame1", -1, "", 17, 68, 3, 7, "", kBlack, kGrey},
    {K::CheckBox, "DelRecChk", -1, "Frame1", 1, 2, 1, 4, "", kBlack, kGrey, 12},
    {K::Label, "NameLbl", -1, "", 2, 3, 1, 5, "Name:", kBlue, kGrey},
    {K::Label, "CompanyLbl", -1, "", 5, 3, 1, 8, "Company:", kBlue, kGrey},
    {K::Label, "AddressLbl", -1, "", 8, 3, 1, 7, "Street:", kBlue, kGrey},
    {K::Label, "CityLbl", -1, "", 8, 46, 1, 5, "City:", kBlue, kGrey},
    {K::Label, "StateLbl", -1, "", 11, 3, 1, 6, "State:", kBlue, kGrey},
    {K::Label, "ZipLbl", -1, "", 11, 24, 1, 7, "P.Code:", kBlue, kGrey},
    {K::Label, "Label5", -1, "", 11, 43, 1, 8, "Country:", kBlue, kGrey},
    {K::Label, "PhoneLbl", -1, "", 14, 3, 1, 7, "Phone:", kBlue, kGrey},
    {K::Label, "FaxLbl", -1, "", 14, 42, 1, 9, "Facimile:", kBlue, kGrey},
    {K::Label, "RecNumLbl", -1, "", 18, 3, 1, 9, "Record #", kBlue, kGrey},
    {K::Label, "Label1", -1, "", 18, 26, 1, 7, "Browse:", kBlue, kGrey},
    {K::Label, "Label4", -1, "", 18, 39, 1, 6, "<<  >>", kBlack, kGrey},
    {K::Label, "Label3", -1, "", 18, 53, 1, 15, "Mark To Delete:", kBlue, kGrey},
    {K::Label, "Label2", -1, "", 21, 0, 1, 79,
     "   <TAB>    Help F1    Merge F2    Add F3    Goto F5    Find F7    Exit F9     ", kYellow,
     kBlue},
};

// The first number is the level: 0 starts a title on the bar, 1 puts an item under the title
// before it. The key named after the tab is only text; the accel value beside it is what carries
// the shortcut, so the two have to be changed together.
constexpr MenuSpec kMenu[] = {
    {0, "ctlContact", -1, "&File"},
    {1, "ContactMergeAddress", -1, "&Merge Address\tF2", accelF(2)},
    {1, "Sep1", -1, "-"},
    {1, "FilePrintLabel", -1, "&Print Envelope\tCtrl+E", accelCtrl('E')},
    {1, "sep23", -1, "-"},
    {1, "ContactExitDatabase", -1, "&Exit DataBase\tF9", accelF(9)},

    {0, "ctlRecord", -1, "&Records"},
    {1, "RecordSave", -1, "A&dd a Record\tF3", accelF(3)},
    {1, "Sep12", -1, "-"},
    {1, "RecordSort", -1, "&Sort By Postcode\tF6", accelF(6)},
    {1, "Sep19", -1, "-"},
    {1, "RecordPrint", -1, "&Print a Record\tCtrl+Q", accelCtrl('Q')},
    {1, "RecordsPrintAll", -1, "Print &ALL Records\tCtrl+A", accelCtrl('A')},

    {0, "ctlSearch", -1, "&Search"},
    {1, "RecordFind1st", -1, "&Find a Name\tF7", accelF(7)},
    {1, "RecordFind2nd", -1, "Find &Next\tF8", accelF(8)},
    {1, "Sep8", -1, "-"},
    {1, "RecordGoto", -1, "&Goto Record No.\tF5", accelF(5)},

    {0, "ctrHelp", -1, "&Help"},
    {1, "HelpQuickKeys", -1, "&Quick Keys\tF1", accelF(1)},
    {1, "ManualRead", -1, "Read &Manual"},
    {1, "Sep2", -1, "-"},
    {1, "HelpAdding", -1, "Adding A &Record"},
    {1, "HelpDelete", -1, "&Deleting A Record"},
    {1, "Sep3", -1, "-"},
    {1, "HelpFind", -1, "&Finding A Record"},
    {1, "HelpBrowse", -1, "&Browsing Records"},
    {1, "Sep4", -1, "-"},
    {1, "HelpSorting", -1, "&Sorting Records"},
    {1, "Sep21", -1, "-"},
    {1, "HelpPrinting", -1, "&Printing Records"},
    {1, "HelpPrintEnvelope", -1, "Printing &Envelopes"},
    {1, "Sep26", -1, "-"},
    {1, "HelpAbout", -1, "&About Zudiduz IZara"},

    // Empty titles that push the Alt hint to the right-hand end of the bar.
    {0, "Blank1", -1, ""},
    {0, "Blank2", -1, ""},
    {0, "Blank3", -1, ""},
    {0, "Blank4", -1, ""},
    {0, "blank5", -1, ""},
    {0, "blank6", -1, ""},
    {0, "blank7", -1, ""},
    {0, "blank8", -1, ""},
    {0, "blank9", -1, ""},
    {0, "blank10", -1, ""},
    {0, "blank11", -1, ""},
    {0, "blank12", -1, ""},
    {0, "blank13", -1, ""},
    {0, "blank14", -1, ""},
    {0, "blank15", -1, ""},
    {0, "blank16", -1, ""},
    {0, "Sep18", -1, ""},
    {0, "blank19", -1, ""},
    {0, "ctlMenuAlt", -1, "menu:Alt"},
};

using Handler = void (Form1::*)();
struct Binding {
    const char* name;
    Handler handler;
};
// The check below works in one direction only: it catches a row here without a menu item, but a
// menu item without a row here compiles and gets no reaction.
constexpr Binding kBindings[] = {
    {"ContactMergeAddress", &Form1::ContactMergeAddress_Click},
    {"FilePrintLabel", &Form1::FilePrintLabel_Click},
    {"ContactExitDatabase", &Form1::ContactExitDatabase_Click},
    {"RecordSave", &Form1::RecordSave_Click},
    {"RecordSort", &Form1::RecordSort_Click},
    {"RecordPrint", &Form1::RecordPrint_Click},
    {"RecordsPrintAll", &Form1::RecordsPrintAll_Click},
    {"RecordFind1st", &Form1::RecordFind1st_Click},
    {"RecordFind2nd", &Form1::RecordFind2nd_Click},
    {"RecordGoto", &Form1::RecordGoto_Click},
    {"HelpQuickKeys", &Form1::HelpQuickKeys_Click},
    {"ManualRead", &Form1::ManualRead_Click},
    {"HelpAdding", &Form1::HelpAdding_Click},
    {"HelpDelete", &Form1::HelpDelete_Click},
    {"HelpFind", &Form1::HelpFind_Click},
    {"HelpBrowse", &Form1::HelpBrowse_Click},
    {"HelpSorting", &Form1::HelpSorting_Click},
    {"HelpPrinting", &Form1::HelpPrinting_Click},
    {"HelpPrintEnvelope", &Form1::HelpPrintEnvelope_Click},
    {"HelpAbout", &Form1::HelpAbout_Click},
};

// A reaction bound to a name the menu does not have fails the build.
static_assert(std::ranges::all_of(kBindings,
                                  [](const Binding& b) { return menuHasItem(kMenu, b.name); }));

// Put into the phone and fax boxes of a new record as ordinary text. It has to fit the widths of
// those fields in kContactFields, or fieldBox_Change beeps and cuts its end.
constexpr const char* kPhoneTemplate = " (   )     -";

}  // namespace

Form1::Form1() : Form("Form1") {
    setCaption("Scrivex  -:-  Contacts DataBase");
    move({0, 0, 25, 80});
    addControls(kControls);
    setMenu(kMenu);
    // Comes last, because it looks up the controls and menu items by name and they have to exist
    // by then.
    bindReactions();
}

void Form1::bindReactions() {
    for (const Binding& b : kBindings) {
        Handler h = b.handler;
        menu(b.name).onClick = [this, h](int) { (this->*h)(); };
    }
    for (int f = 0; f < kContactFieldCount; ++f)
        fieldBox(f).onChange = [this, f](int) { fieldBox_Change(f); };
    PrevPct().onClick = [this](int) { PrevPct_Click(); };
    NextPct().onClick = [this](int) { NextPct_Click(); };
    DelRecChk().onClick = [this](int) { DelRecChk_Click(); };
    // Browsing without a mouse: Space clicks a focused browse picture, and PgUp and PgDn go to
    // the previous and next record from anywhere in the window.
    for (const auto& c : controls()) {
        // The reaction keeps a plain pointer; the control is owned by this window's list, as is
        // the reaction stored in it.
        Control* control = c.get();
        control->onKeyDown = [this, control](int, int& keyCode, int shift) {
            // With Shift, Ctrl or Alt held the key is left alone.
            if (shift != 0) return;
            if (keyCode == key::PageUp || keyCode == key::PageDown) {
                bool next = keyCode == key::PageDown;
                // Zeroed through the reference before acting, so that the key counts as used and
                // does not also do its ordinary work in the focused control.
                keyCode = 0;
                next ? NextPct_Click() : PrevPct_Click();
            } else if (keyCode == key::Space && control->kind() == ControlKind::PictureBox) {
                keyCode = 0;
                control->fireClick();
            }
        };
    }
}

Form1* Form1::open(ContactsHost& host) {
    // A window already loaded keeps its record and typing: it only gets the host and is shown,
    // without opening the data file again.
    if (Form1* f = scrivex::app().loadedForm<Form1>()) {
        f->setHost(&host);
        f->show();
        return f;
    }
    Form1* f = nullptr;
    try {
        // The first access loads the window and so runs Form_Load, which rethrows when the data
        // file cannot be opened. The host is set only after this, so Form_Load must not use host_.
        f = &scrivex::app().form<Form1>();
    } catch (const PlatformError&) {
        return nullptr;  // the load has shown why
    }
    f->setHost(&host);
    f->show();
    return f;
}

std::string Form1::counterText() const {
    // numberToText puts a blank before a number that is not negative, which is why record 3 of 10
    // reads " 3 of  10" with two blanks before the 10.
    return numberToText(db().CurrentRecord) + " of " + numberToText(db().RecordCount);
}

void Form1::showCounter() {
    CurRecBox().setText(counterText());
}

// --- Window reactions ---

void Form1::Form_Load() {
    setWindowState(WindowState::Maximized);
    PrevPct().setAutoRedraw(true);
    PrevPct().cls();
    PrevPct().print(" <<");
    NextPct().setAutoRedraw(true);
    NextPct().cls();
    NextPct().print(" >>");
    // A flag still set here would let the first Exit skip LeaveRecord and lose typing.
    writeFailed_ = false;
    try {
        db().OpenDatabase();
    } catch (const PlatformError& e) {
        messageBox(e.text(), mb::OkOnly | mb::Exclamation, "Error!");
        throw;  // the window is not opened
    }
    if (db().RecordCount > 0) {
        db().CurrentRecord = 1;
        db().ReadRecord();
        ShowRecord();
        // Filling the boxes raises fieldBox_Change, which sets the flag. It is cleared after
        // ShowRecord, or leaving the untouched record would write it back.
        db().RecordChanged = false;
    } else {
        // An empty file opens on a blank record that counts as 1 of 1 while the file still holds
        // none.
        StartNewRecord();
    }
}

void Form1::Form_Unload(int& cancel) {
    // closeDatabaseAndUnload has already done the work below.
    if (closing_) return;
    // Closed by the toolkit's own command: what Exit DataBase does, so no typing is lost and
    // the marked records go.
    if (!writeFailed_ && LeaveRecord() == Left::Failed) {
        // Any value but zero keeps the window open with the typing in its boxes. LeaveRecord has
        // set writeFailed_ by now, so a second attempt to close skips the write and goes through.
        cancel = -1;
        return;
    }
    try {
        db().CloseDatabase();
    } catch (const PlatformError& e) {
        messageBox("The marked records could not be removed.\r\r" + e.text(), mb::OkOnly, "Error!");
    }
}

void Form1::fieldBox_Change(int field) {
    TextBox& box = fieldBox(field);
    std::string text = box.text();
    if (static_cast<int>(text.size()) > kContactFields[field].width) {
        // The last character goes, wherever the caret stood; setting the text raises this
        // reaction again until the text fits.
        app().beep();
        // Each shortening nests one more call. Text two characters too long beeps twice: the first
        // call cuts one, the second cuts the other, and the third finds that it fits and sets
        // RecordChanged.
        text.pop_back();
        box.setText(text);
        // The length is read from the box again, because nested calls may have cut it further than
        // this call's own copy.
        box.setSelStart(static_cast<int>(box.text().size()));
    }
    db().RecordChanged = true;
}

void Form1::DelRecChk_Click() {
    // Ticking adds one and clearing takes one away. The sum is made as an int and then limited, so
    // 32767 plus 1 stays 32767 instead of wrapping to a negative count.
    int count = db().DeleteCount + (DelRecChk().value() ? 1 : -1);
    db().DeleteCount = static_cast<std::int16_t>(std::clamp(count, -32768, 32767));
    // The mark reaches the file only through StoreRecord, which LeaveRecord skips for an unchanged
    // record.
    db().RecordChanged = true;
}

void Form1::PrevPct_Click() {
    ContactDatabase& d = db();
    if (d.RecordCount == 0) return;
    // Has to come before the number moves and ReadRecord refills the buffer, while both still
    // belong to the record on screen.
    if (LeaveRecord() == Left::Failed) return;
    // The only record was a new one without a name and has just been dropped. There is nothing to
    // browse to, so a blank record is begun again.
    if (d.RecordCount == 0) {
        StartNewRecord();
        return;
    }
    // Record 1 wraps to the last. After a new record was dropped the number is one past the count:
    // with 10 records left, 11 - 1 gives 10, the last stored one.
    d.CurrentRecord = d.CurrentRecord <= 1 ? d.RecordCount : d.CurrentRecord - 1;
    d.ReadRecord();
    ShowRecord();
}

void Form1::NextPct_Click() {
    ContactDatabase& d = db();
    if (d.RecordCount == 0) return;
    if (LeaveRecord() == Left::Failed) return;
    // Also guards the remainder below, which cannot be taken with a count of zero.
    if (d.RecordCount == 0) {
        StartNewRecord();
        return;
    }
    // After a new record was dropped the number is one past the count, so this gives 2.
    d.CurrentRecord = d.CurrentRecord % d.RecordCount + 1;
    d.ReadRecord();
    ShowRecord();
}

void Form1::ContactExitDatabase_Click() {
    // After a reported failure the user has seen the record is not saved: this Exit closes.
    if (!writeFailed_ && LeaveRecord() == Left::Failed) return;
    // Reached when the record was written, needed no writing or was dropped, and also after an
    // earlier reported failure.
    closeDatabaseAndUnload();
}

void Form1::closeDatabaseAndUnload() {
    try {
        db().CloseDatabase();
    } catch (const PlatformError& e) {
        // The data file is as it was and the marks are still in it for the next close.
        messageBox("The marked records could not be removed.\r\r" + e.text(), mb::OkOnly, "Error!");
    }
    // unload() runs Form_Unload, which would otherwise call LeaveRecord and CloseDatabase a second
    // time. For a dropped record that would take one more off RecordCount.
    closing_ = true;
    unload();
    closing_ = false;
}

// --- Shared procedures ---

void Form1::ShowRecord() {
    // Shows whatever the buffer holds, so ReadRecord has to come first. The mark and the counter
    // are refreshed along with the fields.
    const ContactRecord& r = db().RecordBuffer;
    for (int f = 0; f < kContactFieldCount; ++f) fieldBox(f).setText(showField(r, f));
    DelRecChk().setValue(r.marked() ? 1 : 0);
    showCounter();
}

void Form1::StoreRecord() {
    // Fills the buffer only; nothing reaches the file until WriteRecord.
    ContactRecord& r = db().RecordBuffer;
    for (int f = 0; f < kContactFieldCount; ++f) storeField(r, f, fieldBox(f).text());
    r.DelMark = DelRecChk().value() ? 'X' : ' ';
}

Form1::Left Form1::LeaveRecord() {
    ContactDatabase& d = db();
    if (NameBox().text().empty()) {
        // A record needs a name: a new one is given up, a stored one keeps what the file has.
        if (d.CurrentRecord > d.fileRecords()) {
            // CurrentRecord stays where it was, now one past the count. The browse reactions allow
            // for that, and resumeAdding puts the count back when a command stays on the record.
            d.RecordCount = static_cast<std::int16_t>(d.RecordCount - 1);
            return Left::Dropped;
        }
        // StoreRecord has not run, so what was typed in the other boxes never reaches the buffer.
        return Left::Kept;
    }
    if (!d.RecordChanged) return Left::Kept;
    StoreRecord();
    try {
        d.WriteRecord();
    } catch (const PlatformError& e) {
        // RecordChanged stays set, so a later LeaveRecord tries the write again, while the next
        // Exit may close without it.
        writeFailed_ = true;
        messageBox("The record could not be saved.\r\r" + e.text(), mb::OkOnly | mb::Exclamation,
                   "Error!");
        return Left::Failed;
    }
    writeFailed_ = false;
    d.RecordChanged = false;
    return Left::Kept;
}

void Form1::ClearRecord() {
    for (int f = 0; f < kContactFieldCount; ++f) {
        // The two boxes are found by name, not by position, so reordering kContactFields needs no
        // change here.
        bool phone = kContactFields[f].box == std::string_view("PhoneBox") ||
                     kContactFields[f].box == std::string_view("FaxBox");
        fieldBox(f).setText(phone ? kPhoneTemplate : "");
    }
    DelRecChk().setValue(0);
}

bool Form1::StartNewRecord() {
    ContactDatabase& d = db();
    // Checked before anything changes, so a refusal leaves the numbers and the boxes as they were.
    if (d.fileRecords() >= ContactDatabase::kMaxRecords) return false;
    // Counted from the records in the file, not from RecordCount, so starting twice does not count
    // an unwritten record twice: with 10 stored, both numbers become 11 each time.
    d.RecordCount = static_cast<std::int16_t>(d.fileRecords() + 1);
    d.CurrentRecord = d.RecordCount;
    ClearRecord();
    showCounter();
    return true;
}

void Form1::resumeAdding(Left left) {
    // Only a dropped record has lost its place in the count. The numbers are set as in
    // StartNewRecord, but the boxes are not cleared, so typing in the other fields survives.
    if (left != Left::Dropped) return;
    ContactDatabase& d = db();
    if (d.fileRecords() >= ContactDatabase::kMaxRecords) return;
    d.RecordCount = static_cast<std::int16_t>(d.fileRecords() + 1);
    d.CurrentRecord = d.RecordCount;
    showCounter();
}

}  // namespace scrivex
