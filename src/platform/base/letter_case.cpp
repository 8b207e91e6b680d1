#include "platform/base/letter_case.h"

#include <array>

namespace scrivex {

namespace {

// Capitals of the bytes 0x80 to 0xA7; 0 means the byte is not a small letter.
// clang-format off
constexpr std::array<unsigned char, 0x28> kHighCapitals = {
    // 80: C cedilla, u umlaut, e acute, a circumflex, a umlaut, a grave, a ring, c cedilla
    0,   0x9A, 0x90, 'A', 0x8E, 'A', 0x8F, 0x80,
    // 88: e circumflex, e umlaut, e grave, i umlaut, i circumflex, i grave, A umlaut, A ring
    'E', 'E',  'E',  'I', 'I',  'I', 0,    0,
    // 90: E acute, ae, AE, o circumflex, o umlaut, o grave, u circumflex, u grave
    0,   0x92, 0,    'O', 0x99, 'O', 'U',  'U',
    // 98: y umlaut, O umlaut, U umlaut, cent, pound, yen, peseta, florin
    'Y', 0,    0,    0,   0,    0,   0,    0,
    // A0: a acute, i acute, o acute, u acute, n tilde, N tilde, ordinal a, ordinal o
    'A', 'I',  'O',  'U', 0xA5, 0,   0,    0,
};
// clang-format on

}  // namespace

unsigned char upperCaseChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 0x80 && c < 0x80 + kHighCapitals.size()) {
        unsigned char capital = kHighCapitals[c - 0x80];
        if (capital != 0) return capital;
    }
    return c;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(upperCaseChar(static_cast<unsigned char>(ch)));
    return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperCaseChar(static_cast<unsigned char>(a[i])) !=
            upperCaseChar(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace scrivex
