// The control panel: the window in which the user picks the colours of the screen
// elements, the desktop wallpaper, the three-dimensional look and the window shadow.
// Every choice is written straight into the application's screen appearance table, so it
// shows at once; OK keeps the choices in "Scrivex.ini", Cancel restores the values in
// force when the window was loaded, Default applies the factory settings "Scrivex.def".
//
// Loading the window (hidden, at start-up) is also how the saved settings reach the
// screen: the load step reads "Scrivex.ini" and applies it.
#pragma once

#include <array>

#include "accessories/controlpanel/settings_file.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace scrivex {

// The columns of ControlPanelState::saved.
inline constexpr int kBeforeLoadColumn =
    0;                                     // the entries just before the latest load read the file
inline constexpr int kAcceptedColumn = 1;  // entries and wallpaper position when it finished

// The panel's state that outlives its window. Lifetime: the whole run of the program; it is
// created on first use and kept across any number of unloads and loads of the window (a
// test that starts a fresh application resets it by assigning {}).
struct ControlPanelState {
    // saved[column][row]: rows 0 to 17 are appearance entries, row 18 the wallpaper
    // position. Each load overwrites both columns.
    std::array<SettingsValues, 2> saved{};
    bool changed = false;    // set by every change the user makes in the panel
    bool restoring = false;  // while loading and while Cancel restores: no focus moves
    int markedFore = 0;      // the foreground swatch carrying the selection mark
    int markedBack = 0;      // the background swatch carrying the selection mark
};

ControlPanelState& controlPanelState();

class frmControlPanel : public Form {
  public:
    frmControlPanel();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    // The element map: list position of lstColorElement -> appearance entry of its
    // foreground colour; the background entry, where there is one, is one below.
    static constexpr std::array<int, 9> kElementMap{0, 2, 4, 6, 8, 10, 12, 14, 17};
    // The character each wallpaper of cboWallpaper stores into entry 7.
    static constexpr std::array<int, 8> kWallpaperChars{176, 177, 178, 2, 254, 71, 8, 10};

  private:
    enum class Side { Fore, Back };

    // Reactions.
    void lstColorElement_Click();
    void picFColor_Click(int index);
    void picBColor_Click(int index);
    void picFColor_KeyDown(int index, int& keyCode, int shift);
    void picBColor_KeyDown(int index, int& keyCode, int shift);
    void picFColor_GotFocus(int index);
    void picFColor_LostFocus(int index);
    void picBColor_GotFocus(int index);
    void picBColor_LostFocus(int index);
    void cboWallpaper_Click();
    void chkThreeD_Click();
    void chkShadow_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDefault_Click();

    // Steps shared by the reactions.
    PictureBox& swatch(Side side, int k) const;
    int& marked(Side side) const;
    void markSwatch(Side side, int k);
    void unmarkSwatch(Side side, int k);
    // The appearance entry that a swatch of `side` sets for the selected element, or -1.
    int entryFor(Side side) const;
    void chooseColour(Side side, int k);
    void moveMarkByArrow(Side side, int keyCode);
    // Makes `position` the wallpaper selection and runs the wallpaper choice even when it
    // was already selected, so the position always decides entry 7.
    void selectWallpaper(int position);
    void applyLoadedSettings();
    // Writes the table and the wallpaper choice to the settings file; on failure says so and
    // keeps the changed flag. True when the file was written (the flag is then clear).
    bool saveSettings();
    // Hides the panel and puts back the table and wallpaper as they were last accepted,
    // without moving the focus; the changed flag is cleared.
    void restoreAccepted();

    // The controls, looked up by name.
    ListBox& lstColorElement() const { return get<ListBox>("lstColorElement"); }
    Label& lblSample() const { return get<Label>("lblSample"); }
    Frame& fraFC() const { return get<Frame>("fraFC"); }
    Frame& fraBC() const { return get<Frame>("fraBC"); }
    CheckBox& chkThreeD() const { return get<CheckBox>("chkThreeD"); }
    CheckBox& chkShadow() const { return get<CheckBox>("chkShadow"); }
    ComboBox& cboWallpaper() const { return get<ComboBox>("cboWallpaper"); }
};

}  // namespace scrivex
