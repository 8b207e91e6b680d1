// The real program under the terminal descriptions it is run with: on each, every character of
// the control panel and the editor behind it stays readable, and the bright colours come the
// way that kind of terminal allows (256-colour entries, the bright SGR colours, or bold on an
// eight-colour console).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

using Rgb = std::array<int, 3>;

// xterm's palette: the sixteen ANSI colours, the 6x6x6 cube and the grey ramp.
Rgb paletteEntry(int n) {
    static const Rgb ansi[16] = {{0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                                 {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                                 {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                 {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    if (n < 16) return ansi[n];
    if (n < 232) {
        static const int level[6] = {0, 95, 135, 175, 215, 255};
        n -= 16;
        return {level[n / 36], level[(n / 6) % 6], level[n % 6]};
    }
    const int grey = 8 + 10 * (n - 232);
    return {grey, grey, grey};
}

struct Pen {
    int fg = -1;  // palette entry, -1 for the terminal's default
    int bg = -1;
    bool bold = false;
    bool reverse = false;
};

// What the colours on a screen were made of.
struct Sgr {
    bool entries256 = false;  // 38;5 or 48;5
    bool bright = false;      // 90-97 or 100-107
    bool bold = false;
};

struct Cell {
    std::string ch;  // one UTF-8 character
    Rgb fg;
    Rgb bg;
};

// The cells of a captured screen (capture-pane -e), the pen carried from row to row. Bold
// brightens the eight dim foregrounds, as the Linux console shows it.
std::vector<std::vector<Cell>> cellsOf(const std::string& escaped, Sgr& used) {
    std::vector<std::vector<Cell>> rows(1);
    Pen pen;
    for (std::size_t i = 0; i < escaped.size();) {
        const unsigned char b = static_cast<unsigned char>(escaped[i]);
        if (b == '\n') {
            rows.emplace_back();
            ++i;
            continue;
        }
        if (b == 0x1b && i + 1 < escaped.size() && escaped[i + 1] == '[') {
            const std::size_t end =
                escaped.find_first_of("ABCDEFGHJKSTfmnsulh@`abcdeghijklopqrtvwxyz", i + 2);
            if (end == std::string::npos) break;
            if (escaped[end] == 'm') {
                std::vector<int> p;
                std::stringstream ps(escaped.substr(i + 2, end - i - 2));
                for (std::string n; std::getline(ps, n, ';');)
                    p.push_back(n.empty() ? 0 : std::stoi(n));
                if (p.empty()) p.push_back(0);
                for (std::size_t k = 0; k < p.size(); ++k) {
                    const int v = p[k];
                    if (v == 0) pen = Pen{};
                    if (v == 1) pen.bold = used.bold = true;
                    if (v == 22) pen.bold = false;
                    if (v == 7) pen.reverse = true;
                    if (v == 27) pen.reverse = false;
                    if (v >= 30 && v <= 37) pen.fg = v - 30;
                    if (v >= 40 && v <= 47) pen.bg = v - 40;
                    if (v >= 90 && v <= 97) pen.fg = v - 90 + 8, used.bright = true;
                    if (v >= 100 && v <= 107) pen.bg = v - 100 + 8, used.bright = true;
                    if (v == 39) pen.fg = -1;
                    if (v == 49) pen.bg = -1;
                    if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
                        (v == 38 ? pen.fg : pen.bg) = p[k + 2];
                        used.entries256 = true;
                        k += 2;
                    }
                }
            }
            i = end + 1;
            continue;
        }
        std::size_t len = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
        int fg = pen.fg;
        if (pen.bold && fg >= 0 && fg < 8) fg += 8;
        Rgb f = fg < 0 ? paletteEntry(7) : paletteEntry(fg);
        Rgb g = pen.bg < 0 ? paletteEntry(0) : paletteEntry(pen.bg);
        if (pen.reverse) std::swap(f, g);
        rows.back().push_back({escaped.substr(i, len), f, g});
        i += len;
    }
    return rows;
}

bool termKnown(const std::string& term) {
    return std::system(("infocmp " + term + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Terminals, EveryCharacterReadableAndTheBrightColoursAsEachTerminalAllows) {
    enum class Kind { Entries256, Bright, Bold };
    struct Case {
        const char* term;
        Kind kind;
    };
    for (const Case& c :
         {Case{"xterm-256color", Kind::Entries256}, Case{"tmux-256color", Kind::Entries256},
          Case{"xterm", Kind::Bright}, Case{"rxvt", Kind::Bright}, Case{"screen", Kind::Bright},
          Case{"linux", Kind::Bold}}) {
        SCOPED_TRACE(c.term);
        if (!termKnown(c.term)) {
            ADD_FAILURE() << "no terminal description " << c.term;
            continue;
        }
        TempFolder dir;
        TmuxSession::Options options;
        options.term = c.term;
        options.workingDirectory = dir.path();
        TmuxSession s(SCRIVEX_BIN, options);
        ASSERT_NO_FATAL_FAILURE(startEditor(s));
        // Desktop > Change Colours: sixteen swatches over the editor, its key bar in yellow on
        // blue below them.
        s.sendKeys({"M-d"});
        ASSERT_TRUE(s.waitForText("Change Colours")) << s.capture();
        s.sendKeys({"c"});
        ASSERT_TRUE(s.waitForText("Scrivex Control Panel")) << s.capture();

        Sgr used;
        const auto rows = cellsOf(s.capture(true), used);
        std::set<Rgb> backgrounds;
        int unreadable = 0;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t col = 0; col < rows[r].size(); ++col) {
                const Cell& cell = rows[r][col];
                backgrounds.insert(cell.bg);
                if (cell.ch != " " && cell.fg == cell.bg && ++unreadable <= 5) {
                    ADD_FAILURE() << "'" << cell.ch << "' at row " << r << ", column " << col
                                  << " is drawn in its background colour";
                }
            }
        EXPECT_EQ(unreadable, 0);
        switch (c.kind) {
            case Kind::Entries256:
                EXPECT_TRUE(used.entries256);
                EXPECT_FALSE(used.bright);
                EXPECT_GE(backgrounds.size(), 16u);
                break;
            case Kind::Bright:
                EXPECT_TRUE(used.bright);
                EXPECT_FALSE(used.entries256);
                EXPECT_FALSE(used.bold);
                EXPECT_GE(backgrounds.size(), 16u);
                break;
            case Kind::Bold:
                // Eight colours: bright text through bold, bright backgrounds as their dim ones.
                EXPECT_TRUE(used.bold);
                EXPECT_FALSE(used.bright);
                EXPECT_FALSE(used.entries256);
                EXPECT_LE(backgrounds.size(), 8u);
                break;
        }
        s.sendKeys({"C-F4"});
        ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
            return screen.find("Scrivex Control Panel") == std::string::npos;
        })) << s.capture();
        s.sendKeys({"F9"});
        ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS")) << s.capture();
        s.sendKeys({"Enter"});
        EXPECT_TRUE(s.waitForExit()) << s.capture();
    }
}

}  // namespace
}  // namespace scrivex::e2e
