/*
 * Turns the program's arguments into a single decision and supplies the fixed texts that go with
 * it. Nothing here prints, exits or looks at the disk: the parser returns an action with an
 * optional file name and error line, and main acts on them. The parser keeps no state between
 * calls, and the usage text is written by hand, so a changed option must be edited in both places.
 */
#include "command_line.h"

namespace scrivex {

namespace {

constexpr const char* kHelp =
    "Usage: scrivex [OPTION] [FILE]\n"
    "A character-mode text editor with a contacts database and desktop accessories.\n"
    "FILE is opened as the document after the start-up banner; a FILE that does not\n"
    "exist yet starts an empty document of that name, which the first save creates.\n"
    "\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "\n"
    "Keys:\n"
    "  F1 quick keys    F2 new          F3 open         F4 save\n"
    "  F5 print         F6 save as      F7 find         F8 find next\n"
    "  F9 exit          F10 contacts    Alt+letter or Esc: the menus\n"
    "  Ctrl+C cut       Ctrl+O copy     Ctrl+P paste    Ctrl+L delete\n"
    "  Ctrl+S select all               Ctrl+Z undo     Ctrl+Y redo\n"
    "  Ctrl+D date      Ctrl+T time     Ctrl+A date and time\n"
    "  Ctrl+V view clipboard           Ctrl+E clear clipboard\n"
    "  Ctrl+W word wrap Ctrl+H shell    Ctrl+U calculator  Ctrl+K alarm clock\n"
    "  Ctrl+F4 close a window          Ctrl+F9 minimise a window\n"
    "\n"
    "Files, in the current directory:\n"
    "  Scrivex.ini             screen colours, wallpaper, shadow and 3-D look\n"
    "  Scrivex.def             factory settings (else the installed copy)\n"
    "  Contact.DAT, Contact.BAK  the contacts database and its backup\n"
    "\n"
    "Exit status: 0 when the editor is left normally, 1 without a terminal or on a\n"
    "failure, 2 for a bad command line.\n";

// The length test makes a lone "-" a file name, and keeps arg[0] from being read as a character of
// an empty argument.
bool isOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && isOption(arg)) {
            // Only the first "--" is swallowed; in "-- --" the second one becomes the file name.
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                // A file read earlier stays set: "a.txt --help" returns Help with file "a.txt", so
                // callers must go by the action.
                line.action = CommandLine::Action::Help;
                return line;
            }
            if (arg == "--version" || arg == "-V") {
                line.action = CommandLine::Action::Version;
                return line;
            }
            // Options are compared whole, so "-hV" and "--help=x" also end here.
            line.action = CommandLine::Action::Refuse;
            line.error = "scrivex: unknown option '" + arg + "' (see scrivex --help)";
            return line;
        }
        // Tests whether a name was given, not whether it is non-empty: after an empty argument, a
        // further name is still refused.
        if (line.file) {
            line.action = CommandLine::Action::Refuse;
            line.error = "scrivex: one file at a time: '" + *line.file + "' and '" + arg + "'";
            return line;
        }
        line.file = arg;
    }
    return line;
}

std::string versionText() {
    // Adjacent literals are joined at compile time, so SCRIVEX_VERSION must expand to a quoted
    // string.
    return "Scrivex " SCRIVEX_VERSION "\n";
}

std::string helpText() {
    return kHelp;
}

}  // namespace scrivex
