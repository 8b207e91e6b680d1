// The real terminal: ncursesw sets the terminal up, switches to the alternate screen and
// supplies the capability strings and the key sequences; the bytes typed are read here and
// decoded by the InputDecoder, and every cell goes out through the AnsiWriter, written
// straight to the terminal with one write() per frame (ncurses' own refresh is never used
// for drawing, so there is one diffing mechanism, not two).
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/cp437_unicode.h"
#include "platform/term/ansi_writer.h"
#include "platform/term/input_decoder.h"
#include "platform/term/ncurses_keys.h"
#include "platform/term/terminal.h"
#include "platform/term/terminal_signals.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace scrivex {

namespace {

// The xterm mouse: presses and releases (1000), drags (1002), in SGR form (1006).
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Pasted text comes between Esc [ 200 ~ and Esc [ 201 ~, so it is never taken for keys.
constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";
// Alt sends Esc and the key, not the key with the eighth bit set (xterm's default); the
// terminal's own setting is saved first and put back on leaving (where the terminal cannot
// save it, it goes back to xterm's default, off).
constexpr const char* kMetaEscOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* kMetaEscOff = "\x1b[?1036l\x1b[?1036r";

constexpr int kDoubleClickMs = 400;
// How long an Esc waits for the rest of a sequence before it counts as the Esc key, and how
// long a sequence, string or paste already begun waits for its end.
constexpr int kEscapeDelayMs = 25;
constexpr int kSequenceTimeoutMs = 500;

void writeAll(const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(STDOUT_FILENO, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{STDOUT_FILENO, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return;  // the terminal is gone; nothing sensible is left to do
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
}
void writeAll(const std::string& s) {
    writeAll(s.data(), s.size());
}

std::string capString(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string base64(const std::string& in) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
        out.push_back(kDigits[(v >> 18) & 63]);
        out.push_back(kDigits[(v >> 12) & 63]);
        out.push_back(i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=');
        out.push_back(i + 2 < in.size() ? kDigits[v & 63] : '=');
    }
    return out;
}

// Terminals of the xterm family, which take (or harmlessly ignore) an OSC 52 clipboard offer.
bool xtermLike(const char* term) {
    if (term == nullptr) return false;
    static const char* kFamilies[] = {"xterm", "tmux", "screen",  "foot",    "alacritty", "kitty",
                                      "rxvt",  "st",   "wezterm", "contour", "vte",       "gnome"};
    for (const char* f : kFamilies)
        if (std::strncmp(term, f, std::strlen(f)) == 0) return true;
    return false;
}

// The terminal's size from the kernel; ncurses' figures when it does not know.
void windowSize(int& rows, int& cols) {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    } else {
        rows = LINES > 0 ? LINES : 25;
        cols = COLS > 0 ? COLS : 80;
    }
}

// A pipe the signal handlers write to, so that a wait for input wakes up.
struct WakePipe {
    int read = -1;
    int write = -1;
    WakePipe() {
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~WakePipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;
    void drain() const {
        char buf[64];
        while (read >= 0 && ::read(read, buf, sizeof buf) > 0) {
        }
    }
};

class NcursesTerminal final : public Terminal {
  public:
    // `wake` and `shellModes` are as openTerminal set up; the signal handlers are installed.
    NcursesTerminal(SCREEN* screen, TerminalCaps caps, std::unique_ptr<WakePipe> wake,
                    const termios& shellModes)
        : screen_(screen),
          writer_(std::move(caps), LINES, COLS),
          keys_(ncurses_keys::terminfoKeys()),
          decoder_(keys_),
          wake_(std::move(wake)),
          shellModes_(shellModes) {
        windowSize(rows_, cols_);
        writer_.resize(rows_, cols_);
        clipboard_ = xtermLike(std::getenv("TERM"));
        std::string s = "\x18";
        s += kMouseOff;
        s += kPasteOff;
        s += kMetaEscOff;
        s += writer_.caps().sgr0;
        s += clearAlternate();
        s += writer_.caps().cnorm;
        s += capString("rmkx");
        s += capString("rmcup");
        leaveBytes_ = s;
        enterBytes_ = capString("smcup") + modesOn();
        writeAll(modesOn());
        arm();
    }

    ~NcursesTerminal() override {
        leave();
        // Only now that the terminal is given back may a signal take its default course.
        terminal_signals::uninstall();
        delscreen(screen_);
    }

    int rows() const override { return rows_; }
    int cols() const override { return cols_; }

    using Terminal::present;
    void present(const CellBuffer& frame, std::optional<Point> caret, FrameRows rows) override {
        if (suspended_) return;
        writer_.setFrame(frame, rows);
        writer_.setCaret(caret);
        writeAll(writer_.flush());
    }

    std::optional<InputEvent> readEvent(int timeoutMs) override {
        std::int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
        for (;;) {
            noteSignals();
            if (!pending_.empty()) {
                InputEvent e = std::move(pending_.front());
                pending_.pop_front();
                return e;
            }
            std::int64_t now = nowMs();
            int wait = -1;
            if (deadline >= 0) wait = static_cast<int>(deadline > now ? deadline - now : 0);
            if (int hold = holdDelay(); hold >= 0) {
                int left = static_cast<int>(std::max<std::int64_t>(0, lastByteMs_ + hold - now));
                if (wait < 0 || left < wait) wait = left;
            }
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_->read, POLLIN, 0}};
            int r = ::poll(fds, wake_->read >= 0 ? 2 : 1, wait);
            if (r < 0 && errno != EINTR) terminalGone();
            if (r > 0 && (fds[1].revents & POLLIN)) wake_->drain();
            if (r > 0 && (fds[0].revents & POLLIN)) {
                readBytes();
            } else if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
                terminalGone();
            }
            now = nowMs();
            if (int hold = holdDelay(); hold >= 0 && now - lastByteMs_ >= hold) {
                decoder_.expire(decoded_);
                take();
            }
            if (pending_.empty() && deadline >= 0 && now >= deadline) {
                noteSignals();
                if (pending_.empty()) return std::nullopt;
            }
        }
    }

    void beep() override { writeAll("\a", 1); }

    void suspend() override {
        if (suspended_) return;
        leave();
        suspended_ = true;
        giveShellModes();
    }

    void resume() override {
        if (!suspended_) return;
        suspended_ = false;
        // The program's own modes: raw keys, no echo, no flow control.
        reset_prog_mode();
        // The terminal may have changed its size while another program had it.
        windowSize(rows_, cols_);
        if (rows_ != LINES || cols_ != COLS) resize_term(rows_, cols_);
        refresh();
        writeAll(modesOn());
        arm();
        writer_.resize(rows_, cols_);
    }

    void waitForKey() override {
        termios saved{};
        if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
        termios once = saved;
        // Ctrl+C, Ctrl+Z and Ctrl+S are keys like any other here: as signals they would end
        // or stop the editor with its document unsaved.
        once.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
        once.c_iflag &= ~IXON;
        once.c_cc[VMIN] = 1;
        once.c_cc[VTIME] = 0;
        // Flushing drops what was typed while the other program ran.
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &once);
        unsigned char c = 0;
        ssize_t n;
        while ((n = ::read(STDIN_FILENO, &c, 1)) < 0 && errno == EINTR) {
        }
        // A key that sends a sequence (an arrow, a function key) sends all of it at once;
        // the rest is read here too, so that it does not reach the editor afterwards.
        pollfd p{STDIN_FILENO, POLLIN, 0};
        while (n > 0 && ::poll(&p, 1, 30) > 0 && (p.revents & POLLIN) != 0)
            n = ::read(STDIN_FILENO, &c, 1);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }

    void offerClipboard(const std::string& cp437Text) override {
        if (!clipboard_ || suspended_) return;
        writeAll("\x1b]52;c;" + base64(toUtf8(cp437Text, true)) + "\a");
    }

    const OutputStats& stats() const override { return writer_.stats(); }

  private:
    // How long the decoder may wait for more bytes after the last one; -1 when it holds none.
    int holdDelay() const {
        switch (decoder_.holding()) {
            case InputDecoder::Hold::None:
                return -1;
            case InputDecoder::Hold::Brief:
                return kEscapeDelayMs;
            case InputDecoder::Hold::Long:
                return kSequenceTimeoutMs;
        }
        return -1;
    }

    std::string modesOn() const { return capString("smkx") + kMouseOn + kPasteOn + kMetaEscOn; }

    void arm() {
        termios program{};
        if (::tcgetattr(STDIN_FILENO, &program) != 0) program = shellModes_;
        terminal_signals::arm(leaveBytes_, enterBytes_, shellModes_, program);
    }

    // Gives the terminal back: our modes off, caret shown, attributes off, then ncurses
    // leaves the alternate screen and restores the modes it found.
    void leave() {
        if (suspended_) return;
        terminal_signals::disarm();
        writeAll(kMouseOff);
        writeAll(kPasteOff);
        writeAll(kMetaEscOff);
        writeAll(capString("rmkx"));
        writeAll(writer_.caps().sgr0);
        writeAll(clearAlternate());
        writeAll(writer_.caps().cnorm);
        endwin();
    }

    // Clears the alternate screen before it is left. A terminal resized while it showed the
    // alternate screen may copy what that screen still holds into the normal one when it
    // leaves it (tmux does, after a resize): rows of the editor would then stand on the
    // shell's screen.
    static std::string clearAlternate() {
        return capString("smcup").empty() ? std::string() : capString("clear");
    }

    // The modes found at start-up, with what an interactive shell relies on switched on
    // (line editing, echo, flow control, the signal keys, CR to NL on input and NL to CR NL
    // on output) in case the program was started from a terminal left without them.
    void giveShellModes() const {
        termios modes = shellModes_;
        modes.c_iflag |= ICRNL | IXON;
        modes.c_oflag |= OPOST | ONLCR;
        modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    }

    // A terminal that went away reads as an endless end of file; it ends the program as a
    // hangup would, instead of spinning.
    [[noreturn]] static void terminalGone() {
        ::raise(SIGHUP);
        std::_Exit(129);  // SIGHUP was ignored before we started
    }

    void readBytes() {
        char buf[4096];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n == 0) terminalGone();
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) return;
            terminalGone();
        }
        lastByteMs_ = nowMs();
        decoded_.clear();
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), decoded_);
        take();
    }

    // Moves what the decoder gave into the queue, with double-clicks added.
    void take() {
        for (InputEvent& e : decoded_) {
            auto* m = std::get_if<MouseEvent>(&e);
            if (m && m->kind == MouseEvent::Kind::Press) {
                press(*m);
                continue;
            }
            pending_.push_back(std::move(e));
        }
        decoded_.clear();
    }

    // A second press of the same button on the same cell soon after the first is a
    // double-click; it follows the press, and a third press starts over.
    void press(MouseEvent m) {
        pending_.push_back(m);
        std::int64_t t = nowMs();
        if (m.button == lastPressButton_ && m.row == lastPress_.row && m.col == lastPress_.col &&
            t - lastPressMs_ <= kDoubleClickMs) {
            m.kind = MouseEvent::Kind::DoubleClick;
            pending_.push_back(m);
            lastPressButton_ = 0;
            return;
        }
        lastPressButton_ = m.button;
        lastPress_ = {m.row, m.col};
        lastPressMs_ = t;
    }

    // Resizes and continues the signal handlers noted.
    void noteSignals() {
        bool resized = terminal_signals::takeResized();
        bool continued = terminal_signals::takeContinued();
        if (!resized && !continued) return;
        windowSize(rows_, cols_);
        resize_term(rows_, cols_);
        // The new size, or whatever the shell left on the screen while we were stopped: the
        // next frame redraws every cell.
        writer_.resize(rows_, cols_);
        pending_.push_back(ResizeEvent{});
    }

    SCREEN* screen_;
    AnsiWriter writer_;
    KeyTable keys_;
    InputDecoder decoder_;  // uses keys_
    std::unique_ptr<WakePipe> wake_;
    termios shellModes_;
    std::string leaveBytes_;
    std::string enterBytes_;
    int rows_ = 0;
    int cols_ = 0;
    bool suspended_ = false;
    bool clipboard_ = false;
    std::vector<InputEvent> decoded_;
    std::deque<InputEvent> pending_;
    std::int64_t lastByteMs_ = 0;
    int lastPressButton_ = 0;
    Point lastPress_;
    std::int64_t lastPressMs_ = 0;
};

bool isUtf8Locale() {
    const char* set = nl_langinfo(CODESET);
    return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

}  // namespace

std::unique_ptr<Terminal> openTerminal(std::string& error) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        error = "the TERM environment variable is not set";
        return nullptr;
    }
    termios shellModes{};
    if (::tcgetattr(STDIN_FILENO, &shellModes) != 0) {
        error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return nullptr;
    }
    // The screen is written and typing decoded as UTF-8 whatever the locale says; ncursesw
    // is told the same.
    const char* ctype = std::setlocale(LC_CTYPE, "");
    if (ctype == nullptr || !isUtf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
    auto wake = std::make_unique<WakePipe>();
    // Before newterm, so that ncurses finds handlers in place and installs none of its own.
    terminal_signals::install(wake->write);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        terminal_signals::uninstall();
        error = std::string("unknown terminal type '") + term + "'";
        return nullptr;
    }
    set_term(screen);
    raw();  // no signals from Ctrl+C, no flow control from Ctrl+S / Ctrl+Q
    noecho();
    nonl();
    typeahead(-1);  // ncurses never looks at the input; the decoder reads it all
    curs_set(1);
    // One refresh of the empty standard screen: ncurses switches to the alternate screen
    // and clears it, and never draws again.
    refresh();
    const char* colorterm = std::getenv("COLORTERM");
    return std::make_unique<NcursesTerminal>(
        screen, capsFromTerminfo(term, colorterm ? colorterm : ""), std::move(wake), shellModes);
}

}  // namespace scrivex
