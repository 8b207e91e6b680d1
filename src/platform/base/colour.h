// The one colour type: a colour of the PC text screen.
#pragma once

#include <cstdint>

namespace scrivex {

// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, and 8 to 15 the
// bright forms of the same (8 grey ... 15 bright white). Every colour property, cell and
// table entry that holds a colour uses it.
using Colour = std::uint8_t;

inline constexpr int kColourCount = 16;

inline constexpr bool isColour(int value) {
    return value >= 0 && value < kColourCount;
}

}  // namespace scrivex
