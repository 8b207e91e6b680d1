// Code page 437, the PC character set in which documents, records and the screen hold their
// characters, and its mapping to Unicode for the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivex {

// The glyph shown for a byte. Control bytes 1 to 31 and 127 map to their PC glyphs
// (smiling faces, card suits, arrows, house); 0 maps to a blank.
char32_t cp437ToUnicode(std::uint8_t byte);

// The byte for a Unicode character, or -1 when the character set has none.
// ASCII maps to itself; the PC glyphs of the control range map back to their bytes.
int unicodeToCp437(char32_t ch);

// One character read from UTF-8 text: for a malformed sequence (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a value past U+10FFFF) `ch` is U+FFFD,
// `valid` is false, and `length` covers the lead byte and the continuation bytes read before
// the fault showed.
struct Utf8Char {
    char32_t ch = 0;
    std::size_t length = 1;
    bool valid = true;
};
Utf8Char decodeUtf8At(std::string_view utf8, std::size_t at);

// Converts UTF-8 text (for instance a literal in the source code) to code page 437 bytes;
// characters without a byte become '?'.
std::string fromUtf8(std::string_view utf8);

// Converts code page 437 bytes to UTF-8 as the screen shows them (control bytes as glyphs,
// except that keepControls leaves TAB, LF and CR as they are).
std::string toUtf8(std::string_view cp437, bool keepControls = false);

// Appends the UTF-8 encoding of one character.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace scrivex
