// Menu items whose editor commands come later: the calculator and the clock. Each item is
// present and enabled and its choice does nothing for now; the Change Colours item already
// opens its window.
#include "accessories/controlpanel/control_panel.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/application.h"

namespace scrivex {

// Showing the panel loads it again when OK or Cancel has unloaded it, which reads the
// settings file anew.
void frmSDINotePad::DesktopColours_Click() {
    app().form<frmControlPanel>().show();
}
void frmSDINotePad::DesktopCalculator_Click() {}
void frmSDINotePad::DesktopAlarmClock_Click(int index) {
    (void)index;
}

}  // namespace scrivex
