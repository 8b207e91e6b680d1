// Drawing helpers shared by the controls: the appearance table's colours and the one border
// (raised with the 3-D look, flat without). The scroll bar is scroll_bar.h.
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

}  // namespace scrivex
