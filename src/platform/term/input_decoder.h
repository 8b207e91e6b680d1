// Turns the bytes a terminal sends into input events: keys (plain, Ctrl, Alt by Esc prefix or
// by 8-bit meta), control sequences looked up in a key table, SGR, X10 and urxvt mouse
// reports, bracketed paste, UTF-8 characters, and the terminal's string replies (DCS, OSC,
// APC, PM, SOS), which are read to their end and dropped.
//
// It is a pure function of the bytes and of when the input fell silent: it reads nothing,
// keeps no clock and needs no terminal. The backend feeds it what read() returned and, when
// no byte came for the delay that holding() asks, calls expire().
//
// Every sequence is consumed to its end whatever its length (only the first bytes are kept to
// look it up), so nothing of a sequence it cannot use is ever typed. A byte that starts no
// valid UTF-8 character is taken alone: as Alt with the letter when its low seven bits are a
// printable character (the 8-bit meta of a terminal that does not send Esc for Alt), dropped
// otherwise; the bytes after it are decoded afresh.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/input.h"
#include "platform/term/key_table.h"

namespace scrivex {

class InputDecoder {
  public:
    // How long the decoder would wait for more bytes before deciding what it holds.
    enum class Hold {
        None,   // nothing held
        Brief,  // an Esc or a character just begun: the escape delay, then expire()
        Long,   // inside a sequence, string or paste: a long silence, then expire()
    };

    // With the standard key sequences only.
    InputDecoder();
    // `keys` outlives the decoder.
    explicit InputDecoder(const KeyTable& keys) : keys_(&keys) {}

    // Decodes `bytes`, appending the events they complete to `out`.
    void feed(std::string_view bytes, std::vector<InputEvent>& out);
    // No byte came for the delay holding() asked: a lone Esc is the Esc key, an Esc with one
    // introducer after it is Alt with that character, a character begun is a byte alone, an
    // unfinished sequence or string is dropped, and a paste whose end never came is handed
    // over as it is.
    void expire(std::vector<InputEvent>& out);

    Hold holding() const;

    // The longest paste kept (longer ones are cut; a text box takes 32,767 characters at most).
    static constexpr std::size_t kMaxPaste = 1 << 16;

  private:
    enum class State { Ground, Utf8, Esc, Csi, Ss3, String, StringEsc, X10, Paste };

    void step(unsigned char b, std::vector<InputEvent>& out);
    void ground(unsigned char b, std::vector<InputEvent>& out);
    void control(unsigned char b, std::vector<InputEvent>& out);
    void afterEscape(unsigned char b, std::vector<InputEvent>& out);
    void csi(unsigned char b, std::vector<InputEvent>& out);
    void ss3(unsigned char b, std::vector<InputEvent>& out);
    void x10(unsigned char b, std::vector<InputEvent>& out);
    void paste(unsigned char b, std::vector<InputEvent>& out);
    void utf8(unsigned char b, std::vector<InputEvent>& out);

    void startSequence(State s, char introducer);
    void keep(unsigned char b);
    void finishCsi(std::vector<InputEvent>& out);
    bool sgrMouse(std::vector<InputEvent>& out);
    bool urxvtMouse(std::vector<InputEvent>& out);
    void mouse(int button, int col, int row, bool release, std::vector<InputEvent>& out);
    void lookUp(std::vector<InputEvent>& out);
    void invalidByte(unsigned char b, std::vector<InputEvent>& out);
    void character(char32_t c, std::vector<InputEvent>& out);
    void pasteChar(char32_t c);
    void pasteBreak();
    void endPaste(std::vector<InputEvent>& out);

    const KeyTable* keys_;
    State state_ = State::Ground;

    // The sequence being read, from its Esc; `overflow` once it outgrew what is kept.
    std::string seq_;
    bool overflow_ = false;
    std::size_t stringLength_ = 0;  // bytes of a terminal string so far
    char introducer_ = 0;           // P ] X ^ _ of a string
    unsigned char x10_[3] = {};
    int x10Count_ = 0;

    // A UTF-8 character begun: its bytes so far and how many it needs.
    unsigned char utf8_[4] = {};
    int utf8Have_ = 0;
    int utf8Need_ = 0;
    State utf8Return_ = State::Ground;  // Ground, or Paste for a character inside a paste

    // The paste being read.
    PasteEvent paste_;
    bool pasteCr_ = false;      // the last byte was a CR (a following LF is the same break)
    std::size_t pasteEnd_ = 0;  // bytes of the closing "Esc [ 2 0 1 ~" matched so far

    int buttonDown_ = 0;  // the mouse button held, for reports of motion that name none
};

// Decodes a whole byte string as if the input fell silent after it (tests and fuzzers).
std::vector<InputEvent> decodeInput(std::string_view bytes);
std::vector<InputEvent> decodeInput(std::string_view bytes, const KeyTable& keys);

}  // namespace scrivex
