#include "platform/term/ansi_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <string>

#include "platform/base/cp437_unicode.h"

namespace scrivex {
namespace {

// A tiny terminal: a cell grid that understands exactly the sequences the writer may send
// (cursor address and moves, SGR colours, insert/delete characters, caret on/off, UTF-8 text)
// and flags anything else. Replaying the writer's bytes through it must give the frame.
class GridTerminal {
  public:
    GridTerminal(int rows, int cols, bool sixteen)
        : grid_(rows, cols, kGarbage), sixteen_(sixteen) {}

    void feed(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                i = escape(bytes, i + 1);
            } else if (b == '\b') {
                wrapPending_ = false;
                if (col_ > 0) --col_;
                ++i;
            } else if (b == '\r') {
                wrapPending_ = false;
                col_ = 0;
                ++i;
            } else if (b < 0x20) {
                ADD_FAILURE() << "unexpected control byte " << int(b);
                ++i;
            } else {
                std::size_t start = i++;
                while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80)
                    ++i;
                std::string one = bytes.substr(start, i - start);
                put(static_cast<std::uint8_t>(fromUtf8(one)[0]));
            }
        }
    }

    const CellBuffer& grid() const { return grid_; }
    Point cursor() const { return {row_, col_}; }
    bool caretShown() const { return caretShown_; }
    int sequences(const std::string& final) const {
        auto it = counts_.find(final);
        return it == counts_.end() ? 0 : it->second;
    }

    static constexpr Cell kGarbage{'#', 0xEE, 0xEE};

  private:
    void put(std::uint8_t ch) {
        if (wrapPending_) {
            ADD_FAILURE() << "text written past the right edge (the screen would wrap)";
            wrapPending_ = false;
            col_ = 0;
            if (row_ + 1 < grid_.rows()) ++row_;
        }
        if (fg_ < 0 || bg_ < 0) ADD_FAILURE() << "cell written in the terminal's default colours";
        int fg = fg_ < 0 ? 0xEE : (sixteen_ ? fg_ : (fg_ & 7) + (bold_ ? 8 : 0));
        grid_.at(row_, col_) = Cell{ch, std::uint8_t(fg), std::uint8_t(bg_ < 0 ? 0xEE : bg_)};
        if (col_ + 1 < grid_.cols())
            ++col_;
        else
            wrapPending_ = true;
    }

    std::size_t escape(const std::string& s, std::size_t i) {
        if (i < s.size() && s[i] == '(') return i + 2;  // character set selection
        if (i >= s.size() || s[i] != '[') {
            ADD_FAILURE() << "unexpected escape";
            return i;
        }
        ++i;
        bool priv = i < s.size() && s[i] == '?';
        if (priv) ++i;
        std::vector<int> p;
        int cur = -1;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
            if (s[i] == ';') {
                p.push_back(cur < 0 ? 0 : cur);
                cur = -1;
            } else {
                cur = (cur < 0 ? 0 : cur * 10) + (s[i] - '0');
            }
            ++i;
        }
        if (cur >= 0 || !p.empty()) p.push_back(cur < 0 ? 0 : cur);
        if (i >= s.size()) {
            ADD_FAILURE() << "truncated sequence";
            return i;
        }
        char f = s[i++];
        counts_[std::string(1, f)]++;
        auto arg = [&](std::size_t k, int def) { return k < p.size() && p[k] > 0 ? p[k] : def; };
        int cols = grid_.cols();
        if (priv) {
            if (f == 'l' || f == 'h') {
                for (int v : p)
                    if (v == 25) caretShown_ = f == 'h';
            } else {
                ADD_FAILURE() << "unexpected private sequence " << f;
            }
            return i;
        }
        if (f != 'm') wrapPending_ = false;
        switch (f) {
            case 'H':
                row_ = arg(0, 1) - 1;
                col_ = arg(1, 1) - 1;
                break;
            case 'G':
                col_ = arg(0, 1) - 1;
                break;
            case 'C':
                col_ = std::min(cols - 1, col_ + arg(0, 1));
                break;
            case 'D':
                col_ = std::max(0, col_ - arg(0, 1));
                break;
            case '@': {
                int n = arg(0, 1);
                for (int c = cols - 1; c >= col_; --c)
                    grid_.at(row_, c) =
                        c - n >= col_ ? grid_.at(row_, c - n) : Cell{' ', 0xEE, 0xEE};
                break;
            }
            case 'P': {
                int n = arg(0, 1);
                for (int c = col_; c < cols; ++c)
                    grid_.at(row_, c) =
                        c + n < cols ? grid_.at(row_, c + n) : Cell{' ', 0xEE, 0xEE};
                break;
            }
            case 'm':
                if (p.empty()) p.push_back(0);
                for (int v : p) sgr(v);
                break;
            default:
                ADD_FAILURE() << "unexpected sequence final " << f;
        }
        if (!grid_.inside(row_, col_)) ADD_FAILURE() << "cursor moved off the screen";
        return i;
    }

    void sgr(int v) {
        static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        if (v == 0)
            fg_ = bg_ = -1, bold_ = false;
        else if (v == 1)
            bold_ = true;
        else if (v == 22)
            bold_ = false;
        else if (v >= 30 && v <= 37)
            fg_ = kPc[v - 30];
        else if (v >= 40 && v <= 47)
            bg_ = kPc[v - 40];
        else if (sixteen_ && v >= 90 && v <= 97)
            fg_ = 8 + kPc[v - 90];
        else if (sixteen_ && v >= 100 && v <= 107)
            bg_ = 8 + kPc[v - 100];
        else
            ADD_FAILURE() << "unexpected SGR " << v;
    }

    CellBuffer grid_;
    bool sixteen_;
    int row_ = 0, col_ = 0;
    bool wrapPending_ = false;
    int fg_ = -1, bg_ = -1;
    bool bold_ = false;
    bool caretShown_ = true;
    std::map<std::string, int> counts_;
};

// The frame as a terminal with `colours` can show it: blanks show no foreground, and bright
// backgrounds fall back to dim ones on eight colours.
::testing::AssertionResult showsFrame(const CellBuffer& grid, const CellBuffer& frame,
                                      int colours) {
    for (int r = 0; r < frame.rows(); ++r) {
        for (int c = 0; c < frame.cols(); ++c) {
            Cell want = frame.at(r, c), got = grid.at(r, c);
            if (colours < 16) want.bg &= 7;
            bool blank = [](std::uint8_t ch) {
                return ch == ' ' || ch == 0 || ch == 0xFF;
            }(want.ch);
            bool gotBlank = got.ch == ' ' || got.ch == 0xFF;
            bool same =
                want.bg == got.bg && (blank ? gotBlank : (want.ch == got.ch && want.fg == got.fg));
            if (!same)
                return ::testing::AssertionFailure()
                       << "cell " << r << "," << c << ": want ch " << int(want.ch) << " fg "
                       << int(want.fg) << " bg " << int(want.bg) << ", got ch " << int(got.ch)
                       << " fg " << int(got.fg) << " bg " << int(got.bg);
        }
    }
    return ::testing::AssertionSuccess();
}

// An 80x25 screen as the editor draws it: a framed window, the title, a menu bar, and a text
// box 78 columns wide whose right-hand column is a scroll bar, inside the window's border.
struct EditorScreen {
    static constexpr Colour kText = 7, kTextBg = 1;
    CellBuffer frame{25, 80};
    std::vector<std::string> lines;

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
                frame.at(2 + r, 1 + c) =
                    Cell{std::uint8_t(c < int(s.size()) ? s[c] : ' '), kText, kTextBg};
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
        : writer(caps, rows, cols), term(rows, cols, caps.colours >= 16) {}
    void show(const CellBuffer& frame, std::optional<Point> caret) {
        writer.setFrame(frame);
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
        int colours;
        const char* sgr;
    };
    const Case cases[] = {
        {1, 4, 256, "\x1b[34;41m"},   // blue on red
        {3, 6, 256, "\x1b[36;43m"},   // cyan on brown (dim yellow)
        {9, 12, 16, "\x1b[94;101m"},  // bright blue on bright red
        {14, 0, 16, "\x1b[93;40m"},   // yellow
        {9, 12, 8, "\x1b[1;34;41m"},  // eight colours: bold for bright, dim background
        {7, 15, 8, "\x1b[37;47m"},
    };
    for (const Case& c : cases) {
        TerminalCaps caps = TerminalCaps::xterm256();
        caps.colours = c.colours;
        AnsiWriter w(caps, 1, 2);
        CellBuffer f(1, 2, Cell{'x', c.fg, c.bg});
        w.setFrame(f);
        w.setCaret(std::nullopt);
        std::string out = w.flush();
        EXPECT_NE(out.find(std::string(c.sgr) + "xx"), std::string::npos)
            << int(c.fg) << "/" << int(c.bg) << " on " << c.colours;
    }
}

TEST(AnsiWriter, SendsNothingWhenNothingChanged) {
    EditorScreen ed;
    Replay rp(TerminalCaps::xterm256(), 25, 80);
    rp.show(ed.frame, Point{2, 1});
    EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, 256));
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
        EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, 256));
        EXPECT_EQ(rp.term.cursor(), (Point{3, endCol}));
        EXPECT_LT(rp.lastBytes, 40u);

        // In the middle of line 3 (screen row 5), which runs past the box's right edge.
        CellBuffer before = ed.frame;
        ed.lines[3].insert(10, 1, 'Q');
        ed.compose();
        int changed = 0;
        for (int c = 0; c < 80; ++c) changed += before.at(5, c) != ed.frame.at(5, c);
        rp.show(ed.frame, Point{5, 12});
        EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, 256));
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
        rp.show(ed.frame, Point{5, 11});
        EXPECT_TRUE(showsFrame(rp.term.grid(), ed.frame, 256));
        if (withInsert) {
            EXPECT_EQ(rp.term.sequences("P"), 1);
            EXPECT_LT(rp.lastBytes, 50u);
        }
    }
}

// Random edits of every kind, replayed through the grid: the terminal must always end up
// showing the frame, whatever the writer chose to send.
TEST(AnsiWriter, ReplayedOutputReproducesEveryFrame) {
    struct Variant {
        const char* name;
        int colours;
        bool slides;
        bool lastColumnSafe;
    };
    const Variant variants[] = {
        {"xterm", 256, true, true},
        {"eight colours", 8, true, true},
        {"no insert or delete", 16, false, true},
        {"no last-column glitch", 16, true, false},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        TerminalCaps caps = TerminalCaps::xterm256();
        caps.colours = v.colours;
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
            ASSERT_TRUE(showsFrame(rp.term.grid(), want, v.colours)) << "step " << step;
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
    EXPECT_TRUE(showsFrame(rp.term.grid(), CellBuffer(3, 5, Cell{'x', 2, 1}), 256));
    CellBuffer small(1, 2, Cell{'y', 2, 1});
    rp.show(small, std::nullopt);
    CellBuffer want(3, 5);  // padding is the default blank
    want.at(0, 0) = want.at(0, 1) = Cell{'y', 2, 1};
    EXPECT_TRUE(showsFrame(rp.term.grid(), want, 256));

    rp.writer.resize(4, 6);
    rp.term = GridTerminal(4, 6, true);
    rp.show(big, Point{3, 5});
    EXPECT_TRUE(showsFrame(rp.term.grid(), CellBuffer(4, 6, Cell{'x', 2, 1}), 256));
}

}  // namespace
}  // namespace scrivex
