#include "platform/term/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace scrivex::terminal_signals {

namespace {

// Only async-signal-safe calls touch this from a handler; the strings are written before the
// flag that lets the handlers use them.
struct State {
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    char leave[1024] = {};
    std::size_t leaveLength = 0;
    char enter[1024] = {};
    std::size_t enterLength = 0;
    struct termios shellModes {};
    struct termios programModes {};
    int wakeFd = -1;
};
State gState;

// Every signal whose default action ends the program, apart from the two caught below.
constexpr int kFatal[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kHarmless[] = {SIGPIPE, SIGXFSZ};

constexpr int kMaxSignal = 65;
struct sigaction gPrevious[kMaxSignal];
bool gSaved[kMaxSignal] = {};

void writeAll(const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(STDOUT_FILENO, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;  // a full or vanished terminal: nothing more can be done from here
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
}

void wake() {
    if (gState.wakeFd < 0) return;
    char b = 1;
    ssize_t ignored = ::write(gState.wakeFd, &b, 1);  // a full pipe has woken the reader already
    (void)ignored;
}

void giveBack() {
    int saved = errno;
    writeAll(gState.leave, gState.leaveLength);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gState.shellModes);
    errno = saved;
}

void onFatal(int sig) {
    if (gState.armed) {
        gState.armed = 0;
        giveBack();
    }
    // The handler was reset on entry (SA_RESETHAND), so this ends the program as the signal
    // would have, with its core dump where it has one.
    ::raise(sig);
}

void onHarmless(int) {}

// Takes the terminal again after a stop, and has the screen redrawn: the shell had the
// terminal meanwhile.
void takeAgain() {
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gState.programModes);
    writeAll(gState.enter, gState.enterLength);
    gState.continued = 1;
    wake();
}

void onStop(int) {
    int saved = errno;
    if (gState.armed) giveBack();
    // Stop as the default action would.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &dfl, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    ::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &ours, nullptr);
    // Here the program was continued, or never stopped: a process group without a shell
    // that does job control (an orphaned one) discards the stop. Either way the terminal is
    // taken again at once; SIGCONT's handler, which may follow, does the same once more.
    if (gState.armed) takeAgain();
    errno = saved;
}

void onContinue(int) {
    int saved = errno;
    // Whatever stopped the program (SIGTSTP, or SIGSTOP that no handler sees), the shell had
    // the terminal meanwhile.
    if (gState.armed) takeAgain();
    errno = saved;
}

void onResize(int) {
    int saved = errno;
    gState.resized = 1;
    wake();
    errno = saved;
}

void set(int sig, void (*handler)(int), int flags) {
    if (sig <= 0 || sig >= kMaxSignal) return;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigfillset(&sa.sa_mask);  // no other handler runs in the middle of one of these
    struct sigaction old {};
    if (::sigaction(sig, &sa, &old) != 0) return;
    if (!gSaved[sig]) {
        gPrevious[sig] = old;
        gSaved[sig] = true;
    }
}

std::size_t copyCut(char* to, std::size_t size, std::string_view from) {
    std::size_t n = std::min(from.size(), size);
    std::memcpy(to, from.data(), n);
    return n;
}

}  // namespace

void install(int wakeFd) {
    gState.wakeFd = wakeFd;
    // The handlers run on a stack of their own, so that a stack overflow (SIGSEGV) still
    // gives the terminal back.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    (void)sigaltstack(&ss, nullptr);
    for (int sig : kFatal) set(sig, onFatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        set(sig, onFatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
    for (int sig : kHarmless) set(sig, onHarmless, SA_RESTART);
    set(SIGTSTP, onStop, SA_RESTART | SA_ONSTACK);
    set(SIGCONT, onContinue, SA_RESTART | SA_ONSTACK);
    set(SIGWINCH, onResize, SA_RESTART | SA_ONSTACK);
}

void uninstall() {
    disarm();
    for (int sig = 1; sig < kMaxSignal; ++sig) {
        if (!gSaved[sig]) continue;
        ::sigaction(sig, &gPrevious[sig], nullptr);
        gSaved[sig] = false;
    }
    gState.wakeFd = -1;
}

void arm(std::string_view leave, std::string_view enter, const termios& shellModes,
         const termios& programModes) {
    gState.armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gState.leaveLength = copyCut(gState.leave, sizeof gState.leave, leave);
    gState.enterLength = copyCut(gState.enter, sizeof gState.enter, enter);
    gState.shellModes = shellModes;
    gState.programModes = programModes;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // everything before the flag
    gState.armed = 1;
}

void disarm() {
    gState.armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

bool takeResized() {
    if (!gState.resized) return false;
    gState.resized = 0;
    return true;
}

bool takeContinued() {
    if (!gState.continued) return false;
    gState.continued = 0;
    return true;
}

}  // namespace scrivex::terminal_signals
