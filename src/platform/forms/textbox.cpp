/*
 * Edits, selects and scrolls the text of a box in response to keys, the mouse, pastes and property
 * calls. Partial edits meet in replaceRange, which records the change, alters the bytes, updates
 * the display lines and then places the caret; undo and redo apply recorded edits through replay
 * instead, and setText starts afresh. The byte string, the line layout, the selection and the
 * scroll position must agree, so entry points call sync before they use lines. Caret moves end in
 * setSelection, and invalidateView then decides between redrawing a few rows and the whole box.
 */
#include "platform/forms/textbox.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/forms/appearance.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/painter.h"

namespace scrivex {

namespace {

enum class CharClass { Blank, Break, Punct, Word };

// Letters, digits, "_" and every byte above ASCII (accented letters) make words; ASCII
// punctuation makes runs of its own, so a double-click on "wr," takes "wr" alone.
CharClass classOf(char c) {
    // The cast matters: a plain char may be negative for bytes above ASCII, which std::isalnum
    // must not be given.
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '\t') return CharClass::Blank;
    if (c == '\r' || c == '\n') return CharClass::Break;
    if (u < 128 && !std::isalnum(u) && c != '_') return CharClass::Punct;
    return CharClass::Word;
}

constexpr int kWheelRows = 3;
}  // namespace

TextBox::TextBox(Form& f, std::string name, int index)
    : Control(f, ControlKind::TextBox, std::move(name), index),
      layout_(std::make_unique<Layout>()) {}

TextBox::~TextBox() = default;

// --- Design-time settings ---

void TextBox::setMultiLine(bool m) {
    multiLine_ = m;
    invalidate();
}

void TextBox::setScrollBars(ScrollBars s) {
    scrollBars_ = s;
    // A wrapped view does not scroll sideways, so a column left over from a wide view is dropped.
    if (wordWrap()) firstCol_ = 0;
    invalidate();
}

void TextBox::setBorder(bool b) {
    border_ = b;
    invalidate();
}

// --- Geometry and layout ---

TextLayout::Mode TextBox::layoutMode() const {
    if (!multiLine_) return TextLayout::Mode::Single;
    return wordWrap() ? TextLayout::Mode::Wrap : TextLayout::Mode::Wide;
}

// Const because queries and drawing need current lines too; only the pointed-to layout changes.
// Width counts in Wrap mode alone, so resizing a wide or single-line box does not lay the text out
// again. A width of at least 1 is passed even when the text area has shrunk to nothing.
void TextBox::sync() const {
    const TextLayout::Mode mode = layoutMode();
    const int width = std::max(1, visibleCols());
    if (layout_->mode() != mode ||
        (mode == TextLayout::Mode::Wrap && layout_->wrapWidth() != width))
        layout_->reset(text_, mode, width);
}

bool TextBox::hasVBar() const {
    return multiLine_ && (scrollBars_ == ScrollBars::Vertical || scrollBars_ == ScrollBars::Both);
}

bool TextBox::hasHBar() const {
    return multiLine_ && (scrollBars_ == ScrollBars::Horizontal || scrollBars_ == ScrollBars::Both);
}

// A bordered box of 10 rows by 40 columns with both bars leaves 7 rows by 37 columns starting at
// (1,1). Sizes stop at 0 when the box is too small for its border and bars, so callers that divide
// the text into pages raise them to 1 themselves.
Rect TextBox::textArea() const {
    const int b = border_ ? 1 : 0;
    Rect r{b, b, height() - 2 * b, width() - 2 * b};
    if (hasVBar()) r.width -= 1;
    if (hasHBar()) r.height -= 1;
    r.width = std::max(0, r.width);
    r.height = std::max(0, r.height);
    return r;
}

int TextBox::visibleRows() const {
    return textArea().height;
}
int TextBox::visibleCols() const {
    return textArea().width;
}

int TextBox::displayLineCount() const {
    sync();
    return layout_->lineCount();
}

// At a soft wrap one position is both the end of the upper line and the start of the next.
// atLineEnd_ picks the upper line, and only when the caret really stands on such a start, so a
// stale flag elsewhere has no effect.
int TextBox::caretLine() const {
    const int c = caretPos();
    const int l = layout_->lineOf(c);
    if (atLineEnd_ && l > 0 && layout_->soft(l - 1) && layout_->line(l).start == c) return l - 1;
    return l;
}

// --- Positions ---

int TextBox::snap(int pos) const {
    const int n = static_cast<int>(text_.size());
    pos = std::clamp(pos, 0, n);
    if (multiLine_ && pos > 0 && pos < n && text_[pos - 1] == '\r' && text_[pos] == '\n') --pos;
    return pos;
}

// Takes a CR LF pair in one step, so with "a", CR, LF a step from 3 lands on 1. In a single-line
// box the two bytes count separately.
int TextBox::stepLeft(int pos) const {
    if (multiLine_ && pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n') return pos - 2;
    return std::max(0, pos - 1);
}

int TextBox::stepRight(int pos) const {
    const int n = static_cast<int>(text_.size());
    if (multiLine_ && pos + 1 < n && text_[pos] == '\r' && text_[pos + 1] == '\n') return pos + 2;
    return std::min(n, pos + 1);
}

// Skips the run of one class at pos and then the blanks after it: in "wr, x" the stops from 0 are
// 2, 4 and 5. A line break is a class of its own but is crossed one at a time, so empty lines are
// stops too.
int TextBox::wordRight(int pos) const {
    const int n = static_cast<int>(text_.size());
    if (pos >= n) return n;
    const CharClass cls = classOf(text_[pos]);
    if (cls == CharClass::Break) {
        pos = stepRight(pos);
    } else {
        while (pos < n && classOf(text_[pos]) == cls) ++pos;
    }
    while (pos < n && classOf(text_[pos]) == CharClass::Blank) ++pos;
    return pos;
}

// Mirror of wordRight: blanks before pos go first, then either one line break or one run. In "ab
// " position 4 leads to 0.
int TextBox::wordLeft(int pos) const {
    while (pos > 0 && classOf(text_[pos - 1]) == CharClass::Blank) --pos;
    if (pos > 0 && classOf(text_[pos - 1]) == CharClass::Break) return stepLeft(pos);
    // At position 0 there is no byte before pos to classify; the Word given there is not used,
    // since the loop below does not run.
    const CharClass cls = pos > 0 ? classOf(text_[pos - 1]) : CharClass::Word;
    while (pos > 0 && classOf(text_[pos - 1]) == cls) --pos;
    return pos;
}

// --- Caret and selection ---

int TextBox::caretPos() const {
    return caretAtEnd_ ? selStart_ + selLength_ : selStart_;
}

// The one place where the selection fields are set together. Anchor 8 and caret 3 give selStart_
// 3, selLength_ 5 and the caret at the start. It clears atLineEnd_, so a caller that wants the
// caret drawn on the upper line of a wrap must set the flag afterwards.
void TextBox::setSelection(int anchor, int caret) {
    anchor_ = anchor;
    selStart_ = std::min(anchor, caret);
    selLength_ = std::abs(caret - anchor);
    caretAtEnd_ = caret > anchor;
    atLineEnd_ = false;
    invalidateView();
}

// Extending keeps the old anchor_ as the fixed end; otherwise the anchor follows the caret and the
// selection becomes empty.
void TextBox::moveCaret(int pos, bool extend) {
    pos = snap(pos);
    setSelection(extend ? anchor_ : pos, pos);
}

void TextBox::setSelStart(int pos) {
    sync();
    desiredCol_ = -1;
    moveCaret(pos, false);
    ensureCaretVisible();
}

void TextBox::setSelLength(int len) {
    sync();
    const int n = static_cast<int>(text_.size());
    // The length is measured from selStart_, so a caller setting both must set the start first, as
    // undo does.
    len = std::clamp(len, 0, n - selStart_);
    setSelection(selStart_, selStart_ + len);
    ensureCaretVisible();
}

std::string TextBox::selText() const {
    return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

void TextBox::ensureCaretVisible() {
    sync();
    const int rows = std::max(1, visibleRows());
    const int count = layout_->lineCount();
    // Clamped before the caret is looked at, because an edit may have left fewer lines than the
    // view was scrolled to.
    firstRow_ = std::clamp(firstRow_, 0, std::max(0, count - rows));
    const int row = caretLine();
    if (row < firstRow_) firstRow_ = row;
    if (row >= firstRow_ + rows) firstRow_ = row - rows + 1;
    if (wordWrap()) {
        firstCol_ = 0;
    } else {
        // The wide box jumps by half its width when the caret leaves the view, so that the
        // caret lands in the middle and the next keys do not move the view again (a view
        // that crept one column a key would redraw every visible line on every key).
        // A single-line box follows the caret cell by cell.
        const int cols = std::max(1, visibleCols());
        const int jump = multiLine_ ? std::max(1, cols / 2) : 1;
        const int col = layout_->columnOf(text_, row, caretPos());
        // With 40 columns the jump in a wide box is 20. A caret at column 50 left of a view
        // starting at 60 moves the start to 31; a caret at column 40 in a view starting at 0 moves
        // it to 20. With a jump of 1 the caret lands on the edge cell.
        if (col < firstCol_) firstCol_ = std::max(0, col - jump + 1);
        if (col >= firstCol_ + cols) firstCol_ = col - cols + jump;
    }
    invalidateView();
}

// --- Changing the text ---

void TextBox::textChanged() {
    invalidateView();
    raiseChange();
}

TextBox::ViewKey TextBox::viewKey() const {
    // A selection in a box without focus is keyed as -1, so changing it there does not by itself
    // force a full redraw.
    const bool showSel = selLength_ > 0 && hasFocus();
    return {firstRow_,
            wordWrap() ? 0 : firstCol_,
            layout_->lineCount(),
            hasHBar() ? layout_->widest() : 0,  // shown only by the horizontal bar
            height(),
            width(),
            showSel ? selStart_ : -1,
            showSel ? selLength_ : -1,
            layout_->mode(),
            layout_->wrapWidth()};
}

// Keeps a single range that covers all lines laid out since the last report; first >= end means
// empty. Adding lines [7, 9) to [2, 3) gives [2, 9), so lines between the two are redrawn as well.
void TextBox::noteRelaid(TextLayout::Relaid r) {
    if (changedFirst_ >= changedEnd_) {
        changedFirst_ = r.first;
        changedEnd_ = r.first + r.count;
        return;
    }
    changedFirst_ = std::min(changedFirst_, r.first);
    changedEnd_ = std::max(changedEnd_, r.first + r.count);
}

void TextBox::invalidateView() {
    sync();
    const int first = changedFirst_, end = changedEnd_;
    // The range is used up whichever branch follows, since a full redraw covers it too.
    changedFirst_ = changedEnd_ = 0;
    if (!paintedView_ || !(*paintedView_ == viewKey())) {
        invalidate();
        return;
    }
    const Rect a = textArea();
    const int top = std::max(first - firstRow_, 0);
    const int bottom = std::min(end - firstRow_, a.height);
    if (top < bottom) invalidate({a.top + top, a.left, bottom - top, a.width});
}

void TextBox::setText(std::string text) {
    if (static_cast<int>(text.size()) > kMaxLength) text.resize(kMaxLength);
    // Compared before the move below, which overwrites the old text.
    const bool changed = text != text_;
    text_ = std::move(text);
    // sync would not notice this change, as it compares only mode and width, so the layout is
    // reset directly, before setSelection reads it.
    layout_->reset(text_, layoutMode(), std::max(1, visibleCols()));
    // The new text may have the same view key as the old one; forgetting the painted view forces
    // the full redraw.
    paintedView_.reset();
    firstRow_ = 0;
    firstCol_ = 0;
    desiredCol_ = -1;
    dragging_ = false;
    setSelection(0, 0);
    history_.clear();
    if (changed) textChanged();
}

// Expects 0 <= from <= to <= text size, and a result within kMaxLength, which its callers check.
// Replacing text with identical text still moves the caret and clears the selection, but adds no
// history and raises no Change.
void TextBox::replaceRange(int from, int to, const std::string& with, UndoHistory::Kind kind) {
    sync();
    const int removed = to - from;
    const bool changed =
        text_.compare(static_cast<std::size_t>(from), static_cast<std::size_t>(removed), with) != 0;
    if (changed) {
        // Recorded before the text is altered, since it needs the old bytes and the old selection.
        history_.record(
            {from, text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(removed)),
             with, selStart_, selLength_},
            kind);
        // Growing past the capacity doubles it, which for a document near the length limit
        // would hold twice the most the box can ever take.
        const std::size_t size = text_.size() - static_cast<std::size_t>(removed) + with.size();
        // From a capacity of 20000 this reserves 32767 rather than 40000.
        if (size > text_.capacity())
            text_.reserve(std::min<std::size_t>(std::max(size, 2 * text_.capacity()), kMaxLength));
        text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(removed), with);
        // The update follows the replacement because it reads the new text, and relies on the sync
        // above for an up-to-date layout to start from.
        noteRelaid(layout_->update(text_, from, removed, static_cast<int>(with.size())));
    }
    const int caret = from + static_cast<int>(with.size());
    setSelection(caret, caret);
    desiredCol_ = -1;
    ensureCaretVisible();
    if (changed) textChanged();
}

// Records nothing, so stepping through the history does not add to it. The selection still refers
// to the old text on return; callers must set a new one before anything uses it.
void TextBox::replay(int pos, int remove, const std::string& with) {
    sync();
    text_.replace(static_cast<std::size_t>(pos), static_cast<std::size_t>(remove), with);
    noteRelaid(layout_->update(text_, pos, remove, static_cast<int>(with.size())));
    desiredCol_ = -1;
}

void TextBox::undo() {
    const std::optional<TextEdit> e = history_.undo();
    if (!e) return;
    // The edit is run backwards: the inserted bytes are taken out at pos and the removed ones put
    // back. Redo swaps the two.
    replay(e->pos, static_cast<int>(e->inserted.size()), e->removed);
    setSelStart(e->selStart);
    setSelLength(e->selLength);
    ensureCaretVisible();
    textChanged();
}

void TextBox::redo() {
    const std::optional<TextEdit> e = history_.redo();
    if (!e) return;
    replay(e->pos, static_cast<int>(e->removed.size()), e->inserted);
    // Places the caret where replaceRange left it when the edit was first made.
    const int caret = e->pos + static_cast<int>(e->inserted.size());
    setSelection(caret, caret);
    ensureCaretVisible();
    textChanged();
}

void TextBox::takeHistoryFrom(TextBox& from) {
    history_ = std::move(from.history_);
    // Moving from an object need not empty it, so the other box's history is cleared explicitly.
    from.history_.clear();
    history_.closeStep();
}

void TextBox::setSelText(const std::string& s) {
    // The selected bytes count as free because they are about to go: 32760 bytes with 10 selected
    // leave room for 17.
    const int room = kMaxLength - (static_cast<int>(text_.size()) - selLength_);
    replaceRange(selStart_, selStart_ + selLength_,
                 static_cast<int>(s.size()) > room ? s.substr(0, std::max(0, room)) : s);
}

// Refuses the whole string rather than cutting it, so Enter near the limit cannot insert half of a
// CR LF. Typing over a selection works in a full box if the result fits.
void TextBox::typeText(const std::string& s) {
    if (static_cast<int>(text_.size()) - selLength_ + static_cast<int>(s.size()) > kMaxLength) {
        form().app().beep();
        return;
    }
    replaceRange(selStart_, selStart_ + selLength_, s, UndoHistory::Kind::Typing);
}

bool TextBox::handlePaste(const PasteEvent& p) {
    sync();
    std::string s;
    // The extra eighth leaves space for the CR added to each line break.
    s.reserve(p.text.size() + p.text.size() / 8);
    for (char ch : p.text) {
        if (ch == '\n' || ch == '\t') {
            if (!multiLine_) continue;
            if (ch == '\n') {
                s += "\r\n";
                continue;
            }
        }
        s.push_back(ch);
    }
    bool refused = p.refused > 0;
    const int room = kMaxLength - (static_cast<int>(text_.size()) - selLength_);
    if (static_cast<int>(s.size()) > room) {
        std::size_t keep = room > 0 ? static_cast<std::size_t>(room) : 0;
        // Never half a line break.
        if (keep > 0 && s[keep - 1] == '\r' && s[keep] == '\n') --keep;
        s.resize(keep);
        refused = true;
    }
    if (refused) form().app().beep();
    // If nothing is left to insert, the selection stays as it was instead of being deleted.
    if (!s.empty()) replaceRange(selStart_, selStart_ + selLength_, s);
    return true;
}

// --- Keys ---

bool TextBox::wantsKey(const KeyEvent& k) const {
    if (!multiLine_ || k.alt) return false;
    return k.code == key::Enter || (k.code == key::Tab && !k.shift && !k.ctrl);
}

// Printable characters come first, then the undo keys, then the control characters in ch, and last
// the keys known only by code. False means the key was not used here, as with Enter or Tab in a
// single-line box.
bool TextBox::handleKey(const KeyEvent& k) {
    if (k.alt) return false;
    sync();
    const int ch = k.ch;
    if ((ch >= 32 && ch < 127) || (ch >= 128 && ch <= 255)) {
        typeText(std::string(1, static_cast<char>(ch)));
        return true;
    }
    // Matched by code ahead of the tests on ch, so a control value carried in ch does not send
    // these keys to the ch != 0 exit.
    if (k.ctrl && !k.shift && (k.code == 'Z' || k.code == 'Y')) {
        k.code == 'Z' ? undo() : redo();
        return true;
    }
    if (ch == key::Backspace) {
        if (selLength_ > 0) {
            replaceRange(selStart_, selStart_ + selLength_, "");
        } else if (caretPos() > 0) {
            // stepLeft makes one Backspace remove a whole CR LF in a multi-line box. At position 0
            // the key does nothing but still counts as handled.
            replaceRange(stepLeft(caretPos()), caretPos(), "", UndoHistory::Kind::Deleting);
        }
        return true;
    }
    if (ch == key::Enter) {
        if (!multiLine_) return false;
        typeText("\r\n");
        return true;
    }
    if (ch == key::Tab) {
        if (!multiLine_ || k.shift || k.ctrl) return false;
        typeText("\t");
        return true;
    }
    if (ch != 0) return false;
    if (k.code == key::Delete) {
        if (selLength_ > 0) {
            replaceRange(selStart_, selStart_ + selLength_, "");
        } else if (caretPos() < static_cast<int>(text_.size())) {
            replaceRange(caretPos(), stepRight(caretPos()), "", UndoHistory::Kind::Deleting);
        }
        return true;
    }
    return handleNavigation(k);
}

void TextBox::moveToColumn(int line, int col, bool extend) {
    const int pos = layout_->positionAt(text_, line, col);
    moveCaret(pos, extend);
    // Set after moveCaret, which clears the flag through setSelection.
    atLineEnd_ = pos == layout_->line(line).end && layout_->soft(line);
}

bool TextBox::handleNavigation(const KeyEvent& k) {
    const bool ext = k.shift;
    const int caret = caretPos();
    const int n = static_cast<int>(text_.size());
    const int line = caretLine();
    const int last = layout_->lineCount() - 1;
    bool vertical = false;
    switch (k.code) {
        case key::Left:
            // With a selection, a plain Left only collapses it to its near edge; Shift or Ctrl
            // moves on from the caret instead. Right does the same at the other edge.
            if (!ext && !k.ctrl && selLength_ > 0) {
                moveCaret(selStart_, false);
            } else {
                moveCaret(k.ctrl ? wordLeft(caret) : stepLeft(caret), ext);
            }
            break;
        case key::Right:
            if (!ext && !k.ctrl && selLength_ > 0) {
                moveCaret(selStart_ + selLength_, false);
            } else {
                moveCaret(k.ctrl ? wordRight(caret) : stepRight(caret), ext);
            }
            break;
        case key::Home:
            // The line comes from caretLine, so Home after End on a wrapped line returns to the
            // start of that same line, not the next one.
            moveCaret(k.ctrl ? 0 : layout_->line(line).start, ext);
            break;
        case key::End:
            if (k.ctrl) {
                moveCaret(n, ext);
            } else {
                moveCaret(layout_->line(line).end, ext);
                atLineEnd_ = layout_->soft(line);
            }
            break;
        case key::Up:
        case key::Down:
        case key::PageUp:
        case key::PageDown: {
            if (!multiLine_) return false;
            vertical = true;
            const int rows = std::max(1, visibleRows());
            int step = 1;
            if (k.code == key::PageUp || k.code == key::PageDown) {
                step = rows;
                const int dir = k.code == key::PageUp ? -1 : 1;
                // The view moves by the same number of rows as the caret, which keeps the caret on
                // its screen row until either one reaches the first or last line.
                firstRow_ =
                    std::clamp(firstRow_ + dir * rows, 0, std::max(0, layout_->lineCount() - rows));
            }
            // Remembered on the first vertical move only. Going from column 10 through a line of 3
            // columns to a longer one brings the caret back to column 10; other moves reset it
            // below.
            if (desiredCol_ < 0) desiredCol_ = layout_->columnOf(text_, line, caret);
            const bool up = k.code == key::Up || k.code == key::PageUp;
            const int target = std::clamp(line + (up ? -step : step), 0, last);
            moveToColumn(target, desiredCol_, ext);
            break;
        }
        default:
            return false;
    }
    if (!vertical) desiredCol_ = -1;
    ensureCaretVisible();
    return true;
}

// --- Mouse ---

int TextBox::positionAtCell(int row, int col, bool& atLineEnd) const {
    // Rows outside the area count on from the view, so row -1 is the line just above it; this is
    // what lets a drag scroll. The clamp needs a layout with at least one line.
    const int line = std::clamp(firstRow_ + row, 0, layout_->lineCount() - 1);
    const int c = (wordWrap() ? 0 : firstCol_) + std::max(0, col);
    const int pos = layout_->positionAt(text_, line, c);
    atLineEnd = pos == layout_->line(line).end && layout_->soft(line);
    return pos;
}

void TextBox::selectWordAt(int pos) {
    const int n = static_cast<int>(text_.size());
    // A click past the end of a line or of the text falls back to the word that ends there:
    // position 7 of "foo bar" selects 4 to 7. With no word touching, it only places the caret.
    if (pos >= n || classOf(text_[pos]) == CharClass::Break) {
        if (pos > 0 && classOf(text_[pos - 1]) == CharClass::Word) {
            --pos;
        } else {
            moveCaret(pos, false);
            return;
        }
    }
    const CharClass cls = classOf(text_[pos]);
    int a = pos;
    int b = pos;
    while (a > 0 && classOf(text_[a - 1]) == cls) --a;
    while (b < n && classOf(text_[b]) == cls) ++b;
    setSelection(a, b);
}

// Scrolls the view without moving the caret, so the next caret move or edit may bring the view
// back through ensureCaretVisible.
void TextBox::scrollRows(int delta) {
    const int rows = std::max(1, visibleRows());
    firstRow_ = std::clamp(firstRow_ + delta, 0, std::max(0, layout_->lineCount() - rows));
    invalidate();
}

void TextBox::scrollCols(int delta) {
    const int cols = std::max(1, visibleCols());
    // A jump may have left the view past the widest line's end; the bar's arrows and track
    // move on from there rather than snapping back to the end first.
    const int last = std::max({0, layout_->widest() + 1 - cols, firstCol_});
    firstCol_ = std::clamp(firstCol_ + delta, 0, last);
    invalidate();
}

ScrollBar TextBox::verticalBar() const {
    const Rect a = textArea();
    const int maxRow = std::max(0, layout_->lineCount() - std::max(1, a.height));
    // The maximum is raised to firstRow_ when the view stands beyond the last full page, so the
    // value never exceeds the bar's range.
    return ScrollBar(ScrollBar::Axis::Vertical, a.height, firstRow_, std::max(maxRow, firstRow_));
}

ScrollBar TextBox::horizontalBar() const {
    const Rect a = textArea();
    const int maxCol = std::max(0, layout_->widest() + 1 - std::max(1, a.width));
    return ScrollBar(ScrollBar::Axis::Horizontal, a.width, firstCol_, std::max(maxCol, firstCol_));
}

// The bars lie just outside the text area, in column a.right() and row a.bottom(); the corner
// where they would meet belongs to neither. A press on the thumb scrolls nothing but is still
// consumed, so it does not move the caret.
bool TextBox::handleBarPress(const MouseEvent& m) {
    const Rect a = textArea();
    if (hasVBar() && m.col == a.right() && m.row >= a.top && m.row < a.bottom()) {
        if (int delta = verticalBar().scrollFor(m.row - a.top, std::max(1, a.height)))
            scrollRows(delta);
        return true;
    }
    if (hasHBar() && m.row == a.bottom() && m.col >= a.left && m.col < a.right()) {
        if (int delta = horizontalBar().scrollFor(m.col - a.left, std::max(1, a.width)))
            scrollCols(delta);
        return true;
    }
    return false;
}

bool TextBox::handleMouse(const MouseEvent& m) {
    sync();
    const Rect a = textArea();
    bool atEnd = false;
    switch (m.kind) {
        case MouseEvent::Kind::WheelUp:
        case MouseEvent::Kind::WheelDown:
            if (!multiLine_) return false;
            scrollRows(m.kind == MouseEvent::Kind::WheelUp ? -kWheelRows : kWheelRows);
            return true;
        case MouseEvent::Kind::Press: {
            if (m.button != 1) return false;
            if (!hasFocus() && canTakeFocus()) setFocus();
            // Comes after the focus change, so a bar press also focuses the box, and before
            // dragging_ is set, so it does not start a selection.
            if (handleBarPress(m)) return true;
            const int pos = positionAtCell(m.row - a.top, m.col - a.left, atEnd);
            desiredCol_ = -1;
            moveCaret(pos, m.shift);
            atLineEnd_ = atEnd;
            dragging_ = true;
            ensureCaretVisible();
            return true;
        }
        case MouseEvent::Kind::Drag: {
            if (!dragging_) return false;
            const int pos = positionAtCell(m.row - a.top, m.col - a.left, atEnd);
            // Extends from the anchor_ set by the press; ensureCaretVisible then scrolls when the
            // pointer has left the area.
            moveCaret(pos, true);
            atLineEnd_ = atEnd;
            ensureCaretVisible();
            return true;
        }
        case MouseEvent::Kind::Release:
            dragging_ = false;
            return true;
        case MouseEvent::Kind::DoubleClick: {
            dragging_ = false;
            // Double-clicks on the border or the bars are consumed without selecting a word or
            // raising the event.
            if (m.row < a.top || m.row >= a.bottom() || m.col < a.left || m.col >= a.right())
                return true;
            selectWordAt(positionAtCell(m.row - a.top, m.col - a.left, atEnd));
            ensureCaretVisible();
            // Fired last, when the word is already selected and in view.
            fireDblClick();
            return true;
        }
    }
    return false;
}

void TextBox::focusChanged(bool gained) {
    if (!gained) dragging_ = false;
    // Gaining or losing focus shows or hides the selection, so the whole box is redrawn.
    invalidate();
}

}  // namespace scrivex
