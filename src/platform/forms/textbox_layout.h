// The display lines of a text box's text, kept up to date edit by edit.
//
// A display line is a run of bytes [start, end) drawn on one row. In a multi-line box a line
// ends at a line break (CR LF, a lone CR or a lone LF; the break bytes belong to no line), and
// in the word-wrap box also where the text no longer fits the width. A soft (wrapped) line is
// one whose end is the next line's start. The last line always ends at the end of the text; a
// text that ends with a line break has an empty last line after it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace scrivex {

struct DisplayLine {
    int start = 0;
    int end = 0;    // one past the last byte shown (the break bytes, if any, follow)
    int width = 0;  // display columns, with TABs expanded to the next multiple of 8
};

class TextLayout {
  public:
    enum class Mode { Single, Wide, Wrap };

    static constexpr int kTabWidth = 8;

    // Lays out the whole text. `wrapWidth` (at least 1) matters only in Wrap mode.
    void reset(const std::string& text, Mode mode, int wrapWidth);
    // The lines [first, first + count) that an update laid out afresh. Where the count of
    // lines stayed the same, every other line shows the same bytes as before.
    struct Relaid {
        int first = 0;
        int count = 0;
    };
    // The text changed: `removed` bytes at `from` were replaced by `inserted` bytes (`text` is
    // the new text). Re-lays out from a little before the change until the new lines meet the
    // old ones again, so the cost follows the size of the change, not of the text.
    Relaid update(const std::string& text, int from, int removed, int inserted);

    Mode mode() const { return mode_; }
    int wrapWidth() const { return width_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    const DisplayLine& line(int i) const { return lines_[static_cast<std::size_t>(i)]; }
    // Whether line i was wrapped (no line break after it).
    bool soft(int i) const { return i + 1 < lineCount() && line(i).end == line(i + 1).start; }
    // The line that holds position `pos` (0..text size); a position where a wrapped line
    // ends belongs to the line that follows.
    int lineOf(int pos) const;
    // Display column of `pos` within line `i`.
    int columnOf(const std::string& text, int i, int pos) const;
    // The position in line `i` whose cell covers `col`, or the line's end past its last cell.
    int positionAt(const std::string& text, int i, int col) const;
    // The widest line's width.
    int widest() const;

  private:
    // Lays out the line that starts at `pos`; sets `next` to the start of the following line.
    DisplayLine layOne(const std::string& text, int pos, int& next) const;

    Mode mode_ = Mode::Single;
    int width_ = 1;
    std::vector<DisplayLine> lines_{DisplayLine{}};
    // The widest line's width, kept through edits that neither shorten nor remove the widest
    // line; -1 when it must be counted again.
    mutable int widest_ = 0;
};

// Display width of byte `c` standing at column `col`.
inline int cellWidth(unsigned char c, int col) {
    return c == '\t' ? TextLayout::kTabWidth - col % TextLayout::kTabWidth : 1;
}

}  // namespace scrivex
