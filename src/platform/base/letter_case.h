// Letter case in the PC character set (code page 437), in which strings hold their bytes.
#pragma once

#include <string>
#include <string_view>

namespace scrivex {

// The capital of one byte: a to z, and the accented small letters, as the PC's own country
// table does it. Accented letters whose capital the character set has map to it (0x82 e
// acute to 0x90, 0x81 u umlaut to 0x9A); those without one map to the plain capital (0x85 a
// grave to 'A'). Every other byte is returned unchanged.
unsigned char upperCaseChar(unsigned char c);

// The upper-case text, byte by byte.
std::string upperCase(std::string_view text);

// Whether two texts are the same but for letter case, as upperCaseChar sees it.
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace scrivex
