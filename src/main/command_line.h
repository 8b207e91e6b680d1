// The program's command line, in the GNU style: scrivex [OPTION] [FILE].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scrivex {

struct CommandLine {
    enum class Action {
        Run,      // start the editor, with `file` as the document when given
        Help,     // print helpText() and leave with status 0
        Version,  // print versionText() and leave with status 0
        Refuse,   // print `error` (one line) on standard error and leave with status 2
    };
    Action action = Action::Run;
    std::optional<std::string> file;
    std::string error;
};

// Reads the arguments after the program name, in order: the first of --help (-h),
// --version (-V) or a fault decides. A fault is an unknown option or a second file; "--"
// makes every later argument a file name, so a file called "-x" can be opened.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// "Scrivex 2.10" and a line end.
std::string versionText();

// The usage: synopsis, options, the keys of the editor and the files it uses.
std::string helpText();

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // no terminal, or the program failed
inline constexpr int kExitUsage = 2;    // a bad command line

}  // namespace scrivex
