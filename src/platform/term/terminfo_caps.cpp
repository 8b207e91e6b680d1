// The writer's capabilities read from terminfo.
#include <string>

#include "platform/term/capabilities.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace scrivex {

namespace {

std::string capString(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

}  // namespace

TerminalCaps capsFromTerminfo(std::string_view term, std::string_view colorterm) {
    TerminalCaps c;
    c.cup = capString("cup");
    c.hpa = capString("hpa");
    c.cuf = capString("cuf");
    c.cuf1 = capString("cuf1");
    c.cub = capString("cub");
    c.cub1 = capString("cub1");
    c.ich = capString("ich");
    c.ich1 = capString("ich1");
    c.dch = capString("dch");
    c.dch1 = capString("dch1");
    c.civis = capString("civis");
    c.cnorm = capString("cnorm");
    c.sgr0 = capString("sgr0");
    if (c.sgr0.empty()) c.sgr0 = "\x1b[m";
    // Without an address capability, ANSI's is the best guess (every terminal of interest).
    if (c.cup.empty()) c.cup = "\x1b[%i%p1%d;%p2%dH";
    const int n = tigetnum("colors");
    c.colourMode = chooseColourMode(term, n > 0 ? n : 8, colorterm);
    c.bce = tigetflag("bce") > 0;
    c.lastColumnSafe = tigetflag("xenl") > 0;
    // Insert mode (smir) would also slide a row, but a terminal with it and without ich is
    // rare enough to get the plain diff.
    return c;
}

std::optional<TerminalCaps> loadTerminalCaps(const std::string& term, std::string_view colorterm) {
    TERMINAL* before = cur_term;
    int error = 0;
    // No output descriptor: only the description is read, nothing is written.
    if (setupterm(term.c_str(), -1, &error) != OK) {
        set_curterm(before);
        return std::nullopt;
    }
    TerminalCaps caps = capsFromTerminfo(term, colorterm);
    TERMINAL* loaded = set_curterm(before);
    if (loaded != before) del_curterm(loaded);
    return caps;
}

}  // namespace scrivex
