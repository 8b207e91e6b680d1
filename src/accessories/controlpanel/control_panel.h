// The control panel: the window in which the user picks the screen colours, the wallpaper,
// the three-dimensional look and the window shadow. Every choice is written straight into
// the application's screen appearance table; OK keeps them in "Scrivex.ini".
#pragma once

#include "platform/form.h"

namespace scrivex {

class frmControlPanel : public Form {
public:
    frmControlPanel();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
};

}  // namespace scrivex
