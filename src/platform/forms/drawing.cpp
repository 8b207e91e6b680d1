#include "platform/forms/drawing.h"

#include "platform/forms/painter.h"

namespace scrivex {

void borderBox(Painter& p, const ScreenAppearance& look, const Rect& r, Colour flatFg, Colour bg) {
    if (!look.threeD()) {
        p.box(r, flatFg, bg);
        return;
    }
    // Light from the top left: bright edges there, dark ones at the bottom right.
    constexpr Colour kLight = 15;
    constexpr Colour kDark = 8;
    if (r.empty()) return;
    int b = r.bottom() - 1;
    int rt = r.right() - 1;
    for (int x = r.left + 1; x < rt; ++x) {
        p.put(r.top, x, 0xC4, kLight, bg);
        p.put(b, x, 0xC4, kDark, bg);
    }
    for (int y = r.top + 1; y < b; ++y) {
        p.put(y, r.left, 0xB3, kLight, bg);
        p.put(y, rt, 0xB3, kDark, bg);
    }
    p.put(r.top, r.left, 0xDA, kLight, bg);
    p.put(r.top, rt, 0xBF, kDark, bg);
    p.put(b, r.left, 0xC0, kLight, bg);
    p.put(b, rt, 0xD9, kDark, bg);
}

namespace {

int thumbAt(int length, int pos, int range) {
    if (length <= 0 || range <= 0) return -1;
    if (pos < 0) pos = 0;
    if (pos > range) pos = range;
    return static_cast<int>(static_cast<long long>(pos) * (length - 1) / range);
}

}  // namespace

void verticalScrollBar(Painter& p, const ScreenAppearance& look, int col, int top, int height,
                       int pos, int range) {
    if (height <= 0) return;
    Colour fg = lookColour(look, look::ScrollFg);
    Colour bg = lookColour(look, look::ScrollBg);
    p.put(top, col, 24, fg, bg);
    if (height == 1) return;
    p.put(top + height - 1, col, 25, fg, bg);
    int track = height - 2;
    for (int i = 0; i < track; ++i) p.put(top + 1 + i, col, 0xB0, fg, bg);
    int t = thumbAt(track, pos, range);
    if (t >= 0) p.put(top + 1 + t, col, 0xDB, fg, bg);
}

void horizontalScrollBar(Painter& p, const ScreenAppearance& look, int row, int left, int width,
                         int pos, int range) {
    if (width <= 0) return;
    Colour fg = lookColour(look, look::ScrollFg);
    Colour bg = lookColour(look, look::ScrollBg);
    p.put(row, left, 27, fg, bg);
    if (width == 1) return;
    p.put(row, left + width - 1, 26, fg, bg);
    int track = width - 2;
    for (int i = 0; i < track; ++i) p.put(row, left + 1 + i, 0xB0, fg, bg);
    int t = thumbAt(track, pos, range);
    if (t >= 0) p.put(row, left + 1 + t, 0xDB, fg, bg);
}

int captionWidth(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        ++n;
    }
    return n;
}

}  // namespace scrivex
