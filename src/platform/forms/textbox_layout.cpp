#include "platform/forms/textbox_layout.h"

#include <algorithm>

namespace scrivex {

namespace {

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

// Length of the line break at `i` (CR LF counts as one break of two bytes).
int breakLength(const std::string& t, int i) {
    return t[i] == '\r' && i + 1 < static_cast<int>(t.size()) && t[i + 1] == '\n' ? 2 : 1;
}

}  // namespace

DisplayLine TextLayout::layOne(const std::string& t, int s, int& next) const {
    const int n = static_cast<int>(t.size());
    int col = 0;
    int lastBreak = -1;  // position after the last space that fits (a wrap point)
    int lastBreakCol = 0;
    for (int i = s; i < n; ++i) {
        const char c = t[i];
        if (mode_ != Mode::Single && isBreak(c)) {
            next = i + breakLength(t, i);
            return {s, i, col};
        }
        const int w = cellWidth(static_cast<unsigned char>(c), col);
        if (mode_ == Mode::Wrap && col + w > width_) {
            if (c == ' ') {
                // The row is full at a space: the run of spaces stays on this line, hanging
                // past the edge, and the next word starts the next line.
                int j = i;
                while (j < n && t[j] == ' ') ++j;
                if (j < n && isBreak(t[j])) {
                    next = j + breakLength(t, j);
                } else {
                    next = j;
                }
                return {s, j, col + (j - i)};
            }
            if (lastBreak > s) {
                next = lastBreak;
                return {s, lastBreak, lastBreakCol};
            }
            // A word longer than the row breaks at the row's width (at least one byte).
            if (i == s) {
                next = s + 1;
                return {s, s + 1, w};
            }
            next = i;
            return {s, i, col};
        }
        col += w;
        // A space at the start of a line is no wrap point: breaking there would leave a
        // line of one blank.
        if (c == ' ' && i > s) {
            lastBreak = i + 1;
            lastBreakCol = col;
        }
    }
    next = n;
    return {s, n, col};
}

void TextLayout::reset(const std::string& text, Mode mode, int wrapWidth) {
    mode_ = mode;
    width_ = std::max(1, wrapWidth);
    lines_.clear();
    widest_ = -1;
    const int n = static_cast<int>(text.size());
    int pos = 0;
    for (;;) {
        int next = 0;
        DisplayLine l = layOne(text, pos, next);
        lines_.push_back(l);
        if (next >= n) {
            if (l.end < n) lines_.push_back({n, n, 0});  // the text ends with a line break
            return;
        }
        pos = next;
    }
}

TextLayout::Relaid TextLayout::update(const std::string& text, int from, int removed,
                                      int inserted) {
    if (mode_ == Mode::Single) {
        int next = 0;
        lines_.assign(1, layOne(text, 0, next));
        widest_ = lines_[0].width;
        return {0, 1};
    }
    const int n = static_cast<int>(text.size());
    const int delta = inserted - removed;
    const int newEnd = from + inserted;

    // Every line before the one holding `p` ends, and looked at bytes, before `from`: a line
    // looks at most one row's width ahead of its start, and a CR LF pair may be joined or
    // split by an edit just after the CR.
    const int reach = mode_ == Mode::Wrap ? width_ + 2 : 2;
    const int r = lineOf(std::max(0, from - reach));

    // Once a new line starts past the change at a position where an old line started, the
    // rest is the old layout moved by `delta`.
    int meet = -1;
    auto meets = [&](int start) {
        if (start < newEnd) return false;
        const int old = start - delta;
        auto it = std::lower_bound(lines_.begin() + r, lines_.end(), old,
                                   [](const DisplayLine& l, int v) { return l.start < v; });
        if (it == lines_.end() || it->start != old) return false;
        meet = static_cast<int>(it - lines_.begin());
        return true;
    };

    std::vector<DisplayLine> fresh;
    int pos = lines_[static_cast<std::size_t>(r)].start;
    for (;;) {
        int next = 0;
        DisplayLine l = layOne(text, pos, next);
        fresh.push_back(l);
        if (next >= n) {
            if (l.end < n && !meets(n)) fresh.push_back({n, n, 0});
            break;
        }
        pos = next;
        if (meets(pos)) break;
    }

    const Relaid relaid{r, static_cast<int>(fresh.size())};
    // The widest width stands unless a line as wide as it is replaced; new lines can only
    // raise it.
    const auto goneEnd = meet < 0 ? lines_.end() : lines_.begin() + meet;
    for (auto it = lines_.begin() + r; it != goneEnd && widest_ >= 0; ++it)
        if (it->width >= widest_) widest_ = -1;
    if (widest_ >= 0)
        for (const DisplayLine& l : fresh) widest_ = std::max(widest_, l.width);
    if (meet < 0) {
        lines_.resize(static_cast<std::size_t>(r));
        lines_.insert(lines_.end(), fresh.begin(), fresh.end());
        return relaid;
    }
    lines_.erase(lines_.begin() + r, lines_.begin() + meet);
    lines_.insert(lines_.begin() + r, fresh.begin(), fresh.end());
    if (delta != 0) {
        for (auto it = lines_.begin() + r + static_cast<long>(fresh.size()); it != lines_.end();
             ++it) {
            it->start += delta;
            it->end += delta;
        }
    }
    return relaid;
}

int TextLayout::lineOf(int pos) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                               [](int v, const DisplayLine& l) { return v < l.start; });
    return it == lines_.begin() ? 0 : static_cast<int>(it - lines_.begin()) - 1;
}

int TextLayout::columnOf(const std::string& text, int i, int pos) const {
    const DisplayLine& l = line(i);
    const int stop = std::min(pos, l.end);
    int col = 0;
    for (int p = l.start; p < stop; ++p) col += cellWidth(static_cast<unsigned char>(text[p]), col);
    return col;
}

int TextLayout::positionAt(const std::string& text, int i, int col) const {
    const DisplayLine& l = line(i);
    int c = 0;
    for (int p = l.start; p < l.end; ++p) {
        c += cellWidth(static_cast<unsigned char>(text[p]), c);
        if (col < c) return p;
    }
    return l.end;
}

int TextLayout::widest() const {
    if (widest_ < 0) {
        widest_ = 0;
        for (const DisplayLine& l : lines_) widest_ = std::max(widest_, l.width);
    }
    return widest_;
}

}  // namespace scrivex
