// The settings-file form shared by "Scrivex.ini" (the saved screen settings) and
// "Scrivex.def" (the factory settings): 19 lines, each one integer in the print form
// (" 7 ", "-1 ") ending in CR LF. Lines 1 to 18 are the screen appearance entries 0 to 17,
// line 19 the position of the wallpaper in the control panel's list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scrivex {

inline constexpr int kSettingsLines = 19;
inline constexpr int kWallpaperRow = 18;  // the row of the wallpaper position

using SettingsValues = std::array<std::int16_t, kSettingsLines>;

// No line of a settings file is longer than this, even with all 19 values on one line
// ("-32768, " nineteen times is 152 bytes); the line end is not counted.
inline constexpr std::size_t kMaxSettingsLineBytes = 255;
// The most of a file the reader looks at: 19 lines of the longest length with CR LF.
inline constexpr std::int64_t kMaxSettingsBytes = kSettingsLines * (kMaxSettingsLineBytes + 2);

// Reads the first 19 integers of the file; whatever follows them is ignored. Numbers are
// taken as the classic integer input takes them (blanks and line ends, CR LF or LF alone,
// separate them; a token that is no number reads as 0). The file must be a plain file and is
// opened without waiting (a FIFO or a device is refused with 75); only its first
// kMaxSettingsBytes are read. Raises PlatformError: the error of opening the file (53 when
// it is missing), 62 when it holds fewer than 19 numbers in that head, 6 when a number does
// not fit 16 bits or a line holding one is longer than kMaxSettingsLineBytes. The file is
// closed again in every case.
SettingsValues readSettingsFile(const std::string& path);

// The 19 values from the text of a settings file, by the rules of readSettingsFile.
// `complete`: the text is the whole file (else only its head, and a number running to its
// end may go on).
SettingsValues parseSettingsText(std::string_view text, bool complete = true);

// The 19 values in the settings-file form.
std::string formatSettings(const SettingsValues& values);

// Writes the 19 values in the settings-file form through replaceWholeFile (whole_file.h): a
// flushed temporary file under a name of its own renamed over `path`, so a failure leaves
// the previous file as it was and two programs saving at once each leave a whole file.
// Raises PlatformError when that fails; no temporary file stays.
void writeSettingsFile(const std::string& path, const SettingsValues& values);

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
