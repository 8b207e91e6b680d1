#include "platform/forms/appearance.h"

#include "platform/base/errors.h"

namespace scrivex {

namespace {

// The built-in look: a calm classic scheme of black on light grey windows over a blue
// desktop with the light-shade wallpaper, cyan title bars and red access letters (readable on
// both the grey menus and the grey buttons). Window shadows are on, the 3-D look is off.
//
//   entry  meaning                     value
//   0      access-key letters fg       4  red
//   1      active border bg            7  light grey
//   2      active border fg            0  black
//   3      window shadow               -1 on
//   4      command button fg           0  black
//   5      desktop bg                  1  blue
//   6      desktop fg                  7  light grey
//   7      wallpaper character         176 light shade
//   8      disabled items fg           8  grey
//   9      menu bg                     7  light grey
//   10     menu fg                     0  black
//   11     selected menu item bg       0  black
//   12     selected menu item fg       15 bright white
//   13     scroll bar bg               7  light grey
//   14     scroll bar fg               0  black
//   15     three-dimensional look      0  off
//   16     title bar bg                3  cyan
//   17     title bar fg                0  black
constexpr std::array<int, look::Count> kBuiltIn = {4, 7, 0, -1, 0, 1, 7, 176, 8,
                                                   7, 0, 0, 15, 7, 0, 0, 3,   0};

bool isSwitch(int entry) {
    return entry == look::Shadow || entry == look::ThreeD;
}

}  // namespace

const std::array<int, look::Count>& ScreenAppearance::builtIn() {
    return kBuiltIn;
}

int ScreenAppearance::get(int entry) const {
    if (entry < 0 || entry >= look::Count) throw PlatformError(kErrInvalidPropertyValue);
    return entries_[entry];
}

void ScreenAppearance::set(int entry, int value) {
    if (entry < 0 || entry >= look::Count) throw PlatformError(kErrInvalidPropertyValue);
    bool ok;
    if (isSwitch(entry))
        ok = value == -1 || value == 0;
    else if (entry == look::Wallpaper)
        ok = value >= 0 && value <= 255;
    else
        ok = value >= 0 && value <= 15;
    if (!ok) throw PlatformError(kErrInvalidPropertyValue);
    if (entries_[entry] == value) return;
    entries_[entry] = value;
    ++generation_;
}

}  // namespace scrivex
