// Browses a contacts data file of any bytes and length in the contacts window on a headless
// screen: the window opens on it, PgDn and PgUp show record after record, and Exit DataBase
// closes it. Browsing changes no record: afterwards the data file holds every record as it
// was (a short last record may come back filled with spaces), less the marked ones when a
// stored record was marked, and then the backup holds the whole old file (where a marked
// record was shown, with its mark written as "X").
//
// The input (read from its end by FuzzedDataProvider): the browse keys, then the data file.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contacts/contact_database.h"
#include "contacts/contacts_host.h"
#include "contacts/form1.h"
#include "fuzz_support.h"
#include "platform/term/input.h"
#include "support/headless.h"

namespace {

using fuzzing::check;
using fuzzing::readFile;
using fuzzing::writeFile;

using namespace scrivex;

constexpr std::size_t kLength = kContactRecordLength;

std::size_t roundedCount(std::size_t bytes) {
    std::size_t whole = bytes / kLength;
    std::size_t rest = bytes % kLength;
    if (rest * 2 > kLength || (rest * 2 == kLength && whole % 2 != 0)) ++whole;
    return whole;
}

// The file with its short last record, when the count takes it in, filled with spaces.
std::string padded(const std::string& file) {
    std::string out = file;
    if (roundedCount(out.size()) * kLength > out.size())
        out.resize(roundedCount(out.size()) * kLength, ' ');
    return out;
}

struct NoHost final : ContactsHost {
    void setDocumentText(const std::string&) override {}
    void setDocumentCaption(const std::string&) override {}
    void showAbout() override {}
    void readManual() override {}
};

struct Window {
    Headless h;
    NoHost host;
    std::string dir;
    Window() : dir(fuzzing::makeRunFolder()) {}
};

Window& window() {
    static Window* w = new Window;  // never destroyed: the toolkit outlives every input
    return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::vector<std::uint8_t> keys =
        in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<int>(0, 16));
    const std::string file = in.ConsumeRemainingBytesAsString();

    Window& w = window();
    const std::string dat = w.dir + "/Contact.DAT";
    const std::string bak = w.dir + "/Contact.BAK";
    std::filesystem::remove_all(w.dir);
    check(std::filesystem::create_directory(w.dir));
    writeFile(dat, file);
    // A fresh database state, as at the start of the program.
    resetContactDatabase(w.dir);

    bool opened = false;
    w.h.run([&] { opened = Form1::open(w.host) != nullptr; });
    check(opened && w.h.app().isLoaded<Form1>());
    Form1& form = w.h.app().form<Form1>();
    const int count = static_cast<int>(roundedCount(file.size()));
    check(contactDatabase().RecordCount == (count > 0 ? count : 1));

    for (std::uint8_t k : keys) {
        w.h.press(keyOf(k & 1 ? key::PageDown : key::PageUp));
        const ContactDatabase& d = contactDatabase();
        check(d.CurrentRecord >= 1 && d.CurrentRecord <= d.RecordCount);
        // The counter shows where the window stands.
        check(form.CurRecBox().text() ==
              " " + std::to_string(d.CurrentRecord) + " of  " + std::to_string(d.RecordCount));
    }
    (void)w.h.screenText();
    const std::size_t shown = w.h.dialogs().size();
    w.h.run([&] { form.ContactExitDatabase_Click(); });
    check(w.h.dialogs().size() == shown);
    check(!w.h.app().isLoaded<Form1>());

    // The purge runs when a stored record is marked; it keeps every record not marked.
    bool marked = false;
    std::string kept;
    const std::string whole = padded(file);
    for (std::size_t at = 0; at + kLength <= whole.size(); at += kLength) {
        if (whole[at + kLength - 1] == ' ')
            kept.append(whole, at, kLength);
        else
            marked = true;
    }
    const std::string now = readFile(dat);
    if (marked) {
        check(now == kept);
        // A record shown is written back as the window holds it: a mark of any byte but a
        // space comes back as "X".
        auto marksAsX = [](std::string bytes) {
            for (std::size_t at = kLength - 1; at < bytes.size(); at += kLength)
                if (bytes[at] != ' ') bytes[at] = 'X';
            return bytes;
        };
        const std::string backup = marksAsX(readFile(bak));
        check(backup == marksAsX(file) || backup == marksAsX(whole));
    } else {
        check(now == file || now == whole);
    }
    return 0;
}
