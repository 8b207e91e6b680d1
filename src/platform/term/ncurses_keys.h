// Keys that ncurses leaves to us: the VT, xterm and rxvt sequences a terminfo entry may lack,
// and ncurses' extended key names (kLFT5 and the like). Used by the ncurses terminal only.
#pragma once

#include <optional>

#include "platform/term/input.h"

namespace scrivex::ncurses_keys {

// Binds the extra sequences in the current ncurses screen (those terminfo does not bind).
void installExtraKeys();
// The key of a code bound by installExtraKeys, if it is one.
std::optional<KeyEvent> extraKey(int code);
// The key of an extended ncurses key name such as "kLFT5"; nullopt for other names.
std::optional<KeyEvent> extendedKey(const char* name);

}  // namespace scrivex::ncurses_keys
