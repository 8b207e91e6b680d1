// Writes into a region of a cell buffer, clipped, in coordinates relative to the region.
#pragma once

#include <string_view>

#include "platform/base/geometry.h"
#include "platform/term/cell.h"

namespace scrivex {

class Painter {
  public:
    // Paints into `buffer` with (0,0) at `origin`, never outside `clip` (screen coordinates).
    Painter(CellBuffer& buffer, Point origin, Rect clip);
    explicit Painter(CellBuffer& buffer);  // the whole buffer

    // A painter for a sub-region given relative to this one; clipped to both.
    Painter sub(const Rect& relative) const;

    void put(int row, int col, std::uint8_t ch, Colour fg, Colour bg);
    // Copies `count` cells into one row from (row, col), clipped: one call for a row of text.
    void putRow(int row, int col, const Cell* cells, int count);
    // Writes cp437 text from (row, col); returns the column after the last character.
    int text(int row, int col, std::string_view cp437, Colour fg, Colour bg);
    // Text with "&" marking the access letter, drawn in accessFg; "&&" is a literal "&".
    int caption(int row, int col, std::string_view cp437, Colour fg, Colour bg, Colour accessFg);
    void fill(const Rect& relative, std::uint8_t ch, Colour fg, Colour bg);
    // Single-line box (┌─┐│└┘) around `relative`.
    void box(const Rect& relative, Colour fg, Colour bg);
    // Recolours a cell keeping its character (window shadows).
    void shade(int row, int col, Colour fg, Colour bg);

    Point origin() const { return origin_; }
    const Rect& clip() const { return clip_; }

  private:
    CellBuffer& buffer_;
    Point origin_;
    Rect clip_;
};

}  // namespace scrivex
