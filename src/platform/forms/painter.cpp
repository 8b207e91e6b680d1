/*
 * Draws characters and colours into a cell buffer using positions relative to an origin. Incoming
 * positions are shifted by that origin and then tested against a clip rectangle held in buffer
 * coordinates, which the constructor cuts to the buffer's size. Text, captions and frames go
 * through put one cell at a time, while putRow and fill clip once and write whole runs.
 */
#include "platform/forms/painter.h"

#include <algorithm>

#include "platform/forms/caption_text.h"

namespace scrivex {

Painter::Painter(CellBuffer& buffer, Point origin, Rect clip)
    : buffer_(buffer),
      origin_(origin),
      clip_(clip.intersect({0, 0, buffer.rows(), buffer.cols()})) {}

Painter::Painter(CellBuffer& buffer)
    : Painter(buffer, {0, 0}, {0, 0, buffer.rows(), buffer.cols()}) {}

Painter Painter::sub(const Rect& relative) const {
    Rect screen{origin_.row + relative.top, origin_.col + relative.left, relative.height,
                relative.width};
    // The origin stays at the unclipped corner, so a partly hidden area keeps its layout; the clip
    // can only shrink.
    return Painter(buffer_, {screen.top, screen.left}, screen.intersect(clip_));
}

void Painter::put(int row, int col, std::uint8_t ch, Colour fg, Colour bg) {
    Point p{origin_.row + row, origin_.col + col};
    if (!clip_.contains(p)) return;
    buffer_.at(p.row, p.col) = Cell{ch, fg, bg};
}

void Painter::putRow(int row, int col, const Cell* cells, int count) {
    const int y = origin_.row + row;
    if (y < clip_.top || y >= clip_.bottom()) return;
    int x = origin_.col + col;
    // With x 3, count 10 and a clip spanning columns 5 to 11, skip is 2 and end is 12, so cells 2
    // to 8 are copied.
    int skip = std::max(0, clip_.left - x);
    const int end = std::min(x + count, clip_.right());
    if (x + skip >= end) return;
    std::copy(cells + skip, cells + (end - x), &buffer_.at(y, x + skip));
}

int Painter::text(int row, int col, std::string_view cp437, Colour fg, Colour bg) {
    // The unsigned loop variable keeps codes above 127 from turning negative. The column advances
    // for clipped characters too, so the result is the full text's end.
    for (unsigned char c : cp437) put(row, col++, c, fg, bg);
    return col;
}

int Painter::caption(int row, int col, std::string_view cp437, Colour fg, Colour bg,
                     Colour accessFg) {
    CaptionParts parts = parseCaption(cp437);
    for (std::size_t i = 0; i < parts.shown.size(); ++i) {
        bool access = static_cast<int>(i) == parts.accessAt;
        put(row, col++, static_cast<unsigned char>(parts.shown[i]), access ? accessFg : fg, bg);
    }
    return col;
}

void Painter::fill(const Rect& relative, std::uint8_t ch, Colour fg, Colour bg) {
    Rect screen{origin_.row + relative.top, origin_.col + relative.left, relative.height,
                relative.width};
    Rect r = screen.intersect(clip_);
    // Leaving here avoids taking the address of a cell that may lie outside the buffer.
    if (r.empty()) return;
    const Cell c{ch, fg, bg};
    for (int y = r.top; y < r.bottom(); ++y)
        fillCells(&buffer_.at(y, r.left), static_cast<std::size_t>(r.width), c);
}

void Painter::box(const Rect& r, Colour fg, Colour bg) {
    if (r.empty()) return;
    // bottom() and right() are one past the edge, so a box at 0 with height 3 has its last row at
    // 2.
    int b = r.bottom() - 1;
    int rt = r.right() - 1;
    for (int x = r.left + 1; x < rt; ++x) {
        put(r.top, x, 0xC4, fg, bg);
        put(b, x, 0xC4, fg, bg);
    }
    for (int y = r.top + 1; y < b; ++y) {
        put(y, r.left, 0xB3, fg, bg);
        put(y, rt, 0xB3, fg, bg);
    }
    put(r.top, r.left, 0xDA, fg, bg);
    put(r.top, rt, 0xBF, fg, bg);
    put(b, r.left, 0xC0, fg, bg);
    put(b, rt, 0xD9, fg, bg);
}

// Recolours a cell and leaves its character as it was.
void Painter::shade(int row, int col, Colour fg, Colour bg) {
    Point p{origin_.row + row, origin_.col + col};
    if (!clip_.contains(p)) return;
    Cell& c = buffer_.at(p.row, p.col);
    c.fg = fg;
    c.bg = bg;
}

}  // namespace scrivex
