#include "accessories/controlpanel/control_panel.h"

#include <string>

#include "platform/base/cp437_unicode.h"
#include "platform/base/errors.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"

namespace scrivex {

namespace {

using K = ControlKind;
constexpr unsigned kNoTab = cf::NoTabStop;

// The window's layout, in client-area cells. Swatch i of each frame sits at top 2 * (i div 8),
// left 2 * (i mod 8) inside the frame's border, in colour i, with its mark
// drawn in 15 on the dark colours 0, 1, 6 and 8 and in 0 on the others. No swatch is a tab
// stop at design time: the panel makes the marked one of each frame a tab stop.
// The toolkit places a frame's controls relative to the frame's outer corner, so the swatch
// rows carry the one cell of border: top 1 + 2 * (i div 8), left 1 + 2 * (i mod 8).
// clang-format off
constexpr ControlSpec kLayout[] = {
    // kind           name               idx container top left h   w   caption               fg  bg  tab flags
    {K::Label,        "lblColorElement", -1, "",       1,  2,  1, 20, "Screen &Element:",    0,  7,  0},
    {K::ListBox,      "lstColorElement", -1, "",       2,  1,  8, 23, "",                    0,  7,  1},
    {K::Label,        "lblSample",       -1, "",      10,  1,  3, 23, "Sample",              0,  7,  2},
    {K::Frame,        "fraFC",           -1, "",       1, 26,  6, 18, "&ForeColor",          0,  7,  3},
    {K::PictureBox,   "picFColor",        0, "fraFC",   1,  1,  2,  2, "",                   15,  0,  4, kNoTab},
    {K::PictureBox,   "picFColor",        1, "fraFC",   1,  3,  2,  2, "",                   15,  1,  5, kNoTab},
    {K::PictureBox,   "picFColor",        2, "fraFC",   1,  5,  2,  2, "",                    0,  2,  6, kNoTab},
    {K::PictureBox,   "picFColor",        3, "fraFC",   1,  7,  2,  2, "",                    0,  3,  7, kNoTab},
    {K::PictureBox,   "picFColor",        4, "fraFC",   1,  9,  2,  2, "",                    0,  4,  8, kNoTab},
    {K::PictureBox,   "picFColor",        5, "fraFC",   1, 11,  2,  2, "",                    0,  5,  9, kNoTab},
    {K::PictureBox,   "picFColor",        6, "fraFC",   1, 13,  2,  2, "",                   15,  6, 10, kNoTab},
    {K::PictureBox,   "picFColor",        7, "fraFC",   1, 15,  2,  2, "",                    0,  7, 11, kNoTab},
    {K::PictureBox,   "picFColor",        8, "fraFC",   3,  1,  2,  2, "",                   15,  8, 12, kNoTab},
    {K::PictureBox,   "picFColor",        9, "fraFC",   3,  3,  2,  2, "",                    0,  9, 13, kNoTab},
    {K::PictureBox,   "picFColor",       10, "fraFC",   3,  5,  2,  2, "",                    0, 10, 14, kNoTab},
    {K::PictureBox,   "picFColor",       11, "fraFC",   3,  7,  2,  2, "",                    0, 11, 15, kNoTab},
    {K::PictureBox,   "picFColor",       12, "fraFC",   3,  9,  2,  2, "",                    0, 12, 16, kNoTab},
    {K::PictureBox,   "picFColor",       13, "fraFC",   3, 11,  2,  2, "",                    0, 13, 17, kNoTab},
    {K::PictureBox,   "picFColor",       14, "fraFC",   3, 13,  2,  2, "",                    0, 14, 18, kNoTab},
    {K::PictureBox,   "picFColor",       15, "fraFC",   3, 15,  2,  2, "",                    0, 15, 19, kNoTab},
    {K::Frame,        "fraBC",           -1, "",       7, 26,  6, 18, "&BackColor",          0,  7, 20},
    {K::PictureBox,   "picBColor",        0, "fraBC",   1,  1,  2,  2, "",                   15,  0, 21, kNoTab},
    {K::PictureBox,   "picBColor",        1, "fraBC",   1,  3,  2,  2, "",                   15,  1, 22, kNoTab},
    {K::PictureBox,   "picBColor",        2, "fraBC",   1,  5,  2,  2, "",                    0,  2, 23, kNoTab},
    {K::PictureBox,   "picBColor",        3, "fraBC",   1,  7,  2,  2, "",                    0,  3, 24, kNoTab},
    {K::PictureBox,   "picBColor",        4, "fraBC",   1,  9,  2,  2, "",                    0,  4, 25, kNoTab},
    {K::PictureBox,   "picBColor",        5, "fraBC",   1, 11,  2,  2, "",                    0,  5, 26, kNoTab},
    {K::PictureBox,   "picBColor",        6, "fraBC",   1, 13,  2,  2, "",                   15,  6, 27, kNoTab},
    {K::PictureBox,   "picBColor",        7, "fraBC",   1, 15,  2,  2, "",                    0,  7, 28, kNoTab},
    {K::PictureBox,   "picBColor",        8, "fraBC",   3,  1,  2,  2, "",                   15,  8, 29, kNoTab},
    {K::PictureBox,   "picBColor",        9, "fraBC",   3,  3,  2,  2, "",                    0,  9, 30, kNoTab},
    {K::PictureBox,   "picBColor",       10, "fraBC",   3,  5,  2,  2, "",                    0, 10, 31, kNoTab},
    {K::PictureBox,   "picBColor",       11, "fraBC",   3,  7,  2,  2, "",                    0, 11, 32, kNoTab},
    {K::PictureBox,   "picBColor",       12, "fraBC",   3,  9,  2,  2, "",                    0, 12, 33, kNoTab},
    {K::PictureBox,   "picBColor",       13, "fraBC",   3, 11,  2,  2, "",                    0, 13, 34, kNoTab},
    {K::PictureBox,   "picBColor",       14, "fraBC",   3, 13,  2,  2, "",                    0, 14, 35, kNoTab},
    {K::PictureBox,   "picBColor",       15, "fraBC",   3, 15,  2,  2, "",                    0, 15, 36, kNoTab},
    {K::CheckBox,     "chkThreeD",       -1, "",      13,  1,  1, 21, "&Three Dimensional",   0,  7, 37},
    {K::CheckBox,     "chkShadow",       -1, "",      14,  1,  1, 17, "Window &Shadow",       0,  7, 38},
    {K::Label,        "lblWallpaper",    -1, "",      13, 26,  1, 11, "&Wallpaper:",          0,  7, 39},
    {K::ComboBox,     "cboWallpaper",    -1, "",      13, 37,  1, 18, "",                     0,  7, 40},
    {K::CommandButton,"cmdOK",           -1, "",       1, 46,  3, 11, "OK",                   0,  7, 41, cf::Default},
    {K::CommandButton,"cmdCancel",       -1, "",       5, 46,  3, 11, "Cancel",               0,  7, 42},
    {K::CommandButton,"cmdDefault",      -1, "",       9, 46,  3, 11, "&Default",             0,  7, 43},
};
// clang-format on

constexpr int kRows = 17;
constexpr int kCols = 60;

constexpr const char* kElementNames[] = {
    "AccessKey", "Active Border",       "Command Button", "Desktop",   "Disabled Items",
    "Menus",     "Menu Selected Items", "Scrollbars",     "Title Bar",
};
constexpr const char* kWallpaperNames[] = {
    "Default", "Shading 1", "Shading 2", "Faces", "Dots", "Logo", "Bricks", "Window",
};

// Elements 0, 2 and 4 (access keys, command buttons, disabled items) have no background.
bool hasBackground(int element) {
    return element != 0 && element != 2 && element != 4;
}

constexpr const char* kSaveFailed =
    "Error writing to CONTROLP.INI file. Cannot save current settings.";
constexpr const char* kFactoryUnreadable = "Can't read factory settings file Scrivex.def.";

ScreenAppearance& table() {
    return app().appearance();
}

}  // namespace

ControlPanelState& controlPanelState() {
    static ControlPanelState state;
    return state;
}

frmControlPanel::frmControlPanel() : Form("frmControlPanel") {
    setCaption("Scrivex Control Panel");
    move({0, 0, kRows, kCols});
    setForeColor(0);
    setBackColor(7);
    addControls(kLayout);

    lstColorElement().onClick = [this](int) { lstColorElement_Click(); };
    for (int i = 0; i < 16; ++i) {
        PictureBox& fore = get<PictureBox>("picFColor", i);
        fore.onClick = [this](int index) { picFColor_Click(index); };
        fore.onKeyDown = [this](int index, int& code, int shift) {
            picFColor_KeyDown(index, code, shift);
        };
        fore.onGotFocus = [this](int index) { picFColor_GotFocus(index); };
        fore.onLostFocus = [this](int index) { picFColor_LostFocus(index); };
        PictureBox& back = get<PictureBox>("picBColor", i);
        back.onClick = [this](int index) { picBColor_Click(index); };
        back.onKeyDown = [this](int index, int& code, int shift) {
            picBColor_KeyDown(index, code, shift);
        };
        back.onGotFocus = [this](int index) { picBColor_GotFocus(index); };
        back.onLostFocus = [this](int index) { picBColor_LostFocus(index); };
    }
    cboWallpaper().onClick = [this](int) { cboWallpaper_Click(); };
    chkThreeD().onClick = [this](int) { chkThreeD_Click(); };
    chkShadow().onClick = [this](int) { chkShadow_Click(); };
    get<CommandButton>("cmdOK").onClick = [this](int) { cmdOK_Click(); };
    get<CommandButton>("cmdCancel").onClick = [this](int) { cmdCancel_Click(); };
    get<CommandButton>("cmdDefault").onClick = [this](int) { cmdDefault_Click(); };
}

// --- Loading ---

void frmControlPanel::Form_Load() {
    ControlPanelState& st = controlPanelState();
    // No focus moves while the file is applied; the table as it was is kept to fall back on.
    st.restoring = true;
    for (int i = 0; i < look::Count; ++i) {
        st.saved[kBeforeLoadColumn][i] = static_cast<std::int16_t>(table().get(i));
    }
    for (const char* name : kWallpaperNames) cboWallpaper().addItem(name);
    // Read and apply "Scrivex.ini", or fall back to the table as it was.
    applyLoadedSettings();
    // What was loaded is what Cancel goes back to.
    for (int i = 0; i < look::Count; ++i) {
        st.saved[kAcceptedColumn][i] = static_cast<std::int16_t>(table().get(i));
    }
    st.saved[kAcceptedColumn][kWallpaperRow] =
        static_cast<std::int16_t>(cboWallpaper().listIndex());
    // A box is ticked exactly when its switch is -1 (on).
    chkThreeD().setValue(-table().get(look::ThreeD));
    chkShadow().setValue(-table().get(look::Shadow));
    // Selecting the first element draws the sample and the marks.
    for (const char* name : kElementNames) lstColorElement().addItem(name);
    lstColorElement().setListIndex(0);
    // Centred, truncating: left 10, top 4 on an 80-by-25 screen.
    moveTo((app().screenRows() - height()) / 2, (app().screenCols() - width()) / 2);
    // Loading is no change of the user's.
    st.changed = false;
    st.restoring = false;
}

void frmControlPanel::applyLoadedSettings() {
    ControlPanelState& st = controlPanelState();
    try {
        const SettingsValues values = readSettingsFile(settingsFilePath());
        // Each entry goes into the table at once; the table refuses what it cannot hold.
        for (int i = 0; i < look::Count; ++i) table().set(i, values[i]);
        const int position = values[kWallpaperRow];
        if (position < 0 || position >= static_cast<int>(kWallpaperChars.size())) {
            raiseError(kErrInvalidPropertyValue);
        }
        selectWallpaper(position);
    } catch (const PlatformError&) {
        // Missing, short or refused: the screen keeps the look it had, with the "Default"
        // wallpaper, and nothing is said.
        for (int i = 0; i < look::Count; ++i) table().set(i, st.saved[kBeforeLoadColumn][i]);
        selectWallpaper(0);
    }
}

// --- Screen elements and swatches ---

PictureBox& frmControlPanel::swatch(Side side, int k) const {
    return get<PictureBox>(side == Side::Fore ? "picFColor" : "picBColor", k);
}

int& frmControlPanel::marked(Side side) const {
    ControlPanelState& st = controlPanelState();
    return side == Side::Fore ? st.markedFore : st.markedBack;
}

void frmControlPanel::markSwatch(Side side, int k) {
    static const std::string top = fromUtf8("┌┐");
    static const std::string bottom = fromUtf8("└┘");
    PictureBox& box = swatch(side, k);
    box.print(top);
    box.print(bottom);
    box.setTabStop(true);
}

void frmControlPanel::unmarkSwatch(Side side, int k) {
    PictureBox& box = swatch(side, k);
    box.setTabStop(false);
    box.cls();
}

int frmControlPanel::entryFor(Side side) const {
    const int element = lstColorElement().listIndex();
    if (element < 0) return -1;
    if (side == Side::Fore) return kElementMap[element];
    return hasBackground(element) ? kElementMap[element] - 1 : -1;
}

void frmControlPanel::lstColorElement_Click() {
    const int element = lstColorElement().listIndex();
    if (element < 0) return;
    const int entry = kElementMap[element];
    // The sample takes the element's colours; the back value is 0 for an element without a
    // background, whose BackColor frame hides.
    int back = 0;
    if (!hasBackground(element)) {
        fraBC().setVisible(false);
        lblSample().setBackColor(backColor());
    } else {
        fraBC().setVisible(true);
        back = table().get(entry - 1);
        lblSample().setBackColor(back);
    }
    const int fore = table().get(entry);
    lblSample().setForeColor(fore);
    // The marks move to the element's swatches; for an element without a background this
    // marks swatch 0 of the hidden frame.
    unmarkSwatch(Side::Fore, marked(Side::Fore));
    unmarkSwatch(Side::Back, marked(Side::Back));
    marked(Side::Fore) = fore;
    markSwatch(Side::Fore, fore);
    marked(Side::Back) = back;
    markSwatch(Side::Back, back);
}

void frmControlPanel::chooseColour(Side side, int k) {
    const int entry = entryFor(side);
    if (entry < 0) return;  // no element, or a background swatch of an element without one
    table().set(entry, k);
    if (side == Side::Fore) {
        lblSample().setForeColor(k);
    } else {
        lblSample().setBackColor(k);
    }
    unmarkSwatch(side, marked(side));
    markSwatch(side, k);
    marked(side) = k;
    controlPanelState().changed = true;
}

void frmControlPanel::picFColor_Click(int index) {
    chooseColour(Side::Fore, index);
}

void frmControlPanel::picBColor_Click(int index) {
    chooseColour(Side::Back, index);
}

void frmControlPanel::moveMarkByArrow(Side side, int keyCode) {
    if (keyCode < key::Left || keyCode > key::Down) return;
    const int entry = entryFor(side);
    if (entry < 0) return;
    int k = marked(side);
    unmarkSwatch(side, k);
    // Right and Left run round all sixteen; Up and Down switch rows in the same column.
    switch (keyCode) {
        case key::Right:
            k = k == 15 ? 0 : k + 1;
            break;
        case key::Left:
            k = k == 0 ? 15 : k - 1;
            break;
        case key::Down:
            k = k > 7 ? k - 8 : k + 8;
            break;
        case key::Up:
            k = k < 8 ? k + 8 : k - 8;
            break;
    }
    // The new colour goes into the table and the sample; the mark and the focus follow it.
    table().set(entry, k);
    if (side == Side::Fore) {
        lblSample().setForeColor(k);
    } else {
        lblSample().setBackColor(k);
    }
    markSwatch(side, k);
    marked(side) = k;
    swatch(side, k).setFocus();
    controlPanelState().changed = true;
}

void frmControlPanel::picFColor_KeyDown(int, int& keyCode, int) {
    moveMarkByArrow(Side::Fore, keyCode);
}

void frmControlPanel::picBColor_KeyDown(int, int& keyCode, int) {
    moveMarkByArrow(Side::Back, keyCode);
}

// While a swatch has the focus its frame's caption carries a "* " cue.
void frmControlPanel::picFColor_GotFocus(int) {
    fraFC().setCaption("* &ForeColor");
}
void frmControlPanel::picFColor_LostFocus(int) {
    fraFC().setCaption("&ForeColor");
}
void frmControlPanel::picBColor_GotFocus(int) {
    fraBC().setCaption("* &BackColor");
}
void frmControlPanel::picBColor_LostFocus(int) {
    fraBC().setCaption("&BackColor");
}

// --- Wallpaper and switches ---

void frmControlPanel::selectWallpaper(int position) {
    if (cboWallpaper().listIndex() == position) {
        cboWallpaper_Click();  // the list raises no Click for the same position
    } else {
        cboWallpaper().setListIndex(position);
    }
}

void frmControlPanel::cboWallpaper_Click() {
    ControlPanelState& st = controlPanelState();
    const int position = cboWallpaper().listIndex();
    if (position >= 0 && position < static_cast<int>(kWallpaperChars.size())) {
        table().set(look::Wallpaper, kWallpaperChars[position]);
        if (position == 7 && !st.restoring) cboWallpaper().setFocus();
    }
    st.changed = true;
}

void frmControlPanel::chkThreeD_Click() {
    table().set(look::ThreeD, -chkThreeD().value());
    controlPanelState().changed = true;
}

void frmControlPanel::chkShadow_Click() {
    table().set(look::Shadow, -chkShadow().value());
    controlPanelState().changed = true;
}

// --- OK, Cancel, Default ---

bool frmControlPanel::saveSettings() {
    SettingsValues values{};
    for (int i = 0; i < look::Count; ++i) values[i] = static_cast<std::int16_t>(table().get(i));
    values[kWallpaperRow] = static_cast<std::int16_t>(cboWallpaper().listIndex());
    try {
        writeSettingsFile(settingsFilePath(), values);
    } catch (const PlatformError&) {
        // The changed flag stays set, so closing asks whether to try again.
        messageBox(kSaveFailed, mb::OkOnly, "Control Panel");
        return false;
    }
    controlPanelState().changed = false;
    return true;
}

void frmControlPanel::cmdOK_Click() {
    saveSettings();
    unload();
}

void frmControlPanel::restoreAccepted() {
    ControlPanelState& st = controlPanelState();
    st.restoring = true;
    hide();
    for (int i = 0; i < look::Count; ++i) table().set(i, st.saved[kAcceptedColumn][i]);
    selectWallpaper(st.saved[kAcceptedColumn][kWallpaperRow]);
    st.changed = false;
    st.restoring = false;
}

void frmControlPanel::cmdCancel_Click() {
    restoreAccepted();
    unload();
}

// The factory settings are read and checked in full before anything is applied: a
// missing, short or refused file leaves the screen as it is and says so.
void frmControlPanel::cmdDefault_Click() {
    SettingsValues values{};
    try {
        values = readSettingsFile(factorySettingsPath());
        ScreenAppearance trial = table();
        for (int i = 0; i < look::Count; ++i) trial.set(i, values[i]);
        const int position = values[kWallpaperRow];
        if (position < 0 || position >= static_cast<int>(kWallpaperChars.size())) {
            raiseError(kErrInvalidPropertyValue);
        }
    } catch (const PlatformError&) {
        messageBox(kFactoryUnreadable, mb::OkOnly, "Control Panel");
        return;
    }
    for (int i = 0; i < look::Count; ++i) table().set(i, values[i]);
    // The wallpaper choice sets the changed flag, so closing asks the question.
    selectWallpaper(values[kWallpaperRow]);
}

// --- Closing question ---

void frmControlPanel::Form_Unload(int& cancel) {
    // Yes saves as OK does; when that fails again, the question comes back.
    while (controlPanelState().changed) {
        const int answer = messageBox("Save current settings in Scrivex.INI file?", mb::YesNoCancel,
                                      " Scrivex   Control Panel");
        if (answer == mb::Yes) {
            saveSettings();
        } else if (answer == mb::No) {
            restoreAccepted();
        } else {
            cancel = -1;
            return;
        }
    }
}

}  // namespace scrivex
