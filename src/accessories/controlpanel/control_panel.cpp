#include "accessories/controlpanel/control_panel.h"

namespace scrivex {

frmControlPanel::frmControlPanel() : Form("frmControlPanel") {}

void frmControlPanel::Form_Load() {}

void frmControlPanel::Form_Unload(int& cancel) { (void)cancel; }

}  // namespace scrivex
