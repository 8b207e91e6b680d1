// Scrivex: takes no arguments and reads no environment; everything starts from the terminal.
#include <cstdio>
#include <exception>
#include <string>

#include "editor/startup.h"
#include "platform/runtime/clock.h"
#include "platform/term/terminal.h"

int main() {
    std::string failure;
    int status = 1;
    {
        std::string error;
        std::unique_ptr<scrivex::Terminal> terminal = scrivex::openTerminal(error);
        if (!terminal) {
            std::fprintf(stderr, "scrivex: %s\n", error.c_str());
            return 1;
        }
        scrivex::SystemClock clock;
        try {
            status = scrivex::runScrivex(*terminal, clock);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }  // the terminal is back in normal mode here, so the reason can be read
    if (!failure.empty()) std::fprintf(stderr, "scrivex: %s\n", failure.c_str());
    return status;
}
