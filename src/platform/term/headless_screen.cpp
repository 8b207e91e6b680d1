// The headless screen.
#include "platform/term/headless_screen.h"

#include <cstring>

#include "platform/base/errors.h"
#include "platform/term/ansi_writer.h"

namespace scrivex {

HeadlessScreen::HeadlessScreen(int rows, int cols) : rows_(rows), cols_(cols) {
    shown_.resize(rows, cols);
}

// Defined here because unique_ptr needs the complete AnsiWriter to destroy it, and the header only
// declares that class.
HeadlessScreen::~HeadlessScreen() = default;

void HeadlessScreen::emulate(const TerminalCaps& caps) {
    writer_ = std::make_unique<AnsiWriter>(caps, rows_, cols_);
    sent_.clear();
}

void HeadlessScreen::present(const CellBuffer& frame, std::optional<Point> caret, FrameRows rows) {
    std::uint64_t changed = 0;
    // resize() leaves shown_ at its old size; the mismatch is found here, and resizing shown_
    // blanks it.
    const bool sameSize = shown_.rows() == rows_ && shown_.cols() == cols_;
    if (!sameSize) shown_.resize(rows_, cols_);
    const bool sameFrame = sameSize && frame.rows() == rows_ && frame.cols() == cols_;
    for (int r = 0; r < rows_; ++r) {
        if (sameFrame && cols_ > 0 &&
            std::memcmp(&frame.at(r, 0), &shown_.at(r, 0), sizeof(Cell) * cols_) == 0)
            continue;
        // With rows.first 2 and rows.end 4, only rows 2 and 3 may differ. The first frame is
        // exempt, as is one where the sizes disagree. Rows above the offending one are already
        // stored in shown_ when this throws.
        if (presentedOnce_ && sameFrame && (r < rows.first || r >= rows.end))
            throw ProgrammingError("row " + std::to_string(r) +
                                   " changed outside the rows said to have changed");
        for (int c = 0; c < cols_; ++c) {
            // A smaller frame is padded with blank cells, and a larger one is cut off.
            const Cell next = frame.inside(r, c) ? frame.at(r, c) : Cell{};
            Cell& have = shown_.at(r, c);
            // After a size change each cell counts as written, even one that was already blank.
            if (sameSize && have == next) continue;
            have = next;
            ++changed;
        }
    }
    // Like a real terminal's writer, an unchanged frame costs nothing and is not counted.
    if (sameSize && changed == 0 && caret == caret_ && presentedOnce_) return;
    presentedOnce_ = true;
    stats_.frames++;
    stats_.cellsWritten += changed;
    stats_.cellsSkipped += static_cast<std::uint64_t>(rows_) * cols_ - changed;
    caret_ = caret;
    if (writer_) {
        if (writer_->rows() != rows_ || writer_->cols() != cols_) writer_->resize(rows_, cols_);
        // Passes shown_ rather than frame, since it has exactly the screen's size.
        writer_->setFrame(shown_);
        writer_->setCaret(caret);
        sent_ += writer_->flush();
    }
}

std::optional<InputEvent> HeadlessScreen::readEvent(int) {
    if (input_.empty()) return std::nullopt;
    InputEvent e = input_.front();
    input_.pop_front();
    return e;
}

void HeadlessScreen::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    // The event carries no size; rows() and cols() already return the new one.
    input_.emplace_back(std::in_place_type<ResizeEvent>);
}

}  // namespace scrivex
