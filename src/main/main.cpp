// Scrivex: reads its command line, then runs the editor on the terminal it was started in.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command_line.h"
#include "editor/startup.h"
#include "platform/runtime/clock.h"
#include "platform/term/terminal.h"

int main(int argc, char** argv) {
    using scrivex::CommandLine;
    const CommandLine line =
        scrivex::parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // Help and version need no terminal, so they can be read through a pipe.
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(scrivex::helpText().c_str(), stdout);
            return std::fflush(stdout) == 0 ? scrivex::kExitOk : scrivex::kExitFailure;
        case CommandLine::Action::Version:
            std::fputs(scrivex::versionText().c_str(), stdout);
            return std::fflush(stdout) == 0 ? scrivex::kExitOk : scrivex::kExitFailure;
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "%s\n", line.error.c_str());
            return scrivex::kExitUsage;
        case CommandLine::Action::Run:
            break;
    }

    std::string failure;
    int status = scrivex::kExitFailure;
    {
        std::string error;
        std::unique_ptr<scrivex::Terminal> terminal = scrivex::openTerminal(error);
        if (!terminal) {
            std::fprintf(stderr, "scrivex: %s\n", error.c_str());
            return scrivex::kExitFailure;
        }
        scrivex::SystemClock clock;
        try {
            status = scrivex::runScrivex(*terminal, clock, line.file);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }  // the terminal is back in normal mode here, so the reason can be read
    if (!failure.empty()) std::fprintf(stderr, "scrivex: %s\n", failure.c_str());
    return status;
}
