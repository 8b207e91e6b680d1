#include "platform/runtime/file_names.h"

#include <cstdint>

#include "platform/base/cp437_unicode.h"

namespace scrivex {

namespace {

// The character of the well-formed UTF-8 sequence at `at` and its length, or length 0 when
// the bytes there start none (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate or a value past U+10FFFF).
struct Decoded {
    char32_t ch = 0;
    std::size_t length = 0;
};

Decoded decodeAt(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t extra = 0;
    char32_t ch = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, ch = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, ch = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, ch = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    if (at + extra >= s.size()) return {};
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return {};
        ch = (ch << 6) | (byte(at + k) & 0x3F);
    }
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {};
    return {ch, extra + 1};
}

}  // namespace

std::string nameForShowing(std::string_view diskName) {
    std::string out;
    out.reserve(diskName.size());
    for (std::size_t at = 0; at < diskName.size();) {
        const Decoded d = decodeAt(diskName, at);
        if (d.length == 0) {
            out.push_back(diskName[at++]);  // not UTF-8: the byte as it is
            continue;
        }
        at += d.length;
        if (d.ch < 0x80) {
            out.push_back(static_cast<char>(d.ch));
            continue;
        }
        // Only the upper half of the set comes from characters above ASCII, so that
        // nameForDisk gives the same bytes back; the glyphs of the control range would not.
        const int b = unicodeToCp437(d.ch);
        out.push_back(b >= 0x80 ? static_cast<char>(b) : kNameStandIn);
    }
    return out;
}

std::string nameForDisk(std::string_view shown) {
    std::string out;
    out.reserve(shown.size() + shown.size() / 2);
    for (char c : shown) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            appendUtf8(out, cp437ToUnicode(b));
    }
    return out;
}

}  // namespace scrivex
