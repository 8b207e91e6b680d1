/*
 * Turns the sixteen PC colours into what a terminal can show: RGB values, the nearest entry of the
 * 256-colour palette, or one of eight ANSI colours with bold for brightness. chooseColourMode()
 * picks the depth from the terminal's name, its colour count and COLORTERM. Colour arguments are
 * masked, so a value past the range wraps instead of reading outside a table.
 */
#include "platform/term/palette.h"

#include <array>

namespace scrivex {

namespace {

constexpr std::array<Rgb, 16> kPcRgb = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// PC numbers hold blue in bit 0 and red in bit 2, ANSI numbers the reverse: blue 1 becomes 4, cyan
// 3 becomes 6.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

std::array<int, 16> nearestTable() {
    std::array<int, 16> t{};
    for (int c = 0; c < 16; ++c) {
        // Entries 0 to 15 are skipped because users can redefine them in many terminals. Light
        // grey (170 each) lands on 248, a grey of 168, at distance 12.
        int best = 16, bestD = 1 << 30;
        for (int n = 16; n < 256; ++n) {
            const int d = distance(kPcRgb[c], xterm256Rgb(n));
            if (d < bestD) best = n, bestD = d;
        }
        t[c] = best;
    }
    return t;
}

bool startsWithName(std::string_view term, std::string_view family) {
    if (term.substr(0, family.size()) != family) return false;
    return term.size() == family.size() || term[family.size()] == '-' || term[family.size()] == '.';
}

}  // namespace

Rgb pcRgb(Colour c) {
    return kPcRgb[c & 15];
}

// Needs n from 16 to 255. 130 leaves 114, whose base-6 digits 3, 1, 0 give 175, 95, 0.
Rgb xterm256Rgb(int n) {
    if (n >= 232) {
        const auto v = static_cast<std::uint8_t>(8 + 10 * (n - 232));
        return {v, v, v};
    }
    n -= 16;
    return {static_cast<std::uint8_t>(kCubeLevels[(n / 36) % 6]),
            static_cast<std::uint8_t>(kCubeLevels[(n / 6) % 6]),
            static_cast<std::uint8_t>(kCubeLevels[n % 6])};
}

int nearest256(Colour c) {
    static const std::array<int, 16> table = nearestTable();
    return table[c & 15];
}

int ansiOfPc(Colour c) {
    return kAnsiOfPc[c & 7];
}

FoldedPair foldToEight(Colour fg, Colour bg) {
    FoldedPair p{ansiOfPc(fg), ansiOfPc(bg), (fg & 8) != 0};
    // Compared after folding, since light blue (9) on blue (1) also ends up as 4 on 4; it becomes
    // light grey, without bold.
    if (p.fg == p.bg) {
        // Same hue: black on the light colours (green, cyan, brown, light grey), light grey
        // on the dark ones.
        const int dim = bg & 7;
        const bool light = dim == 2 || dim == 3 || dim == 6 || dim == 7;
        p.fg = light ? 0 : 7;
        p.bold = false;
    }
    return p;
}

bool xtermFamily(std::string_view term) {
    static constexpr std::string_view kFamilies[] = {
        "xterm", "rxvt",      "vte",   "gnome",   "konsole", "tmux",  "screen", "st",
        "foot",  "alacritty", "kitty", "wezterm", "contour", "putty", "mintty", "iterm2"};
    for (std::string_view f : kFamilies)
        if (startsWithName(term, f)) return true;
    return false;
}

ColourMode chooseColourMode(std::string_view term, int colours, std::string_view colorterm) {
    const bool console = startsWithName(term, "linux");
    // The Linux console ignores COLORTERM here, and is judged by its colour count alone.
    if (!console && (colorterm == "truecolor" || colorterm == "24bit"))
        return ColourMode::TrueColour;
    if (colours >= 256) return ColourMode::Indexed256;
    if (colours >= 16 || xtermFamily(term)) return ColourMode::Sixteen;
    return ColourMode::Eight;
}

}  // namespace scrivex
