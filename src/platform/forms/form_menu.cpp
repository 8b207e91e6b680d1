// Menu mode of a window: the bar, the drop-downs, and the keys and mouse inside them.
#include <algorithm>

#include "platform/base/letter_case.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_text.h"
#include "platform/forms/drawing.h"
#include "platform/forms/form.h"
#include "platform/forms/form_menu_state.h"
#include "platform/forms/painter.h"

namespace scrivex {

namespace {

constexpr std::uint8_t kCheckMark = 0xFB;

// The enabled state is left out on purpose of the test: a disabled item can be highlighted, and
// the code that picks an item refuses it later.
bool selectable(const MenuItem& i) {
    return i.visible() && !i.isSeparator();
}

// The rows of a drop-down: the visible items in order.
std::vector<MenuItem*> shownItems(const MenuItem& title) {
    // Positions in this list, not in title.items(), are what menu_->item holds. Painting, keys and
    // mouse must therefore all build their rows here, or the highlight and the picked item would
    // differ as soon as an item is hidden.
    std::vector<MenuItem*> v;
    for (const auto& i : title.items())
        if (i->visible()) v.push_back(i.get());
    return v;
}

int firstSelectable(const std::vector<MenuItem*>& items) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (selectable(*items[i])) return i;
    return -1;
}

// Moves the highlight one step, wrapping at both ends and passing over separators. It tries n
// positions, the last being the start itself, and returns `from` unchanged when nothing is
// selectable.
int stepSelectable(const std::vector<MenuItem*>& items, int from, int step) {
    int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    // Without a highlight the walk starts just outside the list, so the first try is an end. With
    // 4 items, a step of 1 gives (-1 + 1 + 4) % 4 = 0 and a step of -1 gives (4 - 1 + 4) % 4 = 3.
    int i = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (selectable(*items[i])) return i;
    }
    return from;
}

}  // namespace

// Appends the values that the look of the window depends on. Controls go in by address, so a
// change of the active control or default button changes the key, and the three menu fields cover
// the highlight and the open drop-down.
void Form::appendLookKey(std::vector<std::intptr_t>& key) const {
    key.insert(key.end(), {rect_.top, rect_.left, rect_.height, rect_.width,
                           static_cast<std::intptr_t>(state_), visible_,
                           reinterpret_cast<std::intptr_t>(active_),
                           reinterpret_cast<std::intptr_t>(defaultButton_), menu_->title,
                           menu_->dropped, menu_->item});
    // Menu items report no changes, so the bar's titles go in whole: their states and a
    // digest of their captions.
    for (const auto& t : menuBar_.titles()) {
        // Each byte is mixed in before the multiplication, so the order of the letters counts. The
        // unsigned arithmetic wraps at 64 bits.
        std::uint64_t digest = 14695981039346656037u;
        for (unsigned char c : t->caption()) digest = (digest ^ c) * 1099511628211u;
        key.push_back((t->enabled() ? 1 : 0) | (t->visible() ? 2 : 0));
        key.push_back(static_cast<std::intptr_t>(digest));
    }
}

bool Form::menuOpen() const {
    return menu_->title >= 0;
}

// Lays the visible titles out from the left edge of the client area, in screen columns. Hidden
// titles take no room, but `position` stays the index in the full title list, so it can be
// compared with menu_->title. A caption 4 wide takes 6 columns, one blank on each side.
std::vector<Form::TitleSpan> Form::titleSpans() const {
    std::vector<TitleSpan> spans;
    Rect client = clientRect();
    int col = client.left;
    const auto& titles = menuBar_.titles();
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        if (!titles[i]->visible()) continue;
        int w = titles[i]->label().empty() ? 2 : captionWidth(titles[i]->label()) + 2;
        spans.push_back({i, col, w});
        col += w;
    }
    return spans;
}

// Works out the frame of a drop-down in screen coordinates. The position is not checked, so
// callers must pass a valid index. Painting and mouse handling both call this, which keeps the
// drawn rows and the clickable rows the same.
Rect Form::dropDownRect(int position) const {
    const MenuItem& title = *menuBar_.titles()[position];
    int labelW = 0, keyW = 0;
    auto items = shownItems(title);
    for (MenuItem* i : items) {
        labelW = std::max(labelW, captionWidth(i->label()));
        keyW = std::max(keyW, static_cast<int>(i->keyText().size()));
    }
    // Two border columns, the check mark column, the label, two blanks plus the key text if there
    // is one, and a closing blank. A label of 10 and a key text of 6 give 2 + 1 + 10 + 8 + 1 = 22.
    int width = 2 + 1 + labelW + (keyW > 0 ? 2 + keyW : 0) + 1;
    int col = rect_.left;
    for (const auto& s : titleSpans())
        if (s.position == position) col = s.col;
    int cols = app_ ? app_->screenCols() : 80;
    // Never wider than the screen: paintMenu then shortens the labels, not the key texts.
    width = std::min(width, cols);
    // A menu that would run off the right edge is moved left: at column 70 with width 22 on 80
    // columns it starts at 58.
    if (col + width > cols) col = std::max(0, cols - width);
    int barRow = clientRect().top - 1;
    return Rect{barRow + 1, col, static_cast<int>(items.size()) + 2, width};
}

void Form::paintMenuBar(Painter& screen) const {
    if (!hasMenuBar()) return;
    Point o = screen.origin();
    Rect client = clientRect();
    int row = client.top - 1 - o.row;
    if (client.top - 1 < screen.clip().top || client.top - 1 >= screen.clip().bottom()) return;
    Colour b = lookColour(look::MenuBg), f = lookColour(look::MenuFg);
    Colour a = lookColour(look::AccessKeyFg);
    screen.fill({row, client.left - o.col, 1, client.width}, ' ', f, b);
    // Columns in this painter count from the left edge of the bar, which is why client.left is
    // taken off each span below.
    Painter bar = screen.sub({row, client.left - o.col, 1, client.width});
    for (const auto& s : titleSpans()) {
        const MenuItem& t = *menuBar_.titles()[s.position];
        bool hot = menu_->title == s.position;
        Colour tb = hot ? lookColour(look::MenuSelBg) : b;
        Colour tf = hot ? lookColour(look::MenuSelFg) : f;
        if (!t.enabled()) tf = lookColour(look::DisabledFg);
        int c = s.col - client.left;
        bar.fill({0, c, 1, s.width}, ' ', tf, tb);
        // A disabled title passes its own text colour for the access letter too, so the letter
        // does not stand out.
        bar.caption(0, c + 1, t.label(), tf, tb, t.enabled() ? a : tf);
    }
}

void Form::paintMenu(Painter& screen) const {
    if (!menu_->dropped || menu_->title < 0) return;
    const MenuItem& title = *menuBar_.titles()[menu_->title];
    auto items = shownItems(title);
    if (items.empty()) return;
    Rect r = dropDownRect(menu_->title);
    Point o = screen.origin();
    Rect local{r.top - o.row, r.left - o.col, r.height, r.width};
    Colour b = lookColour(look::MenuBg), f = lookColour(look::MenuFg);
    screen.fill(local, ' ', f, b);
    screen.box(local, f, b);
    Painter inner = screen.sub({local.top + 1, local.left + 1, local.height - 2, local.width - 2});
    int w = local.width - 2;
    // The widest key text sets the label room for every row. With the width of 22 from
    // dropDownRect, w is 20, and a key text of 6 leaves 20 - 2 - 8 = 10, just the widest label.
    // Only a menu cut to the screen width has less.
    int keyW = 0;
    for (const MenuItem* it : items) keyW = std::max(keyW, static_cast<int>(it->keyText().size()));
    // What is left for a label between the check mark column and the key texts.
    const int labelRoom = std::max(0, w - 2 - (keyW > 0 ? keyW + 2 : 0));
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const MenuItem& it = *items[i];
        if (it.isSeparator()) {
            // The two end cells lie on the frame, outside `inner`, so they are drawn through
            // `screen`.
            screen.put(local.top + 1 + i, local.left, 0xC3, f, b);
            screen.put(local.top + 1 + i, local.left + local.width - 1, 0xB4, f, b);
            inner.fill({i, 0, 1, w}, 0xC4, f, b);
            continue;
        }
        bool hot = i == menu_->item;
        Colour ib = hot ? lookColour(look::MenuSelBg) : b;
        Colour ifg = hot ? lookColour(look::MenuSelFg) : f;
        if (!it.enabled()) ifg = lookColour(look::DisabledFg);
        inner.fill({i, 0, 1, w}, ' ', ifg, ib);
        if (it.checked()) inner.put(i, 0, kCheckMark, ifg, ib);
        inner.caption(i, 1, fitCaption(it.label(), labelRoom), ifg, ib,
                      it.enabled() ? lookColour(look::AccessKeyFg) : ifg);
        std::string keys = it.keyText();
        // Key texts end one blank before the frame: with w = 20 and 6 characters they fill columns
        // 13 to 18.
        inner.text(i, w - 1 - static_cast<int>(keys.size()), keys, ifg, ib);
    }
}

// Opens one title's drop-down, replacing any other that is open. A position out of range, or a
// hidden or disabled title, leaves the menu state as it was.
void Form::openMenu(int position) {
    auto& titles = menuBar_.titles();
    if (position < 0 || position >= static_cast<int>(titles.size())) return;
    MenuItem& title = *titles[position];
    if (!title.visible() || !title.enabled()) return;
    // The title's Click comes first, so that it can set up its items before they are drawn.
    title.click();
    // The Click reaction may have unloaded or hidden the window, in which case no menu may open.
    // The items are listed only after it, because it may have changed them.
    if (!loaded_ || !visible_) return;
    auto items = shownItems(title);
    if (items.empty()) {
        // A title with nothing to show has already had its Click. Closing here also ends a menu
        // that was open under another title.
        closeMenu();
        return;
    }
    menu_->title = position;
    menu_->dropped = true;
    menu_->item = firstSelectable(items);
    if (Application* a = attachedApp()) a->invalidate();
}

// Highlights the first visible, enabled title without dropping it or firing its Click; that waits
// for openMenu. When no title qualifies, nothing changes.
void Form::openMenuBar() {
    for (const auto& s : titleSpans()) {
        if (!menuBar_.titles()[s.position]->enabled()) continue;
        menu_->title = s.position;
        menu_->dropped = false;
        menu_->item = -1;
        if (Application* a = attachedApp()) a->invalidate();
        return;
    }
}

void Form::closeMenu() {
    if (menu_->title < 0) return;
    *menu_ = MenuState{};
    if (Application* a = attachedApp()) a->invalidate();
}

// Handles a key while menu mode is on. With a drop-down open every key ends here; only the bare
// bar lets a key go on, by closing itself and returning false.
bool Form::handleMenuKey(const KeyEvent& k) {
    auto spans = titleSpans();
    if (spans.empty()) {
        closeMenu();
        return true;
    }
    // An index into `spans`, not into the titles, because the arrows must count visible titles
    // only.
    int at = 0;
    for (int i = 0; i < static_cast<int>(spans.size()); ++i)
        if (spans[i].position == menu_->title) at = i;
    // The arrows go round the titles that have something to show; blank fillers and the
    // item-less hint are passed over.
    auto choosable = [&](int p) {
        const MenuItem& t = *menuBar_.titles()[p];
        if (!t.enabled() || t.label().empty()) return false;
        for (const auto& item : t.items())
            if (item->visible()) return true;
        return false;
    };
    auto neighbour = [&](int step) {
        int n = static_cast<int>(spans.size());
        for (int s = 1; s <= n; ++s) {
            // Adding n * s keeps the sum from going negative: with 3 spans, at = 0 and step = -1,
            // the first try is (0 - 1 + 3) % 3 = 2. The last try is the current title again.
            int p = spans[(at + step * s + n * s) % n].position;
            if (choosable(p)) return p;
        }
        return menu_->title;
    };
    if (Application* a = attachedApp()) a->invalidate();
    // Returning true for Ctrl+F4 matters: handleKey would otherwise go on and unload the window.
    // With only the bar highlighted the key does go on, and the window closes.
    if (k.code == key::Escape || (menu_->dropped && k.ctrl && k.code == key::F(4))) {
        closeMenu();
        return true;
    }
    if (k.code == key::Left || k.code == key::Right) {
        int p = neighbour(k.code == key::Left ? -1 : 1);
        // With a drop-down open, moving sideways goes through openMenu and so fires the next
        // title's Click. On the bare bar only the highlight moves.
        if (menu_->dropped)
            openMenu(p);
        else
            menu_->title = p;
        return true;
    }
    // An access letter, typed plain or with Alt.
    char letter = 0;
    if (k.alt && k.code >= 'A' && k.code <= 'Z') letter = static_cast<char>(k.code);
    if (!k.alt && !k.ctrl && k.ch > ' ')
        letter = static_cast<char>(upperCaseChar(static_cast<unsigned char>(k.ch)));

    if (!menu_->dropped) {
        if (k.code == key::Enter || k.code == key::Down || k.code == key::Up) {
            openMenu(menu_->title);
            return true;
        }
        if (letter) {
            for (const auto& s : spans)
                if (menuBar_.titles()[s.position]->accessKey() == letter) {
                    openMenu(s.position);
                    return true;
                }
        }
        // Any other key leaves the bar and goes where it would have gone: a lone Esc
        // pressed out of habit must not swallow the typing and the F-keys that follow.
        closeMenu();
        return false;
    }

    MenuItem& title = *menuBar_.titles()[menu_->title];
    auto items = shownItems(title);
    // Menu mode ends before the Click, so the reaction starts with the menu closed and may itself
    // unload the window. A disabled item leaves the menu open.
    auto choose = [&](MenuItem* item) {
        if (!item->enabled()) return;
        closeMenu();
        item->click();
    };
    if (k.code == key::Up || k.code == key::Down) {
        menu_->item = stepSelectable(items, menu_->item, k.code == key::Up ? -1 : 1);
        return true;
    }
    if (k.code == key::Home || k.code == key::End) {
        // Starting from -1 makes Home find the first selectable item and End the last.
        menu_->item = stepSelectable(items, -1, k.code == key::Home ? 1 : -1);
        return true;
    }
    if (k.code == key::Enter) {
        if (menu_->item >= 0 && menu_->item < static_cast<int>(items.size()))
            choose(items[menu_->item]);
        return true;
    }
    if (letter) {
        // Alt+letter tries the titles first and then the items; a plain letter tries the items
        // only. A letter that matches nothing is still used up.
        if (k.alt) {
            for (const auto& s : spans)
                if (menuBar_.titles()[s.position]->accessKey() == letter) {
                    openMenu(s.position);
                    return true;
                }
        }
        for (MenuItem* i : items)
            if (selectable(*i) && i->accessKey() == letter) {
                choose(i);
                return true;
            }
        return true;
    }
    // An accelerator still works while the menu is open.
    bool swallowed = false;
    // The flag is not read afterwards, since a key that reaches this point is used up in any case.
    if (MenuItem* item = menuBar_.accelerated(k, &swallowed)) {
        closeMenu();
        item->click();
    }
    return true;
}

// handleMouse calls this first whenever there is a menu bar, even with menu mode off, so that a
// press on the bar can open a menu. False passes the event on to the window.
bool Form::handleMenuMouse(const MouseEvent& m) {
    using K = MouseEvent::Kind;
    Point p{m.row, m.col};
    int barRow = clientRect().top - 1;
    if (m.kind == K::Press && m.row == barRow && rect_.contains(p)) {
        for (const auto& s : titleSpans())
            if (m.col >= s.col && m.col < s.col + s.width) {
                if (menu_->title == s.position && menu_->dropped)
                    closeMenu();
                else
                    openMenu(s.position);
                return true;
            }
        closeMenu();
        return true;
    }
    if (!menuOpen()) return false;
    if (menu_->dropped) {
        Rect r = dropDownRect(menu_->title);
        if (r.contains(p)) {
            auto items = shownItems(*menuBar_.titles()[menu_->title]);
            // Row r.top is the frame, so the first item is one below it. The frame rows give -1
            // and items.size(), which the range check swallows.
            int i = m.row - r.top - 1;
            if (i < 0 || i >= static_cast<int>(items.size()) || !selectable(*items[i])) return true;
            menu_->item = i;
            if (Application* a = attachedApp()) a->invalidate();
            // A press only moves the highlight; the release picks. The button can thus go down on
            // a title, be dragged to an item and let go there.
            if (m.kind == K::Release || m.kind == K::DoubleClick) {
                MenuItem* item = items[i];
                if (item->enabled()) {
                    closeMenu();
                    item->click();
                }
            }
            return true;
        }
    }
    if (m.kind == K::Press) {
        // A click elsewhere leaves menu mode and does nothing else.
        closeMenu();
        return true;
    }
    // The release that follows a press on a title lands here and must leave the menu open, without
    // reaching a control.
    return m.kind == K::Release || m.kind == K::Drag;
}

}  // namespace scrivex
