// A window: building from tables, lookup, lifecycle, focus and painting. Keys and the mouse
// live in form_input.cpp, menu mode in form_menu.cpp.
#include "platform/forms/form.h"

#include <algorithm>

#include "platform/base/cp437_unicode.h"
#include "platform/base/letter_case.h"
#include "platform/forms/application.h"
#include "platform/forms/drawing.h"
#include "platform/forms/filelists.h"
#include "platform/forms/form_menu_state.h"
#include "platform/forms/painter.h"
#include "platform/forms/textbox.h"

namespace scrivex {

namespace {

// Flags that need a concrete type's own setters are applied here while that type is still known;
// addControls handles the flags shared by every kind, and the default and cancel buttons. A null
// name becomes "".
std::unique_ptr<Control> makeControl(Form& f, const ControlSpec& row) {
    std::string name = row.name ? row.name : "";
    switch (row.kind) {
        case ControlKind::Label: {
            auto c = std::make_unique<Label>(f, name, row.index);
            // With both alignment flags set, centre wins because it is tested last.
            if (row.flags & cf::AlignRight) c->setAlignment(Label::Align::Right);
            if (row.flags & cf::AlignCentre) c->setAlignment(Label::Align::Centre);
            return c;
        }
        case ControlKind::CommandButton:
            return std::make_unique<CommandButton>(f, name, row.index);
        case ControlKind::TextBox: {
            auto c = std::make_unique<TextBox>(f, name, row.index);
            c->setMultiLine(row.flags & cf::MultiLine);
            bool h = row.flags & cf::ScrollH, v = row.flags & cf::ScrollV;
            c->setScrollBars(h && v ? TextBox::ScrollBars::Both
                             : h    ? TextBox::ScrollBars::Horizontal
                             : v    ? TextBox::ScrollBars::Vertical
                                    : TextBox::ScrollBars::None);
            c->setBorder(row.flags & cf::Border);
            return c;
        }
        case ControlKind::CheckBox:
            return std::make_unique<CheckBox>(f, name, row.index);
        case ControlKind::OptionButton:
            return std::make_unique<OptionButton>(f, name, row.index);
        case ControlKind::Frame:
            return std::make_unique<Frame>(f, name, row.index);
        case ControlKind::PictureBox: {
            auto c = std::make_unique<PictureBox>(f, name, row.index);
            c->setBorder(row.flags & cf::Border);
            return c;
        }
        case ControlKind::ListBox:
            return std::make_unique<ListBox>(f, name, row.index);
        case ControlKind::ComboBox:
            return std::make_unique<ComboBox>(f, name, row.index);
        case ControlKind::DriveList:
            return std::make_unique<DriveList>(f, name, row.index);
        case ControlKind::DirList:
            return std::make_unique<DirList>(f, name, row.index);
        case ControlKind::FileList:
            return std::make_unique<FileList>(f, name, row.index);
        case ControlKind::Timer:
            return std::make_unique<Timer>(f, name, row.index);
    }
    // Reached only for a kind that no case names. addControls then skips the row without an error.
    return nullptr;
}

// "txtEdit(1)" or "cmdOK", for the messages of programming errors.
std::string nameWithIndex(std::string_view name, int index) {
    std::string out(name);
    // Index 0 is a real element and prints as "txtEdit(0)"; only a negative index gives the bare
    // name.
    if (index >= 0) out += "(" + std::to_string(index) + ")";
    return out;
}

}  // namespace

// The window starts without an application: app() throws and nothing is invalidated until
// markLoaded hands one over.
Form::Form(std::string name, FormStyle style)
    : name_(std::move(name)), style_(style), menu_(std::make_unique<MenuState>()) {}

Form::~Form() {
    // Both pointers refer to objects owned by controls_, so they are cleared first; a control
    // destructor that reaches back to the form then finds no half-destroyed active control.
    active_ = nullptr;
    captured_ = nullptr;
    // Controls go first while the form is whole (timers unregister in their destructors).
    controls_.clear();
}

Application& Form::app() const {
    // markUnloaded leaves app_ set, so this throws only before the first load, not after an
    // unload.
    if (!app_) throw ProgrammingError("window " + name_ + " used before it was loaded");
    return *app_;
}

const ScreenAppearance& Form::appearance() const {
    // Static because a reference to it is returned and must outlive the call.
    static const ScreenAppearance builtIn;
    return app_ ? app_->appearance() : builtIn;
}

// --- Building ---

void Form::addControls(std::span<const ControlSpec> table) {
    // Rows are built strictly in order, each joining controls_ at the end of its turn. If a row
    // throws, the rows before it stay in the form.
    for (const ControlSpec& row : table) {
        // Name and index together must be unique, so txtEdit(0) and txtEdit(1) can share a name,
        // while a second "TXTEDIT" with the same index is refused.
        if (find(row.name, row.index))
            throw ProgrammingError(name_ + ": two controls named " +
                                   nameWithIndex(row.name, row.index));
        std::unique_ptr<Control> c = makeControl(*this, row);
        if (!c) continue;
        // A null or empty container name puts the control directly on the client area: its
        // container() stays null, which is what paint() looks for.
        if (row.container && *row.container) {
            Control* holder = nullptr;
            // Only controls already in controls_ are searched, so a frame or picture box must come
            // in an earlier row than what it holds. The index is not compared: the first container
            // with that name is taken.
            for (const auto& other : controls_)
                if (other->isContainer() && equalIgnoringCase(other->name(), row.container)) {
                    holder = other.get();
                    break;
                }
            if (!holder)
                throw ProgrammingError(name_ + ": no container " + row.container + " for " +
                                       row.name);
            c->setContainer(holder);
        }
        c->move({row.top, row.left, row.height, row.width});
        std::string caption = fromUtf8(row.caption ? row.caption : "");
        // For a text box the caption column is its initial text. List and combo boxes ignore it,
        // and so does every kind from DriveList on; that last test depends on the order of the
        // enumerators in ControlKind.
        if (row.kind == ControlKind::TextBox) {
            if (!caption.empty()) c->setText(caption);
        } else if (row.kind != ControlKind::ListBox && row.kind != ControlKind::ComboBox &&
                   row.kind < ControlKind::DriveList) {
            c->setCaption(caption);
        }
        // colour() is empty for -1, so the setter is not called and the control keeps the colours
        // it was built with.
        if (row.fg.colour()) c->setForeColor(*row.fg.colour());
        if (row.bg.colour()) c->setBackColor(*row.bg.colour());
        // The size is read before the control is added, so the third row gets 2. A second
        // addControls call counts on from the controls already there instead of starting at 0
        // again.
        c->setTabIndex(row.tabIndex >= 0 ? row.tabIndex : static_cast<int>(controls_.size()));
        if (row.flags & cf::Hidden) c->setVisible(false);
        if (row.flags & cf::Disabled) c->setEnabled(false);
        if (row.flags & cf::NoTabStop) c->setTabStop(false);
        if (row.kind == ControlKind::CommandButton) {
            // The cast is sound because makeControl builds a CommandButton for this kind. If
            // several rows carry the same flag, the last one wins. The pointer stays valid after
            // the push_back below, which moves only the owning pointer and not the button.
            auto* b = static_cast<CommandButton*>(c.get());
            if (row.flags & cf::Default) defaultButton_ = b;
            if (row.flags & cf::Cancel) cancelButton_ = b;
        }
        controls_.push_back(std::move(c));
    }
}

void Form::setMenu(std::span<const MenuSpec> table) {
    menuBar_.build(table);
}

// --- Lookup ---

Control* Form::find(std::string_view name, int index) const {
    for (const auto& c : controls_)
        if (c->index() == index && equalIgnoringCase(c->name(), name)) return c.get();
    return nullptr;
}

bool Form::hasControlNamed(std::string_view name) const {
    for (const auto& c : controls_)
        if (equalIgnoringCase(c->name(), name)) return true;
    return false;
}

MenuItem& Form::menu(std::string_view name, int index) const {
    MenuItem* m = menuBar_.find(name, index);
    if (!m) throw ProgrammingError(name_ + ": no menu item " + nameWithIndex(name, index));
    return *m;
}

void Form::missingControl(std::string_view name, int index) const {
    // The extra hint separates a wrong index from a wrong name: asking for txtEdit(5) when only
    // txtEdit(0) and txtEdit(1) exist reports "no control txtEdit(5) (no such element)".
    throw ProgrammingError(name_ + ": no control " + nameWithIndex(name, index) +
                           (index >= 0 && hasControlNamed(name) ? " (no such element)" : ""));
}

void Form::wrongKind(std::string_view name, int index) const {
    throw ProgrammingError(name_ + ": control " + nameWithIndex(name, index) +
                           " is of another kind");
}

// --- Properties ---

void Form::setCaption(std::string c) {
    caption_ = std::move(c);
    if (app_) app_->invalidate();
}

void Form::resized(const Rect& before) {
    if (app_) app_->invalidate();
    // A pure move only repaints. Form_Resize also waits for loaded_, so geometry set in a
    // constructor raises no reaction.
    bool sizeChanged = before.width != rect_.width || before.height != rect_.height;
    if (sizeChanged && loaded_) Form_Resize();
}

void Form::move(const Rect& to) {
    Rect before = rect_;
    Rect r{to.top, to.left, std::max(0, to.height), std::max(0, to.width)};
    // Stored in every state: a move made while minimised or maximised leaves rect_ alone and takes
    // effect when setWindowState returns to Normal.
    normalRect_ = r;
    if (state_ == WindowState::Normal) {
        rect_ = r;
        resized(before);
    }
}

int Form::clientWidth() const {
    return state_ == WindowState::Minimized ? 0 : std::max(0, clientRect().width);
}

int Form::clientHeight() const {
    return state_ == WindowState::Minimized ? 0 : std::max(0, clientRect().height);
}

bool Form::hasMenuBar() const {
    // One visible title is enough for the bar to take a row; when all are hidden, clientRect gives
    // that row back to the controls.
    for (const auto& t : menuBar_.titles())
        if (t->visible()) return true;
    return false;
}

Rect Form::clientRect() const {
    // A framed window at {0, 0, 10, 40} has the client area {1, 1, 8, 38}, and {2, 1, 7, 38} with
    // a menu bar. Windows too small for their frame end at 0 rather than a negative size.
    Rect r = rect_;
    if (style_.frame) r = Rect{r.top + 1, r.left + 1, r.height - 2, r.width - 2};
    if (hasMenuBar()) r = Rect{r.top + 1, r.left, r.height - 1, r.width};
    if (r.height < 0) r.height = 0;
    if (r.width < 0) r.width = 0;
    return r;
}

void Form::setWindowState(WindowState s) {
    if (s == state_) return;
    // An empty rectangle stands for the minimised state here and in `after` below, since rect_
    // itself is not changed by minimising. That way both minimising and restoring count as a size
    // change.
    Rect before = state_ == WindowState::Minimized ? Rect{} : rect_;
    closeMenu();
    state_ = s;
    if (s == WindowState::Maximized) {
        // Without an application the screen size is unknown, so the window keeps its size and only
        // goes to the top left corner.
        int rows = app_ ? app_->screenRows() : rect_.height;
        int cols = app_ ? app_->screenCols() : rect_.width;
        rect_ = Rect{0, 0, rows, cols};
    } else if (s == WindowState::Normal) {
        rect_ = normalRect_;
    }
    if (app_) {
        Application& a = *app_;
        if (s == WindowState::Minimized) {
            // The icon leaves the front: the window below it becomes the active one.
            auto& z = a.zorder_;
            auto it = std::find(z.begin(), z.end(), this);
            // A window that is not in the stacking list is not added to it by being minimised.
            if (it != z.end()) {
                z.erase(it);
                z.insert(z.begin(), this);
            }
        } else if (visible_) {
            a.bringToFront(*this);
        }
    }
    Rect after = s == WindowState::Minimized ? Rect{} : rect_;
    if (app_) app_->invalidate();
    // Raised last, so the reaction sees the new state, rectangle and stacking order.
    if (loaded_ && (before.width != after.width || before.height != after.height)) Form_Resize();
}

void Form::fitScreen() {
    if (!app_) return;
    const Application& a = *app_;
    if (state_ == WindowState::Maximized) {
        Rect before = rect_;
        rect_ = Rect{0, 0, a.screenRows(), a.screenCols()};
        resized(before);
        return;
    }
    // A window that was placed partly off a smaller screen (centring gives it a negative
    // left or top) comes fully into view once the screen can hold it; other windows keep
    // their places.
    if (state_ != WindowState::Normal) return;
    // With width 100 and left -10, an 80-column screen leaves the window at -10, while a
    // 120-column one clamps it to 0..20 and gives 0. The size test also keeps the upper bound of
    // clamp from falling below the lower one.
    auto pull = [](int at, int size, int screen) {
        if (size > screen) return at;
        return std::clamp(at, 0, screen - size);
    };
    int left = pull(rect_.left, rect_.width, a.screenCols());
    int top = pull(rect_.top, rect_.height, a.screenRows());
    // moveTo also updates normalRect_, and as the size is unchanged no Form_Resize follows.
    if (left != rect_.left || top != rect_.top) moveTo(top, left);
}

void Form::setForeColor(Colour c) {
    // Checked before anything is stored, so a refused colour leaves the old one in place.
    if (!isColour(c)) throw PlatformError(kErrInvalidPropertyValue);
    foreColor_ = c;
    if (app_) app_->invalidate();
}

void Form::setBackColor(Colour c) {
    if (!isColour(c)) throw PlatformError(kErrInvalidPropertyValue);
    backColor_ = c;
    if (app_) app_->invalidate();
}

// --- Lifecycle ---

void Form::markLoaded(Application& a) {
    // Set first because attaching timers and Form_Load both rely on the application.
    app_ = &a;
    // Timers built with the window start counting now that it has a clock.
    for (const auto& c : controls_)
        if (auto* t = dynamic_cast<Timer*>(c.get())) t->attach(a);
    // Set before Form_Load, so that show() works from inside that reaction and a size change there
    // raises Form_Resize.
    loaded_ = true;
    Form_Load();
}

void Form::markUnloaded() {
    loaded_ = false;
    visible_ = false;
}

void Form::show() {
    // Showing a window that is not loaded does nothing.
    if (!loaded_) return;
    bool first = !everShown_;
    everShown_ = true;
    visible_ = true;
    app().formShown(*this);
    // A control that can still take the focus keeps it, so hiding and showing the window again
    // does not send the user back to the first control.
    if (!active_ || !active_->canTakeFocus()) {
        auto order = tabOrder();
        if (!order.empty()) setActiveControl(order.front());
    }
    // The first showing raises Form_Resize even though no size changed, giving the window one
    // chance to lay itself out. loaded_ is tested again because a GotFocus reaction above may have
    // unloaded the window.
    if (first && loaded_) Form_Resize();
}

void Form::showModal() {
    show();
    // Reactions run by show() may already have hidden or unloaded the window; entering the modal
    // loop then would wait for a closing that has already happened.
    if (!loaded_ || !visible_) return;
    app().runModal(*this);
}

void Form::hide() {
    if (!visible_) return;
    closeMenu();
    visible_ = false;
    // A mouse press in progress is forgotten, so no control stays captured while the window is
    // hidden.
    captured_ = nullptr;
    if (app_) app_->formHidden(*this);
}

bool Form::unload() {
    if (!loaded_) return true;
    // Reached when Form_Unload itself calls unload(): the inner call reports true without running
    // the reaction again, and the outer call still decides by `cancel`.
    if (unloading_) return true;
    unloading_ = true;
    int cancel = 0;
    try {
        Form_Unload(cancel);
    } catch (...) {
        // Without this reset every later unload() would return true at the test above and the
        // window could never be unloaded.
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (cancel != 0) return false;
    // Must precede markUnloaded, which clears visible_: hide() returns at once for an invisible
    // window, so in the other order the application would never get formHidden.
    hide();
    markUnloaded();
    if (app_) app_->formUnloaded(*this);
    return true;
}

// --- Focus ---

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    for (const auto& c : controls_)
        if (c->tabStop() && c->canTakeFocus()) order.push_back(c.get());
    // The stable sort keeps controls with equal tab indexes in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->tabIndex() < b->tabIndex(); });
    return order;
}

void Form::setActiveControl(Control* c) {
    if (c == active_) return;
    Control* old = active_;
    // Changed before any reaction runs, so a LostFocus reaction already sees the new active
    // control and can override it with a nested call. A null `c` just takes the focus away.
    active_ = c;
    if (app_) app_->invalidate();
    if (old) {
        old->focusChanged(false);
        if (old->onLostFocus) old->onLostFocus(old->index());
    }
    // A LostFocus reaction may have moved the focus elsewhere; then that choice stands.
    if (c && active_ == c) {
        c->focusChanged(true);
        if (c->onGotFocus) c->onGotFocus(c->index());
    }
}

void Form::focusableChanged(Control& c) {
    if (!active_ || active_->canTakeFocus()) return;
    bool affected = false;
    // Walks from the active control up through its containers, so hiding a frame counts for a text
    // box inside it, while hiding an unrelated control does not.
    for (Control* a = active_; a && !affected; a = a->container()) affected = a == &c;
    // With nothing else to take it the focus stays put (a dialog hiding its last panel),
    // and the control has it again when it comes back.
    if (affected && !tabOrder().empty()) focusNext(false);
}

void Form::focusNext(bool backwards) {
    auto order = tabOrder();
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), active_);
    int n = static_cast<int>(order.size());
    int i;
    if (it == order.end()) {
        // Not in the order (a control without tab stop): go by tab index from there.
        i = backwards ? n - 1 : 0;
        if (active_) {
            // The order is sorted, so the first larger tab index is the next stop. With stops at
            // 0, 2 and 5 and the active control at 3, forwards goes to 5 and backwards to 2. If
            // none is larger, the preset `i` applies: forwards wraps to the first stop, backwards
            // takes the last.
            for (int j = 0; j < n; ++j)
                if (order[j]->tabIndex() > active_->tabIndex()) {
                    i = backwards ? (j - 1 + n) % n : j;
                    break;
                }
        }
    } else {
        i = static_cast<int>(it - order.begin());
        // Adding n - 1 steps back without a negative remainder: with three stops, backwards from
        // position 0 gives (0 + 2) % 3 = 2, the last one.
        i = (i + (backwards ? n - 1 : 1)) % n;
    }
    setActiveControl(order[i]);
}

// --- Painting ---

void Form::paintControl(const Control& c, const Painter& area) const {
    // Returning here skips the children too, so a hidden container hides everything in it.
    if (!c.visible()) return;
    Painter p = area.sub(c.rect());
    if (p.clip().empty()) return;  // outside what is being composed
    // The container paints before its children, which would otherwise be covered by its
    // background. Their rectangles are relative to it, hence the nested painter `p`.
    c.paint(p);
    if (!c.isContainer()) return;
    for (const auto& child : controls_)
        if (child->container() == &c) paintControl(*child, p);
}

void Form::paint(Painter& screen, bool active) const {
    if (state_ == WindowState::Minimized || rect_.empty()) return;
    Colour fore = foreColor_;
    Colour back = backColor_;
    Point o = screen.origin();
    // rect_ is in screen coordinates but painting is relative to the painter's origin: with the
    // origin at row 5, a window at row 8 is drawn from row 3.
    Rect local{rect_.top - o.row, rect_.left - o.col, rect_.height, rect_.width};
    if (style_.frame) {
        Colour bb = lookColour(look::BorderBg);
        Colour bf = active ? lookColour(look::BorderFg) : lookColour(look::DisabledFg);
        screen.fill(local, ' ', bf, bb);
        screen.box(local, bf, bb);
        // A composition of some rows only skips a title row outside them.
        const bool titleRow =
            local.top >= screen.clip().top - o.row && local.top < screen.clip().bottom() - o.row;
        if (style_.titleBar && !caption_.empty() && titleRow) {
            Colour tb = lookColour(active ? look::TitleBg : look::MenuBg);
            Colour tf = lookColour(active ? look::TitleFg : look::MenuFg);
            std::string t = " " + caption_ + " ";
            // The two corner cells are left free. In a 40-column window the caption "Files"
            // becomes 7 cells with its blanks and starts (40 - 7) / 2 = 16 columns in; a longer
            // caption is cut at 38.
            int w = std::min(static_cast<int>(t.size()), rect_.width - 2);
            int col = local.left + (rect_.width - w) / 2;
            Painter title = screen.sub({local.top, col, 1, w});
            title.text(0, 0, t, tf, tb);
        }
    }
    paintMenuBar(screen);
    Rect client = clientRect();
    Rect cl{client.top - o.row, client.left - o.col, client.height, client.width};
    screen.fill(cl, ' ', fore, back);
    // Controls paint through this sub-painter, which places them relative to the client area.
    Painter area = screen.sub(cl);
    // Only controls directly on the form start here; paintControl reaches the rest through their
    // containers. Later rows paint over earlier ones.
    for (const auto& c : controls_)
        if (c->container() == nullptr) paintControl(*c, area);
}

void Form::paintOverlay(Painter& screen) const {
    // An open menu takes precedence: a dropped-down combo list is not drawn while the menu is
    // open.
    if (menuOpen()) {
        paintMenu(screen);
        return;
    }
    // The cast gives null both for no active control and for one that is no combo box. DriveList
    // derives from ComboBox, so its list is drawn here too.
    if (auto* combo = dynamic_cast<const ComboBox*>(active_); combo && combo->droppedDown())
        combo->paintDropDown(screen);
}

std::optional<Point> Form::caret() const {
    if (menuOpen() || state_ == WindowState::Minimized || !visible_) return std::nullopt;
    if (!active_ || !active_->shown()) return std::nullopt;
    auto c = active_->caret();
    if (!c) return std::nullopt;
    Rect sr = active_->screenRect();
    Point p{sr.top + c->row, sr.left + c->col};
    // The control's own caret position can fall outside the client area when the control is partly
    // beyond its edge; the caret is then hidden instead of standing on the frame or another
    // window.
    if (!clientRect().contains(p)) return std::nullopt;
    return p;
}

}  // namespace scrivex
