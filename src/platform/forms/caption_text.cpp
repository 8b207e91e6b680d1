#include "platform/forms/caption_text.h"

#include "platform/base/letter_case.h"

namespace scrivex {

CaptionParts parseCaption(std::string_view s) {
    CaptionParts out;
    out.shown.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '&' && i + 1 < s.size()) {
            c = s[++i];
            if (c != '&' && out.accessAt < 0) out.accessAt = static_cast<int>(out.shown.size());
        }
        out.shown += c;
    }
    return out;
}

char accessKeyOf(std::string_view caption) {
    CaptionParts p = parseCaption(caption);
    if (p.accessAt < 0) return 0;
    return static_cast<char>(
        upperCaseChar(static_cast<unsigned char>(p.shown[static_cast<std::size_t>(p.accessAt)])));
}

int captionWidth(std::string_view caption) {
    return static_cast<int>(parseCaption(caption).shown.size());
}

std::string literalCaption(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace scrivex
