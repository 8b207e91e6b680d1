// Printing records and merging an address into the editor. The printing commands send the
// boxes' texts (or, for Print ALL Records, the stored records) to the printer object; the
// merge writes the address under today's date into the editor's document and closes the
// window.
#include <cmath>
#include <initializer_list>
#include <string>

#include "contacts/form1.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/printer.h"

namespace scrivex {

namespace {

// The largest document the editor holds.
constexpr std::size_t kMaxDocument = 32767;

bool confirmPrint(const char* heading) {
    std::string text = std::string(heading) + "\r\n" + "       " + "\r\n" +
                       "   Make Sure your printer is ready!   " + "\r\n" + "       " + "\r\n" +
                       "            Continue.....?";
    return messageBox(text, mb::OkCancel, "PrintIt") == mb::Ok;
}

// Ends the job that a failure interrupted and tells the user what the printer said.
void reportPrintFailure(const PlatformError& e) {
    try {
        printer().endDoc();
    } catch (const PlatformError&) {
        // The first failure is the one to tell; the job is over either way.
    }
    messageBox(e.text(), mb::OkOnly, "Error!");
}

// Lines joined by CR LF, with none after the last.
std::string join(std::initializer_list<std::string> lines) {
    std::string out;
    bool first = true;
    for (const std::string& l : lines) {
        if (!first) out += "\r\n";
        first = false;
        out += l;
    }
    return out;
}

}  // namespace

std::string Form1::box(const char* name) const {
    return get<TextBox>(name).text();
}

std::string Form1::recordItem() const {
    return join({"", box("NameBox"), box("CompanyBox"), box("AddressBox"), box("CityBox"),
                 box("StateBox") + ", " + box("ZipBox"), box("CountryBox"), box("PhoneBox"),
                 box("FaxBox")});
}

std::string Form1::allRecordsItem() const {
    return join({"", box("NameBox") + ",  " + box("CompanyBox"),
                 box("AddressBox") + ",  " + box("CityBox") + ",  " + box("StateBox") + ",  " +
                     box("ZipBox") + ",  " + box("CountryBox"),
                 box("PhoneBox") + ",   " + box("FaxBox")});
}

std::string Form1::envelopeItem() const {
    return join({std::string(58, ' '), "", box("NameBox"), box("CompanyBox"), box("AddressBox"),
                 box("CityBox"), box("StateBox") + "  " + box("ZipBox"), box("CountryBox")});
}

std::string Form1::addressHeading(int margin, const std::string& date) const {
    std::string m(static_cast<std::size_t>(margin), ' ');
    return join({std::string(58, ' ') + date, m, m + box("NameBox"), m + box("CompanyBox"),
                 m + box("AddressBox"), m + box("CityBox"),
                 m + box("StateBox") + "  " + box("ZipBox"), m + box("CountryBox")});
}

int Form1::marginOf(const std::string& answer, const std::string& date) const {
    // The widest margin with which the whole heading still fits the editor: seven lines
    // carry it.
    std::size_t bare = addressHeading(0, date).size();
    int widest = bare >= kMaxDocument ? 0 : static_cast<int>((kMaxDocument - bare) / 7);
    double value = 0;
    try {
        value = textToNumber(answer);
    } catch (const PlatformError&) {
        // Too large to convert: as wide as fits, or nothing for a huge negative number.
        std::size_t first = answer.find_first_not_of(" \t");
        value = first != std::string::npos && answer[first] == '-' ? 0 : widest;
    }
    double rounded = std::nearbyint(value);  // halves to the even neighbour
    if (!(rounded > 0)) return 0;            // negative, zero or not a number
    return rounded > widest ? widest : static_cast<int>(rounded);
}

void Form1::RecordPrint_Click() {
    if (!confirmPrint("         Print CURRENT Record")) return;
    try {
        Printer& out = printer();
        out.setTarget("prn");
        out.print(recordItem());
        out.newPage();
        out.endDoc();
    } catch (const PlatformError& e) {
        reportPrintFailure(e);
    }
}

void Form1::RecordsPrintAll_Click() {
    if (!confirmPrint("           Print ALL Records")) return;
    ContactDatabase& d = db();
    // What the user typed is stored first, so printing never throws it away.
    if (LeaveRecord() == Left::Failed) return;
    try {
        d.reopenDatabase();
    } catch (const PlatformError& e) {
        messageBox("The DataBase could not be opened again.\r\r" + e.text(),
                   mb::OkOnly | mb::Exclamation, "Error!");
        closing_ = true;
        unload();
        closing_ = false;
        return;
    }
    if (d.RecordCount == 0) {
        StartNewRecord();
        return;
    }
    d.CurrentRecord = 1;
    const int n = d.RecordCount;
    try {
        for (int i = 0; i < n; ++i) {
            d.ReadRecord();
            ShowRecord();
            Printer& out = printer();
            out.setTarget("prn");
            out.print(allRecordsItem());
            out.newPage();
            out.endDoc();
            d.CurrentRecord = d.CurrentRecord % d.RecordCount + 1;
        }
    } catch (const PlatformError& e) {
        // The window shows the record that was being printed.
        reportPrintFailure(e);
        return;
    }
    d.CurrentRecord = 1;
    d.ReadRecord();
    ShowRecord();
}

void Form1::FilePrintLabel_Click() {
    if (!confirmPrint("         Print Envelope or Label")) return;
    // On the device the last print command chose. The job ends after the text, so it
    // prints now rather than with some later job.
    try {
        printer().print(envelopeItem());
        printer().endDoc();
    } catch (const PlatformError& e) {
        reportPrintFailure(e);
    }
}

void Form1::ContactMergeAddress_Click() {
    std::string answer = inputBox(
        "Enter No of Spaces required for LEFT Margin...Default = 0    (TAB length = 8 "
        "Spaces)",
        "Set Left Margin", "0");
    const std::string date = formatDateTime(app().clockSource().now(), " d-mmm/yyyy ");
    std::string heading = addressHeading(marginOf(answer, date), date);
    if (host_) {
        host_->setDocumentText(heading);
        host_->setDocumentCaption("Scrivex: Untitled");
    }
    // A record that cannot be written keeps the window open, as Exit DataBase does.
    if (!writeFailed_ && LeaveRecord() == Left::Failed) return;
    closeDatabaseAndUnload();
}

}  // namespace scrivex
