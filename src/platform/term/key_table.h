// Byte sequences that terminals send for keys, and the keys they stand for. The decoder looks
// complete control sequences up here; the ncursesw backend adds the terminal's own from
// terminfo in front of the standard ones.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/term/input.h"

namespace scrivex {

struct KeyBinding {
    std::string bytes;  // "\x1b[A"
    KeyEvent key;
};

// The sequences that terminals of the VT, xterm, rxvt and Linux console families send whether
// or not the terminal description lists them (tmux, screen and a mismatched TERM send
// "Esc [ 1 ~" for Home, for instance), with xterm's modifier parameters, and the keypad in
// application mode.
const std::vector<KeyBinding>& standardKeys();

// The key of an F-key number as terminfo numbers them: kf1..kf12 plain, then xterm's groups
// of twelve for Shift, Ctrl, Ctrl+Shift and Alt (kf13 is Shift+F1).
KeyEvent functionKey(int terminfoNumber);

class KeyTable {
  public:
    // The standard sequences only.
    KeyTable();
    // `first` win over the standard sequences where both bind the same bytes. Only sequences
    // that begin with Esc [ or Esc O, or are one control byte, are kept: anything else would
    // shadow Alt+letter or typed text.
    explicit KeyTable(const std::vector<KeyBinding>& first);

    std::optional<KeyEvent> find(std::string_view bytes) const;

  private:
    void add(const KeyBinding& b);
    std::unordered_map<std::string, KeyEvent> keys_;
};

}  // namespace scrivex
