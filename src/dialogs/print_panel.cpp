// The print panel of the common-dialog window: where printed output goes (one of three
// printer ports, or a file to add to or to replace) and how many copies to print.
//
// The window stays loaded between uses, so the target, the file name and the Append or
// Replace choice are still selected when the panel shows again. As loaded it proposes the
// first port, with the file name box and the If-file-exists strip disabled: enabling them
// only for a file keeps Enter from printing to a name nobody could type.
#include <string>

#include "dialogs/cmn_dlg.h"
#include "platform/base/errors.h"
#include "platform/runtime/file_names.h"
#include "platform/runtime/files.h"
#include "platform/runtime/printer.h"

namespace scrivex {

namespace {

using K = ControlKind;

// The file target's option and the Replace option.
constexpr int kFileTarget = 3;
constexpr int kReplace = 1;

// The device names of the port options; the file option prints to the name in the box.
constexpr const char* kPortDevices[] = {"LPT1:", "LPT2:", "LPT3"};

// Positions inside the panel. The toolkit places a frame's controls from the frame's outer
// corner, so the rows held by fraPrintTarget carry its one cell of border (top and left
// + 1); the strip has no border and its rows stand as they are.
// clang-format off
constexpr ControlSpec kPrintPanel[] = {
    // kind            name              idx container         top left  h   w  caption             fg  bg  tab flags
    {K::Frame,         "fraPrintTarget",  -1, "pctFilePrint",    1,  1,  8, 43, "Print Target",     -1, -1, 23},
    {K::OptionButton,  "optPrintTarget",   0, "fraPrintTarget",  1,  2,  1,  9, "LPT&1",            -1, -1, 24},
    {K::OptionButton,  "optPrintTarget",   1, "fraPrintTarget",  2,  2,  1,  9, "LPT&2",            -1, -1, 25},
    {K::OptionButton,  "optPrintTarget",   2, "fraPrintTarget",  3,  2,  1,  9, "LPT&3",            -1, -1, 26},
    {K::OptionButton,  "optPrintTarget",   3, "fraPrintTarget",  4,  2,  1,  9, "&File:",           -1, -1, 27},
    {K::TextBox,       "txtPrintFile",    -1, "fraPrintTarget",  3, 12,  3, 29, "",                 -1, -1, 28, cf::Border | cf::Disabled},
    {K::PictureBox,    "pctPrintAppend",  -1, "fraPrintTarget",  6,  1,  1, 41, "",                 -1, -1, 29, cf::Disabled},
    {K::Label,         "lblPrintAppend",  -1, "pctPrintAppend",  0,  1,  1, 16, "If file exists:",  -1, -1, 30, cf::Disabled},
    {K::OptionButton,  "optPrintAppend",   0, "pctPrintAppend",  0, 17,  1, 11, "A&ppend",          -1, -1, 31, cf::Disabled},
    {K::OptionButton,  "optPrintAppend",   1, "pctPrintAppend",  0, 29,  1, 11, "&Replace",         -1, -1, 32, cf::Disabled},
    {K::CommandButton, "cmdPrintOK",      -1, "pctFilePrint",    1, 46,  3, 13, "OK",               -1, -1, 33},
    {K::CommandButton, "cmdPrintCancel",  -1, "pctFilePrint",    4, 46,  3, 13, "Cancel",           -1, -1, 34},
    {K::Label,         "lblPrintCopies",  -1, "pctFilePrint",    8, 46,  1,  7, "&Copies:",         -1, -1, 35},
    {K::TextBox,       "txtPrintCopies",  -1, "pctFilePrint",    8, 54,  1,  5, "",                 -1, -1, 36},
};
// clang-format on

void selectAll(TextBox& box) {
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(box.text().size()));
}

}  // namespace

void frmCmnDlg::addPrintPanel() {
    addControls(kPrintPanel);
    // As with the file panel, the panel itself takes no focus: the first use starts on the
    // selected port.
    pctFilePrint().setTabStop(false);
    optPrintTarget(0).setValue(true);
    optPrintAppend(kReplace).setValue(true);

    for (int i = 0; i <= kFileTarget; ++i)
        optPrintTarget(i).onClick = [this](int index) { optPrintTarget_Click(index); };
    txtPrintFile().onGotFocus = [this](int) { txtPrintFile_GotFocus(); };
    txtPrintCopies().onGotFocus = [this](int) { txtPrintCopies_GotFocus(); };
    cmdPrintOK().onClick = [this](int) { cmdPrintOK_Click(); };
    cmdPrintCancel().onClick = [this](int) { cmdPrintCancel_Click(); };
}

// The file name and the If-file-exists strip count only for the file target. The strip is
// a container, and a disabled container does not disable what it holds, so its label and
// options follow it one by one.
void frmCmnDlg::optPrintTarget_Click(int index) {
    const bool file = index == kFileTarget;
    txtPrintFile().setEnabled(file);
    pctPrintAppend().setEnabled(file);
    lblPrintAppend().setEnabled(file);
    optPrintAppend(0).setEnabled(file);
    optPrintAppend(1).setEnabled(file);
}

void frmCmnDlg::txtPrintFile_GotFocus() {
    selectAll(txtPrintFile());
}

void frmCmnDlg::txtPrintCopies_GotFocus() {
    selectAll(txtPrintCopies());
}

// Every step runs whatever happened in the one before: a job of the previous target that
// fails to close, or a file that Replace finds missing, does not keep the dialog open.
void frmCmnDlg::cmdPrintOK_Click() {
    int target = kFileTarget;
    for (int i = 0; i < kFileTarget; ++i) {
        if (optPrintTarget(i).value()) {
            target = i;
            break;
        }
    }
    if (target != kFileTarget) {
        try {
            printer().setTarget(kPortDevices[target]);
        } catch (const PlatformError&) {
            // The port is in place all the same; the earlier job's failure is past.
        }
    } else {
        // The name is always a file here, relative names in the current folder, even one
        // spelt like a port: the user chose File. Typed in the PC set, it goes to the disk
        // in UTF-8 as every typed file name does.
        const std::string name = nameForDisk(txtPrintFile().text());
        try {
            printer().setFileTarget(name);
        } catch (const PlatformError&) {
            // As above: the file is the target now.
        }
        if (optPrintAppend(kReplace).value()) {
            try {
                deleteFile(name);
            } catch (const PlatformError&) {
                // Nothing to replace (no such file, or no name): printing creates it.
            }
        }
    }
    hide();
    cmdPrintCancel().setTag(std::string(kAcceptedMark));
}

void frmCmnDlg::cmdPrintCancel_Click() {
    hide();  // the Cancel button's tag is left alone: the dialog counts as cancelled
}

}  // namespace scrivex
