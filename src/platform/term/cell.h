// The screen as a grid of cells: one code page 437 byte and two colours each.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/colour.h"
#include "platform/base/geometry.h"

namespace scrivex {

struct Cell {
    std::uint8_t ch = ' ';  // code page 437
    Colour fg = 7;
    Colour bg = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Fills n cells with c. Cells are three bytes, which a plain loop stores one at a time: past
// the first few, the filled part is copied onto the rest in doubling blocks, since the screen
// is filled several times for every frame.
inline void fillCells(Cell* cells, std::size_t n, Cell c) {
    const std::size_t first = n < 32 ? n : 32;
    for (std::size_t i = 0; i < first; ++i) cells[i] = c;
    for (std::size_t done = first; done < n;) {
        const std::size_t k = done < n - done ? done : n - done;
        std::memcpy(cells + done, cells, k * sizeof(Cell));
        done += k;
    }
}

class CellBuffer {
  public:
    CellBuffer() = default;
    CellBuffer(int rows, int cols, Cell fill = {}) { resize(rows, cols, fill); }

    void resize(int rows, int cols, Cell fill = {}) {
        rows_ = rows < 0 ? 0 : rows;
        cols_ = cols < 0 ? 0 : cols;
        cells_.assign(static_cast<std::size_t>(rows_) * cols_, fill);
    }
    void fill(Cell c) { fillCells(cells_.data(), cells_.size(), c); }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool inside(int row, int col) const {
        return row >= 0 && row < rows_ && col >= 0 && col < cols_;
    }

    // Unchecked access; callers clip first (Painter does).
    Cell& at(int row, int col) { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }
    const Cell& at(int row, int col) const {
        return cells_[static_cast<std::size_t>(row) * cols_ + col];
    }

    friend bool operator==(const CellBuffer&, const CellBuffer&) = default;

  private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace scrivex
