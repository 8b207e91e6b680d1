// The frame and the picture box: controls that hold others; the picture box also takes
// printed lines.
#include <algorithm>

#include "platform/forms/controls.h"
#include "platform/forms/drawing.h"
#include "platform/forms/form.h"
#include "platform/forms/painter.h"

namespace scrivex {

// --- Frame ---

void Frame::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textColour(foreColor());
    p.fill({0, 0, height(), width()}, ' ', f, b);
    borderBox(p, appearance(), {0, 0, height(), width()}, f, b);
    if (!caption().empty()) {
        // The caption must follow the border, since it overwrites part of the top line. The blanks
        // at column 1 and at the column p.caption returns set it apart from that line.
        int col = p.caption(0, 2, caption(), f, b, enabled() ? lookColour(look::AccessKeyFg) : f);
        p.put(0, 1, ' ', f, b);
        p.put(0, col, ' ', f, b);
    }
}

// --- Picture box ---

void PictureBox::cls() {
    lines_.clear();
    // Without this reset the next print would land below rows that are now empty.
    printRow_ = 0;
    invalidate();
}

void PictureBox::print(std::string_view cp437) {
    // The list grows only when the print row lies past its end: the first print after cls makes it
    // one line long and leaves printRow_ at 1.
    if (printRow_ >= static_cast<int>(lines_.size())) lines_.resize(printRow_ + 1);
    lines_[printRow_] = std::string(cp437);
    ++printRow_;
    invalidate();
}

void PictureBox::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = foreColor();
    p.fill({0, 0, height(), width()}, ' ', f, b);
    int inset = 0;
    if (border_) {
        borderBox(p, appearance(), {0, 0, height(), width()}, f, b);
        inset = 1;
    }
    Painter inner = p.sub({inset, inset, height() - 2 * inset, width() - 2 * inset});
    for (int r = 0; r < static_cast<int>(lines_.size()); ++r) inner.text(r, 0, lines_[r], f, b);
}

bool PictureBox::handleMouse(const MouseEvent& m) {
    if (m.kind == MouseEvent::Kind::Press) {
        fireClick();
        return true;
    }
    if (m.kind == MouseEvent::Kind::DoubleClick) {
        fireDblClick();
        return true;
    }
    return false;
}

}  // namespace scrivex
