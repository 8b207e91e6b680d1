// The text box: single-line, or multi-line either wide (both scroll bars, lines end only at
// line breaks) or word-wrapped (vertical scroll bar, lines wrap at the last space that fits).
//
// The text is code page 437 bytes. A line break is CR LF; a lone CR or a lone LF read from a
// file also breaks the line on screen and is kept byte for byte. Positions count bytes from 0.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/forms/control.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/textbox_layout.h"
#include "platform/forms/undo_history.h"

namespace scrivex {

class TextBox : public Control {
  public:
    static constexpr int kMaxLength = 32767;

    enum class ScrollBars { None, Horizontal, Vertical, Both };

    TextBox(Form& f, std::string name, int index);
    ~TextBox() override;

    // --- Set at design time (the form's control table) ---
    void setMultiLine(bool m);
    bool multiLine() const { return multiLine_; }
    // Multi-line only: Both = wide box; Vertical = word-wrap box.
    void setScrollBars(ScrollBars s);
    ScrollBars scrollBars() const { return scrollBars_; }
    bool wordWrap() const {
        return multiLine_ && scrollBars_ != ScrollBars::Both &&
               scrollBars_ != ScrollBars::Horizontal;
    }
    // A bordered box draws a frame in its outer cells (height 3 for a single line).
    void setBorder(bool b);
    bool border() const { return border_; }

    // --- Properties ---
    std::string text() const override { return text_; }
    // Replaces the whole text (cut to kMaxLength), puts the caret at 0 and raises Change when
    // the text differs.
    void setText(std::string text) override;
    int selStart() const { return selStart_; }
    // Moves the caret (clamped to the text) and clears the selection.
    void setSelStart(int pos);
    int selLength() const { return selLength_; }
    // Selects from selStart (clamped to the text).
    void setSelLength(int len);
    std::string selText() const;
    // Replaces the selection (or inserts at the caret), leaving the caret after the new text
    // and nothing selected; raises Change when the text changes. Text past kMaxLength is cut.
    void setSelText(const std::string& s);

    // Ctrl+Z and Ctrl+Y: reverse the last change, or make the last reversed one again, with
    // the selection it had; each raises Change. setText starts a fresh history.
    void undo();
    void redo();
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Takes over the history of `from`, whose text this box has just been given, so a change
    // made in one of a pair of boxes can be undone in the other; `from` is left with none.
    void takeHistoryFrom(TextBox& from);

    // The caret as the user moves it: the end of the selection that moves (selStart or
    // selStart + selLength).
    int caretPos() const;

    // --- Toolkit side ---
    void paint(Painter& p) const override;
    bool handleKey(const KeyEvent& k) override;
    bool handleMouse(const MouseEvent& m) override;
    // Inserts the text as one change in place of the selection: line breaks as CR LF in a
    // multi-line box, left out (with tabs) in a one-line box; cut at kMaxLength. Beeps when
    // characters were refused or cut.
    bool handlePaste(const PasteEvent& p) override;
    bool wantsKey(const KeyEvent& k) const override;  // Enter and Tab in a multi-line box
    std::optional<Point> caret() const override;
    void focusChanged(bool gained) override;

    // Rows of text visible in the box (its height without border and horizontal scroll bar).
    int visibleRows() const;
    int visibleCols() const;
    // First visible display row and column (scroll position).
    int firstRow() const { return firstRow_; }
    int firstCol() const { return firstCol_; }
    // Display lines as laid out now: for tests and benchmarks.
    int displayLineCount() const;

  private:
    class Layout;  // display lines of the text; defined in the .cpp

    // Replaces [from, to) with `with`, leaves the caret after it and raises Change when the
    // text really changed.
    void replaceRange(int from, int to, const std::string& with,
                      UndoHistory::Kind kind = UndoHistory::Kind::Other);
    // Applies a step of the history: replaces `remove` characters at `pos` with `with`.
    void replay(int pos, int remove, const std::string& with);
    void moveCaret(int pos, bool extend);
    void ensureCaretVisible();
    void textChanged();
    // What decides the look of the whole box beside the bytes of its lines: the view, the
    // bars (the widest line only where a horizontal bar shows it) and a shown selection. While it
    // stands as last painted, a change redraws only the rows whose lines were laid out afresh;
    // otherwise the whole box.
    struct ViewKey {
        int firstRow, firstCol, lines, widest, height, width, selStart, selLength;
        TextLayout::Mode mode;
        int wrapWidth;
        friend bool operator==(const ViewKey&, const ViewKey&) = default;
    };
    ViewKey viewKey() const;
    void invalidateView();
    void noteRelaid(TextLayout::Relaid r);

    TextLayout::Mode layoutMode() const;
    // Lays the text out again when the mode or the wrap width changed (e.g. after a resize).
    void sync() const;
    bool hasVBar() const;
    bool hasHBar() const;
    // The cells that show text, control-relative (inside the border, beside the bars).
    Rect textArea() const;
    int caretLine() const;
    // Clamps to the text and keeps a position off the middle of a CR LF pair.
    int snap(int pos) const;
    int stepLeft(int pos) const;
    int stepRight(int pos) const;
    int wordLeft(int pos) const;
    int wordRight(int pos) const;
    void setSelection(int anchor, int caret);
    void moveToColumn(int line, int col, bool extend);
    // Typing: refused with a beep when the text would grow past kMaxLength.
    void typeText(const std::string& s);
    bool handleNavigation(const KeyEvent& k);
    // The position under a text-area cell (rows outside the area reach the lines beyond).
    int positionAtCell(int row, int col, bool& atLineEnd) const;
    void selectWordAt(int pos);
    void scrollRows(int delta);
    void scrollCols(int delta);
    // The bars as they stand: the vertical one over the rows, the horizontal over the columns.
    ScrollBar verticalBar() const;
    ScrollBar horizontalBar() const;
    bool handleBarPress(const MouseEvent& m);
    void paintBars(Painter& p, const Rect& area) const;
    void paintBorder(Painter& p, Colour fgc, Colour bgc) const;

    std::string text_;
    int selStart_ = 0;
    int selLength_ = 0;
    int anchor_ = 0;           // the fixed end of a selection made with Shift or the mouse
    bool caretAtEnd_ = false;  // the moving end is selStart + selLength
    int firstRow_ = 0;
    int firstCol_ = 0;
    int desiredCol_ = -1;  // column kept across Up/Down
    bool multiLine_ = false;
    ScrollBars scrollBars_ = ScrollBars::None;
    bool border_ = false;
    bool dragging_ = false;
    // The caret at a wrap point is drawn at the end of the upper line rather than at the
    // start of the next one (after End, or Up/Down to a short line).
    bool atLineEnd_ = false;
    std::unique_ptr<Layout> layout_;
    UndoHistory history_;
    mutable std::optional<ViewKey> paintedView_;  // as the last paint left the screen
    int changedFirst_ = 0;  // display lines [first, end) laid out afresh since the last report
    int changedEnd_ = 0;
};

// Held through a pointer so that the const drawing functions may lay the text out again
// after a resize.
class TextBox::Layout : public TextLayout {};

}  // namespace scrivex
