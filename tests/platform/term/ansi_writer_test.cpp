#include "platform/term/ansi_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "platform/base/cp437_unicode.h"
#include "platform/term/grid_terminal.h"

namespace scrivex {
namespace {

// An 80x25 screen as the editor draws it: a framed window, the title, a menu bar, and a text
// box 78 columns wide whose right-hand column is a scroll bar, inside the window's border.
struct EditorScreen {
    static constexpr Colour kText = 7, kTextBg = 1;
    CellBuffer frame{25, 80};
    std::vector<std::string> lines;
    int firstCol = 0;  // the text box's view scrolled sideways

    EditorScreen() {
        for (int r = 0; r < 22; ++r) {
            std::string s =
                "Line " + std::to_string(r) + ": the quick brown fox jumps over the lazy dog";
            if (r % 3 == 0) s += " and keeps on running past the edge of the box, far away";
            lines.push_back(s);
        }
        compose();
    }
    void compose() {
        frame.fill(Cell{' ', 0, 7});
        for (int c = 0; c < 80; ++c) {
            frame.at(0, c) = Cell{0xCD, 15, 1};
            frame.at(24, c) = Cell{0xCD, 15, 1};
        }
        for (int r = 1; r < 24; ++r) {
            frame.at(r, 0) = Cell{0xBA, 15, 1};
            frame.at(r, 79) = Cell{0xBA, 15, 1};
        }
        frame.at(0, 0) = Cell{0xC9, 15, 1};
        frame.at(0, 79) = Cell{0xBB, 15, 1};
        frame.at(24, 0) = Cell{0xC8, 15, 1};
        frame.at(24, 79) = Cell{0xBC, 15, 1};
        std::string title = " Untitled ";
        for (std::size_t i = 0; i < title.size(); ++i)
            frame.at(0, 35 + int(i)) = Cell{std::uint8_t(title[i]), 15, 3};
        std::string menu = " File  Edit  Search  Options  Help";
        for (std::size_t i = 0; i < menu.size(); ++i) frame.at(1, 1 + int(i)).ch = menu[i];
        for (int r = 0; r < 22; ++r) {
            for (int c = 0; c < 77; ++c) {
                const std::string& s = lines[r];
                const int x = firstCol + c;
                frame.at(2 + r, 1 + c) =
                    Cell{std::uint8_t(x < int(s.size()) ? s[x] : ' '), kText, kTextBg};
            }
            frame.at(2 + r, 78) = Cell{std::uint8_t(r == 0    ? 24
                                                    : r == 21 ? 25
                                                    : r == 4  ? 219
                                                              : 176),
                                       1, 7};
        }
    }
};

struct Replay {
    AnsiWriter writer;
    GridTerminal term;
    std::size_t lastBytes = 0;
    Replay(TerminalCaps caps, int rows, int cols)
        : writer(caps, rows, cols), term(rows, cols, caps.colourMode, caps.bce) {}
    void show(const CellBuffer& frame, std::optional<Point> caret, FrameRows rows = {}) {
        writer.setFrame(frame, rows);
        writer.setCaret(caret);
        const std::string& out = writer.flush();
        lastBytes = out.size();
        term.feed(out);
    }
};

TEST(TerminalCaps, ExpandsTerminfoParameters) {
    struct Case {
        const char* cap;
        int p1, p2;
        const char* want;
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 4, 11, "\x1b[5;12H"},
        {"\x1b[%p1%d@", 3, 0, "\x1b[3@"},
        {"\x1bY%p1%' '%+%c%p2%' '%+%c", 1, 2, "\x1bY!\""},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 3, 0, "\x1b[33m"},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0, "\x1b[94m"},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 200, 0,
         "\x1b[38;5;200m"},
        {"\x1b[%p1%03dX$<5>", 7, 0, "\x1b[007X"},
        {"%p1%{0}%/%d", 7, 0, "0"},  // division by zero is no crash
        {"\x1b[%", 1, 0, "\x1b["},   // truncated
        // Crafted entries: arithmetic wraps in 32 bits instead of overflowing.
        {"%p1%p2%/%d", INT_MIN, -1, "-2147483648"},
        {"%p1%p2%m%d", INT_MIN, -1, "0"},
        {"%p1%p2%*%d", INT_MAX, 2, "-2"},
        {"%p1%p2%+%d", INT_MAX, 1, "-2147483648"},
        {"%i%p1%d", INT_MAX, 0, "-2147483648"},
        {"%{99999999999}%d", 0, 0, "1215752191"},
        {"%p1%0999999999d|%p1%.99999d|", 5, 0, "||"},     // widths no terminal needs
        {"%p1%Pa%ga%ga%+%d%gz%d", 5, 0, "100"},           // variables
        {"%p1%:-3d|%p1%#x|%p1%01-d", 5, 0, "5  |0x5|d"},  // flags; malformed: no number
    };
    for (const Case& c : cases) EXPECT_EQ(expandCapability(c.cap, c.p1, c.p2), c.want) << c.cap;
}

TEST(AnsiWriter, ColoursFollowThePcOrder) {
    struct Case {
        Colour fg, bg;
        ColourMode mode;
        const char* sgr;
    };
    const Case cases[] = {
        {1, 4, ColourMode::Sixteen, "\x1b[34;41m"},    // blue on red
        {3, 6, ColourMode::Sixteen, "\x1b[36;43m"},    // cyan on brown (dim yellow)
        {9, 12, ColourMode::Sixteen, "\x1b[94;101m"},  // bright blue on bright red
        {14, 0, ColourMode::Sixteen, "\x1b[93;40m"},   // yellow
        {9, 12, ColourMode::Eight, "\x1b[1;34;41m"},   // bold for bright, dim background
        {15, 7, ColourMode::Eight, "\x1b[30;47m"},     // not white on white
        {6, 7, ColourMode::Indexed256, "\x1b[38;5;130;48;5;248m"},  // brown on light grey
        {6, 7, ColourMode::TrueColour, "\x1b[38;2;170;85;0;48;2;170;170;170m"},
    };
    for (const Case& c : cases) {
        TerminalCaps caps = TerminalCaps::xterm256();
        caps.colourMode = c.mode;
        AnsiWriter w(caps, 1, 2);
        CellBuffer f(1, 2, Cell{'x', c.fg, c.bg});
        w.setFrame(f);
        w.setCaret(std::nullopt);
        std::string out = w.flush();
        EXPECT_NE(out.find(std::string(c.sgr) + "xx"), std::string::npos)
            << int(c.fg) << "/" << int(c.bg) << " in mode " << int(c.mode);
    }
}

TEST(AnsiWriter, SendsNothingWhenNothingChanged) {
    EditorScreen ed;
    Replay rp(TerminalCaps::xterm256(), 25, 80);
    rp.show(ed.frame, Point{2, 1});
    EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, ColourMode::Indexed256));
    EXPECT_GT(rp.lastBytes, 2000u);
    rp.show(ed.frame, Point{2, 1});
    EXPECT_EQ(rp.lastBytes, 0u);
    EXPECT_EQ(rp.writer.stats().frames, 2u);
    EXPECT_EQ(rp.writer.stats().cellsSkipped, 2000u + (2000u - rp.writer.stats().cellsWritten));
}

// The budgets of one typed character in the editor.
TEST(AnsiWriter, OneTypedCharacterCostsAFewDozenBytes) {
    for (bool withInsert : {true, false}) {
        TerminalCaps caps = TerminalCaps::xterm256();
        if (!withInsert) caps.ich = caps.ich1 = caps.dch = caps.dch1 = "";
        EditorScreen ed;
        Replay rp(caps, 25, 80);
        rp.show(ed.frame, Point{2, 1});

        // At the end of line 1 (screen row 3).
        ed.lines[1] += 'x';
        ed.compose();
        int endCol = 1 + int(ed.lines[1].size());
        rp.show(ed.frame, Point{3, endCol});
        EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, ColourMode::Indexed256));
        EXPECT_EQ(rp.term.cursor(), (Point{3, endCol}));
        EXPECT_LT(rp.lastBytes, 40u);

        // In the middle of line 3 (screen row 5), which runs past the box's right edge.
        CellBuffer before = ed.frame;
        ed.lines[3].insert(10, 1, 'Q');
        ed.compose();
        int changed = 0;
        for (int c = 0; c < 80; ++c) changed += before.at(5, c) != ed.frame.at(5, c);
        rp.show(ed.frame, Point{5, 12});
        EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, ColourMode::Indexed256));
        EXPECT_EQ(rp.term.cursor(), (Point{5, 12}));
        std::size_t oneMove = expandCapability(caps.cup, 5, 11).size();
        // The plain diff also has to bring the caret back from the end of the row.
        EXPECT_LE(rp.lastBytes, std::size_t(changed) + oneMove * (withInsert ? 1 : 2));
        if (withInsert) {
            EXPECT_EQ(rp.term.sequences("@"), 1);
            EXPECT_LT(rp.lastBytes, 50u);  // well under half of the plain rewrite
        }

        // Deleting it again slides the row back.
        ed.lines[3].erase(10, 1);
        ed.compose();
        const int deletesBefore = rp.term.sequences("P");
        rp.show(ed.frame, Point{5, 11});
        EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, ColourMode::Indexed256));
        if (withInsert) {
            EXPECT_GT(rp.term.sequences("P"), deletesBefore);
            EXPECT_LT(rp.lastBytes, 50u);
        }
    }
}

// The wide box's view jumps sideways by half its width: every row slides by the terminal's
// delete-character and back by insert-character at the scroll bar, and only the cells that
// come into view are written.
TEST(AnsiWriter, SidewaysJumpSlidesEveryRowAndPaintsOnlyWhatComesIntoView) {
    for (bool bce : {true, false}) {
        SCOPED_TRACE(bce ? "bce" : "no bce");
        TerminalCaps caps = TerminalCaps::xterm256();
        caps.bce = bce;
        EditorScreen ed;
        for (std::string& line : ed.lines) line += " and then some more words to run on with";
        ed.compose();
        Replay rp(caps, 25, 80);
        rp.show(ed.frame, Point{2, 1});
        std::size_t textCells = 0;  // the cells of text that come into view
        for (const std::string& line : ed.lines)
            for (int x = 77; x < 77 + 38; ++x) textCells += x < int(line.size()) && line[x] != ' ';

        for (int jump : {38, -38}) {
            SCOPED_TRACE(jump);
            ed.firstCol += jump;
            ed.compose();
            const int deletes = rp.term.sequences("P"), inserts = rp.term.sequences("@");
            rp.show(ed.frame, Point{5, 40});
            EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, ColourMode::Indexed256));
            EXPECT_EQ(rp.term.cursor(), (Point{5, 40}));
            EXPECT_EQ(rp.term.sequences("P") - deletes, 22);
            EXPECT_EQ(rp.term.sequences("@") - inserts, 22);
        }
        // Against the plain diff of the same jump: well under its bytes, with bce about a
        // move and two slides a row (some 22 bytes) and the text that came into view.
        TerminalCaps plainCaps = caps;
        plainCaps.ich = plainCaps.ich1 = plainCaps.dch = plainCaps.dch1 = "";
        std::size_t sent[2] = {0, 0};
        for (int plain : {0, 1}) {
            Replay one(plain ? plainCaps : caps, 25, 80);
            ed.firstCol = 0;
            ed.compose();
            one.show(ed.frame, Point{5, 40});
            ed.firstCol = 38;
            ed.compose();
            one.show(ed.frame, Point{5, 40});
            EXPECT_TRUE(showsFrame(one.term.grid(), ed.frame, ColourMode::Indexed256));
            sent[plain] = one.lastBytes;
        }
        EXPECT_LT(sent[0] * 10, sent[1] * (bce ? 6 : 8)) << sent[0] << " vs " << sent[1];
        if (bce) {
            EXPECT_LT(sent[0], 22 * 24 + textCells * 2) << sent[0];
        }
    }
}

// Random edits of every kind, replayed through the grid: the terminal must always end up
// showing the frame, whatever the writer chose to send.
TEST(AnsiWriter, ReplayedOutputReproducesEveryFrame) {
    struct Variant {
        const char* name;
        ColourMode mode;
        bool bce;
        bool slides;
        bool lastColumnSafe;
    };
    const Variant variants[] = {
        {"xterm-256color", ColourMode::Indexed256, true, true, true},
        {"true colour", ColourMode::TrueColour, true, true, true},
        {"sixteen colours, no bce", ColourMode::Sixteen, false, true, true},
        {"eight colours", ColourMode::Eight, true, true, true},
        {"no insert or delete", ColourMode::Sixteen, true, false, true},
        {"no last-column glitch", ColourMode::Sixteen, true, true, false},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        TerminalCaps caps = TerminalCaps::xterm256();
        caps.colourMode = v.mode;
        caps.bce = v.bce;
        caps.lastColumnSafe = v.lastColumnSafe;
        if (!v.slides) caps.ich = caps.dch = caps.dch1 = "";
        const int rows = 12, cols = 40;
        Replay rp(caps, rows, cols);
        std::mt19937 rng(1234);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        auto randomCell = [&] {
            static const std::uint8_t glyphs[] = {'a',  'b',  ' ',  0,    0xB0,
                                                  0xC4, 0x01, 0xFF, 0xDB, 'Z'};
            return Cell{glyphs[pick(10)], Colour(pick(16)), Colour(pick(16))};
        };
        CellBuffer f(rows, cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) f.at(r, c) = randomCell();
        for (int step = 0; step < 400; ++step) {
            int r = pick(rows);
            switch (pick(6)) {
                case 0: {  // insert k cells inside a box that ends before the right edge
                    int end = cols - 1 - pick(3), at = pick(end), k = 1 + pick(3);
                    for (int c = end; c >= at + k; --c) f.at(r, c) = f.at(r, c - k);
                    for (int c = at; c < at + k && c <= end; ++c) f.at(r, c) = randomCell();
                    break;
                }
                case 1: {  // delete k cells
                    int end = cols - 1 - pick(3), at = pick(end), k = 1 + pick(3);
                    for (int c = at; c <= end - k; ++c) f.at(r, c) = f.at(r, c + k);
                    for (int c = std::max(at, end - k + 1); c <= end; ++c)
                        f.at(r, c) = randomCell();
                    break;
                }
                case 2:
                    for (int n = pick(8); n >= 0; --n) f.at(pick(rows), pick(cols)) = randomCell();
                    break;
                case 3: {  // recolour a run
                    int at = pick(cols), len = pick(cols - at) + 1;
                    Colour bg = Colour(pick(16));
                    for (int c = at; c < at + len; ++c) f.at(r, c).bg = bg;
                    break;
                }
                case 4:
                    for (int c = 0; c < cols; ++c) f.at(r, c) = randomCell();
                    break;
                case 5:
                    f.at(rows - 1, cols - 1) = randomCell();
                    break;
            }
            std::optional<Point> caret;
            if (pick(4) != 0) caret = Point{pick(rows), pick(cols)};
            if (step == 200) rp.writer.invalidate();  // as after the command shell
            rp.show(f, caret);
            CellBuffer want = f;
            if (!v.lastColumnSafe)
                want.at(rows - 1, cols - 1) = rp.term.grid().at(rows - 1, cols - 1);
            ASSERT_TRUE(showsFrame(rp.term.grid(), want, v.mode)) << "step " << step;
            ASSERT_EQ(rp.term.caretShown(), caret.has_value()) << "step " << step;
            if (caret) {
                ASSERT_EQ(rp.term.cursor(), *caret) << "step " << step;
            }
        }
        // The slides were really exercised, not only the plain diff.
        if (v.slides) {
            EXPECT_GT(rp.term.sequences("@"), 10);
            EXPECT_GT(rp.term.sequences("P"), 10);
        }
    }
}

TEST(AnsiWriter, FramesOfAnotherSizeAreClippedOrPadded) {
    Replay rp(TerminalCaps::xterm256(), 3, 5);
    CellBuffer big(5, 9, Cell{'x', 2, 1});
    rp.show(big, std::nullopt);
    EXPECT_TRUE(
        showsFrame(rp.term.grid(), CellBuffer(3, 5, Cell{'x', 2, 1}), ColourMode::Indexed256));
    CellBuffer small(1, 2, Cell{'y', 2, 1});
    rp.show(small, std::nullopt);
    CellBuffer want(3, 5);  // padding is the default blank
    want.at(0, 0) = want.at(0, 1) = Cell{'y', 2, 1};
    EXPECT_TRUE(showsFrame(rp.term.grid(), want, ColourMode::Indexed256));

    rp.writer.resize(4, 6);
    rp.term = GridTerminal(4, 6, ColourMode::Indexed256, true);
    rp.show(big, Point{3, 5});
    EXPECT_TRUE(
        showsFrame(rp.term.grid(), CellBuffer(4, 6, Cell{'x', 2, 1}), ColourMode::Indexed256));
}

// Rows said to be unchanged are not compared; after a resize every row is, whatever the
// caller says, since the writer then holds no frame to keep rows of.
TEST(AnsiWriter, RowsOutsideTheChangedOnesAreNotCompared) {
    Replay rp(TerminalCaps::xterm256(), 4, 6);
    CellBuffer f(4, 6, Cell{'a', 7, 0});
    rp.show(f, std::nullopt, FrameRows{0, 0});
    EXPECT_TRUE(showsFrame(rp.term.grid(), f, ColourMode::Indexed256));
    f.at(1, 2) = Cell{'b', 7, 0};
    f.at(3, 0) = Cell{'c', 7, 0};
    rp.show(f, std::nullopt, FrameRows{1, 2});
    CellBuffer want(4, 6, Cell{'a', 7, 0});
    want.at(1, 2) = Cell{'b', 7, 0};
    EXPECT_TRUE(showsFrame(rp.term.grid(), want, ColourMode::Indexed256));

    rp.writer.resize(4, 6);
    rp.term = GridTerminal(4, 6, ColourMode::Indexed256, true);
    rp.show(f, std::nullopt, FrameRows{0, 0});
    EXPECT_TRUE(showsFrame(rp.term.grid(), f, ColourMode::Indexed256));
}

}  // namespace
}  // namespace scrivex
