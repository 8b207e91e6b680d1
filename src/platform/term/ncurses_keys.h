// The key sequences of the terminal in use, as its terminfo description gives them. Used by
// the ncurses terminal only, to build the decoder's key table.
#pragma once

#include <vector>

#include "platform/term/key_table.h"

namespace scrivex::ncurses_keys {

// The description's key capabilities (cursor and editing keys, F1 to F60, the keypad, and
// ncurses' extended names such as kLFT5 for Ctrl+Left) of the current terminal.
std::vector<KeyBinding> terminfoKeys();

}  // namespace scrivex::ncurses_keys
