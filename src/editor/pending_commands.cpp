// Menu items whose editor commands come later: the command shell,
// the calculator, the clock and the help screens. Each item is present and enabled and its
// choice does nothing for now; the About and Change Colours items already open their windows.
#include "accessories/about/about_scrivex.h"
#include "accessories/controlpanel/control_panel.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/application.h"

namespace scrivex {

void frmSDINotePad::mnuFileShell_Click() {}

// Showing the panel loads it again when OK or Cancel has unloaded it, which reads the
// settings file anew.
void frmSDINotePad::DesktopColours_Click() {
    app().form<frmControlPanel>().show();
}
void frmSDINotePad::DesktopCalculator_Click() {}
void frmSDINotePad::DesktopAlarmClock_Click(int index) {
    (void)index;
}

void frmSDINotePad::mnuQuickKeys_Click() {}
void frmSDINotePad::HelpManual_Click() {}
void frmSDINotePad::HelpNew_Click() {}
void frmSDINotePad::HelpOpen_Click() {}
void frmSDINotePad::HelpSave_Click() {}
void frmSDINotePad::HelpPrint_Click() {}
void frmSDINotePad::HelpCut_Click() {}
void frmSDINotePad::HelpSelect_Click() {}
void frmSDINotePad::HelpClipboard_Click() {}
void frmSDINotePad::HelpDate_Click() {}
void frmSDINotePad::HelpWordWrap_Click() {}
void frmSDINotePad::HelpSearch_Click() {}
void frmSDINotePad::HelpShellToDOS_Click() {}
void frmSDINotePad::MnuHelpAbout_Click() {
    app().form<AboutScrivex>().show();
}

}  // namespace scrivex
