// What the writer knows of a terminal: the capability strings it uses, in terminfo form, and
// how the terminal shows colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/palette.h"

namespace scrivex {

// The capability strings the writer uses, in terminfo form ("\x1b[%i%p1%d;%p2%dH"). An empty
// string means the terminal lacks the capability.
struct TerminalCaps {
    std::string cup;           // cursor address (row, column)
    std::string hpa;           // column address on the same row
    std::string cuf, cuf1;     // cursor forward n / one
    std::string cub, cub1;     // cursor back n / one
    std::string ich, ich1;     // insert n / one blank character(s) at the cursor
    std::string dch, dch1;     // delete n / one character(s) at the cursor
    std::string civis, cnorm;  // caret hidden / shown
    std::string sgr0;          // all attributes off
    ColourMode colourMode = ColourMode::Eight;
    // Cells that insert and delete characters make blank take the background colour in
    // effect (bce); without it they are blank in the terminal's default colours.
    bool bce = false;
    // The cursor stays on the last column after the last cell of a row is written (xenl),
    // so the bottom right cell can be written without scrolling the screen.
    bool lastColumnSafe = true;

    // The strings of xterm-256color, for tests and benchmarks without a terminal.
    static TerminalCaps xterm256();
};

// The capabilities of the terminal ncurses has set up (newterm or setupterm), given its name
// and the COLORTERM variable (empty when unset) for the choice of colours.
TerminalCaps capsFromTerminfo(std::string_view term, std::string_view colorterm);
// The capabilities of a terminal type from the terminfo database, without a terminal: for
// tests and tools. Nothing when the type is unknown.
std::optional<TerminalCaps> loadTerminalCaps(const std::string& term, std::string_view colorterm);

// Expands a terminfo parameterised string (%p1..%p9, %d, %c, %i, %{n}, %'c', arithmetic,
// %? %t %e %; conditions); delay padding "$<..>" is dropped. Malformed input yields what was
// expanded so far rather than an error.
std::string expandCapability(std::string_view cap, int p1 = 0, int p2 = 0);

// A capability made ready for quick expansion, since the writer expands cursor moves for
// nearly every cell it sends. The common forms (text, %i, %p1%d, %p2%d, %%) expand without the
// general interpreter; any other goes through expandCapability.
class CompiledCapability {
  public:
    CompiledCapability() = default;
    explicit CompiledCapability(std::string cap);

    bool empty() const { return cap_.empty(); }
    void appendTo(std::string& out, int p1 = 0, int p2 = 0) const;
    std::string operator()(int p1 = 0, int p2 = 0) const {
        std::string s;
        appendTo(s, p1, p2);
        return s;
    }

  private:
    struct Part {
        std::string text;
        int param = -1;  // after the text: -1 nothing, 0 or 1 the first or second parameter
    };
    std::string cap_;
    bool simple_ = false;
    bool increment_ = false;  // %i: parameters count from one
    std::vector<Part> parts_;
};

}  // namespace scrivex
