// Input events as the toolkit sees them, decoded from the terminal's bytes by InputDecoder.
#pragma once

#include <string>
#include <variant>

namespace scrivex {

// Key codes are the PC's virtual key codes, as a KeyDown reaction receives them.
namespace key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
// '0'..'9' are 48..57 and 'A'..'Z' are 65..90, whatever the case typed.
inline constexpr int F1 = 112;  // F1..F12 are 112..123
constexpr int F(int n) {
    return F1 + n - 1;
}
// A printable character that has no key code of its own (punctuation, accented letters).
inline constexpr int Char = 0;
}  // namespace key

// Shift mask of a KeyDown reaction.
namespace shiftmask {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shiftmask

struct KeyEvent {
    int code = 0;  // virtual key code (key::...)
    // The character the key types, a code page 437 byte: printable bytes, and 8, 9, 13, 27
    // for Backspace, Tab, Enter and Esc, and 1 to 26 for Ctrl+A to Ctrl+Z. 0 for keys that
    // type nothing (arrows, F-keys, Alt+letter).
    int ch = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    int shiftMask() const {
        return (shift ? shiftmask::Shift : 0) | (ctrl ? shiftmask::Ctrl : 0) |
               (alt ? shiftmask::Alt : 0);
    }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct MouseEvent {
    enum class Kind { Press, Release, Drag, DoubleClick, WheelUp, WheelDown };
    Kind kind = Kind::Press;
    int row = 0;  // screen cell, or relative to a control when passed to one
    int col = 0;
    int button = 1;  // 1 left, 2 middle, 3 right
    bool shift = false;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// The terminal changed size; the toolkit asks the terminal for the new size.
struct ResizeEvent {
    friend bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

// A character was typed that the PC character set cannot hold; the toolkit beeps.
struct RefusedCharEvent {
    friend bool operator==(const RefusedCharEvent&, const RefusedCharEvent&) = default;
};

// Text the user pasted into the terminal (bracketed paste): code page 437 bytes with one '\n'
// for each line break (CR, LF or CR LF) and '\t' for tabs; no other control bytes. `refused`
// counts the characters that the PC character set cannot hold, which are left out.
struct PasteEvent {
    std::string text;
    int refused = 0;
    friend bool operator==(const PasteEvent&, const PasteEvent&) = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, ResizeEvent, RefusedCharEvent, PasteEvent>;

// Builders used by tests and the backends.
inline KeyEvent keyOf(int code, bool shift = false, bool ctrl = false, bool alt = false) {
    KeyEvent k{code, 0, shift, ctrl, alt};
    if (code == key::Backspace || code == key::Tab || code == key::Enter || code == key::Escape)
        k.ch = code;
    if (code == key::Space) k.ch = ' ';
    if (ctrl && !alt && code >= 'A' && code <= 'Z') k.ch = code - 'A' + 1;
    return k;
}
inline KeyEvent ctrlKey(char letter) {
    int up = (letter >= 'a' && letter <= 'z') ? letter - 32 : letter;
    return keyOf(up, false, true);
}
inline KeyEvent altKey(char letter) {
    int up = (letter >= 'a' && letter <= 'z') ? letter - 32 : letter;
    return keyOf(up, false, false, true);
}
// The key that types one code page 437 byte (letters get their key code; Shift for capitals).
KeyEvent charKey(unsigned char ch);

}  // namespace scrivex
