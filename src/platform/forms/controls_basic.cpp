// Label, command button, check box, option button, frame, picture box and timer.
#include <algorithm>

#include "platform/base/errors.h"
#include "platform/forms/application.h"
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
    // Works on one text line at a time: while it is too wide, a piece goes to the output and the
    // rest is measured again.
    std::vector<std::string> out;
    for (std::string line : splitLines(s)) {
        if (wrap && width > 0) {
            while (captionWidth(line) > width) {
                // The search starts at index width, one past the last column, because a blank
                // there is dropped and needs no room. With width 5, "hello world" is cut at 5 and
                // gives "hello" and "world".
                std::size_t cut = line.rfind(' ', static_cast<std::size_t>(width));
                // With no blank to use, the word itself is cut at the width: "abcdefgh" at width 4
                // gives "abcd" and "efgh". A blank at position 0 counts as none, as cutting there
                // would put out an empty line.
                if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(width);
                out.push_back(line.substr(0, cut));
                // Only a cut made at a blank swallows a character; a cut inside a word keeps them
                // all.
                line.erase(0, cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
            }
        }
        out.push_back(std::move(line));
    }
    return out;
}

// Shared by the paint methods below, so that a disabled control shows its text in the table's
// disabled colour, whatever its own colour is.
Colour textFg(const Control& c, Colour normal) {
    return c.enabled() ? normal : c.lookColour(look::DisabledFg);
}

}  // namespace

// --- Label ---

void Label::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textFg(*this, foreColor());
    p.fill({0, 0, height(), width()}, ' ', f, b);
    // A label one row high is not wrapped, since a second line would have no row to go to; line
    // breaks in the caption still split it.
    auto lines = wrapLines(caption(), width(), height() > 1);
    for (int r = 0; r < height() && r < static_cast<int>(lines.size()); ++r) {
        int w = captionWidth(lines[r]);
        int col = 0;
        if (align_ == Align::Right) col = width() - w;
        if (align_ == Align::Centre) col = (width() - w) / 2;
        // A disabled label passes its text colour for the access key too, so the key letter does
        // not stand out.
        p.caption(r, col, lines[r], f, b, enabled() ? lookColour(look::AccessKeyFg) : f);
    }
}

// --- Command button ---

void CommandButton::press() {
    // The focus moves before Click is raised, so a handler that looks at the focus sees the state
    // after the move. Mouse clicks come through here, while handleKey raises Click directly.
    setFocus();
    fireClick();
}

void CommandButton::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textFg(*this, lookColour(look::ButtonFg));
    Colour a = enabled() ? lookColour(look::AccessKeyFg) : f;
    p.fill({0, 0, height(), width()}, ' ', f, b);
    int w = captionWidth(caption());
    // The focused button shows it, so a keyboard user sees which button Enter presses: a
    // framed button inverts its caption, a one-row button wears pointers (► ◄).
    bool focused = hasFocus();
    // The border takes the top and bottom rows, so three rows are the least that leave one for the
    // caption. At height 3 the caption is in row 1; with width 12 and a caption of 4 it starts at
    // column 4.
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
    // Combinations with Ctrl or Alt are reported as unused, so the caller can still give them
    // another meaning.
    if (k.ctrl || k.alt) return false;
    if (k.code == key::Enter || k.code == key::Space) {
        fireClick();
        return true;
    }
    return false;
}

bool CommandButton::handleMouse(const MouseEvent& m) {
    // A DoubleClick event presses the button just as Press does, so a quick second click is not
    // lost.
    if (m.kind == MouseEvent::Kind::Press || m.kind == MouseEvent::Kind::DoubleClick) {
        if (m.button != 1) return false;
        press();
        return true;
    }
    return false;
}

// Claims Enter for the focused button, so that it is not passed on to the window's default button.
bool CommandButton::wantsKey(const KeyEvent& k) const {
    return k.code == key::Enter;
}

// --- Check box ---

void CheckBox::setValue(int v) {
    // Checked before anything is stored, so a rejected value leaves the box as it was. The
    // toggling below relies on value_ being 0 or 1.
    if (v != 0 && v != 1) throw PlatformError(kErrInvalidPropertyValue);
    if (v == value_) return;
    // Stored before Click is raised: a handler reads the new value, and setting that same value
    // again from the handler ends at the test above.
    value_ = v;
    fireClick();
}

void CheckBox::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textFg(*this, foreColor());
    p.fill({0, 0, height(), width()}, ' ', f, b);
    p.text(0, 0, value_ ? "[X]" : "[ ]", f, b);
    p.caption(0, 4, caption(), f, b, enabled() ? lookColour(look::AccessKeyFg) : f);
}

bool CheckBox::handleKey(const KeyEvent& k) {
    if (k.code == key::Space && !k.ctrl && !k.alt) {
        // Turns 0 into 1 and 1 into 0, and goes through setValue so that Click is raised as for a
        // change by the program.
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
    // Selecting the button that is already selected does nothing, so Click is not repeated.
    if (v == value_) return;
    value_ = v;
    invalidate();
    // Clearing a button raises no Click and selects no other, so a group can be left with none
    // selected.
    if (!v) return;
    for (const auto& c : form().controls()) {
        if (c.get() == this || c->kind() != ControlKind::OptionButton) continue;
        // The container defines the group: buttons in two different frames do not clear each
        // other.
        if (c->container() != container()) continue;
        auto* o = static_cast<OptionButton*>(c.get());
        // Written straight to the field, so the cleared buttons raise nothing. Click follows after
        // the loop, when this button is the only one set in its container.
        o->value_ = false;
    }
    fireClick();
}

void OptionButton::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textFg(*this, foreColor());
    p.fill({0, 0, height(), width()}, ' ', f, b);
    p.text(0, 0, value_ ? "(\x07)" : "( )", f, b);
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
    // The arrow counts as used even when there is no other button to move to.
    if (it == group.end() || group.size() < 2) return true;
    int n = static_cast<int>(group.size());
    int i = static_cast<int>(it - group.begin());
    // Wraps round at both ends; adding n keeps the sum from going negative. With n = 3, Up from
    // button 0 gives (0 - 1 + 3) % 3 = 2, and Down from button 2 gives (2 + 1 + 3) % 3 = 0.
    OptionButton* next = group[(i + step + n) % n];
    // Focus first, then the value, so the Click raised by setValue comes after the focus has been
    // moved.
    next->setFocus();
    next->setValue(true);
    return true;
}

bool OptionButton::handleMouse(const MouseEvent& m) {
    if (m.kind == MouseEvent::Kind::Press) {
        setValue(true);
        return true;
    }
    // Raises DblClick only and leaves the value alone, unlike the check box, which toggles on this
    // event.
    if (m.kind == MouseEvent::Kind::DoubleClick) {
        fireDblClick();
        return true;
    }
    return false;
}

// --- Frame ---

void Frame::paint(Painter& p) const {
    Colour b = backColor();
    Colour f = textFg(*this, foreColor());
    p.fill({0, 0, height(), width()}, ' ', f, b);
    borderBox(p, appearance(), {0, 0, height(), width()}, f, b);
    if (!caption().empty()) {
        // Drawn after the border because it overwrites part of the top edge. The column that comes
        // back places the closing blank, which with the one at column 1 sets the caption off from
        // the line.
        int col = p.caption(0, 2, caption(), f, b, enabled() ? lookColour(look::AccessKeyFg) : f);
        p.put(0, 1, ' ', f, b);
        p.put(0, col, ' ', f, b);
    }
}

// --- Picture box ---

void PictureBox::cls() {
    lines_.clear();
    // Reset together with lines_: the print row equals the number of stored rows, and print()
    // keeps the two in step.
    printRow_ = 0;
    invalidate();
}

void PictureBox::print(std::string_view cp437) {
    if (printRow_ >= static_cast<int>(lines_.size())) lines_.resize(printRow_ + 1);
    // One call fills one row, and the text is copied, so the caller's buffer need not outlive the
    // call.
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
    // Printed rows count from inside the border: a bordered box of 10 by 20 leaves an area of 8 by
    // 18 starting at row 1, column 1.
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

// --- Timer ---

Timer::Timer(Form& f, std::string name, int index)
    : Control(f, ControlKind::Timer, std::move(name), index) {
    setTabStop(false);
    // On a form that is not attached yet, the timer stays unregistered until attach() is called.
    if (Application* a = f.attachedApp()) attach(*a);
}

Timer::~Timer() {
    // The application was handed this object's address, so it must be taken back before the object
    // goes.
    if (app_) app_->removeTimer(this);
}

void Timer::attach(Application& a) {
    // Attaching again to the same application neither registers the timer twice nor restarts its
    // count.
    if (app_ == &a) return;
    if (app_) app_->removeTimer(this);
    app_ = &a;
    a.addTimer(this);
    restart(a.nowMs());
}

void Timer::setInterval(int ms) {
    if (ms < 0) throw PlatformError(kErrInvalidPropertyValue);
    interval_ = ms;
    // Each call starts a full new interval, even with an unchanged value: 250 set at time 1000
    // makes the tick due at 1250. Before attachment the interval is only stored, and attach()
    // starts the count.
    if (app_) restart(app_->nowMs());
}

void Timer::setEnabled(bool e) {
    // Read before the base class changes it, because only going from disabled to enabled restarts
    // the count; enabling a running timer keeps its due time.
    bool was = enabled();
    Control::setEnabled(e);
    if (e && !was && app_) restart(app_->nowMs());
}

}  // namespace scrivex
