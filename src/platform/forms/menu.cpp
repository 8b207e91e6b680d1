/*
 * Turns a flat table of rows into a two-level tree of titles and their items, then finds entries
 * by name or by key press. The bar owns the titles and each title owns its items through
 * unique_ptr, so the raw pointers handed out survive growth of the vectors. A name, compared
 * without case, and an index together identify an entry, and both ways of adding one refuse a
 * named pair that is already present.
 */
#include "platform/forms/menu.h"

#include "platform/base/cp437_unicode.h"
#include "platform/base/errors.h"
#include "platform/base/letter_case.h"
#include "platform/forms/caption_text.h"

namespace scrivex {

std::string MenuItem::label() const {
    auto tab = caption_.find('\t');
    // Only the first TAB splits the caption: "Open\tCtrl+O" gives "Open" here and "Ctrl+O" in
    // keyText().
    return tab == std::string::npos ? caption_ : caption_.substr(0, tab);
}

std::string MenuItem::keyText() const {
    auto tab = caption_.find('\t');
    return tab == std::string::npos ? std::string() : caption_.substr(tab + 1);
}

char MenuItem::accessKey() const {
    return accessKeyOf(label());
}

void MenuBar::build(std::span<const MenuSpec> table) {
    for (const MenuSpec& row : table) {
        MenuItem* parent = nullptr;
        if (row.level > 0) {
            // Row order matters, because an item joins the most recent title; an item row before
            // the first title throws.
            if (titles_.empty())
                throw ProgrammingError(std::string("menu item ") + (row.name ? row.name : "") +
                                       " has no title above it");
            parent = titles_.back().get();
        }
        // Rows with a null or empty name skip the duplicate check, so several of them can coexist.
        if (row.name && *row.name && find(row.name, row.index))
            throw ProgrammingError(std::string("two menu items named ") + row.name);
        auto item = std::make_unique<MenuItem>(row.name ? row.name : "", row.index, parent);
        item->setCaption(fromUtf8(row.caption ? row.caption : ""));
        item->setAccelerator(row.accel);
        item->setVisible(!(row.flags & mf::Hidden));
        item->setChecked(row.flags & mf::Checked);
        item->setEnabled(!(row.flags & mf::Disabled));
        if (parent)
            parent->items().push_back(std::move(item));
        else
            titles_.push_back(std::move(item));
    }
}

MenuItem* MenuBar::find(std::string_view name, int index) const {
    for (const auto& t : titles_) {
        if (t->index() == index && equalIgnoringCase(t->name(), name)) return t.get();
        for (const auto& i : t->items())
            if (i->index() == index && equalIgnoringCase(i->name(), name)) return i.get();
    }
    return nullptr;
}

MenuItem& MenuBar::loadElement(std::string_view name, int index) {
    if (find(name, index))
        throw ProgrammingError("menu item " + std::string(name) + "(" + std::to_string(index) +
                               ") is loaded already");
    for (const auto& t : titles_) {
        auto& items = t->items();
        int last = -1;
        // Takes the last match in list order, not the highest index. With elements at positions 3
        // and 4, the new one goes in at 5.
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[i]->index() >= 0 && equalIgnoringCase(items[i]->name(), name)) last = i;
        if (last < 0) continue;
        const MenuItem& model = *items[last];
        auto item = std::make_unique<MenuItem>(model.name(), index, t.get());
        item->setCaption(model.caption());
        item->setVisible(model.visible());
        item->setEnabled(model.enabled());
        item->setChecked(model.checked());
        item->onClick = model.onClick;  // an array shares one reaction, told apart by index
        // Taken before the move empties item; the insert shifts pointers only, so the object
        // itself stays put.
        MenuItem& ref = *item;
        items.insert(items.begin() + last + 1, std::move(item));
        return ref;
    }
    throw ProgrammingError("no menu item array " + std::string(name));
}

MenuItem* MenuBar::accelerated(const KeyEvent& k, bool* swallowed) const {
    if (swallowed) *swallowed = false;
    for (const auto& t : titles_) {
        for (const auto& i : t->items()) {
            if (!i->accelerator().matches(k)) continue;
            if (i->enabled() && i->visible() && t->enabled()) return i.get();
            // The first match ends the search even when it is unavailable, and this flag tells
            // that apart from a key no item uses.
            if (swallowed) *swallowed = true;
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace scrivex
