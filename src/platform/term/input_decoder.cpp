#include "platform/term/input_decoder.h"

#include <charconv>

#include "platform/base/cp437_unicode.h"

namespace scrivex {

namespace {

// Enough for every key sequence and mouse report; longer sequences are read to their end
// without being kept, and dropped.
constexpr std::size_t kMaxSequence = 32;

constexpr std::string_view kPasteEnd = "\x1b[201~";

constexpr unsigned char kBel = 0x07;
constexpr unsigned char kCan = 0x18;
constexpr unsigned char kSub = 0x1a;
constexpr unsigned char kEsc = 0x1b;

bool isFinal(unsigned char b) {
    return b >= 0x40 && b <= 0x7e;
}
bool isParameterOrIntermediate(unsigned char b) {
    return b >= 0x20 && b <= 0x3f;
}

// Alt with a printable ASCII character, as Esc and the character or 8-bit meta sends it.
KeyEvent altChar(unsigned char c) {
    KeyEvent k = charKey(c);
    k.ch = 0;
    k.alt = true;
    k.ctrl = false;
    return k;
}

const KeyTable& standardTable() {
    static const KeyTable table;
    return table;
}

}  // namespace

InputDecoder::InputDecoder() : keys_(&standardTable()) {}

void InputDecoder::feed(std::string_view bytes, std::vector<InputEvent>& out) {
    for (char c : bytes) step(static_cast<unsigned char>(c), out);
}

void InputDecoder::step(unsigned char b, std::vector<InputEvent>& out) {
    switch (state_) {
        case State::Ground:
            ground(b, out);
            return;
        case State::Utf8:
            utf8(b, out);
            return;
        case State::Esc:
            afterEscape(b, out);
            return;
        case State::Csi:
            csi(b, out);
            return;
        case State::Ss3:
            ss3(b, out);
            return;
        case State::String:
            // A terminal string runs to BEL or Esc \; CAN and SUB cancel it.
            if (b == kBel || b == kCan || b == kSub)
                state_ = State::Ground;
            else if (b == kEsc)
                state_ = State::StringEsc;
            else
                ++stringLength_;
            return;
        case State::StringEsc:
            // Esc \ ends the string; an Esc before anything else ends it too and begins a
            // new sequence, as terminals treat it.
            if (b == '\\') {
                state_ = State::Ground;
            } else {
                state_ = State::Esc;
                afterEscape(b, out);
            }
            return;
        case State::X10:
            x10(b, out);
            return;
        case State::Paste:
            paste(b, out);
            return;
    }
}

void InputDecoder::ground(unsigned char b, std::vector<InputEvent>& out) {
    if (b == kEsc) {
        state_ = State::Esc;
        return;
    }
    if (b < 0x20 || b == 0x7f) {
        control(b, out);
        return;
    }
    if (b < 0x80) {
        out.push_back(charKey(b));
        return;
    }
    int need = b >= 0xc2 && b <= 0xdf   ? 2
               : b >= 0xe0 && b <= 0xef ? 3
               : b >= 0xf0 && b <= 0xf4 ? 4
                                        : 0;
    if (need == 0) {
        invalidByte(b, out);
        return;
    }
    utf8_[0] = b;
    utf8Have_ = 1;
    utf8Need_ = need;
    utf8Return_ = State::Ground;
    state_ = State::Utf8;
}

void InputDecoder::control(unsigned char b, std::vector<InputEvent>& out) {
    // The terminal's own Backspace byte (^H on some) is Backspace, not Ctrl+H.
    if (auto k = keys_->find(std::string_view(reinterpret_cast<const char*>(&b), 1))) {
        out.push_back(*k);
        return;
    }
    switch (b) {
        case 13:
            out.push_back(keyOf(key::Enter));
            return;
        case 9:
            out.push_back(keyOf(key::Tab));
            return;
        case 0x7f:
            out.push_back(keyOf(key::Backspace));
            return;
        case 0:
            out.push_back(KeyEvent{key::Space, 0, false, true, false});
            return;
        default:
            break;
    }
    // Ctrl+letter types 1 to 26 (Ctrl+H is byte 8); Ctrl+\ ] ^ _ bind nothing.
    if (b >= 1 && b <= 26) out.push_back(ctrlKey(static_cast<char>('A' + b - 1)));
}

void InputDecoder::afterEscape(unsigned char b, std::vector<InputEvent>& out) {
    switch (b) {
        case '[':
            startSequence(State::Csi, '[');
            return;
        case 'O':
            startSequence(State::Ss3, 'O');
            return;
        case 'P':
        case ']':
        case 'X':
        case '^':
        case '_':
            state_ = State::String;
            introducer_ = static_cast<char>(b);
            stringLength_ = 0;
            return;
        case kEsc:
            out.push_back(keyOf(key::Escape));  // and the second Esc begins anew
            return;
        default:
            break;
    }
    if (b > 0x20 && b < 0x7f) {
        // Terminals send Alt+F as Esc F.
        out.push_back(altChar(b));
        state_ = State::Ground;
        return;
    }
    out.push_back(keyOf(key::Escape));
    state_ = State::Ground;
    step(b, out);
}

void InputDecoder::startSequence(State s, char introducer) {
    state_ = s;
    seq_.assign({'\x1b', introducer});
    overflow_ = false;
}

void InputDecoder::keep(unsigned char b) {
    if (seq_.size() < kMaxSequence)
        seq_.push_back(static_cast<char>(b));
    else
        overflow_ = true;
}

void InputDecoder::csi(unsigned char b, std::vector<InputEvent>& out) {
    if (seq_.size() == 2 && b == 'M') {
        // An X10 mouse report: three raw bytes follow, whatever their values.
        state_ = State::X10;
        x10Count_ = 0;
        return;
    }
    if (seq_ == "\x1b[[") {
        // The Linux console's F1 to F5: Esc [ [ and one letter.
        state_ = State::Ground;
        if (isFinal(b)) {
            keep(b);
            lookUp(out);
        } else {
            step(b, out);
        }
        return;
    }
    if (seq_.size() == 2 && b == '[') {
        keep(b);
        return;
    }
    if (isParameterOrIntermediate(b)) {
        keep(b);
        // rxvt ends some keys with an intermediate byte ("Esc [ 2 $" for Shift+Insert).
        if (b < 0x30 && !overflow_) {
            if (auto k = keys_->find(seq_)) {
                out.push_back(*k);
                state_ = State::Ground;
            }
        }
        return;
    }
    if (isFinal(b)) {
        keep(b);
        state_ = State::Ground;
        finishCsi(out);
        return;
    }
    // Anything else breaks the sequence off: it is dropped and the byte taken afresh (an Esc
    // begins the next sequence; CAN and SUB only cancel).
    state_ = State::Ground;
    if (b != kCan && b != kSub) step(b, out);
}

void InputDecoder::finishCsi(std::vector<InputEvent>& out) {
    if (overflow_) return;
    if (seq_.size() > 3 && seq_[2] == '<') {
        sgrMouse(out);
        return;
    }
    if (seq_ == "\x1b[200~") {
        state_ = State::Paste;
        paste_ = PasteEvent{};
        pasteCr_ = false;
        pasteEnd_ = 0;
        return;
    }
    if (auto k = keys_->find(seq_)) {
        out.push_back(*k);
        return;
    }
    if (seq_.back() == 'M') urxvtMouse(out);
    // Any other sequence (a reply, a key of no use here) is dropped.
}

// "Esc [ < button ; column ; row" and M for a press or motion, m for a release.
bool InputDecoder::sgrMouse(std::vector<InputEvent>& out) {
    char fin = seq_.back();
    if (fin != 'M' && fin != 'm') return false;
    int fields[3] = {0, 0, 0};
    const char* at = seq_.data() + 3;
    const char* end = seq_.data() + seq_.size() - 1;
    for (int i = 0; i < 3; ++i) {
        auto [next, ec] = std::from_chars(at, end, fields[i]);
        if (ec != std::errc() || (i < 2 && (next == end || *next != ';'))) return false;
        at = next + (i < 2 ? 1 : 0);
    }
    if (at != end) return false;
    mouse(fields[0], fields[1], fields[2], fin == 'm', out);
    return true;
}

// urxvt's "Esc [ button+32 ; column ; row M", with releases as button 3.
bool InputDecoder::urxvtMouse(std::vector<InputEvent>& out) {
    int fields[3] = {0, 0, 0};
    const char* at = seq_.data() + 2;
    const char* end = seq_.data() + seq_.size() - 1;
    for (int i = 0; i < 3; ++i) {
        auto [next, ec] = std::from_chars(at, end, fields[i]);
        if (ec != std::errc() || (i < 2 && (next == end || *next != ';'))) return false;
        at = next + (i < 2 ? 1 : 0);
    }
    if (at != end) return false;
    int b = fields[0] - 32;
    if (b < 0) return false;
    mouse(b, fields[1], fields[2], (b & 3) == 3 && (b & 96) == 0, out);
    return true;
}

void InputDecoder::x10(unsigned char b, std::vector<InputEvent>& out) {
    x10_[x10Count_++] = b;
    if (x10Count_ < 3) return;
    state_ = State::Ground;
    int button = x10_[0] - 32;
    if (button < 0) return;
    mouse(button, x10_[1] - 32, x10_[2] - 32, (button & 3) == 3 && (button & 96) == 0, out);
}

// One report in xterm's button coding: 1 to 3 in the low bits (3 is none: a release in the
// older reports), 4 Shift, 32 motion, 64 wheel; column and row count from 1.
void InputDecoder::mouse(int b, int col, int row, bool release, std::vector<InputEvent>& out) {
    if (col < 1 || row < 1 || b < 0 || (b & 128) != 0) return;
    MouseEvent m;
    m.row = row - 1;
    m.col = col - 1;
    m.shift = (b & 4) != 0;
    int which = (b & 3) + 1;  // 1 left, 2 middle, 3 right; 4: no button
    if (b & 64) {
        if (which > 2) return;  // sideways wheels
        m.kind = which == 1 ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown;
    } else if (b & 32) {
        if (which == 4) which = buttonDown_;
        if (which == 0) return;  // motion with no button held
        m.kind = MouseEvent::Kind::Drag;
        m.button = which;
    } else if (release) {
        m.kind = MouseEvent::Kind::Release;
        m.button = which == 4 ? (buttonDown_ ? buttonDown_ : 1) : which;
        buttonDown_ = 0;
    } else {
        if (which == 4) return;
        m.kind = MouseEvent::Kind::Press;
        m.button = which;
        buttonDown_ = which;
    }
    out.push_back(m);
}

void InputDecoder::ss3(unsigned char b, std::vector<InputEvent>& out) {
    bool bare = seq_.size() == 2;
    if (isFinal(b)) {
        keep(b);
        state_ = State::Ground;
        if (!overflow_) lookUp(out);
        return;
    }
    if (b >= 0x30 && b <= 0x3f) {
        keep(b);
        return;
    }
    // Esc O and nothing that makes a key: Alt+Shift+O was typed.
    state_ = State::Ground;
    if (bare) out.push_back(altChar('O'));
    if (b != kCan && b != kSub) step(b, out);
}

void InputDecoder::lookUp(std::vector<InputEvent>& out) {
    if (auto k = keys_->find(seq_)) out.push_back(*k);
}

void InputDecoder::utf8(unsigned char b, std::vector<InputEvent>& out) {
    unsigned char lead = utf8_[0];
    // The second byte is narrower after some leads: no overlong forms, no surrogates, nothing
    // past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xbf;
    if (utf8Have_ == 1) {
        if (lead == 0xe0) lo = 0xa0;
        if (lead == 0xed) hi = 0x9f;
        if (lead == 0xf0) lo = 0x90;
        if (lead == 0xf4) hi = 0x8f;
    }
    if (b >= lo && b <= hi) {
        utf8_[utf8Have_++] = b;
        if (utf8Have_ < utf8Need_) return;
        char32_t c = lead & (0x7f >> utf8Need_);
        for (int i = 1; i < utf8Need_; ++i) c = (c << 6) | (utf8_[i] & 0x3f);
        state_ = utf8Return_;
        if (state_ == State::Paste)
            pasteChar(c);
        else
            character(c, out);
        return;
    }
    // The bytes so far start no character: each is taken alone, and `b` afresh.
    state_ = utf8Return_;
    for (int i = 0; i < utf8Have_; ++i)
        if (state_ == State::Ground) invalidByte(utf8_[i], out);
    utf8Have_ = 0;
    step(b, out);
}

void InputDecoder::invalidByte(unsigned char b, std::vector<InputEvent>& out) {
    // A terminal that sends Alt as the eighth bit (xterm without meta-sends-escape) sends
    // Alt+F as 0xE6; no character starts with that byte alone, so it can only be that.
    unsigned char low = b & 0x7f;
    if (low > 0x20 && low < 0x7f) out.push_back(altChar(low));
}

void InputDecoder::character(char32_t c, std::vector<InputEvent>& out) {
    int b = unicodeToCp437(c);
    if (b >= 0x80)
        out.emplace_back(std::in_place_type<KeyEvent>, charKey(static_cast<unsigned char>(b)));
    else
        out.emplace_back(std::in_place_type<RefusedCharEvent>);  // the PC set has no such one
}

void InputDecoder::paste(unsigned char b, std::vector<InputEvent>& out) {
    if (pasteEnd_ > 0) {
        if (b == static_cast<unsigned char>(kPasteEnd[pasteEnd_])) {
            if (++pasteEnd_ == kPasteEnd.size()) endPaste(out);
            return;
        }
        // Not the end after all: what matched is pasted text (without its Esc).
        std::string_view matched = kPasteEnd.substr(1, pasteEnd_ - 1);
        pasteEnd_ = 0;
        for (char c : matched) pasteChar(static_cast<unsigned char>(c));
    }
    if (b == kEsc) {
        pasteEnd_ = 1;
        return;
    }
    if (b >= 0x80) {
        int need = b >= 0xc2 && b <= 0xdf   ? 2
                   : b >= 0xe0 && b <= 0xef ? 3
                   : b >= 0xf0 && b <= 0xf4 ? 4
                                            : 0;
        if (need == 0) return;  // starts no character: dropped alone
        utf8_[0] = b;
        utf8Have_ = 1;
        utf8Need_ = need;
        utf8Return_ = State::Paste;
        state_ = State::Utf8;
        return;
    }
    if (b == '\r') {
        pasteBreak();
        pasteCr_ = true;
        return;
    }
    if (b == '\n') {
        if (!pasteCr_) pasteBreak();
        pasteCr_ = false;
        return;
    }
    pasteChar(b);
}

void InputDecoder::pasteBreak() {
    if (paste_.text.size() < kMaxPaste) paste_.text.push_back('\n');
}

void InputDecoder::pasteChar(char32_t c) {
    pasteCr_ = false;
    int b;
    if (c == '\t' || (c >= 0x20 && c < 0x7f))
        b = static_cast<int>(c);
    else if (c < 0x80)
        return;  // other control bytes have no place in text
    else
        b = unicodeToCp437(c);
    if (b >= 0 && b < 0x80 && c >= 0x80) b = -1;  // a PC glyph of a control byte
    if (b < 0) {
        ++paste_.refused;
        return;
    }
    if (paste_.text.size() < kMaxPaste) paste_.text.push_back(static_cast<char>(b));
}

void InputDecoder::endPaste(std::vector<InputEvent>& out) {
    state_ = State::Ground;
    pasteEnd_ = 0;
    if (!paste_.text.empty() || paste_.refused > 0) out.push_back(std::move(paste_));
    paste_ = PasteEvent{};
}

InputDecoder::Hold InputDecoder::holding() const {
    switch (state_) {
        case State::Ground:
            return Hold::None;
        case State::Utf8:
            return utf8Return_ == State::Paste ? Hold::Long : Hold::Brief;
        case State::Esc:
            return Hold::Brief;
        case State::Csi:
        case State::Ss3:
            return seq_.size() == 2 ? Hold::Brief : Hold::Long;
        case State::String:
            return stringLength_ == 0 ? Hold::Brief : Hold::Long;
        case State::StringEsc:
        case State::X10:
        case State::Paste:
            return Hold::Long;
    }
    return Hold::None;
}

void InputDecoder::expire(std::vector<InputEvent>& out) {
    State s = state_;
    state_ = State::Ground;
    switch (s) {
        case State::Ground:
            return;
        case State::Utf8:
            if (utf8Return_ == State::Paste) {
                endPaste(out);
            } else {
                for (int i = 0; i < utf8Have_; ++i) invalidByte(utf8_[i], out);
            }
            utf8Have_ = 0;
            return;
        case State::Esc:
            out.push_back(keyOf(key::Escape));
            return;
        case State::Csi:
        case State::Ss3:
            // Esc [ or Esc O alone was Alt with that character.
            if (seq_.size() == 2) out.push_back(altChar(static_cast<unsigned char>(seq_[1])));
            return;
        case State::String:
            if (stringLength_ == 0) out.push_back(altChar(static_cast<unsigned char>(introducer_)));
            return;
        case State::StringEsc:
        case State::X10:
            return;
        case State::Paste:
            endPaste(out);
            return;
    }
}

std::vector<InputEvent> decodeInput(std::string_view bytes) {
    return decodeInput(bytes, standardTable());
}

std::vector<InputEvent> decodeInput(std::string_view bytes, const KeyTable& keys) {
    InputDecoder d(keys);
    std::vector<InputEvent> out;
    d.feed(bytes, out);
    // Each timeout leaves the decoder holding nothing; two are a safe bound.
    for (int i = 0; i < 2 && d.holding() != InputDecoder::Hold::None; ++i) d.expire(out);
    return out;
}

}  // namespace scrivex
