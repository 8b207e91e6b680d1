/*
 * Works back from a typed byte to its key press, so that 'a' and 'A' share code 65 and differ in
 * Shift.
 */
#include "platform/term/input.h"

namespace scrivex {

KeyEvent charKey(unsigned char ch) {
    KeyEvent k;
    k.ch = ch;
    if (ch >= 'a' && ch <= 'z') {
        k.code = ch - 32;
    } else if (ch >= 'A' && ch <= 'Z') {
        k.code = ch;
        k.shift = true;
    } else if (ch >= '0' && ch <= '9') {
        k.code = ch;
    } else if (ch == ' ') {
        k.code = key::Space;
    } else if (ch == key::Backspace || ch == key::Tab || ch == key::Enter || ch == key::Escape) {
        // Tested before the Ctrl range, which also covers 8, 9 and 13: byte 13 is Enter, not
        // Ctrl+M.
        k.code = ch;
    } else if (ch >= 1 && ch <= 26) {
        // Ctrl+letter types 1 to 26.
        k.code = 'A' + ch - 1;
        k.ctrl = true;
    } else {
        k.code = key::Char;
    }
    return k;
}

}  // namespace scrivex
