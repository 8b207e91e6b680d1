/*
 * Keeps the whole screen in buffer_, changes it there and hands the complete frame to the
 * terminal. The constructor only fills the buffer; clear(), printLine() and a resize during
 * waitForKey() present it. row_ is the row for the next line and may equal the row count, which
 * puts off the scroll until another line is printed. New colours affect only cells written
 * afterwards.
 */
#include "platform/term/textscreen.h"

#include <variant>

namespace scrivex {

TextScreen::TextScreen(Terminal& terminal) : terminal_(terminal) {
    buffer_.resize(terminal_.rows(), terminal_.cols(), Cell{' ', fg_, bg_});
}

void TextScreen::setColour(Colour fg, Colour bg) {
    fg_ = fg & 15;
    bg_ = bg & 15;
}

void TextScreen::clear() {
    buffer_.resize(terminal_.rows(), terminal_.cols(), Cell{' ', fg_, bg_});
    row_ = 0;
    terminal_.present(buffer_, Point{0, 0});
}

void TextScreen::printLine(std::string_view cp437) {
    if (buffer_.rows() == 0 || buffer_.cols() == 0) return;
    // Past the last row the text scrolls up by one line, as the PC's screen did.
    if (row_ >= buffer_.rows()) {
        // Working from the top down reads each row before it is overwritten. On 25 rows, row_ is
        // 25 after the 25th line, so the 26th scrolls and lands in row 24.
        for (int r = 1; r < buffer_.rows(); ++r)
            for (int c = 0; c < buffer_.cols(); ++c) buffer_.at(r - 1, c) = buffer_.at(r, c);
        for (int c = 0; c < buffer_.cols(); ++c)
            buffer_.at(buffer_.rows() - 1, c) = Cell{' ', fg_, bg_};
        row_ = buffer_.rows() - 1;
    }
    // Longer text is cut at the right edge, not wrapped.
    int n = static_cast<int>(cp437.size()) < buffer_.cols() ? static_cast<int>(cp437.size())
                                                            : buffer_.cols();
    for (int c = 0; c < n; ++c)
        buffer_.at(row_, c) = Cell{static_cast<std::uint8_t>(cp437[c]), fg_, bg_};
    ++row_;
    int caretRow = row_ < buffer_.rows() ? row_ : buffer_.rows() - 1;
    terminal_.present(buffer_, Point{caretRow, 0});
}

void TextScreen::waitForKey() {
    for (;;) {
        std::optional<InputEvent> e = terminal_.readEvent(-1);
        if (!e) return;  // no input can ever come (a headless screen with nothing queued)
        if (std::holds_alternative<KeyEvent>(*e)) return;
        if (std::holds_alternative<ResizeEvent>(*e)) {
            // Keep what was printed, in the top left corner of the new size.
            CellBuffer old = buffer_;
            buffer_.resize(terminal_.rows(), terminal_.cols(), Cell{' ', fg_, bg_});
            for (int r = 0; r < old.rows() && r < buffer_.rows(); ++r)
                for (int c = 0; c < old.cols() && c < buffer_.cols(); ++c)
                    buffer_.at(r, c) = old.at(r, c);
            // After a shrink from 25 to 10 rows, a row_ of 25 becomes 10, so the next line scrolls
            // first.
            if (row_ > buffer_.rows()) row_ = buffer_.rows();
            int caretRow = row_ < buffer_.rows() ? row_ : buffer_.rows() - 1;
            terminal_.present(buffer_, Point{caretRow < 0 ? 0 : caretRow, 0});
        }
    }
}

}  // namespace scrivex
