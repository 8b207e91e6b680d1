// A private tmux server running one program in one pane, for end-to-end tests of real
// binaries in a real terminal: type into it, read its screen, see whether it ended.
// Each session has its own server socket (-L scrivex-<pid>-<n>, no configuration file), so
// tests never touch a user's tmux, and the destructor kills only that server.
// Works detached: no terminal is needed on the test's own standard input (CI).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace scrivex::e2e {

struct TmuxOptions {
    int cols = 80;
    int rows = 25;
    std::string workingDirectory;  // empty: the test's own
    std::string term = "xterm-256color";
};

class TmuxSession {
  public:
    using Options = TmuxOptions;

    // Starts `command` (a shell command line) in a new detached session. started() tells
    // whether tmux could do it.
    explicit TmuxSession(const std::string& command, Options options = Options()) {
        static std::atomic<int> counter{0};
        socket_ = "scrivex-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        std::string line = "export TERM=" + options.term + "; " + command;
        std::vector<std::string> args = {"start-server",
                                         ";",
                                         "set-option",
                                         "-g",
                                         "remain-on-exit",
                                         "on",
                                         ";",
                                         "set-option",
                                         "-g",
                                         "default-terminal",
                                         options.term,
                                         ";",
                                         "new-session",
                                         "-d",
                                         "-s",
                                         "main",
                                         "-x",
                                         std::to_string(options.cols),
                                         "-y",
                                         std::to_string(options.rows)};
        if (!options.workingDirectory.empty()) {
            args.push_back("-c");
            args.push_back(options.workingDirectory);
        }
        args.push_back(line);
        started_ = tmux(args) == 0;
    }

    ~TmuxSession() { tmux({"kill-server"}); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }
    const std::string& socket() const { return socket_; }

    // Key names as tmux knows them: "F9", "C-s", "M-f", "S-Left", "Escape", "Enter", "BSpace".
    void sendKeys(std::initializer_list<std::string> keys) {
        std::vector<std::string> args = {"send-keys", "-t", "main"};
        args.insert(args.end(), keys.begin(), keys.end());
        tmux(args);
    }
    // Literal text, byte for byte (UTF-8 for characters outside ASCII; escape sequences too).
    void sendText(const std::string& text) { tmux({"send-keys", "-t", "main", "-l", text}); }

    // The pane's text, one line per row; with escapes, its colours as SGR sequences; with
    // history, the lines scrolled off the top too. Once the program has ended the history is
    // always included: tmux scrolls the pane's first line off when it notes the pane is dead.
    std::string capture(bool escapes = false, bool history = false) const {
        std::string out;
        std::vector<std::string> args = {"capture-pane", "-p", "-t", "main"};
        if (escapes) args.push_back("-e");
        if (history || exited()) args.insert(args.end(), {"-S", "-"});
        tmux(args, &out);
        return out;
    }

    // Polls the screen every 50 ms until `text` shows or the time is up.
    bool waitForText(const std::string& text, int timeoutMs = 10000) const {
        return waitUntil(
            [&](const std::string& screen) { return screen.find(text) != std::string::npos; },
            timeoutMs);
    }
    bool waitUntil(const std::function<bool(const std::string&)>& ok, int timeoutMs = 10000) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (ok(capture())) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Whether the pane's program has ended (the pane stays, showing its last screen).
    bool exited() const { return query("#{pane_dead}") == "1"; }
    std::optional<int> exitStatus() const {
        if (!exited()) return std::nullopt;
        std::string s = query("#{pane_dead_status}");
        if (s.empty()) return std::nullopt;
        return std::stoi(s);
    }
    bool waitForExit(int timeoutMs = 10000) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!exited()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // Rows first, like every size in this code.
    void resizeTo(int rows, int cols) {
        tmux({"resize-window", "-t", "main", "-x", std::to_string(cols), "-y",
              std::to_string(rows)});
    }
    // The pid of the pane's program (0 when unknown), to send it signals.
    int panePid() const {
        std::string s = query("#{pane_pid}");
        return s.empty() ? 0 : std::stoi(s);
    }

    // Runs tmux on this session's server; returns its exit status (-1 if it could not run).
    int tmux(const std::vector<std::string>& args, std::string* out = nullptr) const {
        std::vector<std::string> all = {"tmux", "-L", socket_, "-f", "/dev/null"};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, out);
    }

  private:
    std::string query(const std::string& format) const {
        std::string out;
        if (tmux({"display-message", "-p", "-t", "main", format}, &out) != 0) return {};
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }

    static int run(const std::vector<std::string>& argv, std::string* out) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return -1;
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            return -1;
        }
        if (pid == 0) {
            int devNull = ::open("/dev/null", O_RDWR);
            ::dup2(devNull, 0);
            ::dup2(pipeFds[1], 1);
            ::dup2(devNull, 2);
            ::close(pipeFds[0]);
            ::unsetenv("TMUX");  // a test run from inside tmux still gets its own server
            std::vector<char*> cargv;
            for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
            cargv.push_back(nullptr);
            ::execvp(cargv[0], cargv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Read until tmux itself has exited: the server it may have started keeps a copy of
        // the pipe open, so end of file never comes.
        ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
        int status = 0;
        bool done = false;
        char buf[4096];
        for (;;) {
            pollfd p{pipeFds[0], POLLIN, 0};
            ::poll(&p, 1, done ? 0 : 20);
            ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
            if (n > 0) {
                if (out) out->append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (done) break;
            pid_t w = ::waitpid(pid, &status, WNOHANG);
            if (w == pid || (w < 0 && errno != EINTR)) done = true;
        }
        ::close(pipeFds[0]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string socket_;
    bool started_ = false;
};

}  // namespace scrivex::e2e
