// Scrivex: takes no arguments and reads no environment; everything starts from the terminal.
#include <cstdio>
#include <memory>
#include <string>

#include "editor/startup.h"
#include "platform/clock.h"
#include "platform/terminal.h"

int main() {
    std::string error;
    std::unique_ptr<scrivex::Terminal> terminal = scrivex::openTerminal(error);
    if (!terminal) {
        std::fprintf(stderr, "scrivex: %s\n", error.c_str());
        return 1;
    }
    scrivex::SystemClock clock;
    return scrivex::runScrivex(*terminal, clock);
}
