// The PC colours on the kinds of terminal there are: which mode each gets, and the SGR bytes
// the headless screen, emulating each with its real terminfo entry, sends for every one of
// the 16 x 16 colour pairs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/term/capabilities.h"
#include "platform/term/grid_terminal.h"
#include "platform/term/headless_screen.h"
#include "platform/term/palette.h"

namespace scrivex {
namespace {

TEST(ColourModes, FollowTheTerminalNotOnlyItsDescription) {
    struct Case {
        const char* term;
        int colours;
        const char* colorterm;
        ColourMode mode;
    };
    const Case cases[] = {
        {"xterm", 8, "", ColourMode::Sixteen},  // the family shows 90-97 whatever it claims
        {"xterm-color", 8, "", ColourMode::Sixteen},
        {"rxvt-unicode", 88, "", ColourMode::Sixteen},
        {"screen", 8, "", ColourMode::Sixteen},
        {"screen.xterm-256color", 256, "", ColourMode::Indexed256},
        {"tmux-256color", 256, "", ColourMode::Indexed256},
        {"xterm-256color", 256, "", ColourMode::Indexed256},
        {"xterm-256color", 256, "truecolor", ColourMode::TrueColour},
        {"xterm", 8, "24bit", ColourMode::TrueColour},
        {"vt220", 8, "yes", ColourMode::Eight},  // only the two known words count
        {"linux", 8, "", ColourMode::Eight},
        {"linux", 8, "truecolor", ColourMode::Eight},  // the console has no such colours
        {"vt100", 8, "", ColourMode::Eight},
        {"sun", 8, "", ColourMode::Eight},  // "s" and "st" are no prefix of it
        {"ansi16", 16, "", ColourMode::Sixteen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseColourMode(c.term, c.colours, c.colorterm), c.mode)
            << c.term << " " << c.colours << " " << c.colorterm;
}

TEST(ColourModes, ThePcPaletteOnTwoHundredFiftySixColours) {
    for (int c = 0; c < 16; ++c) {
        const Rgb want = pcRgb(Colour(c)), got = xterm256Rgb(nearest256(Colour(c)));
        EXPECT_GE(nearest256(Colour(c)), 16) << c;  // never the themable first sixteen
        EXPECT_LE(std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b),
                  24)
            << c;
        for (int d = 0; d < c; ++d) EXPECT_NE(nearest256(Colour(c)), nearest256(Colour(d)));
    }
    EXPECT_EQ(pcRgb(6), (Rgb{0xAA, 0x55, 0x00}));  // brown, not dim yellow
    EXPECT_EQ(pcRgb(7), (Rgb{0xAA, 0xAA, 0xAA}));  // light grey, well apart from white
    EXPECT_EQ(nearest256(7), 248);
    EXPECT_EQ(nearest256(15), 231);
}

// Every pair once: row = foreground, two cells per background (a letter and a block).
CellBuffer allPairs() {
    CellBuffer f(16, 32);
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 16; ++bg) {
            f.at(fg, 2 * bg) = Cell{'A', Colour(fg), Colour(bg)};
            f.at(fg, 2 * bg + 1) = Cell{0xB1, Colour(fg), Colour(bg)};  // ▒
        }
    return f;
}

struct Sent {
    ColourMode mode;
    std::string bytes;
    GridTerminal grid;
};

Sent sendAllPairs(const char* term, const char* colorterm) {
    auto caps = loadTerminalCaps(term, colorterm);
    EXPECT_TRUE(caps.has_value()) << "no terminfo entry for " << term;
    if (!caps) return {ColourMode::Eight, "", GridTerminal(16, 32, ColourMode::Eight)};
    HeadlessScreen screen(16, 32);
    screen.emulate(*caps);
    screen.present(allPairs(), std::nullopt);
    Sent s{caps->colourMode, screen.sent(), GridTerminal(16, 32, caps->colourMode, caps->bce)};
    s.grid.feed(s.bytes);
    return s;
}

// The bytes sent for one cell of `fg` on `bg` on a fresh screen.
std::string sendOne(const char* term, const char* colorterm, Colour fg, Colour bg) {
    auto caps = loadTerminalCaps(term, colorterm);
    if (!caps) return "";
    HeadlessScreen screen(1, 1);
    screen.emulate(*caps);
    screen.present(CellBuffer(1, 1, Cell{'A', fg, bg}), std::nullopt);
    return screen.sent();
}

bool hasParameter(const std::string& sgr, int p) {
    std::size_t at = 0;
    while (at <= sgr.size()) {
        std::size_t end = sgr.find(';', at);
        if (end == std::string::npos) end = sgr.size();
        if (sgr.substr(at, end - at) == std::to_string(p)) return true;
        at = end + 1;
    }
    return false;
}

TEST(ColourModes, XtermGetsSixteenColoursWithoutBold) {
    Sent s = sendAllPairs("xterm", "");
    ASSERT_EQ(s.mode, ColourMode::Sixteen);
    EXPECT_TRUE(showsFrame(s.grid.grid(), allPairs(), s.mode));
    bool brightBackground = false;
    for (const std::string& sgr : s.grid.sgrs()) {
        EXPECT_FALSE(hasParameter(sgr, 1)) << sgr;  // bright comes from 90-97, not bold
        for (int p = 100; p <= 107; ++p) brightBackground |= hasParameter(sgr, p);
    }
    EXPECT_TRUE(brightBackground);
    // Light blue on grey: 94 on 100.
    EXPECT_NE(sendOne("xterm", "", 9, 8).find("\x1b[94;100mA"), std::string::npos);
}

TEST(ColourModes, TwoHundredFiftySixColoursGetThePcPalette) {
    Sent s = sendAllPairs("xterm-256color", "");
    ASSERT_EQ(s.mode, ColourMode::Indexed256);
    EXPECT_TRUE(showsFrame(s.grid.grid(), allPairs(), s.mode));
    // Brown on light grey: entries 130 and 248, not the terminal's own yellow and white (the
    // grid refuses the sixteen-colour forms in this mode).
    EXPECT_NE(sendOne("xterm-256color", "", 6, 7).find("\x1b[38;5;130;48;5;248mA"),
              std::string::npos);
}

TEST(ColourModes, TrueColourGetsTheExactRgb) {
    Sent s = sendAllPairs("xterm-256color", "truecolor");
    ASSERT_EQ(s.mode, ColourMode::TrueColour);
    EXPECT_TRUE(showsFrame(s.grid.grid(), allPairs(), s.mode));
    EXPECT_NE(
        sendOne("xterm-256color", "truecolor", 6, 7).find("\x1b[38;2;170;85;0;48;2;170;170;170mA"),
        std::string::npos);
}

TEST(ColourModes, TheLinuxConsoleFoldsIntoReadablePairs) {
    Sent s = sendAllPairs("linux", "");
    ASSERT_EQ(s.mode, ColourMode::Eight);
    EXPECT_TRUE(showsFrame(s.grid.grid(), allPairs(), s.mode));
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 16; ++bg) {
            SCOPED_TRACE(::testing::Message() << fg << " on " << bg);
            const Cell got = s.grid.grid().at(fg, 2 * bg);
            EXPECT_NE(got.fg & 7, got.bg);            // never a colour on itself, bold or not
            EXPECT_EQ(got.bg, ansiOfPc(Colour(bg)));  // a bright background shows dim
            // Pairs that were apart and stay apart keep their colours: bold brightens.
            if (ansiOfPc(Colour(fg)) != ansiOfPc(Colour(bg))) {
                EXPECT_EQ(got.fg, ansiOfPc(Colour(fg)) + (fg >= 8 ? 8 : 0));
            }
        }
    }
    // The 3-D look's white on light grey, and a highlighted greyed-out item's grey on black.
    EXPECT_EQ(foldToEight(15, 7), (FoldedPair{0, 7, false}));
    EXPECT_EQ(foldToEight(8, 0), (FoldedPair{7, 0, false}));
    EXPECT_NE(sendOne("linux", "", 12, 9).find("\x1b[1;31;44mA"), std::string::npos);
}

}  // namespace
}  // namespace scrivex
