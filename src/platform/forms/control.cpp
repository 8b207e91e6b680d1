/*
 * Keeps the state that every kind of control shares and reports each visible change for redrawing.
 * Setters store the new value first, then report the control's own area if only its look changed,
 * or the whole screen if it moved, came or went. Reports reach the application through the form
 * and are dropped while the form is attached to none. Position and visibility are worked out
 * through the chain of containers on each call, so moving or hiding a container needs no update of
 * what it holds.
 */
#include "platform/forms/control.h"

#include "platform/base/errors.h"
#include "platform/base/letter_case.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_text.h"
#include "platform/forms/form.h"

namespace scrivex {

Control::Control(Form& form, ControlKind kind, std::string name, int index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {}

Control::~Control() = default;

void Control::setContainer(Control* c) {
    container_ = c;
    invalidateAll();
}

void Control::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    invalidate();
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    invalidateAll();
    // This runs after visible_ is stored, so canTakeFocus() already answers false if the form
    // asks.
    if (!v) form_.focusableChanged(*this);
}

bool Control::shown() const {
    return visible_ && (container_ == nullptr || container_->shown());
}

void Control::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    invalidate();
    if (!e) form_.focusableChanged(*this);
}

void Control::move(const Rect& r) {
    Rect old = rect_;
    // Negative sizes become 0, so later code can rely on a height and width of at least 0.
    rect_ = Rect{r.top, r.left, r.height < 0 ? 0 : r.height, r.width < 0 ? 0 : r.width};
    invalidateAll();
    if (old.height != rect_.height || old.width != rect_.width) sizeChanged();
}

const ScreenAppearance& Control::appearance() const {
    return form_.appearance();
}

Colour Control::lookColour(int entry) const {
    return form_.lookColour(entry);
}

Colour Control::textColour(Colour normal) const {
    return enabled_ ? normal : lookColour(look::DisabledFg);
}

Rect Control::screenRect() const {
    // Offsets add up from the outside in: a client area at (2, 5), a frame at (3, 4) and a control
    // at (1, 2) inside it give (6, 11).
    Rect base = container_ ? container_->screenRect() : form_.clientRect();
    return Rect{base.top + rect_.top, base.left + rect_.left, rect_.height, rect_.width};
}

Colour Control::foreColor() const {
    // The form's colour is looked up on each call, so a control without its own follows later
    // changes.
    return foreColor_ ? *foreColor_ : form_.foreColor();
}
Colour Control::backColor() const {
    return backColor_ ? *backColor_ : form_.backColor();
}

void Control::setForeColor(Colour c) {
    if (!isColour(c)) throw PlatformError(kErrInvalidPropertyValue);
    foreColor_ = c;
    invalidate();
}

void Control::setBackColor(Colour c) {
    if (!isColour(c)) throw PlatformError(kErrInvalidPropertyValue);
    backColor_ = c;
    invalidate();
}

void Control::setFocus() {
    // A control that cannot take the focus (hidden, disabled, a label) leaves it where it is.
    if (!canTakeFocus()) return;
    form_.setActiveControl(this);
}

bool Control::hasFocus() const {
    return form_.activeControl() == this;
}

bool Control::canTakeFocus() const {
    return shown() && enabled_;
}

char Control::accessKey() const {
    return accessKeyOf(caption_);
}

void Control::fireClick() {
    // The area is reported before the reaction, so it stays reported even if the reaction throws.
    invalidate();
    if (onClick) onClick(index_);
}

void Control::fireDblClick() {
    invalidate();
    if (onDblClick) onDblClick(index_);
}

void Control::fireChange() {
    invalidate();
    raiseChange();
}

void Control::raiseChange() {
    if (onChange) onChange(index_);
}

void Control::invalidate() const {
    invalidate({0, 0, rect_.height, rect_.width});
}

void Control::invalidate(const Rect& part) const {
    Application* a = form_.attachedApp();
    if (!a) return;
    if (drawsBeyondItsArea()) {
        a->invalidate();
        return;
    }
    const Rect s = screenRect();
    // The intersection keeps a part within the control: on screen rows 10 to 12, a part with top 2
    // and height 5 is cut to row 12.
    a->invalidate(Rect{s.top + part.top, s.left + part.left, part.height, part.width}.intersect(s));
}

void Control::invalidateAll() const {
    if (Application* a = form_.attachedApp()) a->invalidate();
}

}  // namespace scrivex
