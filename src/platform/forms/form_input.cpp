// The keys and mouse events of a window: menus, window keys, accelerators, access letters, the
// focused control, then focus movement and the default and cancel buttons.
#include "platform/base/letter_case.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace scrivex {

// --- Keys ---

namespace {

ComboBox* droppedCombo(Control* c) {
    auto* combo = dynamic_cast<ComboBox*>(c);
    return combo && combo->droppedDown() ? combo : nullptr;
}

}  // namespace

bool Form::handleKey(const KeyEvent& k) {
    // Who takes a key, in order: an open menu or drop-down list first.
    if (menuOpen() && handleMenuKey(k)) return true;
    if (ComboBox* combo = droppedCombo(active_); combo && combo->handleKey(k)) return true;

    // Then the window keys.
    if (k.ctrl && !k.alt && !k.shift && k.code == key::F(4)) {
        unload();
        return true;
    }
    if (k.ctrl && !k.alt && !k.shift && k.code == key::F(9)) {
        if (style_.sizable && app().modalTop() != this) setWindowState(WindowState::Minimized);
        return true;
    }

    // Then menu accelerators; a disabled item's accelerator swallows the key.
    bool swallowed = false;
    if (MenuItem* item = menuBar_.accelerated(k, &swallowed)) {
        item->click();
        return true;
    }
    if (swallowed) return true;

    // Then Alt+letter: a menu title, else the control with that access letter.
    bool letter = (k.code >= 'A' && k.code <= 'Z') || (k.code >= '0' && k.code <= '9');
    if (k.alt && !k.ctrl && letter) {
        auto& titles = menuBar_.titles();
        for (int i = 0; i < static_cast<int>(titles.size()); ++i)
            if (titles[i]->visible() && titles[i]->enabled() && titles[i]->accessKey() == k.code) {
                openMenu(i);
                return true;
            }
        for (const auto& cp : controls_) {
            Control* c = cp.get();
            if (c->accessKey() != k.code || !c->shown() || !c->enabled()) continue;
            if (c->kind() == ControlKind::Label || c->kind() == ControlKind::Frame) {
                // The next control in tab order (tab index, then table order) takes it.
                std::vector<Control*> all;
                for (const auto& o : controls_) all.push_back(o.get());
                std::stable_sort(all.begin(), all.end(), [](Control* a, Control* b) {
                    return a->tabIndex() < b->tabIndex();
                });
                auto at = std::find(all.begin(), all.end(), c);
                for (auto it = at; it != all.end(); ++it)
                    if (*it != c && (*it)->tabStop() && (*it)->canTakeFocus()) {
                        setActiveControl(*it);
                        return true;
                    }
                continue;
            }
            if (!c->canTakeFocus()) continue;
            if (c->kind() == ControlKind::CommandButton) {
                static_cast<CommandButton*>(c)->press();
            } else if (c->kind() == ControlKind::OptionButton) {
                setActiveControl(c);
                static_cast<OptionButton*>(c)->setValue(true);
            } else if (c->kind() == ControlKind::CheckBox) {
                setActiveControl(c);
                auto* box = static_cast<CheckBox*>(c);
                box->setValue(1 - box->value());
            } else {
                setActiveControl(c);
            }
            return true;
        }
    }

    // Then the focused control: KeyDown, KeyPress, then its own handling.
    Control* c = active_;
    if (c && c->canTakeFocus()) {
        int code = k.code;
        if (c->onKeyDown) {
            c->onKeyDown(c->index(), code, k.shiftMask());
            // A reaction swallows a key by zeroing its code; characters without a key code
            // of their own (punctuation, accented letters) arrive with 0 and go on.
            if (code == 0 && k.code != 0) return true;
            if (!loaded_ || active_ != c) return true;
        }
        KeyEvent typed = k;
        if (k.ch != 0 && c->onKeyPress) {
            int ascii = k.ch;
            c->onKeyPress(c->index(), ascii);
            if (ascii == 0) return true;
            if (!loaded_ || active_ != c) return true;
            typed.ch = ascii;
        }
        if (c->handleKey(typed)) return true;
    }

    // Last the form keys.
    if (k.ctrl || k.alt) return false;
    if (k.code == key::Tab) {
        focusNext(k.shift);
        return true;
    }
    if (k.code == key::Enter && !k.shift) {
        if (c && (c->wantsKey(k) || c->kind() == ControlKind::CommandButton)) return false;
        if (defaultButton_ && defaultButton_->shown() && defaultButton_->enabled()) {
            defaultButton_->fireClick();
            return true;
        }
        return false;
    }
    if (k.code == key::Escape && !k.shift) {
        if (cancelButton_ && cancelButton_->shown() && cancelButton_->enabled()) {
            cancelButton_->fireClick();
            return true;
        }
        if (hasMenuBar()) {
            openMenuBar();
            return true;
        }
    }
    return false;
}

// --- Paste ---

void Form::handlePaste(const PasteEvent& p) {
    // With a menu or a drop-down list open, the text has nowhere to go.
    if (menuOpen() || droppedCombo(active_)) return;
    Control* c = active_;
    if (!c || !c->canTakeFocus()) return;
    PasteEvent text = p;
    if (c->onKeyPress) {
        // The reaction sees each character as if typed, and may change or refuse it.
        text.text.clear();
        for (char ch : p.text) {
            if (ch == '\n') {
                text.text.push_back(ch);
                continue;
            }
            int ascii = static_cast<unsigned char>(ch);
            c->onKeyPress(c->index(), ascii);
            if (!loaded_ || active_ != c) return;
            if (ascii > 0 && ascii <= 255) text.text.push_back(static_cast<char>(ascii));
        }
    }
    c->handlePaste(text);
}

// --- Mouse ---

Control* Form::controlAt(Point p) const {
    auto hits = [&](const Control& c) {
        if (!c.shown()) return false;
        Rect r = c.screenRect().intersect(clientRect());
        for (const Control* k = c.container(); k; k = k->container())
            r = r.intersect(k->screenRect());
        return r.contains(p);
    };
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (!(*it)->isContainer() && hits(**it)) return it->get();
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->isContainer() && hits(**it)) return it->get();
    return nullptr;
}

bool Form::handleMouse(const MouseEvent& m) {
    using K = MouseEvent::Kind;
    if (hasMenuBar() && handleMenuMouse(m)) return true;
    Point p{m.row, m.col};
    if (ComboBox* combo = droppedCombo(active_)) {
        if (combo->handleDropDownMouse(m)) return true;
        if (m.kind == K::Press) combo->closeDropDown();
    }
    auto relative = [&](Control* c) {
        Rect r = c->screenRect();
        MouseEvent e = m;
        e.row -= r.top;
        e.col -= r.left;
        return e;
    };
    if (m.kind == K::Drag || m.kind == K::Release) {
        Control* c = captured_;
        if (m.kind == K::Release) captured_ = nullptr;
        if (c && c->shown()) return c->handleMouse(relative(c));
        return rect_.contains(p);
    }
    if (!rect_.contains(p)) return false;
    Control* c = controlAt(p);
    if (!c) return true;
    if (!c->enabled()) return true;
    if (m.kind == K::Press || m.kind == K::DoubleClick) {
        captured_ = c;
        if (c->canTakeFocus() && c->kind() != ControlKind::Frame &&
            c->kind() != ControlKind::Label && active_ != c)
            setActiveControl(c);
    }
    c->handleMouse(relative(c));
    return true;
}

}  // namespace scrivex
