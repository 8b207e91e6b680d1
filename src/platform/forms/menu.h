// Menus: a bar of titles, each with a drop-down of items, built from one table per window.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/input.h"

namespace scrivex {

// An F-key or Ctrl+letter bound to a menu item.
struct Accelerator {
    int code = 0;  // key::F(n) or 'A'..'Z'; 0 for none
    bool ctrl = false;
    bool matches(const KeyEvent& k) const {
        return code != 0 && k.code == code && k.ctrl == ctrl && !k.alt && !k.shift;
    }
};
constexpr Accelerator accelF(int n) {
    return {key::F1 + n - 1, false};
}
constexpr Accelerator accelCtrl(char letter) {
    return {letter >= 'a' && letter <= 'z' ? letter - 32 : letter, true};
}
constexpr Accelerator accelCtrlF(int n) {
    return {key::F1 + n - 1, true};
}

namespace mf {
inline constexpr unsigned Hidden = 1;
inline constexpr unsigned Checked = 2;
inline constexpr unsigned Disabled = 4;
}  // namespace mf

// One row of a window's menu table. Level 0 is a title on the bar, level 1 an item of the
// title above it. The caption holds the label, then a TAB and the key text if any; "-" is
// a separator.
struct MenuSpec {
    int level;
    const char* name;
    int index;  // element of a menu array, -1 otherwise
    const char* caption;
    Accelerator accel = {};
    unsigned flags = 0;
};

// Whether `table` has a row named `name` (ASCII case ignored) with element `index`. It runs
// at compile time, so a window can check that every reaction it binds has its menu item:
//   static_assert(std::ranges::all_of(kBindings, [](auto& b) { return menuHasItem(kMenu, b.name);
//   }));
constexpr bool menuHasItem(std::span<const MenuSpec> table, std::string_view name, int index = -1) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const MenuSpec& row : table) {
        if (row.index != index || row.name == nullptr) continue;
        std::string_view n(row.name);
        if (n.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < n.size() && same; ++i) same = lower(n[i]) == lower(name[i]);
        if (same) return true;
    }
    return false;
}

class MenuItem {
  public:
    MenuItem(std::string name, int index, MenuItem* parent)
        : name_(std::move(name)), index_(index), parent_(parent) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    MenuItem* parent() const { return parent_; }
    bool isTitle() const { return parent_ == nullptr; }
    bool isSeparator() const { return caption_ == "-"; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string c) { caption_ = std::move(c); }
    // The label part of the caption (before the TAB) and the key text (after it).
    std::string label() const;
    std::string keyText() const;
    char accessKey() const;  // upper-cased letter after "&", or 0

    bool checked() const { return checked_; }
    void setChecked(bool c) { checked_ = c; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const Accelerator& accelerator() const { return accel_; }
    void setAccelerator(Accelerator a) { accel_ = a; }

    // Raised by a choice of the item, its accelerator, or (for a title) before its menu opens.
    std::function<void(int index)> onClick;
    void click() {
        if (onClick) onClick(index_);
    }

    std::vector<std::unique_ptr<MenuItem>>& items() { return items_; }
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }

  private:
    std::string name_;
    int index_;
    MenuItem* parent_;
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    Accelerator accel_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

class MenuBar {
  public:
    void build(std::span<const MenuSpec> table);
    std::vector<std::unique_ptr<MenuItem>>& titles() { return titles_; }
    const std::vector<std::unique_ptr<MenuItem>>& titles() const { return titles_; }
    bool empty() const { return titles_.empty(); }

    // Finds a title or item by name (ignoring case) and element index; nullptr if none.
    MenuItem* find(std::string_view name, int index = -1) const;
    // Creates element `index` of a menu-item array after the array's last element, copying
    // its caption and accelerator-less state. An element that exists already, or an array
    // that does not, is a ProgrammingError.
    MenuItem& loadElement(std::string_view name, int index);
    // The enabled, visible item whose accelerator matches the key (nullptr if none, and also
    // when the matching item is disabled: its accelerator does nothing).
    MenuItem* accelerated(const KeyEvent& k, bool* swallowed) const;

  private:
    std::vector<std::unique_ptr<MenuItem>> titles_;
};

}  // namespace scrivex
