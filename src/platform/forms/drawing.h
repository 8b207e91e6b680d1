// Drawing helpers shared by the controls: the appearance table's colours, raised or flat
// borders and scroll bars.
#pragma once

#include <string_view>

#include "platform/base/geometry.h"
#include "platform/forms/appearance.h"
#include "platform/term/cell.h"

namespace scrivex {

class Painter;

// A colour entry of an appearance table.
inline Colour lookColour(const ScreenAppearance& look, int entry) {
    return static_cast<Colour>(look.get(entry) & 15);
}

// A border around `r`: with the 3-D look a light top-left and a dark bottom-right edge
// (raised), otherwise a single line in `flatFg`.
void borderBox(Painter& p, const ScreenAppearance& look, const Rect& r, Colour flatFg, Colour bg);

// Scroll bars in the appearance table's colours: arrows at both ends, a shaded track and a
// thumb at `pos` of `range` (range <= 0 draws no thumb).
void verticalScrollBar(Painter& p, const ScreenAppearance& look, int col, int top, int height,
                       int pos, int range);
void horizontalScrollBar(Painter& p, const ScreenAppearance& look, int row, int left, int width,
                         int pos, int range);

// Cells that a caption with "&" marks takes on the screen.
int captionWidth(std::string_view cp437);

}  // namespace scrivex
