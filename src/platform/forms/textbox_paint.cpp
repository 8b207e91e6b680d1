// Drawing of the text box: the visible rows, the selection, scroll bars and border.
#include <algorithm>
#include <vector>

#include "platform/forms/appearance.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/painter.h"
#include "platform/forms/textbox.h"

namespace scrivex {

namespace {
constexpr std::uint8_t kArrowUp = 24;
constexpr std::uint8_t kArrowDown = 25;
constexpr std::uint8_t kArrowRight = 26;
constexpr std::uint8_t kArrowLeft = 27;
constexpr std::uint8_t kTrack = 176;
constexpr std::uint8_t kThumb = 219;

}  // namespace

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
    p.box({0, 0, height(), width()}, fgc, bgc);
    if (!appearance().threeD()) return;
    // Raised: light upper and left edges, dark lower and right edges.
    for (int c = 0; c < width(); ++c) {
        p.shade(0, c, 15, bgc);
        p.shade(height() - 1, c, 8, bgc);
    }
    for (int r = 1; r < height() - 1; ++r) {
        p.shade(r, 0, 15, bgc);
        p.shade(r, width() - 1, 8, bgc);
    }
}

void TextBox::paintBars(Painter& p, const Rect& a) const {
    const ScreenAppearance& look = appearance();
    const Colour sf = static_cast<Colour>(look.get(look::ScrollFg));
    const Colour sb = static_cast<Colour>(look.get(look::ScrollBg));
    if (hasVBar() && a.height > 0) {
        const int x = a.right();
        const int maxRow = std::max(0, layout_->lineCount() - std::max(1, a.height));
        const int thumb = scrollThumbIndex(a.height, firstRow_, std::max(maxRow, firstRow_));
        for (int i = 0; i < a.height; ++i) {
            std::uint8_t ch = i == thumb ? kThumb : kTrack;
            if (a.height >= 2 && i == 0) ch = kArrowUp;
            if (a.height >= 2 && i == a.height - 1) ch = kArrowDown;
            p.put(a.top + i, x, ch, sf, sb);
        }
    }
    if (hasHBar() && a.width > 0) {
        const int y = a.bottom();
        const int maxCol = std::max(0, layout_->widest() + 1 - std::max(1, a.width));
        const int thumb = scrollThumbIndex(a.width, firstCol_, std::max(maxCol, firstCol_));
        for (int i = 0; i < a.width; ++i) {
            std::uint8_t ch = i == thumb ? kThumb : kTrack;
            if (a.width >= 2 && i == 0) ch = kArrowLeft;
            if (a.width >= 2 && i == a.width - 1) ch = kArrowRight;
            p.put(y, a.left + i, ch, sf, sb);
        }
    }
    if (hasVBar() && hasHBar()) p.put(a.bottom(), a.right(), ' ', sf, sb);
}

void TextBox::paint(Painter& p) const {
    sync();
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
    for (int r = 0; r < a.height; ++r) {
        std::fill(row.begin(), row.end(), blank);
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
        for (int x = 0; x < a.width; ++x) {
            const Cell& c = row[static_cast<std::size_t>(x)];
            p.put(a.top + r, a.left + x, c.ch, c.fg, c.bg);
        }
    }
    paintBars(p, a);
}

}  // namespace scrivex
