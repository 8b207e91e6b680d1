/*
 * Places a scroll bar's thumb from its value, and uses that one result both to draw the bar and to
 * turn a press on a cell into a scroll step, so the picture and the presses agree.
 */
#include "platform/forms/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "platform/forms/drawing.h"
#include "platform/forms/painter.h"

namespace scrivex {

namespace {
constexpr std::uint8_t kArrowUp = 24;
constexpr std::uint8_t kArrowDown = 25;
constexpr std::uint8_t kArrowRight = 26;
constexpr std::uint8_t kArrowLeft = 27;
constexpr std::uint8_t kTrack = 176;
constexpr std::uint8_t kThumb = 219;
}  // namespace

int ScrollBar::thumb() const {
    const int track = length_ - 2;
    if (track < 1) return -1;
    if (maxValue_ <= 0) return 1;
    const int value = std::clamp(value_, 0, maxValue_);
    // The offset rounds down, so on a longer track the last cell is reached only at maxValue:
    // length 10 and value 50 of 100 give 1 + 50 * 7 / 100 = 4. The product is taken in long long
    // because it could overflow an int.
    return 1 + static_cast<int>(static_cast<long long>(value) * (track - 1) / maxValue_);
}

int ScrollBar::scrollFor(int i, int page) const {
    if (i == 0) return -1;
    if (i == length_ - 1) return 1;
    const int t = thumb();
    if (i < t) return -page;
    if (i > t) return page;
    return 0;
}

void ScrollBar::paint(Painter& p, const ScreenAppearance& look, int row, int col) const {
    const Colour fg = lookColour(look, look::ScrollFg);
    const Colour bg = lookColour(look, look::ScrollBg);
    const bool vertical = axis_ == Axis::Vertical;
    const int t = thumb();
    for (int i = 0; i < length_; ++i) {
        std::uint8_t ch = i == t ? kThumb : kTrack;
        if (length_ >= 2 && i == 0) ch = vertical ? kArrowUp : kArrowLeft;
        if (length_ >= 2 && i == length_ - 1) ch = vertical ? kArrowDown : kArrowRight;
        if (vertical)
            p.put(row + i, col, ch, fg, bg);
        else
            p.put(row, col + i, ch, fg, bg);
    }
}

}  // namespace scrivex
