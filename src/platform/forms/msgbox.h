// Message box and input box: centred modal windows.
#pragma once

#include <string>
#include <string_view>

namespace scrivex {

namespace mb {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// Answers
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace mb

// Shows `text` (code page 437; lines break at CR or CR LF) with the buttons of `style` and
// returns the answer. Enter takes the first button; Esc is Cancel where there is one, else
// the first button. Access letters, Tab and arrows move between the buttons.
int messageBox(std::string_view text, int style = mb::OkOnly, std::string_view title = "");

// Shows the prompt and an entry box holding `defaultText` (selected). Returns the text, or
// "" when cancelled.
std::string inputBox(std::string_view prompt, std::string_view title = "",
                     std::string_view defaultText = "");

}  // namespace scrivex
