/*
 * Maps the byte sequences that terminals send to keys. standardKeys() holds a fixed list, expanded
 * from small tables the first time it is asked for. A KeyTable fills its map through add(), the
 * caller's bindings first and the standard ones after them. Since add() drops sequences of the
 * wrong form and keeps the earlier of two equal ones, that order decides which binding wins. Once
 * constructed, the map only serves find().
 */
#include "platform/term/key_table.h"

namespace scrivex {

namespace {

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
KeyEvent modified(int code, int parameter) {
    int bits = parameter - 1;
    // keyOf takes Shift, Ctrl and Alt in that order, so bit 4 is passed before bit 2: parameter 6
    // leaves bits 5, which is Shift and Ctrl.
    return keyOf(code, (bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0);
}

std::vector<KeyBinding> buildStandardKeys() {
    std::vector<KeyBinding> keys;
    auto add = [&](std::string bytes, KeyEvent k) { keys.push_back({std::move(bytes), k}); };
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
        {"23~", key::F(11)}, {"24~", key::F(12)},   {"11~", key::F(1)},  {"12~", key::F(2)},
        {"13~", key::F(3)},  {"14~", key::F(4)},
    };
    // "H" unfolds into Esc [ H, Esc O H, Esc [ 1 ; 5 H and Esc O 5 H (here with m = 5); "5~" has
    // no Esc O form and gives Esc [ 5 ~ and Esc [ 5 ; 5 ~.
    for (const Named& n : kModifiable) {
        std::string fin = n.final;
        bool tilde = fin.back() == '~';
        std::string num = tilde ? fin.substr(0, fin.size() - 1) : "1";
        add("\x1b[" + fin, keyOf(n.code));
        if (!tilde) add("\x1bO" + fin, keyOf(n.code));
        for (int m = 2; m <= 8; ++m) {
            add("\x1b[" + num + ";" + std::to_string(m) + (tilde ? std::string("~") : fin),
                modified(n.code, m));
            // Old xterms put the modifier after SS3 ("Esc O 2 P" for Shift+F1).
            if (!tilde) add("\x1bO" + std::to_string(m) + fin, modified(n.code, m));
        }
    }
    add("\x1b[Z", keyOf(key::Tab, true));  // Shift+Tab
    // rxvt: Shift and Ctrl with the arrows and the editing keys.
    const std::pair<char, int> kArrows[] = {
        {'a', key::Up}, {'b', key::Down}, {'c', key::Right}, {'d', key::Left}};
    for (auto [c, code] : kArrows) {
        add(std::string("\x1b[") + c, keyOf(code, true));
        add(std::string("\x1bO") + c, keyOf(code, false, true));
    }
    const std::pair<char, int> kEditing[] = {{'2', key::Insert}, {'3', key::Delete},
                                             {'5', key::PageUp}, {'6', key::PageDown},
                                             {'7', key::Home},   {'8', key::End}};
    for (auto [c, code] : kEditing) {
        add(std::string("\x1b[") + c + '$', keyOf(code, true));
        add(std::string("\x1b[") + c + '^', keyOf(code, false, true));
        add(std::string("\x1b[") + c + '@', keyOf(code, true, true));
    }
    // The Linux console's F1 to F5.
    for (int i = 0; i < 5; ++i) add(std::string("\x1b[[") + char('A' + i), keyOf(key::F(1 + i)));
    // The keypad in application mode.
    add("\x1bOM", keyOf(key::Enter));
    // 'p' to 'y' are the digits in order: Esc O w is 'p' + 7, so it gives the character 7.
    for (int d = 0; d <= 9; ++d) add(std::string("\x1bO") + char('p' + d), charKey('0' + d));
    const std::pair<char, char> kKeypad[] = {{'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
                                             {'n', '.'}, {'o', '/'}, {'X', '='}};
    for (auto [c, ch] : kKeypad)
        add(std::string("\x1bO") + c, charKey(static_cast<unsigned char>(ch)));
    return keys;
}

}  // namespace

const std::vector<KeyBinding>& standardKeys() {
    static const std::vector<KeyBinding> keys = buildStandardKeys();
    return keys;
}

// Expects 1 to 60: 39 gives n 38, group 3, so Ctrl+Shift+F3. From 61 on the group matches no
// modifier and the key would come out plain.
KeyEvent functionKey(int terminfoNumber) {
    int n = terminfoNumber - 1;  // 0-based
    int group = n / 12;          // +12 Shift, +24 Ctrl, +36 Ctrl+Shift, +48 Alt
    int fn = n % 12 + 1;
    return keyOf(key::F(fn), group == 1 || group == 3, group == 2 || group == 3, group == 4);
}

KeyTable::KeyTable() : KeyTable(std::vector<KeyBinding>{}) {}

KeyTable::KeyTable(const std::vector<KeyBinding>& first) {
    for (const KeyBinding& b : first) add(b);
    for (const KeyBinding& b : standardKeys()) add(b);
}

void KeyTable::add(const KeyBinding& b) {
    const std::string& s = b.bytes;
    // Without the cast, a signed char would make bytes from 0x80 up negative and let them pass as
    // control bytes.
    bool control = s.size() == 1 && (static_cast<unsigned char>(s[0]) < 0x20 || s[0] == 0x7f) &&
                   s[0] != '\x1b';
    // At least three bytes, so that a bare Esc [ or Esc O, which is also what Alt+[ and Alt+O
    // send, is not bound.
    bool sequence = s.size() >= 3 && s[0] == '\x1b' && (s[1] == '[' || s[1] == 'O');
    // The two mouse report openings are the decoder's own, whatever a description says.
    if (s == "\x1b[M" || s == "\x1b[<") return;
    if (control || sequence) keys_.emplace(s, b.key);  // the first binding of bytes stays
}

// Matches whole sequences only: an unfinished Esc [ 1 ; gives nullopt just as an unknown sequence
// does, so the caller must know where a sequence ends.
std::optional<KeyEvent> KeyTable::find(std::string_view bytes) const {
    auto it = keys_.find(std::string(bytes));
    if (it == keys_.end()) return std::nullopt;
    return it->second;
}

}  // namespace scrivex
