// Drawing helpers shared by the controls: the appearance table's colours, raised or flat
// borders and scroll bars.
#pragma once

#include <string_view>

#include "platform/base/geometry.h"
#include "platform/forms/appearance.h"
#include "platform/term/cell.h"

namespace scrivex {

class Painter;

// An entry of the living application's appearance table (the built-in value when there is
// no application).
int lookEntry(int entry);
inline Colour lookColour(int entry) {
    return static_cast<Colour>(lookEntry(entry) & 15);
}
bool lookThreeD();

// A border around `r`: with the 3-D look a light top-left and a dark bottom-right edge
// (raised), otherwise a single line in `flatFg`.
void borderBox(Painter& p, const Rect& r, Colour flatFg, Colour bg);

// Scroll bars in the appearance table's colours: arrows at both ends, a shaded track and a
// thumb at `pos` of `range` (range <= 0 draws no thumb).
void verticalScrollBar(Painter& p, int col, int top, int height, int pos, int range);
void horizontalScrollBar(Painter& p, int row, int left, int width, int pos, int range);

// Cells that a caption with "&" marks takes on the screen.
int captionWidth(std::string_view cp437);

}  // namespace scrivex
