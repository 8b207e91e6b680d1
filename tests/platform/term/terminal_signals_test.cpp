// The real terminal on a pseudo-terminal, in a child process: which signal handlers it leaves
// in place while it is open and after it is gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/term/terminal.h"

namespace scrivex {
namespace {

bool isDefault(int sig) {
    struct sigaction sa {};
    sigaction(sig, nullptr, &sa);
    return sa.sa_handler == SIG_DFL;
}

// What the child checks, in order; its exit status is the number of the first that failed.
enum Step {
    kAllWell = 0,
    kNoTerminal = 10,
    kNotHandledWhileOpen,
    kPipeOrFileSizeEnded,  // (the child would have died instead)
    kNoFileSizeError,
    kHandlerLeftBehind,
};

[[noreturn]] void child(const char* ptyName) {
    ::setsid();
    int tty = ::open(ptyName, O_RDWR);  // becomes the controlling terminal
    if (tty < 0) ::_exit(kNoTerminal);
    ::dup2(tty, 0);
    ::dup2(tty, 1);
    ::setenv("TERM", "xterm-256color", 1);
    const int watched[] = {SIGINT,   SIGTERM, SIGHUP,  SIGQUIT, SIGTSTP, SIGCONT,
                           SIGWINCH, SIGPIPE, SIGXFSZ, SIGALRM, SIGUSR1};
    for (int sig : watched) std::signal(sig, SIG_DFL);
    {
        std::string error;
        std::unique_ptr<Terminal> terminal = openTerminal(error);
        if (!terminal) ::_exit(kNoTerminal);
        for (int sig : watched)
            if (sig != SIGCONT && isDefault(sig)) ::_exit(kNotHandledWhileOpen);
        ::raise(SIGPIPE);
        ::raise(SIGXFSZ);
        char path[] = "/tmp/scrivex-fsize-XXXXXX";
        int fd = ::mkstemp(path);
        ::unlink(path);
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const char bytes[20] = {};
        ssize_t first = ::write(fd, bytes, sizeof bytes);  // cut at the limit
        ssize_t second = ::write(fd, bytes, sizeof bytes);
        if (first != 10 || second != -1 || errno != EFBIG) ::_exit(kNoFileSizeError);
        ::close(fd);
    }
    // Given back: every signal takes its default course again, none reaches a handler of the
    // terminal library (whose SIGINT handler would call exit() from inside the handler).
    for (int sig : watched)
        if (!isDefault(sig)) ::_exit(kHandlerLeftBehind);
    ::_exit(kAllWell);
}

TEST(TerminalSignals, OursWhileOpenDefaultAfterAndPipeAndFileSizeEndNothing) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::string name = ::ptsname(master);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(master, TIOCSWINSZ, &size);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) child(name.c_str());
    // Read what the child writes, so that it never blocks on a full terminal.
    std::string shown;
    int status = 0;
    for (int waited = 0; waited < 1000; ++waited) {
        pollfd p{master, POLLIN, 0};
        char buf[4096];
        if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) shown.append(buf, static_cast<std::size_t>(n));
        }
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
    }
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kAllWell);

    // The modes it turned on (mouse, bracketed paste, Alt as Esc after saving the terminal's
    // own setting) are turned off again, in that order.
    struct Mode {
        const char* on;
        const char* off;
    };
    const Mode modes[] = {
        {"\x1b[?1000h", "\x1b[?1000l"},
        {"\x1b[?1006h", "\x1b[?1006l"},
        {"\x1b[?2004h", "\x1b[?2004l"},
        {"\x1b[?1036s\x1b[?1036h", "\x1b[?1036l\x1b[?1036r"},
    };
    for (const Mode& m : modes) {
        std::size_t on = shown.find(m.on), off = shown.rfind(m.off);
        ASSERT_NE(on, std::string::npos) << m.on + 1;
        ASSERT_NE(off, std::string::npos) << m.off + 1;
        EXPECT_LT(on, off) << m.on + 1;
        EXPECT_EQ(shown.find(m.on, on + 1), std::string::npos) << m.on + 1;
    }
}

}  // namespace
}  // namespace scrivex
