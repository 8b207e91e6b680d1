// The label: a caption of one line or, when it is taller, wrapped at blanks.
#include <string>
#include <vector>

#include "platform/forms/caption_text.h"
#include "platform/forms/controls.h"
#include "platform/forms/drawing.h"
#include "platform/forms/form.h"
#include "platform/forms/painter.h"

namespace scrivex {

namespace {

// Splits a caption into the lines a label of `width` shows: at CR, LF or CR LF, and at the
// last blank that fits when a line is too long.
std::vector<std::string> wrapLines(const std::string& s, int width, bool wrap) {
    std::vector<std::string> out;
    for (std::string line : splitLines(s)) {
        if (wrap && width > 0) {
            while (captionWidth(line) > width) {
                std::size_t cut = line.rfind(' ', static_cast<std::size_t>(width));
                if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(width);
                out.push_back(line.substr(0, cut));
                line.erase(0, cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
            }
        }
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace

// --- Label ---

void Label::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textColour(foreColor());
    p.fill({0, 0, height(), width()}, ' ', f, b);
    auto lines = wrapLines(caption(), width(), height() > 1);
    for (int r = 0; r < height() && r < static_cast<int>(lines.size()); ++r) {
        int w = captionWidth(lines[r]);
        int col = 0;
        if (align_ == Align::Right) col = width() - w;
        if (align_ == Align::Centre) col = (width() - w) / 2;
        p.caption(r, col, lines[r], f, b, enabled() ? lookColour(look::AccessKeyFg) : f);
    }
}

}  // namespace scrivex
