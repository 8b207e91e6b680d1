// The screen appearance table: 18 numbered entries of colours, switches and the wallpaper
// character that govern how the toolkit draws every window.
#pragma once

#include <array>

namespace scrivex {

namespace look {
inline constexpr int AccessKeyFg = 0;
inline constexpr int BorderBg = 1;
inline constexpr int BorderFg = 2;
inline constexpr int Shadow = 3;  // switch
inline constexpr int ButtonFg = 4;
inline constexpr int DesktopBg = 5;
inline constexpr int DesktopFg = 6;
inline constexpr int Wallpaper = 7;  // code page 437 character
inline constexpr int DisabledFg = 8;
inline constexpr int MenuBg = 9;
inline constexpr int MenuFg = 10;
inline constexpr int MenuSelBg = 11;
inline constexpr int MenuSelFg = 12;
inline constexpr int ScrollBg = 13;
inline constexpr int ScrollFg = 14;
inline constexpr int ThreeD = 15;  // switch
inline constexpr int TitleBg = 16;
inline constexpr int TitleFg = 17;
inline constexpr int Count = 18;
}  // namespace look

class ScreenAppearance {
  public:
    // The toolkit's built-in look; the installed factory settings file holds the same values.
    static const std::array<int, look::Count>& builtIn();

    ScreenAppearance() : entries_(builtIn()) {}

    int get(int entry) const;  // raises error 380 for an entry outside 0..17
    // Raises PlatformError 380 "Invalid property value" for an entry outside 0..17, a colour
    // outside 0..15, a switch other than -1 or 0, or a character outside 0..255; the table is
    // then unchanged. A successful change marks the screen for redrawing.
    void set(int entry, int value);

    bool shadow() const { return entries_[look::Shadow] == -1; }
    bool threeD() const { return entries_[look::ThreeD] == -1; }

    // Bumped by every change, so the application knows to redraw.
    unsigned generation() const { return generation_; }

  private:
    std::array<int, look::Count> entries_;
    unsigned generation_ = 0;
};

}  // namespace scrivex
