#include "platform/term/ncurses_keys.h"

#include <string>
#include <vector>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace scrivex::ncurses_keys {

namespace {

// Key sequences that terminals of the VT, xterm and rxvt families send whether or not the
// terminfo entry in use lists them (tmux, screen and a mismatched TERM send "Esc [ 1 ~" for
// Home, for instance). Each is bound to a code of our own unless terminfo
// already binds it.
class ExtraKeys {
  public:
    ExtraKeys() {
        struct Named {
            const char* final;  // "H" for CSI 1;m H, "5~" for CSI 5;m ~
            int code;
        };
        static const Named kModifiable[] = {
            {"A", key::Up},      {"B", key::Down},      {"C", key::Right},   {"D", key::Left},
            {"H", key::Home},    {"F", key::End},       {"2~", key::Insert}, {"3~", key::Delete},
            {"5~", key::PageUp}, {"6~", key::PageDown}, {"1~", key::Home},   {"4~", key::End},
            {"7~", key::Home},   {"8~", key::End},      {"P", key::F(1)},    {"Q", key::F(2)},
            {"R", key::F(3)},    {"S", key::F(4)},      {"15~", key::F(5)},  {"17~", key::F(6)},
            {"18~", key::F(7)},  {"19~", key::F(8)},    {"20~", key::F(9)},  {"21~", key::F(10)},
            {"11~", key::F(1)},  {"12~", key::F(2)},    {"13~", key::F(3)},  {"14~", key::F(4)},
        };
        for (const Named& n : kModifiable) {
            std::string fin = n.final;
            bool tilde = fin.back() == '~';
            std::string num = tilde ? fin.substr(0, fin.size() - 1) : "1";
            // Unmodified: CSI X, SS3 X (letters), CSI n ~.
            if (tilde) {
                add("\033[" + fin, keyOf(n.code));
            } else {
                add("\033[" + fin, keyOf(n.code));
                add("\033O" + fin, keyOf(n.code));
            }
            // xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
            for (int m = 2; m <= 8; ++m) {
                int bits = m - 1;
                KeyEvent k = keyOf(n.code, bits & 1, bits & 4, bits & 2);
                add("\033[" + num + ";" + std::to_string(m) + (tilde ? std::string("~") : fin), k);
            }
        }
    }

    // Binds the sequences in the current screen.
    void install() const {
        for (std::size_t i = 0; i < seqs_.size(); ++i)
            if (key_defined(seqs_[i].c_str()) == 0)
                define_key(seqs_[i].c_str(), kBase + static_cast<int>(i));
    }

    std::optional<KeyEvent> lookup(int code) const {
        int i = code - kBase;
        if (i < 0 || i >= static_cast<int>(keys_.size())) return std::nullopt;
        return keys_[static_cast<std::size_t>(i)];
    }

  private:
    // Far above the codes ncurses hands out itself for the terminfo entry's extended keys,
    // which start just past KEY_MAX.
    static constexpr int kBase = KEY_MAX + 0x4000;
    void add(std::string seq, KeyEvent k) {
        seqs_.push_back(std::move(seq));
        keys_.push_back(k);
    }
    std::vector<std::string> seqs_;
    std::vector<KeyEvent> keys_;
};

const ExtraKeys& extraKeys() {
    static const ExtraKeys keys;
    return keys;
}

}  // namespace

void installExtraKeys() {
    extraKeys().install();
}

std::optional<KeyEvent> extraKey(int code) {
    return extraKeys().lookup(code);
}

// The base key and xterm's modifier digit (2 Shift, 3 Alt, 5 Ctrl, and their sums plus one).
std::optional<KeyEvent> extendedKey(const char* name) {
    if (name == nullptr || name[0] != 'k') return std::nullopt;
    std::string n(name + 1);
    int mod = 1;
    if (!n.empty() && n.back() >= '2' && n.back() <= '8') {
        mod = n.back() - '0';
        n.pop_back();
    }
    struct Base {
        const char* name;
        int code;
    };
    static const Base kBases[] = {{"UP", key::Up},      {"DN", key::Down},      {"LFT", key::Left},
                                  {"RIT", key::Right},  {"HOM", key::Home},     {"END", key::End},
                                  {"PRV", key::PageUp}, {"NXT", key::PageDown}, {"DC", key::Delete},
                                  {"IC", key::Insert}};
    for (const Base& b : kBases) {
        if (n == b.name) {
            int bits = mod - 1;
            return keyOf(b.code, bits & 1, bits & 4, bits & 2);
        }
    }
    return std::nullopt;
}

}  // namespace scrivex::ncurses_keys
