// List box and combo box.
#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/letter_case.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/drawing.h"
#include "platform/forms/painter.h"
#include "platform/forms/scroll_bar.h"

namespace scrivex {

namespace {

// The next item after `from` (wrapping) whose first letter is `ch`, or -1.
int nextByLetter(const std::vector<std::string>& items, int from, unsigned char ch) {
    int n = static_cast<int>(items.size());
    unsigned char up = upperCaseChar(ch);
    for (int i = 1; i <= n; ++i) {
        // Starts one past `from`, so repeating a letter goes through all its matches. From -1 the
        // first try is item 0, and the last try is `from` itself, so a lone match stays selected.
        // An empty list skips the loop.
        int p = (from + i + n) % n;
        if (!items[p].empty() && upperCaseChar(static_cast<unsigned char>(items[p][0])) == up)
            return p;
    }
    return -1;
}

// The position that a navigation key moves to, or -2 when the key does not move.
int navigate(const KeyEvent& k, int current, int count, int page) {
    // The result is -2 and not -1 because nextByLetter uses -1 for "no match": ListBox::handleKey
    // passes a -2 on but uses up a key that gave -1.
    if (count == 0 || k.alt || k.ctrl) return -2;
    int last = count - 1;
    switch (k.code) {
        case key::Up:
            return current <= 0 ? 0 : current - 1;
        case key::Down:
            return current < 0 ? 0 : std::min(last, current + 1);
        case key::PageUp:
            // A page step keeps one row of the old page in view, so 8 rows move by 7. The inner
            // max makes a list one row high still move.
            return std::max(0, current - std::max(1, page - 1));
        case key::PageDown:
            return std::min(last, std::max(0, current) + std::max(1, page - 1));
        case key::Home:
            return 0;
        case key::End:
            return last;
        default:
            return -2;
    }
}

}  // namespace

// --- List box ---

void ListBox::addItem(std::string item) {
    items_.push_back(std::move(item));
    invalidate();
}

void ListBox::removeItem(int position) {
    if (position < 0 || position >= listCount()) throw PlatformError(kErrInvalidPropertyValue);
    items_.erase(items_.begin() + position);
    // The selection stays with its item: removing item 2 while 4 is selected makes it 3. Removing
    // the selected item itself leaves none, and no Click fires.
    if (position == listIndex_)
        listIndex_ = -1;
    else if (position < listIndex_)
        --listIndex_;
    // The inner max keeps the upper bound at 0 for an emptied list, since clamp needs its bounds
    // in order.
    topIndex_ = std::clamp(topIndex_, 0, std::max(0, listCount() - 1));
    invalidate();
}

void ListBox::clear() {
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    invalidate();
}

const std::string& ListBox::list(int position) const {
    // The result is a reference, so the empty string must outlive the call. text() relies on this
    // when nothing is selected and listIndex_ is -1.
    static const std::string empty;
    if (position < 0 || position >= listCount()) return empty;
    return items_[position];
}

// Selects an item by code, key or mouse and fires Click; -1 clears the selection. Setting the
// current position again does nothing, so dragging within one row fires no further Click.
void ListBox::setListIndex(int position) {
    if (position < -1 || position >= listCount()) throw PlatformError(kErrInvalidPropertyValue);
    if (position == listIndex_) return;
    listIndex_ = position;
    scrollIntoView();
    // Click comes last because its reaction may change the list; by then the selection and the
    // scroll position are already settled.
    fireClick();
}

std::string ListBox::text() const {
    return list(listIndex_);
}

// Scrolls by as little as shows the selection. With 5 rows, top 2 and selection 9, the top becomes
// 9 - 5 + 1 = 5 and rows 5 to 9 show. The final clamp avoids blank rows below the last item when
// the list is long enough to fill the box.
void ListBox::scrollIntoView() {
    int rows = std::max(1, height());
    if (listIndex_ >= 0) {
        if (listIndex_ < topIndex_) topIndex_ = listIndex_;
        if (listIndex_ >= topIndex_ + rows) topIndex_ = listIndex_ - rows + 1;
    }
    topIndex_ = std::clamp(topIndex_, 0, std::max(0, listCount() - rows));
    invalidate();
}

namespace {

// The bar at the right of a list of `count` items that shows `height` of them from `top`.
ScrollBar listBar(int height, int top, int count) {
    // The last argument is the furthest scroll position. Both callers build the bar only when
    // count exceeds height, so it is at least 1.
    return ScrollBar(ScrollBar::Axis::Vertical, height, top, count - height);
}

}  // namespace

void ListBox::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = enabled() ? foreColor() : lookColour(look::DisabledFg);
    p.fill({0, 0, height(), width()}, ' ', f, b);
    bool bar = listCount() > height();
    int textWidth = bar ? width() - 1 : width();
    for (int r = 0; r < height(); ++r) {
        int i = topIndex_ + r;
        if (i >= listCount()) break;
        Colour ib = b, ifg = f;
        if (i == listIndex_) {
            ib = lookColour(look::MenuSelBg);
            ifg = lookColour(look::MenuSelFg);
            p.fill({r, 0, 1, textWidth}, ' ', ifg, ib);
        }
        Painter line = p.sub({r, 0, 1, textWidth});
        line.text(0, 0, items_[i], ifg, ib);
    }
    // A focused list with nothing selected inverts its first cell, where the caret used to
    // stand, so that the focus still shows.
    if (hasFocus() && listIndex_ < 0 && textWidth > 0) {
        const char first = listCount() > 0 && topIndex_ < listCount() && !items_[topIndex_].empty()
                               ? items_[topIndex_][0]
                               : ' ';
        p.put(0, 0, static_cast<std::uint8_t>(first), b, f);
    }
    if (bar) listBar(height(), topIndex_, listCount()).paint(p, appearance(), 0, width() - 1);
}

bool ListBox::handleKey(const KeyEvent& k) {
    // Navigation keys come first, then a typed character as a search for a first letter. The blank
    // is not searched for, and keys that are neither return false, so the form can still use them.
    int to = navigate(k, listIndex_, listCount(), height());
    if (to == -2 && k.ch > ' ' && !k.alt && !k.ctrl && listCount() > 0)
        to = nextByLetter(items_, listIndex_, static_cast<unsigned char>(k.ch));
    if (to == -2) return false;
    if (to >= 0) setListIndex(to);
    return true;
}

bool ListBox::handleMouse(const MouseEvent& m) {
    using K = MouseEvent::Kind;
    bool bar = listCount() > height();
    if (m.kind == K::WheelUp || m.kind == K::WheelDown) {
        // The wheel moves the view by three rows and leaves the selection alone, even if that
        // scrolls out of sight.
        topIndex_ += m.kind == K::WheelUp ? -3 : 3;
        topIndex_ = std::clamp(topIndex_, 0, std::max(0, listCount() - height()));
        invalidate();
        return true;
    }
    if (bar && m.col == width() - 1 && m.kind == K::Press) {
        topIndex_ += listBar(height(), topIndex_, listCount()).scrollFor(m.row, height());
        topIndex_ = std::clamp(topIndex_, 0, std::max(0, listCount() - height()));
        invalidate();
        return true;
    }
    // The form keeps sending drags to the control where the button went down, so the row can lie
    // outside the box. With top 5, row -1 selects item 4 and setListIndex scrolls it into view.
    int i = topIndex_ + m.row;
    if (i < 0 || i >= listCount()) return m.kind == K::Press;
    if (m.kind == K::Press || m.kind == K::Drag) {
        setListIndex(i);
        return true;
    }
    if (m.kind == K::DoubleClick) {
        // The item is selected first, so the double-click reaction finds it as the current one.
        setListIndex(i);
        fireDblClick();
        return true;
    }
    return false;
}

// --- Combo box ---

void ComboBox::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = enabled() ? foreColor() : lookColour(look::DisabledFg);
    p.fill({0, 0, 1, width()}, ' ', f, b);
    Painter line = p.sub({0, 0, 1, width() - 1});
    if (hasFocus() && listIndex() >= 0) {
        Colour sb = lookColour(look::MenuSelBg), sf = lookColour(look::MenuSelFg);
        line.fill({0, 0, 1, width() - 1}, ' ', sf, sb);
        line.text(0, 0, text(), sf, sb);
    } else {
        line.text(0, 0, text(), f, b);
        // Focused with nothing selected: the first cell inverted, as in a list.
        if (hasFocus()) line.put(0, 0, ' ', b, f);
    }
    p.put(0, width() - 1, 25, lookColour(look::ScrollFg), lookColour(look::ScrollBg));
}

Rect ComboBox::dropDownRect() const {
    Rect s = screenRect();
    // At most 8 items show, plus two frame rows; an empty list still gets one blank row.
    int rows = std::clamp(listCount(), 1, 8) + 2;
    Application* a = form().attachedApp();
    int screenRows = a ? a->screenRows() : 25;
    int top = s.top + 1;
    // Opens upwards only if the list does not fit below and does fit above. On 25 rows with the
    // box at row 20, a list of 10 rows would end past the screen, so it starts at row 10 and ends
    // just above the box.
    if (top + rows > screenRows && s.top - rows >= 0) top = s.top - rows;
    return Rect{top, s.left, rows, std::max(s.width, 4)};
}

void ComboBox::paintDropDown(Painter& screen) const {
    if (!dropped_) return;
    Rect r = dropDownRect();
    Colour b = lookColour(look::MenuBg), f = lookColour(look::MenuFg);
    screen.fill(r, ' ', f, b);
    screen.box(r, f, b);
    int visible = r.height - 2;
    // No scroll position is stored; it follows from hot_, which stays on the last row once the
    // list scrolls. With 8 rows and hot_ = 9 the first item is 2, and with hot_ = -1 it is 0.
    int first = std::clamp(hot_ - visible + 1, 0, std::max(0, listCount() - visible));
    Painter inner = screen.sub({r.top + 1, r.left + 1, visible, r.width - 2});
    for (int i = 0; i < visible && first + i < listCount(); ++i) {
        bool hot = first + i == hot_;
        Colour ib = hot ? lookColour(look::MenuSelBg) : b;
        Colour ifg = hot ? lookColour(look::MenuSelFg) : f;
        inner.fill({i, 0, 1, r.width - 2}, ' ', ifg, ib);
        inner.text(i, 0, items_[first + i], ifg, ib);
    }
}

bool ComboBox::handleDropDownMouse(const MouseEvent& e) {
    Rect r = dropDownRect();
    // Coordinates are those of the screen here, not of the control. On false, Form::handleMouse
    // closes the list if the event is a press.
    if (!r.contains({e.row, e.col})) return false;
    int visible = r.height - 2;
    // Must match the formula in paintDropDown, or the item picked would not be the one drawn under
    // the mouse. It is read before hot_ changes, since a new hot_ can shift the view.
    int first = std::clamp(hot_ - visible + 1, 0, std::max(0, listCount() - visible));
    int i = first + e.row - r.top - 1;
    if (e.row == r.top || e.row == r.bottom() - 1 || i < 0 || i >= listCount()) return true;
    hot_ = i;
    invalidate();
    if (e.kind == MouseEvent::Kind::Release || e.kind == MouseEvent::Kind::Press) {
        // The list closes before setListIndex, whose Click reaction must not find it still open.
        dropped_ = false;
        setListIndex(i);
    }
    return true;
}

bool ComboBox::handleKey(const KeyEvent& k) {
    if (dropped_) {
        if (k.code == key::Escape) {
            closeDropDown();
            return true;
        }
        if (k.code == key::Enter || k.code == key::Tab || (k.alt && k.code == key::Up)) {
            dropped_ = false;
            if (hot_ >= 0) setListIndex(hot_);
            invalidate();
            // Tab takes the item like Enter but returns false, so that Form::handleKey goes on and
            // moves the focus.
            return k.code != key::Tab;
        }
        int to = navigate(k, hot_, listCount(), 8);
        if (to == -2 && k.ch > ' ' && !k.alt && !k.ctrl && listCount() > 0)
            to = nextByLetter(items_, hot_, static_cast<unsigned char>(k.ch));
        // Only the highlight moves while the list is open; the selection and its Click wait until
        // the item is taken, so Escape leaves the old choice in place.
        if (to >= 0) hot_ = to;
        invalidate();
        return true;
    }
    if ((k.alt && k.code == key::Down) || (k.code == key::F(4) && !k.ctrl && !k.alt)) {
        dropped_ = true;
        // Starting on the current selection means that Enter without moving changes nothing and
        // fires no Click.
        hot_ = listIndex();
        invalidate();
        return true;
    }
    // With the list closed, the list box keys change the selection at once, each change with its
    // Click.
    return ListBox::handleKey(k);
}

bool ComboBox::handleMouse(const MouseEvent& m) {
    using K = MouseEvent::Kind;
    if (m.kind == K::Press) {
        dropped_ = !dropped_;
        hot_ = listIndex();
        invalidate();
        return true;
    }
    if (m.kind == K::WheelUp || m.kind == K::WheelDown) {
        int to = listIndex() + (m.kind == K::WheelUp ? -1 : 1);
        // The range is tested first because setListIndex throws past the end and takes -1 as
        // "select nothing", which wheeling up from the first item would otherwise ask for.
        if (to >= 0 && to < listCount()) setListIndex(to);
        return true;
    }
    return false;
}

}  // namespace scrivex
