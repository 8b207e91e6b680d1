#include "platform/term/ansi_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/base/cp437_unicode.h"

namespace scrivex {

namespace {

// What the writer assumes of a cell it knows nothing about: it matches no real cell.
constexpr Cell kUnknown{0, 0xFF, 0xFF};

// The ANSI colour number of each PC colour (PC order: blue before red, brown as dim yellow).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The widest shift of a row that the writer looks for (characters inserted or deleted at once).
constexpr int kMaxShift = 8;

bool blankGlyph(std::uint8_t ch) {
    return ch == ' ' || ch == 0 || ch == 0xFF;
}

// Two cells look the same on the screen: a blank shows no foreground colour.
bool sameLook(const Cell& a, const Cell& b) {
    if (a.bg != b.bg) return false;
    if (a.ch == b.ch && a.fg == b.fg) return true;
    return blankGlyph(a.ch) && blankGlyph(b.ch);
}

// Skips the rest of a terminfo condition: to the matching %e (when `toElse`) or %;.
std::size_t skipCondition(std::string_view cap, std::size_t i, bool toElse) {
    int level = 0;
    for (; i + 1 < cap.size(); ++i) {
        if (cap[i] != '%') continue;
        char c = cap[++i];
        if (c == '?') {
            ++level;
        } else if (c == ';') {
            if (level == 0) return i;
            --level;
        } else if (c == 'e' && toElse && level == 0) {
            return i;
        }
    }
    return cap.size();
}

}  // namespace

TerminalCaps TerminalCaps::xterm256() {
    TerminalCaps c;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.hpa = "\x1b[%i%p1%dG";
    c.cuf = "\x1b[%p1%dC";
    c.cuf1 = "\x1b[C";
    c.cub = "\x1b[%p1%dD";
    c.cub1 = "\b";
    c.ich = "\x1b[%p1%d@";
    c.dch = "\x1b[%p1%dP";
    c.dch1 = "\x1b[P";
    c.civis = "\x1b[?25l";
    c.cnorm = "\x1b[?12l\x1b[?25h";
    c.sgr0 = "\x1b(B\x1b[m";
    c.colours = 256;
    c.lastColumnSafe = true;
    return c;
}

std::string expandCapability(std::string_view cap, int p1, int p2) {
    // Arithmetic wraps as the terminal's own 32-bit arithmetic would, instead of overflowing:
    // a crafted description must not make this undefined.
    auto wrap = [](std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); };
    std::array<int, 9> params{p1, p2};
    std::array<int, 52> variables{};  // %Pa..%Pz and %PA..%PZ
    std::vector<int> stack;
    auto pop = [&] {
        if (stack.empty()) return 0;
        int v = stack.back();
        stack.pop_back();
        return v;
    };
    auto variable = [&](char name) -> int* {
        if (name >= 'a' && name <= 'z') return &variables[static_cast<std::size_t>(name - 'a')];
        if (name >= 'A' && name <= 'Z')
            return &variables[static_cast<std::size_t>(26 + name - 'A')];
        return nullptr;
    };
    std::string out;
    for (std::size_t i = 0; i < cap.size(); ++i) {
        char c = cap[i];
        if (c == '$' && i + 1 < cap.size() && cap[i + 1] == '<') {
            std::size_t end = cap.find('>', i);
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (++i >= cap.size()) break;
        c = cap[i];
        switch (c) {
            case '%':
                out.push_back('%');
                break;
            case 'i':
                params[0] = wrap(std::int64_t{params[0]} + 1);
                params[1] = wrap(std::int64_t{params[1]} + 1);
                break;
            case 'p':
                if (i + 1 < cap.size()) {
                    int n = cap[++i] - '1';
                    stack.push_back(n >= 0 && n < 9 ? params[static_cast<std::size_t>(n)] : 0);
                }
                break;
            case 'P':
                if (i + 1 < cap.size()) {
                    int v = pop();
                    if (int* slot = variable(cap[++i])) *slot = v;
                }
                break;
            case 'g':
                if (i + 1 < cap.size()) {
                    int* slot = variable(cap[++i]);
                    stack.push_back(slot ? *slot : 0);
                }
                break;
            case 'd':
                out += std::to_string(pop());
                break;
            case 'c':
                out.push_back(static_cast<char>(pop()));
                break;
            case '{': {
                std::int64_t v = 0;
                while (++i < cap.size() && cap[i] >= '0' && cap[i] <= '9')
                    v = static_cast<std::uint32_t>(v * 10 + (cap[i] - '0'));
                stack.push_back(wrap(v));
                break;
            }
            case '\'':
                if (i + 1 < cap.size()) stack.push_back(static_cast<unsigned char>(cap[++i]));
                ++i;  // the closing quote
                break;
            case '+':
            case '-':
            case '*':
            case '/':
            case 'm':
            case '&':
            case '|':
            case '^':
            case '=':
            case '<':
            case '>':
            case 'A':
            case 'O': {
                int b = pop(), a = pop();
                std::int64_t r = 0;
                switch (c) {
                    case '+':
                        r = std::int64_t{a} + b;
                        break;
                    case '-':
                        r = std::int64_t{a} - b;
                        break;
                    case '*':
                        r = std::int64_t{a} * b;
                        break;
                    case '/':  // in 64 bits INT_MIN / -1 is defined, and wraps back
                        r = b ? std::int64_t{a} / b : 0;
                        break;
                    case 'm':
                        r = b ? std::int64_t{a} % b : 0;
                        break;
                    case '&':
                        r = a & b;
                        break;
                    case '|':
                        r = a | b;
                        break;
                    case '^':
                        r = a ^ b;
                        break;
                    case '=':
                        r = a == b;
                        break;
                    case '<':
                        r = a < b;
                        break;
                    case '>':
                        r = a > b;
                        break;
                    case 'A':
                        r = a && b;
                        break;
                    case 'O':
                        r = a || b;
                        break;
                }
                stack.push_back(wrap(r));
                break;
            }
            case '!':
                stack.push_back(!pop());
                break;
            case '~':
                stack.push_back(~pop());
                break;
            case '?':
            case ';':
                break;
            case 't':
                if (!pop()) i = skipCondition(cap, i + 1, true);
                break;
            case 'e':
                i = skipCondition(cap, i + 1, false);
                break;
            default:
                // A printf-style conversion: %[:][flags][width][.precision] and d, o, x or X
                // ("%2d", "%03d", "%:-3x"). A width or precision of more than two digits is
                // no real terminal's; such a conversion, or a malformed one, gives nothing.
                if ((c >= '0' && c <= '9') || c == ':' || c == '.' || c == '#' || c == ' ') {
                    std::string format = "%";
                    if (c == ':') ++i;
                    while (i < cap.size() &&
                           std::string_view("-+# 0").find(cap[i]) != std::string_view::npos)
                        format.push_back(cap[i++]);
                    auto digits = [&] {
                        std::size_t from = i;
                        while (i < cap.size() && cap[i] >= '0' && cap[i] <= '9')
                            format.push_back(cap[i++]);
                        return i - from;
                    };
                    bool ok = digits() <= 2;
                    if (i < cap.size() && cap[i] == '.') {
                        format.push_back(cap[i++]);
                        ok = digits() <= 2 && ok;
                    }
                    if (i >= cap.size()) return out;
                    char conv = cap[i];
                    if (conv != 'd' && conv != 'x' && conv != 'X' && conv != 'o') break;
                    int v = pop();
                    if (!ok) break;
                    format.push_back(conv);
                    char buf[64] = {};
                    int n = conv == 'd' ? std::snprintf(buf, sizeof buf, format.c_str(), v)
                                        : std::snprintf(buf, sizeof buf, format.c_str(),
                                                        static_cast<unsigned>(v));
                    if (n > 0) out += buf;
                }
                break;
        }
    }
    return out;
}

AnsiWriter::AnsiWriter(TerminalCaps caps, int rows, int cols) : caps_(std::move(caps)) {
    resize(rows, cols);
}

void AnsiWriter::resize(int rows, int cols) {
    target_.resize(rows, cols);
    shown_.resize(rows, cols);
    damage_.assign(static_cast<std::size_t>(target_.rows()), {});
    invalidate();
}

void AnsiWriter::invalidate() {
    shown_.fill(kUnknown);
    for (Damage& d : damage_) d = {0, cols() - 1};
    clean_ = false;
    caretKnown_ = false;
    state_ = {};
}

void AnsiWriter::setFrame(const CellBuffer& frame) {
    for (int r = 0; r < rows(); ++r) {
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

void AnsiWriter::drawRow(int row, Damage d) {
    Cell* have = &shown_.at(row, 0);
    const Cell* want = &target_.at(row, 0);
    int a = d.first, b = d.last;
    while (a <= b && sameLook(have[a], want[a])) ++a;
    while (b >= a && sameLook(have[b], want[b])) --b;
    if (a > b) return;

    // Plan 1: rewrite the cells that differ.
    std::vector<Cell> bestRow(have, have + cols());
    std::string best;
    State bestState = state_;
    int bestWritten = emitDiff(best, bestState, row, bestRow.data(), a, b);

    // Plan 2: let the terminal slide the rest of the row (insert or delete characters at the
    // first difference), then repair what still differs, including the cells the slide pushed
    // into a right-hand border or scroll bar.
    bool canInsert = !caps_.ich.empty() || !caps_.ich1.empty();
    bool canDelete = !caps_.dch.empty() || !caps_.dch1.empty();
    if ((canInsert || canDelete) && b - a >= 3) {
        int plainMatches = 0;
        for (int c = a; c < cols(); ++c) plainMatches += sameLook(have[c], want[c]);
        int bestK = 0, bestGain = 2;  // a slide must save at least three cells to be tried
        for (int k = 1; k <= kMaxShift && k < cols() - a; ++k) {
            for (int sign : {1, -1}) {
                if ((sign > 0 && !canInsert) || (sign < 0 && !canDelete)) continue;
                int gain = shiftMatches(row, a, cols() - 1, sign * k) - plainMatches;
                if (gain > bestGain) bestGain = gain, bestK = sign * k;
            }
        }
        if (bestK != 0) {
            int k = bestK > 0 ? bestK : -bestK;
            std::vector<Cell> slid(have, have + cols());
            if (bestK > 0) {
                for (int c = cols() - 1; c >= a + k; --c) slid[c] = have[c - k];
                for (int c = a; c < a + k; ++c) slid[c] = kUnknown;
            } else {
                for (int c = a; c < cols() - k; ++c) slid[c] = have[c + k];
                for (int c = cols() - k; c < cols(); ++c) slid[c] = kUnknown;
            }
            const std::string& one = bestK > 0 ? caps_.ich1 : caps_.dch1;
            const std::string& many = bestK > 0 ? caps_.ich : caps_.dch;
            std::string op;
            if (!many.empty()) op = expandCapability(many, k);
            if (!one.empty() && (op.empty() || one.size() * k < op.size())) {
                op.clear();
                for (int i = 0; i < k; ++i) op += one;
            }
            std::string alt;
            State altState = state_;
            moveTo(alt, altState, row, a, slid.data());
            alt += op;
            int written = emitDiff(alt, altState, row, slid.data(), a, cols() - 1);
            if (alt.size() < best.size()) {
                best.swap(alt);
                bestState = altState;
                bestRow.swap(slid);
                bestWritten = written;
            }
        }
    }
    out_ += best;
    state_ = bestState;
    std::copy(bestRow.begin(), bestRow.end(), have);
    stats_.cellsWritten += bestWritten;
}

int AnsiWriter::shiftMatches(int row, int from, int to, int k) const {
    const Cell* have = &shown_.at(row, 0);
    const Cell* want = &target_.at(row, 0);
    int n = 0;
    if (k > 0) {
        for (int c = from + k; c <= to; ++c) n += sameLook(have[c - k], want[c]);
    } else {
        for (int c = from; c <= to + k; ++c) n += sameLook(have[c - k], want[c]);
    }
    return n;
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
    std::string best = expandCapability(caps_.cup, row, col);
    auto consider = [&](std::string s) {
        if (!s.empty() && (best.empty() || s.size() < best.size())) best = std::move(s);
    };
    if (st.row == row && st.col >= 0) {
        int n = col - st.col;
        if (n > 0) {
            if (n == 1 && !caps_.cuf1.empty()) consider(caps_.cuf1);
            if (!caps_.cuf.empty()) consider(expandCapability(caps_.cuf, n));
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
            if (!caps_.cub.empty()) consider(expandCapability(caps_.cub, -n));
        }
        if (!caps_.hpa.empty()) consider(expandCapability(caps_.hpa, col));
    } else if (st.row == row) {
        // Column unknown after the last column was written.
        if (!caps_.hpa.empty()) consider(expandCapability(caps_.hpa, col));
        std::string cr = "\r";
        if (col == 1 && !caps_.cuf1.empty())
            cr += caps_.cuf1;
        else if (col > 0 && !caps_.cuf.empty())
            cr += expandCapability(caps_.cuf, col);
        if (col == 0 || cr.size() > 1) consider(cr);
    }
    out += best;
    st.row = row;
    st.col = col;
}

void AnsiWriter::setColours(std::string& out, State& st, Colour fg, Colour bg) const {
    char buf[24];
    int len = 0;
    auto add = [&](int code) {
        len += std::snprintf(buf + len, sizeof buf - len, len ? ";%d" : "\x1b[%d", code);
    };
    if (caps_.colours >= 16) {
        if (fg != st.fg) add(fg < 8 ? 30 + kAnsiOfPc[fg] : 90 + kAnsiOfPc[fg - 8]);
        if (bg != st.bg) add(bg < 8 ? 40 + kAnsiOfPc[bg] : 100 + kAnsiOfPc[bg - 8]);
    } else {
        // Eight colours: a bright foreground is the bold dim one; a bright background has
        // no way to show, so it falls back to its dim colour.
        bool bold = fg >= 8;
        if (bold != st.bold) add(bold ? 1 : 22);
        if (st.fg < 0 || (fg & 7) != (st.fg & 7)) add(30 + kAnsiOfPc[fg & 7]);
        if (st.bg < 0 || (bg & 7) != (st.bg & 7)) add(40 + kAnsiOfPc[bg & 7]);
        st.bold = bold;
    }
    st.fg = fg;
    st.bg = bg;
    if (len == 0) return;
    out.append(buf, len);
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
