// A tiny terminal for replaying what the writer sends: a cell grid that understands exactly
// the sequences the writer may send (cursor address and moves, SGR colours of one colour mode,
// insert/delete characters, caret on/off, UTF-8 text) and flags anything else. Replaying the
// writer's bytes through it must give the frame.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/cp437_unicode.h"
#include "platform/term/ansi_writer.h"
#include "platform/term/palette.h"

namespace scrivex {

// Cells of the grid hold PC colours, except on eight-colour terminals, where they hold what
// the terminal shows: the ANSI colour number, plus 8 for a bold foreground.
class GridTerminal {
  public:
    // The grid starts out full of kGarbage, so a cell the writer never paints cannot pass for a
    // blank or for any colour in a frame. Tests therefore notice skipped cells as well as wrong
    // ones.
    GridTerminal(int rows, int cols, ColourMode mode, bool bce = false)
        : grid_(rows, cols, kGarbage), mode_(mode), bce_(bce) {}

    // Cursor, colours and a pending wrap carry over between calls, so successive flushes build on
    // one another as on a real screen. The parse position does not: a sequence cut at the end of
    // `bytes` is reported as truncated, so pass whole sequences.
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
            } else if (b == 0x0F) {
                ++i;  // shift in: the normal character set, part of some terminals' sgr0
            } else if (b < 0x20) {
                ADD_FAILURE() << "unexpected control byte " << int(b);
                ++i;
            } else {
                std::size_t start = i++;
                // UTF-8 continuation bytes have the form 10xxxxxx. Gathering them with the lead
                // byte makes one glyph take one cell, however many bytes it was sent as.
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
    // Counts sequences by their final byte since construction, private ones included. For the
    // effect of a single frame, take the difference of two calls.
    int sequences(const std::string& final) const {
        auto it = counts_.find(final);
        return it == counts_.end() ? 0 : it->second;
    }
    // The SGR parameter lists received, in order ("38;5;16;48;5;248").
    const std::vector<std::string>& sgrs() const { return sgrs_; }

    // 0xEE lies outside the colours 0 to 15, so it also marks a colour that could not be
    // determined.
    static constexpr Cell kGarbage{'#', 0xEE, 0xEE};

  private:
    // The cell that insert and delete leave behind. With bce it takes the current background;
    // otherwise its colour counts as unknown, and the writer has to paint it before the grid can
    // match the frame.
    Cell blank() const {
        if (bce_ && bg_ >= 0) return Cell{' ', 0, std::uint8_t(bg_)};
        return Cell{' ', 0xEE, 0xEE};
    }

    // Writing in the last column leaves the cursor there and only sets wrapPending_. More text in
    // that state is a failure, while a cursor move first is fine.
    void put(std::uint8_t ch) {
        if (wrapPending_) {
            ADD_FAILURE() << "text written past the right edge (the screen would wrap)";
            wrapPending_ = false;
            col_ = 0;
            if (row_ + 1 < grid_.rows()) ++row_;
        }
        if (fg_ < 0 || bg_ < 0) ADD_FAILURE() << "cell written in the terminal's default colours";
        int fg = fg_ < 0 ? 0xEE : (mode_ == ColourMode::Eight ? fg_ + (bold_ ? 8 : 0) : fg_);
        grid_.at(row_, col_) = Cell{ch, std::uint8_t(fg), std::uint8_t(bg_ < 0 ? 0xEE : bg_)};
        if (col_ + 1 < grid_.cols())
            ++col_;
        else
            wrapPending_ = true;
    }

    // `i` is the index just after the ESC byte, and the result is the index at which feed() goes
    // on.
    std::size_t escape(const std::string& s, std::size_t i) {
        if (i < s.size() && s[i] == '(') return i + 2;  // character set selection
        if (i >= s.size() || s[i] != '[') {
            ADD_FAILURE() << "unexpected escape";
            return i;
        }
        ++i;
        bool priv = i < s.size() && s[i] == '?';
        if (priv) ++i;
        std::size_t paramsStart = i;
        std::vector<int> p;
        // -1 means no digits yet, which tells an empty parameter from a written 0. "5;" gives {5,
        // 0}, while a sequence without any parameters leaves `p` empty.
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
        std::string params = s.substr(paramsStart, i - paramsStart);
        char f = s[i++];
        counts_[std::string(1, f)]++;
        // A missing or zero parameter means the default, so a bare "H" goes to the top left cell.
        auto arg = [&](std::size_t k, int def) { return k < p.size() && p[k] > 0 ? p[k] : def; };
        int cols = grid_.cols();
        if (priv) {
            if (f == 'l' || f == 'h') {
                for (int v : p)
                    if (v == 25) caretShown_ = f == 'h';
            } else if (f != 'c') {  // 'c': the Linux console's caret shape
                ADD_FAILURE() << "unexpected private sequence " << f;
            }
            // Returning here keeps a pending wrap, since showing or hiding the caret does not move
            // it.
            return i;
        }
        // Colour changes leave the cursor in its wrap-pending state; every other sequence that
        // gets here ends it.
        if (f != 'm') wrapPending_ = false;
        switch (f) {
            case 'H':
                // Parameters count from 1 and the grid from 0: "5;12" lands on row 4, column 11.
                // The position is not clamped, so a bad one is caught by the check after the
                // switch.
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
                // Runs from right to left so that each source cell is read before it is
                // overwritten. With 6 columns, the cursor in column 2 and n = 1, 5 takes 4, 4
                // takes 3, 3 takes 2, and 2 becomes blank; the old cell 5 is lost.
                for (int c = cols - 1; c >= col_; --c)
                    grid_.at(row_, c) = c - n >= col_ ? grid_.at(row_, c - n) : blank();
                break;
            }
            case 'P': {
                int n = arg(0, 1);
                // Runs from left to right for the same reason as insert runs the other way; the
                // last n columns become blank.
                for (int c = col_; c < cols; ++c)
                    grid_.at(row_, c) = c + n < cols ? grid_.at(row_, c + n) : blank();
                break;
            }
            case 'm':
                sgrs_.push_back(params);
                if (p.empty()) p.push_back(0);
                sgr(p);
                break;
            default:
                ADD_FAILURE() << "unexpected sequence final " << f;
        }
        if (!grid_.inside(row_, col_)) ADD_FAILURE() << "cursor moved off the screen";
        return i;
    }

    // The PC colour that the writer's 256-colour entry or RGB value stands for.
    static int pcOf256(int n) {
        // Searches the palette backwards, which needs the 16 entries to be distinct. An entry the
        // palette does not produce is a failure.
        for (int c = 0; c < 16; ++c)
            if (nearest256(Colour(c)) == n) return c;
        ADD_FAILURE() << "256-colour entry " << n << " is no PC colour";
        return 0xEE;
    }
    static int pcOfRgb(int r, int g, int b) {
        for (int c = 0; c < 16; ++c)
            if (pcRgb(Colour(c)) == Rgb{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)})
                return c;
        ADD_FAILURE() << "RGB " << r << "," << g << "," << b << " is no PC colour";
        return 0xEE;
    }

    void sgr(const std::vector<int>& p) {
        // The table swaps 1 with 4 and 3 with 6, so it is its own inverse: SGR 34 gives PC colour
        // 1, blue.
        static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // ANSI to PC, and back
        const bool eight = mode_ == ColourMode::Eight;
        for (std::size_t k = 0; k < p.size(); ++k) {
            int v = p[k];
            if (v == 0) {
                // -1 is the terminal's default colour. After a reset both colours must be set
                // again before text, or put() reports a failure.
                fg_ = bg_ = -1, bold_ = false;
            } else if ((v == 1 || v == 22) && eight) {
                // Bold is accepted on eight colours only; in other modes it falls through to the
                // failure below.
                bold_ = v == 1;
            } else if (v >= 30 && v <= 37 && mode_ <= ColourMode::Sixteen) {
                fg_ = eight ? v - 30 : kPc[v - 30];
            } else if (v >= 40 && v <= 47 && mode_ <= ColourMode::Sixteen) {
                bg_ = eight ? v - 40 : kPc[v - 40];
            } else if (v >= 90 && v <= 97 && mode_ == ColourMode::Sixteen) {
                fg_ = 8 + kPc[v - 90];
            } else if (v >= 100 && v <= 107 && mode_ == ColourMode::Sixteen) {
                bg_ = 8 + kPc[v - 100];
            } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5 &&
                       mode_ == ColourMode::Indexed256) {
                (v == 38 ? fg_ : bg_) = pcOf256(p[k + 2]);
                // Skips the 5 and the index, so that in "38;5;130;48;5;248" the loop goes on at
                // 48.
                k += 2;
            } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2 &&
                       mode_ == ColourMode::TrueColour) {
                (v == 38 ? fg_ : bg_) = pcOfRgb(p[k + 2], p[k + 3], p[k + 4]);
                k += 4;
            } else {
                ADD_FAILURE() << "unexpected SGR " << v << " for this colour mode";
            }
        }
    }

    CellBuffer grid_;
    ColourMode mode_;
    bool bce_;
    int row_ = 0, col_ = 0;
    bool wrapPending_ = false;
    int fg_ = -1, bg_ = -1;
    bool bold_ = false;
    bool caretShown_ = true;
    std::map<std::string, int> counts_;
    std::vector<std::string> sgrs_;
};

// What a cell of `frame` looks like on a grid of `mode`: on eight colours the folded pair.
inline Cell expectedLook(Cell want, ColourMode mode) {
    if (mode != ColourMode::Eight) return want;
    const FoldedPair p = foldToEight(want.fg, want.bg);
    // White on light grey (15 on 7) folds to 0 on 7 without bold, so the grid should hold
    // foreground 0.
    return Cell{want.ch, std::uint8_t(p.fg + (p.bold ? 8 : 0)), std::uint8_t(p.bg)};
}

// The grid shows the frame: same glyphs and colours, where blanks show no foreground.
inline ::testing::AssertionResult showsFrame(const CellBuffer& grid, const CellBuffer& frame,
                                             ColourMode mode) {
    // The loops follow the frame's size, so the grid must be at least as large; anything beyond
    // the frame is not compared.
    for (int r = 0; r < frame.rows(); ++r) {
        for (int c = 0; c < frame.cols(); ++c) {
            Cell want = expectedLook(frame.at(r, c), mode), got = grid.at(r, c);
            // Codes 0 and 0xFF look like a space, so the writer may send any blank for them. The
            // background must still match.
            bool blank = want.ch == ' ' || want.ch == 0 || want.ch == 0xFF;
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

}  // namespace scrivex
