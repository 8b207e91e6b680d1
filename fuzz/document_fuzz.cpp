// Loads a document file of any bytes and any length into the editor window on a headless
// screen, shows it wide and word-wrapped, moves the caret and the selection through it,
// saves it and opens it again. The text box must hold the file's bytes unchanged (or nothing,
// with the too-large message, past 32,767 bytes), moving must change no byte, and what is
// saved must open again as the same text.
//
// The input (read from its end by FuzzedDataProvider): a length mode, the keys to press, and
// the document's bytes; a length mode may repeat the bytes up to a length near the limit.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document_file.h"
#include "editor/sdi_notepad.h"
#include "fuzz_support.h"
#include "platform/term/input.h"
#include "support/headless.h"

namespace {

using fuzzing::check;

using namespace scrivex;

std::string readFile(const std::string& path) {
    bool exists = false;
    std::string out = fuzzing::readFile(path, &exists);
    check(exists);
    return out;
}

// A fresh file each time, never written through what an earlier input left there.
void writeFile(const std::string& path, const std::string& bytes) {
    ::unlink(path.c_str());
    fuzzing::writeFile(path, bytes);
}

// The editor for the whole run, in a folder of its own; each input loads a new document.
struct Editor {
    Headless h;
    std::string dir;
    Editor() : dir(fuzzing::makeRunFolder()) {
        h.run([&] { ed().show(); });
    }
    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
};

Editor& editor() {
    static Editor* e = new Editor;  // never destroyed: the toolkit outlives every input
    return *e;
}

// Keys that move the caret or the selection, or switch word wrap; none changes the text.
const KeyEvent kKeys[] = {
    keyOf(key::End),
    keyOf(key::Home),
    keyOf(key::PageDown),
    keyOf(key::PageUp),
    keyOf(key::Down),
    keyOf(key::Up),
    keyOf(key::Right),
    keyOf(key::Left),
    keyOf(key::End, false, true),
    keyOf(key::Home, false, true),
    keyOf(key::Right, true),
    keyOf(key::Down, true),
    keyOf(key::End, true, true),
    keyOf(key::Right, false, true),
    keyOf(key::Left, true, true),
    ctrlKey('W'),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint8_t mode = in.ConsumeIntegral<std::uint8_t>();
    std::vector<std::uint8_t> keys =
        in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<int>(0, 12));
    std::string bytes = in.ConsumeRemainingBytesAsString();
    // Lengths around the limit and the two lengths that leave no room for the added line end.
    if (mode >= 0xF0 && !bytes.empty()) {
        const std::size_t length = 32760 + (mode & 0x0F);  // 32760 to 32775
        std::string whole;
        while (whole.size() < length) whole += bytes;
        whole.resize(length);
        bytes = whole;
    }

    Editor& e = editor();
    frmSDINotePad& ed = e.ed();
    const std::string path = e.dir + "/DOC.TXT";
    writeFile(path, bytes);

    const bool fits = bytes.size() <= static_cast<std::size_t>(kMaxDocumentBytes);
    if (!fits) e.h.whenModal([&](Form&) { e.h.queueKey(key::Enter); });
    const std::size_t shown = e.h.dialogs().size();
    bool loaded = false;
    e.h.run([&] { loaded = ed.LoadDocument(path); });
    check(loaded == fits);
    check(ed.activeEdit().text() == (fits ? bytes : std::string()));
    check(e.h.dialogs().size() == shown + (fits ? 0 : 1));
    if (!fits) {
        check(e.h.dialogs().back().text.find("File is greater than 32K") != std::string::npos);
        return 0;
    }
    ed.state.DocName = "DOC.TXT";
    ed.state.DocPath = e.dir;
    ed.state.DocChanged = false;

    bool switched = false;
    for (std::uint8_t k : keys) {
        const KeyEvent key = kKeys[k % (sizeof kKeys / sizeof kKeys[0])];
        const int selStart = ed.activeEdit().selStart();
        const int selLength = ed.activeEdit().selLength();
        e.h.press(key);
        const TextBox& box = ed.activeEdit();
        if (key == ctrlKey('W')) {
            // The switch keeps the caret and the selection (and counts as a change).
            check(box.selStart() == selStart && box.selLength() == selLength);
            switched = true;
        }
        check(box.text() == bytes);
        check(box.selStart() >= 0 && box.selLength() >= 0 &&
              box.selStart() + box.selLength() <= static_cast<int>(bytes.size()));
        check(box.caretPos() >= 0 && box.caretPos() <= static_cast<int>(bytes.size()));
        check(!ed.txtEdit(1 - ed.state.ActiveEdit).visible());
    }
    check(ed.state.DocChanged == (switched && !bytes.empty()));
    (void)e.h.screenText();

    // Saved as it stands, with one CR LF added where the file can take it; it opens again.
    e.h.run([&] { ed.mnuFileSave_Click(); });
    check(e.h.dialogs().size() == shown);
    const std::string saved = readFile(path);
    check(saved.size() <= static_cast<std::size_t>(kMaxDocumentBytes));
    check(saved == bytes + "\r\n" ||
          (saved == bytes && bytes.size() + 2 > static_cast<std::size_t>(kMaxDocumentBytes)));
    e.h.run([&] { loaded = ed.LoadDocument(path); });
    check(loaded && ed.activeEdit().text() == saved);
    ed.state.DocChanged = false;
    return 0;
}
