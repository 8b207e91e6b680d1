// The start-up sequence: the banner on the plain text screen, the wait for a key, the saved
// screen settings applied by loading the control panel, and the editor window shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/term/terminal.h"
#include "platform/term/textscreen.h"

namespace scrivex {

// The five rows of the block-letter logo, code page 437, trailing blanks dropped.
std::vector<std::string> logoRows();

// The banner in its colours: the screen cleared in red on black, five blank lines, the
// logo and a bar in cyan, the title and its rule in green, a bar in cyan, and the prompt
// in light grey.
void printBanner(TextScreen& screen);

// The start-up with a living Application: banner, wait for any key, control panel
// loaded hidden, editor window shown modeless, then `file` (from the command line) opened as
// the document. May end the program (EndProgram) when the editor cannot load its dialogs.
void runStartup(TextScreen& screen, const std::optional<std::string>& file = std::nullopt);

// The whole program over an open terminal: start-up, then the event loop. Returns the exit
// status.
int runScrivex(Terminal& terminal, Clock& clock,
               const std::optional<std::string>& file = std::nullopt);

}  // namespace scrivex
