// The one writer that decides what reaches the terminal: it keeps what the terminal shows and
// what it should show, and turns the difference into as few bytes as it can (cursor moves only
// where cells are not adjacent, colour changes only where colours change, and the terminal's
// own insert- and delete-character operations where a row's cells slid sideways).
// It never throws and needs no terminal: tests and benchmarks feed it capability strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/term/cell.h"
#include "platform/term/terminal.h"

namespace scrivex {

// The capability strings the writer uses, in terminfo form ("\x1b[%i%p1%d;%p2%dH"). An empty
// string means the terminal lacks the capability.
struct TerminalCaps {
    std::string cup;           // cursor address (row, column)
    std::string hpa;           // column address on the same row
    std::string cuf, cuf1;     // cursor forward n / one
    std::string cub, cub1;     // cursor back n / one
    std::string ich, ich1;     // insert n / one blank character(s) at the cursor
    std::string dch, dch1;     // delete n / one character(s) at the cursor
    std::string civis, cnorm;  // caret hidden / shown
    std::string sgr0;          // all attributes off
    int colours = 8;           // 16 or more: bright colours by SGR 90-97 and 100-107
    // The cursor stays on the last column after the last cell of a row is written (xenl),
    // so the bottom right cell can be written without scrolling the screen.
    bool lastColumnSafe = true;

    // The strings of xterm-256color, for tests and benchmarks without a terminal.
    static TerminalCaps xterm256();
};

// Expands a terminfo parameterised string (%p1..%p9, %d, %c, %i, %{n}, %'c', arithmetic,
// %? %t %e %; conditions); delay padding "$<..>" is dropped. Malformed input yields what was
// expanded so far rather than an error.
std::string expandCapability(std::string_view cap, int p1 = 0, int p2 = 0);

class AnsiWriter {
  public:
    explicit AnsiWriter(TerminalCaps caps, int rows = 25, int cols = 80);

    int rows() const { return target_.rows(); }
    int cols() const { return target_.cols(); }

    // New size: both buffers are cleared and the next flush redraws every cell.
    void resize(int rows, int cols);
    // Forgets what the terminal shows (after another program used it, or a resize): the next
    // flush starts from attributes off and redraws every cell.
    void invalidate();

    // Sets what the terminal should show; a frame of another size is clipped or padded with
    // blanks. Only the rows' changed ranges are marked damaged.
    void setFrame(const CellBuffer& frame);
    void setCaret(std::optional<Point> caret) { caret_ = caret; }

    // The bytes that bring the terminal from what it shows to the frame, as one string for one
    // write(). After this the writer assumes the terminal shows the frame. Empty when nothing
    // changed.
    const std::string& flush();

    const CellBuffer& shown() const { return shown_; }
    const OutputStats& stats() const { return stats_; }
    const TerminalCaps& caps() const { return caps_; }

  private:
    struct Damage {
        int first = 0;  // first damaged column; first > last means none
        int last = -1;
    };
    // The terminal's cursor and colours as the bytes written so far leave them.
    struct State {
        int row = -1;  // -1: unknown, the next move is absolute
        int col = -1;
        int fg = -1;  // -1: unknown
        int bg = -1;
        bool bold = false;  // only used on 8-colour terminals
    };

    void drawRow(int row, Damage d);
    // Writes every cell of [from, to] of `row` that differs from `have` (the row as the
    // terminal shows it, updated as cells are written), starting at `st`. Returns the count.
    int emitDiff(std::string& out, State& st, int row, Cell* have, int from, int to) const;
    void moveTo(std::string& out, State& st, int row, int col, const Cell* have) const;
    void setColours(std::string& out, State& st, Colour fg, Colour bg) const;
    void putCell(std::string& out, State& st, const Cell& c) const;
    // How many cells of [from, to] line up if the terminal shifts the row by k cells at
    // `from` (k > 0 inserts, k < 0 deletes).
    int shiftMatches(int row, int from, int to, int k) const;

    TerminalCaps caps_;
    CellBuffer target_;
    CellBuffer shown_;
    std::vector<Damage> damage_;
    std::optional<Point> caret_;
    bool caretShown_ = true;  // the terminal's caret state; unknown at first, so it is sent
    bool caretKnown_ = false;
    bool clean_ = false;  // false: the terminal's attributes are unknown
    State state_;
    std::string out_;
    OutputStats stats_;
};

}  // namespace scrivex
