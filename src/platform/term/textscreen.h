// The plain text screen used before any window exists (the start-up banner): lines printed
// top to bottom in the current colours, scrolling at the foot, and a wait for any key.
#pragma once

#include <string_view>

#include "platform/term/cell.h"
#include "platform/term/terminal.h"

namespace scrivex {

class TextScreen {
  public:
    explicit TextScreen(Terminal& terminal);  // the terminal outlives this object

    void setColour(Colour fg, Colour bg);
    void clear();                            // whole screen in the current background
    void printLine(std::string_view cp437);  // then moves to the start of the next line
    void waitForKey();                       // any key; no time-out; mouse clicks ignored

    const CellBuffer& buffer() const { return buffer_; }

  private:
    Terminal& terminal_;
    CellBuffer buffer_;
    int row_ = 0;
    Colour fg_ = 7;
    Colour bg_ = 0;
};

}  // namespace scrivex
