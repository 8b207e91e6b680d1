#include "platform/runtime/file_names.h"

#include <cstdint>

#include "platform/base/cp437_unicode.h"

namespace scrivex {

std::string nameForShowing(std::string_view diskName) {
    std::string out;
    out.reserve(diskName.size());
    for (std::size_t at = 0; at < diskName.size();) {
        const Utf8Char d = decodeUtf8At(diskName, at);
        if (!d.valid) {
            out.append(diskName.substr(at, d.length));  // not UTF-8: the bytes as they are
            at += d.length;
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
