// The command shell: the user's interactive shell or one command line, run while the
// terminal user interface steps aside.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace scrivex {

// Starts a program and waits for it to end. argv[0] is the program's full path. The program
// gets the terminal as it is, default handling of the signals the terminal sends and an empty
// signal mask; this process ignores SIGINT and SIGQUIT while it waits. Returns the exit
// status, or 128 + the number of the signal that ended it; raises a PlatformError when no
// process can be started.
class ProgramRunner {
  public:
    virtual ~ProgramRunner() = default;
    virtual int run(const std::vector<std::string>& argv) = 0;
};

// The runner every shell run goes through: the system's processes until another is set.
// Tests set one of their own so that no real interactive shell starts. Returns the previous
// runner; setting nullptr puts the system's back.
ProgramRunner& programRunner();
std::unique_ptr<ProgramRunner> setProgramRunner(std::unique_ptr<ProgramRunner> runner);

// What the program showing the screen does around a shell run. Implemented by the toolkit.
class ShellHost {
  public:
    virtual ~ShellHost() = default;
    // Put the terminal back in its normal mode so the shell owns it.
    virtual void suspend() = 0;
    // Take the terminal back and redraw every window in full.
    virtual void resume() = 0;
    // Wait for any key while the terminal is still in normal mode.
    virtual void waitForKey() = 0;
};

// Runs the user's login shell (from the password database, else /bin/sh) until the user
// leaves it. Protocol: 1. host.suspend(); 2. the shell runs with default job-control signal
// handling while this process ignores SIGINT and SIGQUIT; 3. host.resume().
// Returns the shell's exit status, or 128 + the signal number that ended it.
// Raises a PlatformError (after resume) when no process can be started.
int runInteractiveShell(ShellHost& host);

// Runs `commandLine` through /bin/sh -c and waits, in the same protocol. When the command
// exits non-zero, "Press any key to continue..." is printed and host.waitForKey() is called
// before resume(), so the shell's own complaint can be read.
int runCommandLine(ShellHost& host, const std::string& commandLine);

// The full path of the first executable `name` in the directories of PATH, or "" when there
// is none. A name with a slash is returned as is when it is executable.
std::string findProgram(const std::string& name);

}  // namespace scrivex
