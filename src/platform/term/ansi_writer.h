// The one writer that decides what reaches the terminal: it keeps what the terminal shows and
// what it should show, and turns the difference into as few bytes as it can (cursor moves only
// where cells are not adjacent, colour changes only where colours change, and the terminal's
// own insert- and delete-character operations where a row's cells slid sideways).
// It never throws and needs no terminal: tests and benchmarks feed it capability strings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/term/capabilities.h"
#include "platform/term/cell.h"
#include "platform/term/terminal.h"

namespace scrivex {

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
    // blanks. Only the rows' changed ranges are marked damaged. Rows outside `rows` are taken
    // to be as in the last frame (unless the writer was resized since).
    void setFrame(const CellBuffer& frame, FrameRows rows = {});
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
        int fg = -1;  // PC colours; -1: unknown
        int bg = -1;
        // On eight-colour terminals, the folded colours sent (ANSI numbers) and bold.
        int ansiFg = -1;
        int ansiBg = -1;
        bool bold = false;
    };
    // A slide of the row's cells from column `at`: count > 0 inserts that many blanks there,
    // count < 0 deletes that many cells. Where `back` >= 0 the opposite operation at `back`
    // (before an insert, after a delete) keeps the cells right of the slid run (a border, a
    // scroll bar) where they were.
    struct Slide {
        int at = 0;
        int count = 0;
        int back = -1;
        int matches = -1;  // cells of [at, cols) that then already look right
    };

    void drawRow(int row, Damage d);
    // The best single slide and the best slide with its way back for `row` from `at`.
    void planSlides(int row, int at, Slide& single, Slide& twoWay);
    // Writes the slide's operations, then every cell from its column on that still differs.
    // `cells` is the row as the terminal shows it and is updated. Returns the cells written.
    int emitSlide(std::string& out, State& st, int row, Cell* cells, const Slide& s);
    void slideCells(Cell* cells, int at, int count, const Cell& blank) const;
    std::string slideOp(int count) const;
    // Writes every cell of [from, to] of `row` that differs from `have` (the row as the
    // terminal shows it, updated as cells are written), starting at `st`. Returns the count.
    int emitDiff(std::string& out, State& st, int row, Cell* have, int from, int to) const;
    void moveTo(std::string& out, State& st, int row, int col, const Cell* have) const;
    void setColours(std::string& out, State& st, Colour fg, Colour bg) const;
    void putCell(std::string& out, State& st, const Cell& c) const;

    TerminalCaps caps_;
    struct Compiled {
        CompiledCapability cup, hpa, cuf, cub, ich, dch;
    } compiled_;
    CellBuffer target_;
    CellBuffer shown_;
    std::vector<Damage> damage_;
    std::optional<Point> caret_;
    bool caretShown_ = true;  // the terminal's caret state; unknown at first, so it is sent
    bool caretKnown_ = false;
    bool clean_ = false;      // false: the terminal's attributes are unknown
    bool targetSet_ = false;  // false: no frame since the last resize, every row is compared
    State state_;
    std::string out_;
    OutputStats stats_;
    // Scratch space of drawRow, kept to spare an allocation per row.
    std::vector<Cell> plainRow_, slideRow_;
    std::vector<int> samePrefix_, blankPrefix_;
    std::string plainOut_, slideOut_;
};

}  // namespace scrivex
