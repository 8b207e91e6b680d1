// The real terminal's signal handling. Used by the ncurses terminal only.
//
// While the terminal is ours (armed), every signal whose default ends the program first gives
// the terminal back (the bytes that leave full-screen mode, then the modes it was found in) and
// then ends the program as the signal would have; a stop (SIGTSTP) gives it back, stops, and a
// continue (SIGCONT) takes it again and asks for a repaint; a resize asks for the new size.
// SIGPIPE and SIGXFSZ are caught and do nothing, so that a write to a closed pipe or past the
// file-size limit fails with its error instead of ending the program (a caught signal, unlike
// an ignored one, is back to its default in the programs the shell runs).
//
// install() comes before ncurses sets the terminal up: ncurses then finds handlers in place
// and never installs its own, whose SIGINT handler would call exit() from inside the handler.
// uninstall() puts back what was there before install(), after the terminal was given back.
#pragma once

#include <termios.h>

#include <string_view>

namespace scrivex::terminal_signals {

// `wakeFd` is the writing end of a non-blocking pipe that the handlers write one byte to
// after a resize or a continue, so that a wait for input wakes up.
void install(int wakeFd);
void uninstall();

// The terminal is ours: `leave` gives it back, `enter` takes it again, in the modes
// `shellModes` and `programModes`. Each string is cut at 1,024 bytes.
void arm(std::string_view leave, std::string_view enter, const termios& shellModes,
         const termios& programModes);
// The terminal is not ours (the command shell has it, or it was given back).
void disarm();

// Whether a resize or a continue happened since the last call.
bool takeResized();
bool takeContinued();

}  // namespace scrivex::terminal_signals
