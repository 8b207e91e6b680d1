// The real terminal: ncursesw sets the terminal up, switches to the alternate screen and
// decodes the keys and the mouse; every cell goes out through the AnsiWriter, written straight
// to the terminal with one write() per frame (ncurses' own refresh is never used for drawing,
// so there is one diffing mechanism, not two).
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/term/ansi_writer.h"
#include "platform/term/ncurses_keys.h"
#include "platform/term/terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace scrivex {

namespace {

// The xterm mouse: presses and releases (1000), drags (1002), in SGR form (1006).
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr int kDoubleClickMs = 400;

// What a signal handler needs to put the terminal back: only async-signal-safe calls use it.
struct Restore {
    volatile sig_atomic_t active = 0;
    char bytes[256] = {};
    std::size_t length = 0;
    struct termios modes {};
};
Restore gRestore;

constexpr int kRestoredSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                    SIGABRT, SIGBUS, SIGFPE, SIGILL};

void restoreFromSignal(int sig) {
    if (gRestore.active) {
        gRestore.active = 0;
        ssize_t ignored = ::write(STDOUT_FILENO, gRestore.bytes, gRestore.length);
        (void)ignored;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.modes);
    }
    // The handler was reset on entry (SA_RESETHAND), so this ends the program as the signal
    // would have, with its core dump where it has one.
    ::raise(sig);
}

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

class NcursesTerminal final : public Terminal {
  public:
    NcursesTerminal(SCREEN* screen, TerminalCaps caps)
        : screen_(screen), writer_(std::move(caps), LINES, COLS) {
        rows_ = LINES;
        cols_ = COLS;
        pad_ = newpad(1, 1);
        keypad(pad_, TRUE);
        meta(pad_, TRUE);
        ncurses_keys::installExtraKeys();
        const char* term = std::getenv("TERM");
        clipboard_ = xtermLike(term);
        buildRestore();
        installSignals();
        writeAll(kMouseOn);
    }

    ~NcursesTerminal() override {
        leave();
        uninstallSignals();
        if (pad_) delwin(pad_);
        delscreen(screen_);
    }

    int rows() const override { return rows_; }
    int cols() const override { return cols_; }

    void present(const CellBuffer& frame, std::optional<Point> caret) override {
        if (suspended_) return;
        writer_.setFrame(frame);
        writer_.setCaret(caret);
        writeAll(writer_.flush());
    }

    std::optional<InputEvent> readEvent(int timeoutMs) override {
        std::int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
        for (;;) {
            if (!pending_.empty()) {
                InputEvent e = pending_.front();
                pending_.pop_front();
                return e;
            }
            int wait = -1;
            if (deadline >= 0) {
                std::int64_t left = deadline - nowMs();
                if (left < 0) left = 0;
                wait = static_cast<int>(left);
            }
            wtimeout(pad_, wait);
            wint_t wch = 0;
            int r = wget_wch(pad_, &wch);
            if (r == ERR) {
                if (deadline >= 0 && nowMs() >= deadline) return std::nullopt;
                // A terminal that went away without a SIGHUP reads as an endless run of
                // errors; it ends the program as a hangup would, instead of spinning.
                if (inputGone()) ::raise(SIGHUP);
                continue;  // interrupted by a signal
            }
            if (r == KEY_CODE_YES)
                decodeKey(static_cast<int>(wch));
            else
                decodeChar(static_cast<wchar_t>(wch));
            if (pending_.empty() && deadline >= 0 && nowMs() >= deadline) return std::nullopt;
        }
    }

    static bool inputGone() {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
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
        winsize ws{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
            (ws.ws_row != LINES || ws.ws_col != COLS))
            resize_term(ws.ws_row, ws.ws_col);
        refresh();
        writeAll(kMouseOn);
        std::atomic_signal_fence(std::memory_order_release);
        gRestore.active = 1;
        rows_ = LINES;
        cols_ = COLS;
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
    // Gives the terminal back: mouse off, caret shown, attributes off, then ncurses leaves
    // the alternate screen and restores the modes it found.
    void leave() {
        if (suspended_) return;
        gRestore.active = 0;
        writeAll(kMouseOff);
        writeAll(writer_.caps().sgr0);
        writeAll(writer_.caps().cnorm);
        endwin();
    }

    // The modes found at start-up, with what an interactive shell relies on switched on
    // (line editing, echo, flow control, the signal keys, CR to NL on input and NL to CR NL
    // on output) in case the program was started from a terminal left without them.
    static void giveShellModes() {
        struct termios modes = gRestore.modes;
        modes.c_iflag |= ICRNL | IXON;
        modes.c_oflag |= OPOST | ONLCR;
        modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    }

    void buildRestore() {
        // CAN first: a signal that lands in the middle of a frame leaves an escape sequence
        // half written, and CAN makes the terminal drop it before the restoring bytes.
        std::string s = "\x18";
        s += kMouseOff;
        s += writer_.caps().sgr0;
        s += writer_.caps().cnorm;
        s += capString("rmkx");
        s += capString("rmcup");
        std::size_t n = std::min(s.size(), sizeof gRestore.bytes);
        std::memcpy(gRestore.bytes, s.data(), n);
        gRestore.length = n;
        std::atomic_signal_fence(std::memory_order_release);  // bytes before the flag
        gRestore.active = 1;
    }

    void installSignals() {
        // The handler runs on a stack of its own, so that a stack overflow (SIGSEGV) still
        // gives the terminal back.
        static char altStack[64 * 1024];
        stack_t ss{};
        ss.ss_sp = altStack;
        ss.ss_size = sizeof altStack;
        (void)sigaltstack(&ss, nullptr);
        struct sigaction sa {};
        sa.sa_handler = restoreFromSignal;
        sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        for (std::size_t i = 0; i < std::size(kRestoredSignals); ++i)
            sigaction(kRestoredSignals[i], &sa, &previous_[i]);
    }
    void uninstallSignals() {
        for (std::size_t i = 0; i < std::size(kRestoredSignals); ++i)
            sigaction(kRestoredSignals[i], &previous_[i], nullptr);
    }

    void push(InputEvent e) { pending_.push_back(e); }

    void decodeChar(wchar_t c) {
        switch (c) {
            case 27:
                decodeEscape();
                return;
            case 13:
                push(keyOf(key::Enter));
                return;
            case 9:
                push(keyOf(key::Tab));
                return;
            case 127:
                push(keyOf(key::Backspace));
                return;
            case 0:
                push(KeyEvent{key::Space, 0, false, true, false});
                return;
            default:
                break;
        }
        if (c >= 1 && c <= 26) {
            push(ctrlKey(static_cast<char>('A' + c - 1)));  // Ctrl+H arrives as byte 8
            return;
        }
        if (c < 32) return;  // Ctrl+\ ] ^ _ bind nothing
        if (c < 127) {
            push(charKey(static_cast<unsigned char>(c)));
            return;
        }
        int b = unicodeToCp437(static_cast<char32_t>(c));
        if (b < 128)
            push(RefusedCharEvent{});
        else
            push(charKey(static_cast<unsigned char>(b)));
    }

    // Esc followed at once by a character is Alt with that character (terminals send Alt+F
    // as Esc F); an Esc alone (after ESCDELAY) is the Esc key. Esc [ and Esc O begin control
    // sequences: one that ncurses did not know is read to its end and dropped, so that it
    // never arrives as typed text.
    void decodeEscape() {
        wtimeout(pad_, 0);
        wint_t next = 0;
        int r = wget_wch(pad_, &next);
        if (r == OK && next == 'O') {
            wint_t c = 0;
            if (wget_wch(pad_, &c) == OK) return;  // an SS3 key of no use here
        }
        if (r == OK && (next == 'P' || next == ']' || next == 'X' || next == '^' || next == '_')) {
            // A string the terminal sends (a DCS or OSC reply) runs to BEL or Esc \; typed
            // Alt+Shift+P has nothing after it and stays a key.
            wint_t c = 0;
            if (wget_wch(pad_, &c) == OK) {
                for (int n = 0; n < 4096 && c != 7; ++n) {
                    if (c == 27) {
                        (void)wget_wch(pad_, &c);
                        break;
                    }
                    if (wget_wch(pad_, &c) != OK) break;
                }
                return;
            }
        }
        if (r == OK && next > 32 && next < 127 && next != '[') {
            KeyEvent k = charKey(static_cast<unsigned char>(next));
            k.ch = 0;
            k.alt = true;
            k.ctrl = false;
            push(k);
            return;
        }
        if (r == OK && next == '[') {
            // A control sequence ncurses does not know: a mouse report, or a key of no use here.
            wint_t c = 0;
            if (wget_wch(pad_, &c) == OK) {
                if (c == '<') {
                    decodeMouse();
                    return;
                }
                for (int n = 0; n < 16 && !(c >= 0x40 && c <= 0x7E); ++n)
                    if (wget_wch(pad_, &c) != OK) break;
                return;
            }
        }
        push(keyOf(key::Escape));
        if (r == OK)
            unget_wch(static_cast<wchar_t>(next));
        else if (r == KEY_CODE_YES)
            ungetch(static_cast<int>(next));
    }

    void decodeKey(int k) {
        if (auto e = ncurses_keys::extraKey(k)) {
            push(*e);
            return;
        }
        if (k >= KEY_F(1) && k <= KEY_F(60)) {
            int n = k - KEY_F(0) - 1;  // 0-based
            int group = n / 12;        // xterm: +12 Shift, +24 Ctrl, +36 Ctrl+Shift, +48 Alt
            int fn = n % 12 + 1;
            push(keyOf(key::F(fn), group == 1 || group == 3, group == 2 || group == 3, group == 4));
            return;
        }
        struct Plain {
            int curses;
            int code;
            bool shift;
        };
        static const Plain kPlain[] = {
            {KEY_UP, key::Up, false},
            {KEY_DOWN, key::Down, false},
            {KEY_LEFT, key::Left, false},
            {KEY_RIGHT, key::Right, false},
            {KEY_HOME, key::Home, false},
            {KEY_END, key::End, false},
            {KEY_PPAGE, key::PageUp, false},
            {KEY_NPAGE, key::PageDown, false},
            {KEY_IC, key::Insert, false},
            {KEY_DC, key::Delete, false},
            {KEY_BACKSPACE, key::Backspace, false},
            {KEY_ENTER, key::Enter, false},
            {KEY_BTAB, key::Tab, true},
            {KEY_SR, key::Up, true},
            {KEY_SF, key::Down, true},
            {KEY_SLEFT, key::Left, true},
            {KEY_SRIGHT, key::Right, true},
            {KEY_SHOME, key::Home, true},
            {KEY_SEND, key::End, true},
            {KEY_SPREVIOUS, key::PageUp, true},
            {KEY_SNEXT, key::PageDown, true},
            {KEY_SDC, key::Delete, true},
            {KEY_SIC, key::Insert, true},
            {KEY_A1, key::Home, false},
            {KEY_C1, key::End, false},
            {KEY_A3, key::PageUp, false},
            {KEY_C3, key::PageDown, false},
        };
        for (const Plain& p : kPlain) {
            if (p.curses == k) {
                push(keyOf(p.code, p.shift));
                return;
            }
        }
        if (k == KEY_RESIZE) {
            rows_ = LINES;
            cols_ = COLS;
            writer_.resize(rows_, cols_);
            push(ResizeEvent{});
            return;
        }
        if (k == KEY_MOUSE) {
            decodeMouse();
            return;
        }
        if (auto e = ncurses_keys::extendedKey(keyname(k))) push(*e);
    }

    // The rest of an SGR (1006) mouse report after "Esc [ <" (as KEY_MOUSE, or as Esc and
    // bytes where a terminal has no such key): button;column;row then M for a
    // press or motion, m for a release. ncurses' own decoding merges or drops reports that
    // arrive in a burst (a double-click), so the reports are read here.
    void decodeMouse() {
        std::string body;
        wtimeout(pad_, 20);
        for (;;) {
            wint_t c = 0;
            if (wget_wch(pad_, &c) != OK || body.size() > 24) return;  // broken report: dropped
            if (c == 'M' || c == 'm') {
                body.push_back(static_cast<char>(c));
                break;
            }
            if ((c < '0' || c > '9') && c != ';') return;
            body.push_back(static_cast<char>(c));
        }
        // button;column;row, each a number that fits (a garbled report is dropped).
        int fields[3] = {0, 0, 0};
        const char* at = body.data();
        const char* end = body.data() + body.size() - 1;  // before the final M or m
        for (int i = 0; i < 3; ++i) {
            auto [next, ec] = std::from_chars(at, end, fields[i]);
            if (ec != std::errc() || (i < 2 && (next == end || *next != ';'))) return;
            at = next + (i < 2 ? 1 : 0);
        }
        if (at != end) return;
        const int b = fields[0], x = fields[1], y = fields[2];
        if (x < 1 || y < 1) return;
        MouseEvent m;
        m.row = y - 1;
        m.col = x - 1;
        m.shift = (b & 4) != 0;
        int which = (b & 3) + 1;  // 1 left, 2 middle, 3 right; 4: no button
        if (b & 64) {
            if (which > 2) return;  // sideways wheels
            m.kind = which == 1 ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown;
            push(m);
        } else if (b & 32) {
            if (which == 4) which = buttonDown_;
            if (which == 0) return;  // motion with no button held
            m.kind = MouseEvent::Kind::Drag;
            m.button = which;
            push(m);
        } else if (body.back() == 'm') {
            m.kind = MouseEvent::Kind::Release;
            m.button = which == 4 ? (buttonDown_ ? buttonDown_ : 1) : which;
            buttonDown_ = 0;
            push(m);
        } else if (which != 4) {
            press(m, which);
        }
    }

    // A second press of the same button on the same cell soon after the first is a
    // double-click; it follows the press, and a third press starts over.
    void press(MouseEvent m, int b) {
        m.kind = MouseEvent::Kind::Press;
        m.button = b;
        buttonDown_ = b;
        push(m);
        std::int64_t t = nowMs();
        if (b == lastPressButton_ && m.row == lastPress_.row && m.col == lastPress_.col &&
            t - lastPressMs_ <= kDoubleClickMs) {
            m.kind = MouseEvent::Kind::DoubleClick;
            push(m);
            lastPressButton_ = 0;
            return;
        }
        lastPressButton_ = b;
        lastPress_ = {m.row, m.col};
        lastPressMs_ = t;
    }

    SCREEN* screen_;
    WINDOW* pad_ = nullptr;  // input only: a pad's getch never refreshes the screen
    AnsiWriter writer_;
    int rows_ = 0;
    int cols_ = 0;
    bool suspended_ = false;
    bool clipboard_ = false;
    std::deque<InputEvent> pending_;
    int buttonDown_ = 0;
    int lastPressButton_ = 0;
    Point lastPress_;
    std::int64_t lastPressMs_ = 0;
    struct sigaction previous_[std::size(kRestoredSignals)] = {};
};

bool isUtf8Locale() {
    const char* set = nl_langinfo(CODESET);
    return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

TerminalCaps capsFromTerminfo() {
    TerminalCaps c;
    c.cup = capString("cup");
    c.hpa = capString("hpa");
    c.cuf = capString("cuf");
    c.cuf1 = capString("cuf1");
    c.cub = capString("cub");
    c.cub1 = capString("cub1");
    c.ich = capString("ich");
    c.ich1 = capString("ich1");
    c.dch = capString("dch");
    c.dch1 = capString("dch1");
    c.civis = capString("civis");
    c.cnorm = capString("cnorm");
    c.sgr0 = capString("sgr0");
    if (c.sgr0.empty()) c.sgr0 = "\x1b[m";
    // Without an address capability, ANSI's is the best guess (every terminal of interest).
    if (c.cup.empty()) c.cup = "\x1b[%i%p1%d;%p2%dH";
    int n = tigetnum("colors");
    c.colours = n > 0 ? n : 8;
    c.lastColumnSafe = tigetflag("xenl") > 0;
    // Insert mode (smir) would also slide a row, but a terminal with it and without ich is
    // rare enough to get the plain diff.
    return c;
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
    if (::tcgetattr(STDIN_FILENO, &gRestore.modes) != 0) {
        error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return nullptr;
    }
    // Typed characters arrive as UTF-8, which ncursesw decodes only in a UTF-8 locale; the
    // screen is written as UTF-8 whatever the locale says.
    const char* ctype = std::setlocale(LC_CTYPE, "");
    if (ctype == nullptr || !isUtf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        error = std::string("unknown terminal type '") + term + "'";
        return nullptr;
    }
    set_term(screen);
    raw();  // no signals from Ctrl+C, no flow control from Ctrl+S / Ctrl+Q
    noecho();
    nonl();
    set_escdelay(25);
    // No mousemask(): ncurses then reports "Esc [ <" as KEY_MOUSE and leaves the rest of the
    // report unread, for decodeMouse.
    curs_set(1);
    // One refresh of the empty standard screen: ncurses switches to the alternate screen
    // and clears it, and never draws again.
    refresh();
    return std::make_unique<NcursesTerminal>(screen, capsFromTerminfo());
}

}  // namespace scrivex
