// Leaving the editor for the command shell: Shell To DOS opens the user's shell at its
// prompt, Read Manual runs the outside manual reader. The screen steps aside for the run
// and comes back as it was, at the terminal's size of that moment; the document is not
// touched.
#include <functional>

#include "editor/sdi_notepad.h"
#include "platform/base/errors.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"

namespace scrivex {

namespace {

// Linux shells tell upper and lower case apart: the command that leaves them is "exit".
constexpr const char* kShellNotice =
    "            Please NOTE!\r\n"
    "\r\n"
    "    To return to SCRIVEX from DOS    \r\n"
    "\r\n"
    "             type  exit             ";

// A shell that cannot be started at all (no process to be had) is told in the editor's own
// box; what the shell or the command itself reports stays on its screen.
void runOutside(const std::function<void()>& run) {
    try {
        run();
    } catch (const PlatformError& e) {
        messageBox(e.text(), mb::OkOnly, "Scrivex");
    }
}

}  // namespace

void frmSDINotePad::mnuFileShell_Click() {
    if (messageBox(kShellNotice, mb::OkCancel, "Shell to DOS") != mb::Ok) return;
    runOutside([this] { app().runShell(); });
}

// The reader is found by the shell; a missing one is the shell's to report, and its
// complaint stays on the screen until a key is pressed.
void frmSDINotePad::HelpManual_Click() {
    runOutside([this] { app().runShellCommand("manual"); });
}

}  // namespace scrivex
