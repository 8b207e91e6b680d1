// The sixteen PC text colours on the kinds of terminal there are: which escape sequences show
// them, and how they fold where a terminal has only eight.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/term/cell.h"

namespace scrivex {

// How a terminal is given the PC colours.
enum class ColourMode {
    Eight,       // SGR 30-37 and 40-47 only; a bright foreground is bold (the Linux console)
    Sixteen,     // the terminal's own sixteen colours through SGR 90-97 and 100-107
    Indexed256,  // the nearest entries of the 256-colour palette to the PC's colours
    TrueColour,  // the PC's colours exactly, as 24-bit RGB
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour the PC's text screen showed for `c` (brown is #AA5500, light grey #AAAAAA).
Rgb pcRgb(Colour c);
// The entry of the xterm 256-colour palette (16 to 255, whose values are fixed, unlike the
// first sixteen) nearest to pcRgb(c).
int nearest256(Colour c);
// The RGB value of entry n (16 to 255) of the xterm 256-colour palette.
Rgb xterm256Rgb(int n);

// A pair of PC colours as an eight-colour terminal shows it: ANSI colour numbers 0 to 7 and
// bold for a bright foreground. A pair that would fold to one colour (white on light grey,
// grey on black) gets a foreground that stands out from the background instead, so that no
// text vanishes.
struct FoldedPair {
    int fg = 7;  // ANSI order: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan
    int bg = 0;
    bool bold = false;
    friend bool operator==(const FoldedPair&, const FoldedPair&) = default;
};
FoldedPair foldToEight(Colour fg, Colour bg);

// The ANSI colour number of the dim PC colour c & 7 (PC order has blue before red).
int ansiOfPc(Colour c);

// Chooses the colour mode from the terminal's name, the colours its description claims and
// the COLORTERM variable (empty when unset):
// - COLORTERM "truecolor" or "24bit": TrueColour (not on the Linux console, which has none);
// - 256 colours or more: Indexed256;
// - 16 colours, or a terminal of the xterm family (xterm, rxvt, VTE, konsole, tmux and screen
//   run in them), which shows SGR 90-97 and 100-107 whatever its description says: Sixteen;
// - otherwise (the Linux console, vt100 and the like): Eight.
ColourMode chooseColourMode(std::string_view term, int colours, std::string_view colorterm);

// True for terminal names of the xterm family.
bool xtermFamily(std::string_view term);

}  // namespace scrivex
