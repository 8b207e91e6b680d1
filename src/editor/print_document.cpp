// Print (F5): the document in as many copies as the print dialog asks for, to the target it
// chose. With word wrap on, the text is broken into lines of at most 75 characters; with it
// off, it goes out unchanged. Each copy ends with a new page, and the job ends after the last.
#include <string>
#include <string_view>

#include "dialogs/print_dialog.h"
#include "editor/sdi_notepad.h"
#include "platform/base/errors.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/printer.h"

namespace scrivex {

namespace {

constexpr std::size_t kPrintWidth = 75;

// Prints `text` as lines of at most kPrintWidth characters. While more than that is left, one
// line comes off the front:
//   - up to a line end within the first kPrintWidth characters; the line end goes with it
//     (CR LF, a lone CR or a lone LF: an LF is taken along only right after a CR, so a
//     lone CR never swallows the character after it);
//   - otherwise up to and including the last space among characters 2 to kPrintWidth (a
//     space in front does not count), or kPrintWidth characters when there is none.
// What is left at the end goes out as it stands, line ends and all.
void printWrapped(Printer& out, std::string_view text) {
    while (text.size() > kPrintWidth) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end != std::string_view::npos && end < kPrintWidth) {
            out.print(text.substr(0, end));
            const bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (pair ? 2 : 1));
            continue;
        }
        std::size_t cut = kPrintWidth;
        for (std::size_t length = kPrintWidth; length >= 2; --length) {
            if (text[length - 1] == ' ') {
                cut = length;
                break;
            }
        }
        out.print(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    out.print(text);
}

}  // namespace

// The text is read from the visible box itself, so the clipboard (and the terminal's) and
// the selection stay as the user left them. A failure (no printer, a device fault, a full
// disk, a spooler that refuses the job) ends the job there, closing the device, and is
// reported: pages the user believes printed must not silently be missing.
void frmSDINotePad::mnuFilePrint_Click() {
    int copies = 0;
    int cancelled = 0;
    FilePrint(copies, cancelled);
    if (cancelled) return;

    const std::string text = activeEdit().text();
    const bool wrap = menu("mnuEditWordWrap").checked();
    Printer& out = printer();
    try {
        for (int copy = 1; copy <= copies; ++copy) {
            if (wrap)
                printWrapped(out, text);
            else
                out.print(text);
            out.newPage();
        }
        out.endDoc();
    } catch (const PlatformError& e) {
        try {
            out.endDoc();
        } catch (const PlatformError&) {
            // The first failure is the one to tell; the job is over either way.
        }
        messageBox(e.text(), mb::OkOnly, "Scrivex");
    }
}

}  // namespace scrivex
