// The settings-file form shared by "Scrivex.ini" (the saved screen settings) and
// "Scrivex.def" (the factory settings): 19 lines, each one integer in the print form
// (" 7 ", "-1 ") ending in CR LF. Lines 1 to 18 are the screen appearance entries 0 to 17,
// line 19 the position of the wallpaper in the control panel's list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace scrivex {

inline constexpr int kSettingsLines = 19;
inline constexpr int kWallpaperRow = 18;  // the row of the wallpaper position

using SettingsValues = std::array<std::int16_t, kSettingsLines>;

// Reads the first 19 integers of the file; whatever follows them is ignored. Numbers are
// taken as the classic integer input takes them (blanks and line ends, CR LF or LF alone,
// separate them; a token that is no number reads as 0). Raises PlatformError: the error
// of opening the file (53 when it is missing), 62 when it holds fewer than 19 numbers,
// 6 when a number does not fit 16 bits. The file is closed again in every case.
SettingsValues readSettingsFile(const std::string& path);

// Writes the 19 values in the settings-file form. The content goes to a temporary file
// beside `path` (temporaryPathFor), which is then renamed over `path`, so a failure leaves
// the previous file as it was. Raises PlatformError when the temporary file cannot be
// created or written or the rename fails; the temporary file is then removed if it was
// created.
void writeSettingsFile(const std::string& path, const SettingsValues& values);

// The name the temporary file of writeSettingsFile gets: `path` with ".tmp" added.
std::string temporaryPathFor(const std::string& path);

// "Scrivex.ini" in the current directory, matched without regard to case (an existing
// "SCRIVEX.INI" is the settings file); the bare name when there is none.
std::string settingsFilePath();

// Where the factory settings are read from, the first that exists of:
//   1. "Scrivex.def" in the current directory (matched without regard to case);
//   2. share/scrivex/Scrivex.def beside the folder of the running binary (<bin>/../share);
//   3. Scrivex.def in the install prefix's data folder.
// When none exists, the bare name, whose opening then fails with 53.
std::string factorySettingsPath();

}  // namespace scrivex
