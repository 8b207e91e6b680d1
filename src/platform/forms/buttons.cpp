// Command button, check box and option button.
#include <algorithm>

#include "platform/base/errors.h"
#include "platform/forms/caption_text.h"
#include "platform/forms/controls.h"
#include "platform/forms/drawing.h"
#include "platform/forms/form.h"
#include "platform/forms/painter.h"

namespace scrivex {

// --- Command button ---

void CommandButton::press() {
    // The focus moves before Click fires, so the reactions to the focus change have run by then.
    // Only the mouse comes this way; handleKey calls fireClick directly.
    setFocus();
    fireClick();
}

void CommandButton::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textColour(lookColour(look::ButtonFg));
    // A disabled button passes its text colour for the access letter too, so the letter no longer
    // stands out.
    Colour a = enabled() ? lookColour(look::AccessKeyFg) : f;
    p.fill({0, 0, height(), width()}, ' ', f, b);
    int w = captionWidth(caption());
    // The focused button shows it, so a keyboard user sees which button Enter presses: a
    // framed button inverts its caption, a one-row button wears pointers (► ◄).
    bool focused = hasFocus();
    // At height 3 the caption sits on row 3 / 2 = 1, between the borders; "&OK" in a width of 12
    // starts at column (12 - 2) / 2 = 5. With fewer rows a border would leave no row for the
    // caption, so everything goes on row 0.
    if (height() >= 3) {
        borderBox(p, appearance(), {0, 0, height(), width()}, f, b);
        if (focused)
            p.caption(height() / 2, (width() - w) / 2, caption(), b, f, b);
        else
            p.caption(height() / 2, (width() - w) / 2, caption(), f, b, a);
    } else {
        int col = (width() - w) / 2;
        p.put(0, 0, focused ? 0x10 : '<', f, b);
        p.put(0, width() - 1, focused ? 0x11 : '>', f, b);
        p.caption(0, col, caption(), f, b, a);
    }
}

bool CommandButton::handleKey(const KeyEvent& k) {
    if (k.ctrl || k.alt) return false;
    if (k.code == key::Enter || k.code == key::Space) {
        fireClick();
        return true;
    }
    return false;
}

bool CommandButton::handleMouse(const MouseEvent& m) {
    // A DoubleClick event counts as one more press, so rapid clicking keeps firing Click instead
    // of losing every second one.
    if (m.kind == MouseEvent::Kind::Press || m.kind == MouseEvent::Kind::DoubleClick) {
        if (m.button != 1) return false;
        press();
        return true;
    }
    return false;
}

bool CommandButton::wantsKey(const KeyEvent& k) const {
    return k.code == key::Enter;
}

// --- Check box ---

void CheckBox::setValue(int v) {
    // The check comes before any change, so a refused value leaves the box as it was. Setting the
    // present value again fires no Click, but a real change fires it even when code rather than
    // the user makes it.
    if (v != 0 && v != 1) throw PlatformError(kErrInvalidPropertyValue);
    if (v == value_) return;
    value_ = v;
    fireClick();
}

void CheckBox::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textColour(foreColor());
    p.fill({0, 0, height(), width()}, ' ', f, b);
    // With the focus the box is drawn inverted, where the caret used to stand.
    const bool focused = hasFocus();
    // The box takes columns 0 to 2 and column 3 stays blank, which is why the caption starts at 4.
    // Only the box swaps its colours for the focus.
    p.text(0, 0, value_ ? "[X]" : "[ ]", focused ? b : f, focused ? f : b);
    p.caption(0, 4, caption(), f, b, enabled() ? lookColour(look::AccessKeyFg) : f);
}

bool CheckBox::handleKey(const KeyEvent& k) {
    if (k.code == key::Space && !k.ctrl && !k.alt) {
        setValue(1 - value_);
        return true;
    }
    return false;
}

bool CheckBox::handleMouse(const MouseEvent& m) {
    if (m.kind == MouseEvent::Kind::Press || m.kind == MouseEvent::Kind::DoubleClick) {
        setValue(1 - value_);
        return true;
    }
    return false;
}

// --- Option button ---

void OptionButton::setValue(bool v) {
    // Choosing the button that is already chosen ends here, without a second Click.
    if (v == value_) return;
    value_ = v;
    invalidate();
    // Switching a button off fires no Click and chooses no other, so code can leave a group with
    // nothing chosen.
    if (!v) return;
    for (const auto& c : form().controls()) {
        if (c.get() == this || c->kind() != ControlKind::OptionButton) continue;
        // The container sets the bounds of a group: option buttons in two frames of one form do
        // not affect each other. The loop finishes before fireClick, so a Click reaction finds
        // this button as the only one chosen in its group.
        if (c->container() != container()) continue;
        auto* o = static_cast<OptionButton*>(c.get());
        o->value_ = false;
    }
    fireClick();
}

void OptionButton::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textColour(foreColor());
    p.fill({0, 0, height(), width()}, ' ', f, b);
    const bool focused = hasFocus();
    // The hex escape ends at ")" because that is no hex digit; a digit or a letter from A to F
    // right after it would be read as part of the escape.
    p.text(0, 0, value_ ? "(\x07)" : "( )", focused ? b : f, focused ? f : b);
    p.caption(0, 4, caption(), f, b, enabled() ? lookColour(look::AccessKeyFg) : f);
}

bool OptionButton::handleKey(const KeyEvent& k) {
    if (k.ctrl || k.alt) return false;
    if (k.code == key::Space) {
        setValue(true);
        return true;
    }
    int step = 0;
    if (k.code == key::Down || k.code == key::Right) step = 1;
    if (k.code == key::Up || k.code == key::Left) step = -1;
    if (step == 0) return false;
    // The group: option buttons of the same container that can take the focus, table order.
    std::vector<OptionButton*> group;
    for (const auto& c : form().controls())
        if (c->kind() == ControlKind::OptionButton && c->container() == container() &&
            c->canTakeFocus())
            group.push_back(static_cast<OptionButton*>(c.get()));
    auto it = std::find(group.begin(), group.end(), this);
    // The arrow key still counts as used when there is no other button to go to.
    if (it == group.end() || group.size() < 2) return true;
    int n = static_cast<int>(group.size());
    int i = static_cast<int>(it - group.begin());
    // Adding n keeps the index from going negative and makes the group wrap: with three buttons,
    // Up on the first gives (0 - 1 + 3) % 3 = 2, the last.
    OptionButton* next = group[(i + step + n) % n];
    next->setFocus();
    next->setValue(true);
    return true;
}

bool OptionButton::handleMouse(const MouseEvent& m) {
    if (m.kind == MouseEvent::Kind::Press) {
        setValue(true);
        return true;
    }
    // Selecting is left to the Press event; this one only reports the double click and leaves the
    // value alone.
    if (m.kind == MouseEvent::Kind::DoubleClick) {
        fireDblClick();
        return true;
    }
    return false;
}

}  // namespace scrivex
