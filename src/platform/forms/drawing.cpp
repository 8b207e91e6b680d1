/*
 * Draws a one-cell border inside a rectangle, either through the painter's plain box or, for the
 * 3-D look, cell by cell in a light and a dark colour.
 */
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
    // The last row and column lie one before bottom() and right(). The loops leave out the
    // corners, which have characters of their own.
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

}  // namespace scrivex
