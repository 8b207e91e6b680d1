// The find panel of the common-dialog window: the Find What box, the match-case and
// whole-word boxes, the direction frame, and Find Next and Cancel.
#include <string>

#include "dialogs/cmn_dlg.h"

namespace scrivex {

namespace {

using K = ControlKind;

// Positions inside the panel, whose border is off while it shows. The toolkit places a
// frame's controls from the frame's outer corner, so the direction options carry the one
// cell of border: they sit on the frame's inner row, one column in from its inner edge and
// eight columns apart, clear of the border on every side.
// clang-format off
constexpr ControlSpec kFindPanel[] = {
    // kind               name               idx container       top left h   w   caption         fg  bg  tab flags
    {K::Label,            "lblSearchFind",   -1, "pctFindText",   2,  1, 1, 11, "&Find What:",   -1, -1, 10},
    {K::TextBox,          "txtSearchFind",   -1, "pctFindText",   1, 12, 3, 34, "",              -1, -1, 11, cf::Border},
    {K::CheckBox,         "chkSearchCase",   -1, "pctFindText",   5,  1, 1, 15, "&Match Case",   -1, -1, 14},
    {K::CheckBox,         "chkSearchWord",   -1, "pctFindText",   6,  1, 1, 15, "&Whole Word",   -1, -1, 15},
    {K::Frame,            "fraSearchDir",    -1, "pctFindText",   4, 26, 3, 20, "Direction",     -1, -1, 16},
    {K::OptionButton,     "optSearchDir",     0, "fraSearchDir",  1,  2, 1,  6, "&Up",           -1, -1, 17},
    {K::OptionButton,     "optSearchDir",     1, "fraSearchDir",  1, 10, 1,  8, "&Down",         -1, -1, 18},
    {K::CommandButton,    "cmdSearchFind",   -1, "pctFindText",   1, 48, 3, 17, "Find &Next",    -1, -1, 19},
    {K::CommandButton,    "cmdSearchCancel", -1, "pctFindText",   4, 48, 3, 17, "Cancel",        -1, -1, 21},
};
// clang-format on

}  // namespace

void frmCmnDlg::addFindPanel() {
    addControls(kFindPanel);
    // The panel takes no focus itself, so the dialog starts in the Find What box.
    pctFindText().setTabStop(false);
    optSearchDir(1).setValue(true);

    txtSearchFind().onGotFocus = [this](int) { txtSearchFind_GotFocus(); };
    cmdSearchFind().onClick = [this](int) { cmdSearchFind_Click(); };
    cmdSearchCancel().onClick = [this](int) { cmdSearchCancel_Click(); };
}

void frmCmnDlg::cmdSearchFind_Click() {
    txtSearchFind().setFocus();
    cmdSearchCancel().setTag(std::string(kAcceptedMark));
    hide();
}

void frmCmnDlg::cmdSearchCancel_Click() {
    txtSearchFind().setFocus();
    hide();  // the Cancel button's tag is left alone: the dialog counts as cancelled
}

void frmCmnDlg::txtSearchFind_GotFocus() {
    TextBox& box = txtSearchFind();
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(box.text().size()));
}

}  // namespace scrivex
