#include "platform/term/ansi_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/base/cp437_unicode.h"

namespace scrivex {

namespace {

static_assert(sizeof(Cell) == 3, "rows of cells are compared as bytes");

// What the writer assumes of a cell it knows nothing about: it matches no real cell.
constexpr Cell kUnknown{0, 0xFF, 0xFF};

// A slide must leave at least this many more cells right than the plain diff to be tried.
constexpr int kSlideGain = 3;
// Bytes below which no slide can beat the plain diff (a move, "\x1b[P" and a cell).
constexpr std::size_t kCheapestSlide = 8;

bool blankGlyph(std::uint8_t ch) {
    return ch == ' ' || ch == 0 || ch == 0xFF;
}

// Two cells look the same on the screen: a blank shows no foreground colour.
inline bool sameLook(const Cell& a, const Cell& b) {
    if (a.bg != b.bg) return false;
    if (a.ch == b.ch && a.fg == b.fg) return true;
    return blankGlyph(a.ch) && blankGlyph(b.ch);
}

}  // namespace

AnsiWriter::AnsiWriter(TerminalCaps caps, int rows, int cols)
    : caps_(std::move(caps)), compiled_{CompiledCapability(caps_.cup),
                                        CompiledCapability(caps_.hpa),
                                        CompiledCapability(caps_.cuf),
                                        CompiledCapability(caps_.cub),
                                        CompiledCapability(caps_.ich),
                                        CompiledCapability(caps_.dch)} {
    resize(rows, cols);
}

void AnsiWriter::resize(int rows, int cols) {
    target_.resize(rows, cols);
    shown_.resize(rows, cols);
    damage_.assign(static_cast<std::size_t>(target_.rows()), {});
    targetSet_ = false;
    invalidate();
}

void AnsiWriter::invalidate() {
    shown_.fill(kUnknown);
    for (Damage& d : damage_) d = {0, cols() - 1};
    clean_ = false;
    caretKnown_ = false;
    state_ = {};
}

void AnsiWriter::setFrame(const CellBuffer& frame, FrameRows changed) {
    const bool sameSize = frame.rows() == rows() && frame.cols() == cols();
    const int first = targetSet_ && sameSize ? std::max(0, changed.first) : 0;
    const int end = targetSet_ && sameSize ? std::min(rows(), changed.end) : rows();
    targetSet_ = true;
    for (int r = first; r < end; ++r) {
        // Most rows of most frames are as before: one comparison of the whole row's bytes
        // skips them (a row that differs only in colour bits above 15 is looked at cell by
        // cell and found unchanged).
        if (sameSize && cols() > 0 &&
            std::memcmp(&frame.at(r, 0), &target_.at(r, 0), sizeof(Cell) * cols()) == 0)
            continue;
        Damage& d = damage_[r];
        for (int c = 0; c < cols(); ++c) {
            Cell f = frame.inside(r, c) ? frame.at(r, c) : Cell{};
            f.fg &= 15;
            f.bg &= 15;
            Cell& t = target_.at(r, c);
            if (f == t) continue;
            t = f;
            d.first = std::min(d.first > d.last ? c : d.first, c);
            d.last = std::max(d.last, c);
        }
    }
}

const std::string& AnsiWriter::flush() {
    out_.clear();
    std::uint64_t before = stats_.cellsWritten;
    if (!clean_) {
        out_ += caps_.sgr0;
        state_ = {};
        clean_ = true;
    }
    for (int r = 0; r < rows(); ++r) {
        Damage d = damage_[r];
        damage_[r] = {};
        if (d.first <= d.last) drawRow(r, d);
    }
    if (caret_ && target_.inside(caret_->row, caret_->col)) {
        moveTo(out_, state_, caret_->row, caret_->col, &shown_.at(caret_->row, 0));
        if (!caretKnown_ || !caretShown_) out_ += caps_.cnorm;
        caretShown_ = true;
    } else {
        if (!caretKnown_ || caretShown_) out_ += caps_.civis;
        caretShown_ = false;
    }
    caretKnown_ = true;
    std::uint64_t written = stats_.cellsWritten - before;
    stats_.frames++;
    stats_.bytesWritten += out_.size();
    stats_.cellsSkipped += static_cast<std::uint64_t>(rows()) * cols() - written;
    return out_;
}

// Three plans for a damaged row, of which the shortest is sent:
// - rewrite the cells that differ;
// - let the terminal slide the rest of the row (insert or delete characters at the first
//   difference), then repair what still differs, including cells the slide pushed into a
//   right-hand border or scroll bar;
// - slide, and slide back from the end of the moved run, so that what lies right of it (the
//   border, the scroll bar) stays where it is: when a wide box's view moves sideways, every
//   row costs two operations and the cells that come into view.
void AnsiWriter::drawRow(int row, Damage d) {
    const int n = cols();
    Cell* have = &shown_.at(row, 0);
    const Cell* want = &target_.at(row, 0);
    int a = d.first, b = d.last;
    while (a <= b && sameLook(have[a], want[a])) ++a;
    while (b >= a && sameLook(have[b], want[b])) --b;
    if (a > b) return;

    plainRow_.assign(have, have + n);
    plainOut_.clear();
    State bestState = state_;
    int bestWritten = emitDiff(plainOut_, bestState, row, plainRow_.data(), a, b);
    std::string* best = &plainOut_;
    std::vector<Cell>* bestRow = &plainRow_;

    const bool canInsert = !caps_.ich.empty() || !caps_.ich1.empty();
    const bool canDelete = !caps_.dch.empty() || !caps_.dch1.empty();
    // A slide costs a move, an operation and the new cells: no use looking for one where the
    // plain diff is as short as that.
    if ((canInsert || canDelete) && b - a >= kSlideGain && plainOut_.size() > kCheapestSlide) {
        Slide single, twoWay;
        planSlides(row, a, single, twoWay);
        const int plainMatches = samePrefix_[n] - samePrefix_[a];
        // Where the caret stands on this row, a plan that ends beside it saves the move back.
        auto cost = [&](const std::string& bytes, State st, const Cell* cells) {
            std::size_t size = bytes.size();
            if (caret_ && caret_->row == row && caret_->col >= 0 && caret_->col < n) {
                std::string move;
                moveTo(move, st, row, caret_->col, cells);
                size += move.size();
            }
            return size;
        };
        std::size_t bestCost = cost(plainOut_, bestState, plainRow_.data());
        for (const Slide* s : {&single, &twoWay}) {
            if (s->count == 0 || s->matches < plainMatches + kSlideGain) continue;
            slideRow_.assign(have, have + n);
            slideOut_.clear();
            State st = state_;
            const int written = emitSlide(slideOut_, st, row, slideRow_.data(), *s);
            const std::size_t slideCost = cost(slideOut_, st, slideRow_.data());
            if (slideCost < bestCost) {
                bestCost = slideCost;
                // The winner moves into the plain plan's buffers, so the next candidate has
                // the slide buffers to itself.
                best->swap(slideOut_);
                bestRow->swap(slideRow_);
                bestState = st;
                bestWritten = written;
            }
        }
    }
    out_ += *best;
    state_ = bestState;
    std::copy(bestRow->begin(), bestRow->end(), have);
    stats_.cellsWritten += bestWritten;
}

void AnsiWriter::planSlides(int row, int at, Slide& single, Slide& twoWay) {
    const int n = cols();
    const Cell* have = &shown_.at(row, 0);
    const Cell* want = &target_.at(row, 0);
    const bool canInsert = !caps_.ich.empty() || !caps_.ich1.empty();
    const bool canDelete = !caps_.dch.empty() || !caps_.dch1.empty();

    // Prefix sums over the row: cells that already look right where they are, and cells that
    // want a blank of the colour the slide's new blanks will have (with bce, the background
    // at the first difference, which emitSlide sets before sliding).
    samePrefix_.assign(static_cast<std::size_t>(n) + 1, 0);
    blankPrefix_.assign(static_cast<std::size_t>(n) + 1, 0);
    const Colour blankBg = want[at].bg;
    for (int c = 0; c < n; ++c) {
        samePrefix_[c + 1] = samePrefix_[c] + sameLook(have[c], want[c]);
        const bool blank = caps_.bce && blankGlyph(want[c].ch) && want[c].bg == blankBg;
        blankPrefix_[c + 1] = blankPrefix_[c] + blank;
    }
    auto same = [&](int from, int to) { return samePrefix_[to] - samePrefix_[from]; };
    auto blanks = [&](int from, int to) { return blankPrefix_[to] - blankPrefix_[from]; };
    // A slide by s is worth a full count only if the cells after the difference line up
    // nearly all, some of them not blank (blanks line up at any shift and say nothing): a
    // cheap test that keeps the search near linear.
    auto probe = [&](int s) {
        int hits = 0, misses = 0;
        for (int j = 0; j < 8; ++j) {
            const int from = s > 0 ? at + j : at + j - s;  // have
            const int to = s > 0 ? at + j + s : at + j;    // want
            if (from >= n || to >= n) break;
            if (!sameLook(have[from], want[to])) {
                if (++misses == 2) return false;
            } else if (!blankGlyph(want[to].ch)) {
                ++hits;
            }
        }
        return hits >= 2;
    };
    auto consider = [](Slide& best, Slide s) {
        if (s.matches > best.matches) best = s;
    };

    single = {};
    twoWay = {};
    for (int s = 1; at + s < n; ++s) {
        if (canDelete && probe(-s)) {
            // Delete s at `at`: cell c shows have[c + s]; the last s cells turn blank. The way
            // back inserts s blanks at e, after which cell c >= e + s is have[c] again.
            int moved = 0;  // cells of [at, e) that look right after the delete
            for (int e = at; e <= n - s; ++e) {
                if (e == n - s)
                    consider(single, {at, -s, -1, moved + blanks(n - s, n)});
                else if (e > at)
                    consider(twoWay, {at, -s, e, moved + blanks(e, e + s) + same(e + s, n)});
                if (e < n - s) moved += sameLook(have[e + s], want[e]);
            }
        }
        if (canInsert && probe(s)) {
            // Insert s blanks at `at`: cell c >= at + s shows have[c - s], and the last s
            // cells are pushed off. The way back goes first: delete s at e, so that after the
            // insert cell c >= e + s is have[c] again.
            const int lead = blanks(at, at + s);
            int moved = 0;  // cells of [at + s, e + s) that look right after the insert
            for (int e = at; e <= n - s; ++e) {
                if (e == n - s)
                    consider(single, {at, s, -1, lead + moved});
                else
                    consider(twoWay, {at, s, e, lead + moved + same(e + s, n)});
                if (e + s < n) moved += sameLook(have[e], want[e + s]);
            }
        }
    }
}

void AnsiWriter::slideCells(Cell* cells, int at, int count, const Cell& blank) const {
    const int n = cols();
    if (count > 0) {
        for (int c = n - 1; c >= at + count; --c) cells[c] = cells[c - count];
        for (int c = at; c < at + count && c < n; ++c) cells[c] = blank;
    } else {
        const int k = -count;
        for (int c = at; c < n - k; ++c) cells[c] = cells[c + k];
        for (int c = std::max(at, n - k); c < n; ++c) cells[c] = blank;
    }
}

std::string AnsiWriter::slideOp(int count) const {
    const int k = count > 0 ? count : -count;
    const std::string& one = count > 0 ? caps_.ich1 : caps_.dch1;
    const CompiledCapability& many = count > 0 ? compiled_.ich : compiled_.dch;
    std::string op;
    if (!many.empty()) op = many(k);
    if (!one.empty() && (op.empty() || one.size() * k < op.size())) {
        op.clear();
        for (int i = 0; i < k; ++i) op += one;
    }
    return op;
}

int AnsiWriter::emitSlide(std::string& out, State& st, int row, Cell* cells, const Slide& s) {
    const Cell* want = &target_.at(row, 0);
    Cell blank = kUnknown;
    auto slide = [&](int at, int count) {
        moveTo(out, st, row, at, cells);
        if (caps_.bce && blank == kUnknown) {
            const Colour bg = want[s.at].bg;
            if (st.bg != bg) setColours(out, st, static_cast<Colour>(st.fg >= 0 ? st.fg : 7), bg);
            blank = Cell{' ', static_cast<Colour>(st.fg), bg};
        }
        out += slideOp(count);
        slideCells(cells, at, count, blank);
    };
    // An insert's way back comes first, so that what the insert pushes off the row's end is
    // only what the delete made blank there; a delete's way back comes after it.
    if (s.count > 0 && s.back >= 0) slide(s.back, -s.count);
    slide(s.at, s.count);
    if (s.count < 0 && s.back >= 0) slide(s.back, -s.count);
    return emitDiff(out, st, row, cells, s.at, cols() - 1);
}

int AnsiWriter::emitDiff(std::string& out, State& st, int row, Cell* have, int from, int to) const {
    int written = 0;
    const Cell* want = &target_.at(row, 0);
    bool lastRow = row == rows() - 1;
    for (int c = from; c <= to; ++c) {
        if (sameLook(have[c], want[c])) continue;
        // Without the last-column glitch the bottom right cell would scroll the screen.
        if (lastRow && c == cols() - 1 && !caps_.lastColumnSafe) continue;
        moveTo(out, st, row, c, have);
        putCell(out, st, want[c]);
        have[c] = want[c];
        ++written;
    }
    return written;
}

void AnsiWriter::moveTo(std::string& out, State& st, int row, int col, const Cell* have) const {
    if (st.row == row && st.col == col) return;
    std::string best = compiled_.cup(row, col);
    auto consider = [&](std::string s) {
        if (!s.empty() && (best.empty() || s.size() < best.size())) best = std::move(s);
    };
    if (st.row == row && st.col >= 0) {
        int n = col - st.col;
        if (n > 0) {
            if (n == 1 && !caps_.cuf1.empty()) consider(caps_.cuf1);
            if (!caps_.cuf.empty()) consider(compiled_.cuf(n));
            // Rewriting a short run of cells the terminal already shows can beat a move,
            // when they are in the colours already set.
            const Cell* want = &target_.at(row, 0);
            std::string gap;
            bool ok = n <= 4;
            for (int c = st.col; ok && c < col; ++c) {
                const Cell& w = want[c];
                ok = sameLook(have[c], w) && w.bg == st.bg && (blankGlyph(w.ch) || w.fg == st.fg);
                if (ok) appendUtf8(gap, cp437ToUnicode(w.ch));
            }
            if (ok) consider(gap);
        } else {
            if (n == -1 && !caps_.cub1.empty()) consider(caps_.cub1);
            if (!caps_.cub.empty()) consider(compiled_.cub(-n));
        }
        if (!caps_.hpa.empty()) consider(compiled_.hpa(col));
    } else if (st.row == row) {
        // Column unknown after the last column was written.
        if (!caps_.hpa.empty()) consider(compiled_.hpa(col));
        std::string cr = "\r";
        if (col == 1 && !caps_.cuf1.empty())
            cr += caps_.cuf1;
        else if (col > 0 && !caps_.cuf.empty())
            cr += compiled_.cuf(col);
        if (col == 0 || cr.size() > 1) consider(cr);
    }
    out += best;
    st.row = row;
    st.col = col;
}

void AnsiWriter::setColours(std::string& out, State& st, Colour fg, Colour bg) const {
    // The parameters, built without printf: this runs for most cells that change colour.
    char buf[64];
    int len = 0;
    auto number = [&](int v) {
        len = static_cast<int>(std::to_chars(buf + len, buf + sizeof buf, v).ptr - buf);
    };
    auto add = [&](const char* prefix, int x, int y = -1, int z = -1) {
        if (len > 0) buf[len++] = ';';
        for (; *prefix; ++prefix) buf[len++] = *prefix;
        number(x);
        for (int v : {y, z}) {
            if (v < 0) break;
            buf[len++] = ';';
            number(v);
        }
    };
    switch (caps_.colourMode) {
        case ColourMode::Sixteen:
            if (fg != st.fg) add("", fg < 8 ? 30 + ansiOfPc(fg) : 90 + ansiOfPc(fg));
            if (bg != st.bg) add("", bg < 8 ? 40 + ansiOfPc(bg) : 100 + ansiOfPc(bg));
            break;
        case ColourMode::Indexed256:
            if (fg != st.fg) add("38;5;", nearest256(fg));
            if (bg != st.bg) add("48;5;", nearest256(bg));
            break;
        case ColourMode::TrueColour:
            if (fg != st.fg) {
                const Rgb c = pcRgb(fg);
                add("38;2;", c.r, c.g, c.b);
            }
            if (bg != st.bg) {
                const Rgb c = pcRgb(bg);
                add("48;2;", c.r, c.g, c.b);
            }
            break;
        case ColourMode::Eight: {
            // Bold brightens the foreground; a bright background shows as its dim colour, and
            // a pair folded to one colour gets a readable foreground.
            const FoldedPair p = foldToEight(fg, bg);
            if (p.bold != st.bold) add("", p.bold ? 1 : 22);
            if (p.fg != st.ansiFg) add("", 30 + p.fg);
            if (p.bg != st.ansiBg) add("", 40 + p.bg);
            st.ansiFg = p.fg;
            st.ansiBg = p.bg;
            st.bold = p.bold;
            break;
        }
    }
    st.fg = fg;
    st.bg = bg;
    if (len == 0) return;
    out += "\x1b[";
    out.append(buf, static_cast<std::size_t>(len));
    out.push_back('m');
}

void AnsiWriter::putCell(std::string& out, State& st, const Cell& c) const {
    // A blank shows only its background, so its foreground need not be set.
    if (!(blankGlyph(c.ch) && st.bg == c.bg && st.fg >= 0)) setColours(out, st, c.fg, c.bg);
    appendUtf8(out, cp437ToUnicode(c.ch));
    // At the right edge the wrap is pending: the column is unknown, and the row is kept only
    // where the terminal defers the wrap (xenl), so a column move on the same row is safe.
    if (++st.col >= cols()) {
        st.col = -1;
        if (!caps_.lastColumnSafe) st.row = -1;
    }
}

}  // namespace scrivex
