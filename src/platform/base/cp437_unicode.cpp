/*
 * Converts text between the one-byte code page 437 set and Unicode, with UTF-8 as the outside
 * form. Byte to character is an index into kGlyphs; character to byte is a binary search in a
 * sorted table built from kGlyphs and kAliases. fromUtf8 decodes one character at a time and maps
 * it to a byte, while toUtf8 looks up each byte's glyph and encodes it.
 */
#include "platform/base/cp437_unicode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace scrivex {

namespace {

// The glyph of every byte. 0 shows as a blank; 1 to 31 and 127 are the PC's glyphs for the
// control range, which the screen shows instead of acting on them.
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters that look like one of the set's glyphs and that a user may type or paste
// (Greek letters the PC used for mathematical signs, and the like).
constexpr std::pair<char32_t, std::uint8_t> kAliases[] = {
    {0x03B2, 0xE1},  // Greek beta, for sharp s
    {0x03BC, 0xE6},  // Greek mu, for micro
    {0x2126, 0xEA},  // ohm sign, for Omega
    {0x2211, 0xE4},  // n-ary summation, for Sigma
    {0x2205, 0xED},  // empty set, for phi
    {0x03D5, 0xED},  // phi symbol
    {0x2208, 0xEE},  // element of, for epsilon
    {0x00F0, 0xEB},  // eth, for delta
};

// Pairs of character and byte, ordered by character. There is room for 256 bytes plus the aliases,
// but bytes 1 to 31, 127 and 128 to 255 fill only 160 entries before the aliases follow.
struct Reverse {
    std::array<std::pair<char32_t, std::uint8_t>, 256 + std::size(kAliases)> entries{};
    // Sorting and searching stop here: the unused entries behind it are zero and would break the
    // ascending order.
    std::size_t count = 0;

    // Bytes 0x20 to 0x7E are left out because unicodeToCp437 answers for them without the table.
    Reverse() {
        // Byte 0 shares its blank with the space, so it has no way back.
        for (int b = 1; b < 256; ++b)
            if (b >= 0x80 || b < 0x20 || b == 0x7F)
                entries[count++] = {kGlyphs[b], std::uint8_t(b)};
        for (auto a : kAliases) entries[count++] = a;
        std::sort(entries.begin(), entries.begin() + count);
    }
    // Gives -1 when the character has no byte. The probe carries byte 0, the lowest, so
    // lower_bound cannot step past a pair with the same character.
    int find(char32_t ch) const {
        auto end = entries.begin() + count;
        auto it = std::lower_bound(entries.begin(), end, std::pair<char32_t, std::uint8_t>{ch, 0});
        return it != end && it->first == ch ? it->second : -1;
    }
};

// Built and sorted on the first call, then shared unchanged by later ones.
const Reverse& reverse() {
    static const Reverse r;
    return r;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
    return kGlyphs[byte];
}

int unicodeToCp437(char32_t ch) {
    // Control characters keep their own code, so both U+0007 and the bullet U+2022 give byte 7.
    if (ch < 0x80) return static_cast<int>(ch);
    return reverse().find(ch);
}

// Needs at < s.size(). The length returned is at least 1 even for malformed input, so a caller
// that advances by it always moves on.
Utf8Char decodeUtf8At(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte without a lead, or 0xF8 and above.
        return {0xFFFD, 1, false};
    }
    std::size_t length = 1;
    for (std::size_t k = 0; k < extra; ++k, ++length) {
        // The offending byte is not consumed: E2 82 41 gives a bad character of length 2, and 41
        // is then read as "A".
        if (at + length >= s.size() || (byte(at + length) & 0xC0) != 0x80)
            return {0xFFFD, length, false};
        cp = (cp << 6) | (byte(at + length) & 0x3F);
    }
    // Refuses overlong forms, such as C0 80 for 0, surrogates and values past the Unicode range.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0xFFFD, length, false};
    return {cp, length, true};
}

// Malformed input needs no test of its own: it arrives as U+FFFD, which has no byte and so becomes
// '?'.
std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8At(utf8, i);
        i += c.length;
        int b = unicodeToCp437(c.ch);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

// With keepControls, tab, line feed and carriage return stay control characters; otherwise they
// turn into their glyphs, a line feed into U+25D9. Byte 0 becomes a space and does not come back
// through fromUtf8.
std::string toUtf8(std::string_view cp437, bool keepControls) {
    std::string out;
    // Only an estimate, since a glyph can take three bytes; the string grows if needed.
    out.reserve(cp437.size() + cp437.size() / 2);
    for (char c : cp437) {
        auto b = static_cast<std::uint8_t>(c);
        if (keepControls && (b == '\t' || b == '\n' || b == '\r'))
            out.push_back(c);
        else
            appendUtf8(out, kGlyphs[b]);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        // U+2500 is written as E2 94 80: the top four bits, then two groups of six.
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

}  // namespace scrivex
