// The control panel's whole screen over the desktop, as "Change Colours" shows it.
#include <gtest/gtest.h>

#include "accessories/control_panel_fixture.h"
#include "accessories/controlpanel/control_panel.h"
#include "support/golden_screen.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// The panel is 60 columns by 17 rows on an 80 by 25 screen, so it starts at column 10 and row 4.
// "AccessKey" is the selected element and has no background colour, so the space beneath the
// ForeColor frame stays empty where a BackColor frame would otherwise be.
TEST(ControlPanelScreen, OpenedWithTheBuiltInLook) {
    testing::TempCwd cwd;  // no settings file: the built-in look
    // This state outlives the application, so values left by an earlier test in the same run could
    // change what the panel shows.
    controlPanelState() = {};
    Headless h;
    h.run([&] { h.app().form<frmControlPanel>().show(); });
    // The list has room for eight elements, so a ninth is reached only by scrolling; the "Sample"
    // row beneath it is a separate label. The small box in the ForeColor frame marks the current
    // colour. These rows hold characters only, so a wrong colour would not show here.
    const std::vector<std::string> expected = {
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░┌───────────────── Scrivex Control Panel ──────────────────┐░░░░░░░░░░",
        "░░░░░░░░░░│                                                          │░░░░░░░░░░",
        "░░░░░░░░░░│  Screen Element:         ┌ ForeColor ─────┐  ┌─────────┐ │░░░░░░░░░░",
        "░░░░░░░░░░│ AccessKey             ↑  │        ┌┐      │  │   OK    │ │░░░░░░░░░░",
        "░░░░░░░░░░│ Active Border         █  │        └┘      │  └─────────┘ │░░░░░░░░░░",
        "░░░░░░░░░░│ Command Button        ░  │                │              │░░░░░░░░░░",
        "░░░░░░░░░░│ Desktop               ░  │                │  ┌─────────┐ │░░░░░░░░░░",
        "░░░░░░░░░░│ Disabled Items        ░  └────────────────┘  │ Cancel  │ │░░░░░░░░░░",
        "░░░░░░░░░░│ Menus                 ░                      └─────────┘ │░░░░░░░░░░",
        "░░░░░░░░░░│ Menu Selected Items   ░                                  │░░░░░░░░░░",
        "░░░░░░░░░░│ Scrollbars            ↓                      ┌─────────┐ │░░░░░░░░░░",
        "░░░░░░░░░░│ Sample                                       │ Default │ │░░░░░░░░░░",
        "░░░░░░░░░░│                                              └─────────┘ │░░░░░░░░░░",
        "░░░░░░░░░░│                                                          │░░░░░░░░░░",
        "░░░░░░░░░░│ [ ] Three Dimensional    Wallpaper: Default          ↓   │░░░░░░░░░░",
        "░░░░░░░░░░│ [X] Window Shadow                                        │░░░░░░░░░░",
        "░░░░░░░░░░└──────────────────────────────────────────────────────────┘░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
    };
    // A failed EXPECT lets the test go on, so the reset below still runs.
    EXPECT_TRUE(screenIs(screenRows(h), expected));
    controlPanelState() = {};
}

}  // namespace
}  // namespace scrivex
