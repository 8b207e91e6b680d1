/*
 * Asks terminfo for key capabilities by name and pairs the bytes of those it finds with keys.
 * tigetstr reads the current terminal's description, so curses must have set the terminal up
 * (newterm, for instance) before terminfoKeys() is called. Capabilities that are absent add
 * nothing. The order of the result matters when two names share the same bytes, because KeyTable
 * keeps the first.
 */
#include "platform/term/ncurses_keys.h"

#include <string>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace scrivex::ncurses_keys {

namespace {

std::string capability(const std::string& name) {
    char* s = tigetstr(name.c_str());
    // tigetstr returns null for a capability the terminal lacks and (char*)-1 for a name that is
    // no string capability; the latter must not be read as a string. Both become an empty result,
    // which add skips.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

}  // namespace

std::vector<KeyBinding> terminfoKeys() {
    std::vector<KeyBinding> keys;
    auto add = [&](const std::string& name, KeyEvent k) {
        std::string bytes = capability(name);
        if (!bytes.empty()) keys.push_back({std::move(bytes), k});
    };
    struct Named {
        const char* name;
        int code;
        bool shift;
    };
    static const Named kNamed[] = {
        {"kcuu1", key::Up, false},      {"kcud1", key::Down, false},
        {"kcub1", key::Left, false},    {"kcuf1", key::Right, false},
        {"khome", key::Home, false},    {"kend", key::End, false},
        {"kpp", key::PageUp, false},    {"knp", key::PageDown, false},
        {"kich1", key::Insert, false},  {"kdch1", key::Delete, false},
        {"kbs", key::Backspace, false}, {"kent", key::Enter, false},
        {"kcbt", key::Tab, true},       {"kri", key::Up, true},
        {"kind", key::Down, true},      {"kLFT", key::Left, true},
        {"kRIT", key::Right, true},     {"kHOM", key::Home, true},
        {"kEND", key::End, true},       {"kPRV", key::PageUp, true},
        {"kNXT", key::PageDown, true},  {"kDC", key::Delete, true},
        {"kIC", key::Insert, true},     {"ka1", key::Home, false},
        {"kc1", key::End, false},       {"ka3", key::PageUp, false},
        {"kc3", key::PageDown, false},
    };
    // These come first, so a plain or Shift key here wins over an F-key or extended name with
    // equal bytes.
    for (const Named& n : kNamed) add(n.name, keyOf(n.code, n.shift));
    for (int f = 1; f <= 60; ++f) add("kf" + std::to_string(f), functionKey(f));
    // ncurses' extended names: the base key and xterm's modifier digit (2 Shift, 3 Alt,
    // 5 Ctrl, and their sums plus one).
    struct Base {
        const char* name;
        int code;
    };
    static const Base kBases[] = {{"UP", key::Up},      {"DN", key::Down},      {"LFT", key::Left},
                                  {"RIT", key::Right},  {"HOM", key::Home},     {"END", key::End},
                                  {"PRV", key::PageUp}, {"NXT", key::PageDown}, {"DC", key::Delete},
                                  {"IC", key::Insert}};
    for (const Base& b : kBases) {
        // kUP6 has bits 5, so Shift+Ctrl+Up; kDC3 has bits 2, so Alt+Delete. A digit of 1 would
        // mean no modifier.
        for (int m = 2; m <= 8; ++m) {
            int bits = m - 1;
            add(std::string("k") + b.name + std::to_string(m),
                keyOf(b.code, bits & 1, bits & 4, bits & 2));
        }
    }
    return keys;
}

}  // namespace scrivex::ncurses_keys
