// The headless screen.
#include "platform/term/headless_screen.h"

#include "platform/term/ansi_writer.h"

namespace scrivex {

HeadlessScreen::HeadlessScreen(int rows, int cols) : rows_(rows), cols_(cols) {
    shown_.resize(rows, cols);
}

HeadlessScreen::~HeadlessScreen() = default;

void HeadlessScreen::emulate(const TerminalCaps& caps) {
    writer_ = std::make_unique<AnsiWriter>(caps, rows_, cols_);
    sent_.clear();
}

void HeadlessScreen::present(const CellBuffer& frame, std::optional<Point> caret) {
    CellBuffer next(rows_, cols_);
    for (int r = 0; r < rows_ && r < frame.rows(); ++r)
        for (int c = 0; c < cols_ && c < frame.cols(); ++c) next.at(r, c) = frame.at(r, c);
    std::uint64_t changed = 0;
    bool sameSize = shown_.rows() == rows_ && shown_.cols() == cols_;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (!sameSize || !(shown_.at(r, c) == next.at(r, c))) ++changed;
    stats_.frames++;
    stats_.cellsWritten += changed;
    stats_.cellsSkipped += static_cast<std::uint64_t>(rows_) * cols_ - changed;
    shown_ = std::move(next);
    caret_ = caret;
    if (writer_) {
        if (writer_->rows() != rows_ || writer_->cols() != cols_) writer_->resize(rows_, cols_);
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
    input_.emplace_back(std::in_place_type<ResizeEvent>);
}

}  // namespace scrivex
