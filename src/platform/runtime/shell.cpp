#include "platform/runtime/shell.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"

namespace scrivex {

namespace {

// Ignores SIGINT and SIGQUIT in this process while a child owns the terminal, so Ctrl+C
// reaches only the child; the previous handling comes back on destruction.
class IgnoreInterrupts {
  public:
    IgnoreInterrupts() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInt_);
        sigaction(SIGQUIT, &ignore, &oldQuit_);
    }
    ~IgnoreInterrupts() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGQUIT, &oldQuit_, nullptr);
    }
    IgnoreInterrupts(const IgnoreInterrupts&) = delete;
    IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

  private:
    struct sigaction oldInt_ {};
    struct sigaction oldQuit_ {};
};

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// Starts argv[0] with the terminal as it is and waits for it. The child gets default
// handling of the signals the terminal sends and an empty signal mask, whatever this
// process (or the toolkit) set up. Returns the exit code; raises when fork fails.
int startAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    IgnoreInterrupts ignoring;
    pid_t pid = fork();
    if (pid < 0) raiseErrno(errno);
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD})
            signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 1;
    }
    return exitCodeOf(status);
}

class SystemPrograms final : public ProgramRunner {
  public:
    int run(const std::vector<std::string>& argv) override { return startAndWait(argv); }
};

std::unique_ptr<ProgramRunner>& installedRunner() {
    static std::unique_ptr<ProgramRunner> runner = std::make_unique<SystemPrograms>();
    return runner;
}

int runAndWait(const std::vector<std::string>& args) {
    return programRunner().run(args);
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string loginShell() {
    const passwd* pw = getpwuid(getuid());
    if (pw != nullptr && pw->pw_shell != nullptr && pw->pw_shell[0] == '/' &&
        isExecutableFile(pw->pw_shell))
        return pw->pw_shell;
    return "/bin/sh";
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

// Suspends the host around `run` and resumes it even when `run` raises.
template <typename Run>
int hosted(ShellHost& host, Run run) {
    host.suspend();
    int code = 0;
    try {
        code = run();
    } catch (...) {
        host.resume();
        throw;
    }
    host.resume();
    return code;
}

}  // namespace

ProgramRunner& programRunner() {
    return *installedRunner();
}

std::unique_ptr<ProgramRunner> setProgramRunner(std::unique_ptr<ProgramRunner> runner) {
    if (!runner) runner = std::make_unique<SystemPrograms>();
    std::swap(runner, installedRunner());
    return runner;
}

int runInteractiveShell(ShellHost& host) {
    return hosted(host, [] {
        std::string shell = loginShell();
        return runAndWait({shell});
    });
}

int runCommandLine(ShellHost& host, const std::string& commandLine) {
    return hosted(host, [&] {
        int code = runAndWait({"/bin/sh", "-c", commandLine});
        if (code != 0) {
            writeAll(STDOUT_FILENO, "Press any key to continue...");
            host.waitForKey();
            // The prompt's line is ended, so what the terminal's own screen shows next (the
            // shell's prompt once the editor is left) does not overwrite it.
            writeAll(STDOUT_FILENO, "\r\n");
        }
        return code;
    });
}

std::string findProgram(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        // An empty entry means the current directory, as in the shell.
        std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return "";
}

}  // namespace scrivex
