// The Desktop menu's accessory windows. Showing an open accessory brings it to the front.
#include "accessories/calculator/calc.h"
#include "accessories/clock/clock_form.h"
#include "accessories/controlpanel/control_panel.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/application.h"

namespace scrivex {

// Showing the panel loads it again when OK or Cancel has unloaded it, which reads the
// settings file anew.
void frmSDINotePad::DesktopColours_Click() {
    app().form<frmControlPanel>().show();
}
void frmSDINotePad::DesktopCalculator_Click() {
    app().form<frmCalc>().show();
}
// A minimised clock is restored first, so the key always brings the clock face into view.
void frmSDINotePad::DesktopAlarmClock_Click(int index) {
    (void)index;
    frmClock& clock = app().form<frmClock>();
    if (clock.windowState() == WindowState::Minimized) clock.setWindowState(WindowState::Normal);
    clock.show();
}

}  // namespace scrivex
