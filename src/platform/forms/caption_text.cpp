/*
 * Turns captions and messages into what drawing, key matching and layout need. A single scan in
 * parseCaption decides which marks vanish and where the access letter lands, and both the access
 * key and the width are read from its result, so they agree. Shortening walks the raw caption by
 * the same pairing rule, because its result must still carry its marks for a later parse. The
 * functions work on their arguments alone and keep no state.
 */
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
            // For "&File && &Edit" this gives "File & Edit" with accessAt 0: the doubled mark adds
            // one "&", and the mark before E is dropped without replacing the first letter.
            if (c != '&' && out.accessAt < 0) out.accessAt = static_cast<int>(out.shown.size());
        }
        out.shown += c;
    }
    return out;
}

char accessKeyOf(std::string_view caption) {
    CaptionParts p = parseCaption(caption);
    if (p.accessAt < 0) return 0;
    // The cast to unsigned char keeps bytes above 127 from turning negative where char is signed.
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

std::string fitCaption(std::string_view caption, int width) {
    if (captionWidth(caption) <= width) return std::string(caption);
    // The caption in cells: each cell's bytes ("&&", "&x" or one byte) and whether it is
    // the access letter.
    struct Unit {
        std::string_view bytes;
        bool access;
    };
    // Cutting by units rather than bytes never splits a mark from its letter.
    std::vector<Unit> units;
    for (std::size_t i = 0; i < caption.size();) {
        const bool mark = caption[i] == '&' && i + 1 < caption.size();
        const std::size_t n = mark ? 2 : 1;
        units.push_back({caption.substr(i, n), mark && caption[i + 1] != '&'});
        i += n;
    }
    static constexpr std::string_view kMark = "...";
    std::size_t head = 0;
    for (std::size_t i = 0; i < units.size() && i < 2; ++i) {
        if (units[i].access) {
            head = i + 1;
            if (head < units.size() && units[head].bytes == " ") ++head;
            break;
        }
    }
    std::string out;
    const int room = width - static_cast<int>(head) - static_cast<int>(kMark.size());
    if (room < 1) {
        // Too narrow for the mark: the first cells alone.
        for (int i = 0; i < width && i < static_cast<int>(units.size()); ++i) out += units[i].bytes;
        return out;
    }
    for (std::size_t i = 0; i < head; ++i) out += units[i].bytes;
    out += kMark;
    // With width 12, "&1 docs/notes.txt" has 16 units and a head of 2, so room is 12 - 2 - 3 = 7
    // and the result is "&1 ...tes.txt". There are more units than width here, so the tail cannot
    // overlap the head.
    for (std::size_t i = units.size() - static_cast<std::size_t>(room); i < units.size(); ++i)
        out += units[i].bytes;
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is skipped as a pair, or it would add an extra empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace scrivex
