// Drawing of the text box: the visible rows, the selection, scroll bars and border.
#include <algorithm>
#include <vector>

#include "platform/forms/appearance.h"
#include "platform/forms/drawing.h"
#include "platform/forms/form.h"
#include "platform/forms/painter.h"
#include "platform/forms/textbox.h"

namespace scrivex {

std::optional<Point> TextBox::caret() const {
    sync();
    const Rect a = textArea();
    if (a.empty()) return std::nullopt;
    const int line = caretLine();
    const int row = line - firstRow_;
    if (row < 0 || row >= a.height) return std::nullopt;
    const int col = layout_->columnOf(text_, line, caretPos()) - (wordWrap() ? 0 : firstCol_);
    if (col < 0) return std::nullopt;
    // Spaces hanging past the edge of a wrapped line: the caret waits at the last cell.
    return Point{a.top + row, a.left + std::min(col, a.width - 1)};
}

void TextBox::paintBorder(Painter& p, Colour fgc, Colour bgc) const {
    borderBox(p, appearance(), {0, 0, height(), width()}, fgc, bgc);
}

void TextBox::paintBars(Painter& p, const Rect& a) const {
    const ScreenAppearance& look = appearance();
    if (hasVBar() && a.height > 0) verticalBar().paint(p, look, a.top, a.right());
    if (hasHBar() && a.width > 0) horizontalBar().paint(p, look, a.bottom(), a.left);
    if (hasVBar() && hasHBar())
        p.put(a.bottom(), a.right(), ' ', lookColour(look::ScrollFg), lookColour(look::ScrollBg));
}

void TextBox::paint(Painter& p) const {
    sync();
    paintedView_ = viewKey();
    const Colour textFg = enabled() ? fg() : lookColour(look::DisabledFg);
    const Colour textBg = bg();
    if (border_) paintBorder(p, fg(), textBg);

    // Every cell of the text area is written once, row by row (no fill first): this runs on
    // every keystroke.
    const Rect a = textArea();
    const int count = layout_->lineCount();
    const int first = std::clamp(firstRow_, 0, std::max(0, count - 1));
    const int firstCol = wordWrap() ? 0 : firstCol_;
    const bool showSel = selLength_ > 0 && hasFocus();
    const int selEnd = selStart_ + selLength_;
    const Cell blank{' ', textFg, textBg};
    std::vector<Cell> row(static_cast<std::size_t>(a.width));
    // Rows outside what is being composed are left alone.
    const int clipTop = p.clip().top - p.origin().row,
              clipBottom = p.clip().bottom() - p.origin().row;
    for (int r = 0; r < a.height; ++r) {
        if (a.top + r < clipTop || a.top + r >= clipBottom) continue;
        fillCells(row.data(), row.size(), blank);
        if (first + r < count) {
            const DisplayLine& l = layout_->line(first + r);
            int col = 0;
            int pos = l.start;
            // Skip what lies left of the view.
            while (pos < l.end) {
                const int w = cellWidth(static_cast<unsigned char>(text_[pos]), col);
                if (col + w > firstCol) break;
                col += w;
                ++pos;
            }
            for (; pos < l.end && col < firstCol + a.width; ++pos) {
                const auto c = static_cast<unsigned char>(text_[static_cast<std::size_t>(pos)]);
                const int w = cellWidth(c, col);
                const bool sel = showSel && pos >= selStart_ && pos < selEnd;
                const Cell cell{c == '\t' ? std::uint8_t{' '} : c, sel ? textBg : textFg,
                                sel ? textFg : textBg};
                for (int k = 0; k < w; ++k) {
                    const int x = col + k - firstCol;
                    if (x >= 0 && x < a.width) row[static_cast<std::size_t>(x)] = cell;
                }
                col += w;
            }
        }
        p.putRow(a.top + r, a.left, row.data(), a.width);
    }
    paintBars(p, a);
}

}  // namespace scrivex
