/*
 * Feeds raw terminal bytes to the decoder and compares the resulting list of input events with a
 * list written out by hand. Table tests go through expectCases, which decodes a case's bytes in
 * one call and prints both lists readably when they differ. Later tests drive an InputDecoder
 * directly, with feed, holding and expire, to check that the split of the input does not matter
 * and what is held back between reads. The last test passes in a key table of its own and checks
 * how it ranks against the built-in sequences.
 */
#include "platform/term/input_decoder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace scrivex {
namespace {

using namespace std::string_literals;
using Events = std::vector<InputEvent>;

// Tests the event's alternatives in turn to build the text for failure messages. An event that
// matches none of the named alternatives is printed as "resize", so a new event type needs its own
// branch here or it will be reported under that name.
std::string describe(const InputEvent& e) {
    std::ostringstream s;
    if (const auto* k = std::get_if<KeyEvent>(&e)) {
        s << "key(" << k->code << " ch " << k->ch << (k->shift ? " shift" : "")
          << (k->ctrl ? " ctrl" : "") << (k->alt ? " alt" : "") << ")";
    } else if (const auto* m = std::get_if<MouseEvent>(&e)) {
        s << "mouse(kind " << static_cast<int>(m->kind) << " " << m->row << "," << m->col
          << " button " << m->button << (m->shift ? " shift" : "") << ")";
    } else if (const auto* p = std::get_if<PasteEvent>(&e)) {
        s << "paste(\"";
        // The unsigned type matters: a byte such as 0x82 must compare as 130 and be written as
        // \x82. The switch back to std::dec keeps the refused count after the text in decimal.
        for (unsigned char c : p->text) {
            if (c >= 0x20 && c < 0x7f)
                s << c;
            else
                s << "\\x" << std::hex << int(c) << std::dec;
        }
        s << "\" refused " << p->refused << ")";
    } else if (std::holds_alternative<RefusedCharEvent>(e)) {
        s << "refused";
    } else {
        s << "resize";
    }
    return s.str();
}

std::string describe(const Events& events) {
    std::string s;
    for (const InputEvent& e : events) s += describe(e) + " ";
    return s;
}

std::string printable(const std::string& bytes) {
    std::ostringstream s;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f)
            s << c;
        else
            s << "\\x" << std::hex << int(c) << std::dec;
    }
    return s.str();
}

// Builds the expected Alt key from the plain one: the key code that charKey gives stays, but ch is
// cleared, because a key held with Alt carries no character to type. Leaving ch set would make the
// comparison fail.
KeyEvent alt(char c) {
    KeyEvent k = charKey(static_cast<unsigned char>(c));
    k.ch = 0;
    k.alt = true;
    return k;
}

// Row and column count from 0 and come in that order, while the reports in the tests count from 1
// and give the column first. Wheel cases also rely on the default button of 1.
MouseEvent mouse(MouseEvent::Kind kind, int row, int col, int button = 1, bool shift = false) {
    MouseEvent m;
    m.kind = kind;
    m.row = row;
    m.col = col;
    m.button = button;
    m.shift = shift;
    return m;
}

using K = MouseEvent::Kind;

struct Case {
    const char* what;
    std::string bytes;
    Events want;
};

// EXPECT_EQ rather than ASSERT_EQ lets the remaining cases run after a mismatch, so one run shows
// every broken entry of a table.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Events got = decodeInput(c.bytes);
        EXPECT_EQ(got, c.want) << c.what << ": bytes \"" << printable(c.bytes) << "\"\n  got  "
                               << describe(got) << "\n  want " << describe(c.want);
    }
}

// Two literals depend on C++ rules. The s suffix on "\0" keeps the length at 1, where a plain
// literal would convert to an empty string. "\x1c" and "a" are separate because a hex escape takes
// in all the hex digits that follow, so joined they would be read as a single escape.
TEST(InputDecoder, PlainAndControlBytes) {
    expectCases({
        {"letter", "a", {charKey('a')}},
        {"capital", "A", {charKey('A')}},
        {"digit and punctuation", "1;", {charKey('1'), charKey(';')}},
        {"Enter", "\r", {keyOf(key::Enter)}},
        {"Tab", "\t", {keyOf(key::Tab)}},
        {"Backspace as DEL", "\x7f", {keyOf(key::Backspace)}},
        {"Ctrl+A and Ctrl+Z", "\x01\x1a", {ctrlKey('A'), ctrlKey('Z')}},
        {"Ctrl+H is byte 8", "\x08", {ctrlKey('H')}},
        {"Ctrl+Space", "\0"s, {KeyEvent{key::Space, 0, false, true, false}}},
        {"Ctrl+backslash binds nothing",
         "\x1c"
         "a",
         {charKey('a')}},
    });
}

// Esc followed by a printable character becomes Alt plus that character, but a second Esc, Enter,
// space or a UTF-8 letter leaves Esc as a key of its own. The bytes [, O and P also open longer
// sequences, so they count as Alt keys when nothing that continues the sequence follows.
TEST(InputDecoder, EscapeAndAlt) {
    expectCases({
        {"lone Esc", "\x1b", {keyOf(key::Escape)}},
        {"Alt+letter",
         "\x1b"
         "f",
         {alt('f')}},
        {"Alt+capital",
         "\x1b"
         "F",
         {alt('F')}},
        {"two Esc", "\x1b\x1b", {keyOf(key::Escape), keyOf(key::Escape)}},
        {"Esc then Enter", "\x1b\r", {keyOf(key::Escape), keyOf(key::Enter)}},
        {"Esc then space", "\x1b ", {keyOf(key::Escape), charKey(' ')}},
        {"Esc [ alone is Alt+[", "\x1b[", {alt('[')}},
        {"Esc O alone is Alt+O", "\x1bO", {alt('O')}},
        {"Esc P alone is Alt+P", "\x1bP", {alt('P')}},
        {"Esc O and a control byte", "\x1bO\r", {alt('O'), keyOf(key::Enter)}},
        {"Esc then a UTF-8 letter", "\x1b\xc3\xa9", {keyOf(key::Escape), charKey(0x82)}},
    });
}

// The modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. So 5 is 1+4, Ctrl, and 4 is
// 1+1+2, Shift with Alt. The flags of keyOf come in the order shift, ctrl, alt, which is easy to
// mix up when adding a case.
TEST(InputDecoder, KeySequences) {
    expectCases({
        {"Up, normal mode", "\x1b[A", {keyOf(key::Up)}},
        {"Up, application mode", "\x1bOA", {keyOf(key::Up)}},
        {"Ctrl+Right", "\x1b[1;5C", {keyOf(key::Right, false, true)}},
        {"Shift+Alt+Left", "\x1b[1;4D", {keyOf(key::Left, true, false, true)}},
        {"Delete", "\x1b[3~", {keyOf(key::Delete)}},
        {"Ctrl+Delete", "\x1b[3;5~", {keyOf(key::Delete, false, true)}},
        {"Home, VT form", "\x1b[1~", {keyOf(key::Home)}},
        {"F1 by SS3", "\x1bOP", {keyOf(key::F(1))}},
        {"Shift+F5", "\x1b[15;2~", {keyOf(key::F(5), true)}},
        {"F12", "\x1b[24~", {keyOf(key::F(12))}},
        {"old xterm Shift+F1", "\x1bO2P", {keyOf(key::F(1), true)}},
        {"Shift+Tab", "\x1b[Z", {keyOf(key::Tab, true)}},
        {"Linux console F3", "\x1b[[C", {keyOf(key::F(3))}},
        {"rxvt Shift+Insert", "\x1b[2$", {keyOf(key::Insert, true)}},
        {"rxvt Ctrl+Up", "\x1bOa", {keyOf(key::Up, false, true)}},
        {"keypad digit", "\x1bOq", {charKey('1')}},
        {"keypad Enter", "\x1bOM", {keyOf(key::Enter)}},
        {"keys back to back", "\x1b[A\x1b[Bx", {keyOf(key::Up), keyOf(key::Down), charKey('x')}},
    });
}

// Whatever a sequence holds and however long it is, none of it is typed.
TEST(InputDecoder, SequencesAreConsumedToTheirEnd) {
    // The three long inputs cover the different endings: BEL for this one, the pair Esc backslash
    // for the next, and a final byte for the CSI. The letter added after them in the table must
    // come out as the sole event, which shows both that the payload was swallowed and that
    // decoding resumed right after the end.
    std::string longOsc = "\x1b]52;c;" + std::string(10000, 'A') + "\x07";
    std::string longDcs = "\x1bP" + std::string(5000, 'q') + "\x1b\\";
    std::string longCsi = "\x1b[" + std::string(300, '1') + "~";
    // An interrupted sequence yields nothing itself, but what interrupts it may count. Esc starts
    // a new sequence and Enter is delivered as a key, while CAN just cancels. Input that stops in
    // mid-sequence also yields nothing, unlike the lone Esc [ above, which falls back to Alt+[.
    expectCases({
        {"a CSI of many parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11~Z", {charKey('Z')}},
        {"a CSI of 300 digits", longCsi + "z", {charKey('z')}},
        {"an unknown CSI",
         "\x1b[?1;2c"
         "a",
         {charKey('a')}},
        {"focus report", "\x1b[I\x1b[O", {}},
        {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07x", {charKey('x')}},
        {"OSC ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\x", {charKey('x')}},
        {"OSC 52 of 10,000 bytes", longOsc + "x", {charKey('x')}},
        {"DCS of 5,000 bytes", longDcs + "y", {charKey('y')}},
        {"APC and PM", "\x1b_abc\x1b\\\x1b^def\x07k", {charKey('k')}},
        {"a string cancelled by CAN", "\x1b]abc\x18z", {charKey('z')}},
        {"an Esc inside a string begins a key", "\x1b]abc\x1b[A", {keyOf(key::Up)}},
        {"an Esc inside a CSI begins the next", "\x1b[1;\x1b[A", {keyOf(key::Up)}},
        {"a control byte breaks a CSI off", "\x1b[1\rx", {keyOf(key::Enter), charKey('x')}},
        {"a cut-off CSI is dropped", "\x1b[1;5", {}},
        {"a cut-off string is dropped", "\x1b]0;title", {}},
        {"the paste end alone", "\x1b[201~", {}},
    });
}

// In SGR reports "0;5;3" is button code 0, column 5, row 3, so row 2, column 4 here. Code 6 is
// Shift 4 plus 2, giving button 3. Code 35 is motion 32 plus 3 for no button, so it counts as a
// drag only after a press. X10 bytes are offset by 32: in "!4*" the button is 33-32=1, giving
// button 2, the column 52-33=19 and the row 42-33=9. A byte below 33 in a position gives no cell,
// yet the whole report is still consumed.
TEST(InputDecoder, MouseReports) {
    expectCases({
        {"SGR press and release",
         "\x1b[<0;5;3M\x1b[<0;5;3m",
         {mouse(K::Press, 2, 4), mouse(K::Release, 2, 4)}},
        {"SGR right button with Shift", "\x1b[<6;1;1M", {mouse(K::Press, 0, 0, 3, true)}},
        {"SGR drag names the held button",
         "\x1b[<0;1;1M\x1b[<35;2;1M\x1b[<3;2;1m",
         {mouse(K::Press, 0, 0), mouse(K::Drag, 0, 1), mouse(K::Release, 0, 1)}},
        {"SGR motion with no button is dropped", "\x1b[<35;2;1M", {}},
        {"SGR wheel",
         "\x1b[<64;10;4M\x1b[<65;10;4M",
         {mouse(K::WheelUp, 3, 9), mouse(K::WheelDown, 3, 9)}},
        {"SGR sideways wheel is dropped", "\x1b[<66;1;1M", {}},
        {"SGR far cell", "\x1b[<0;300;200M", {mouse(K::Press, 199, 299)}},
        {"SGR garbled", "\x1b[<0;5M\x1b[<0;;1M\x1b[<0;0;1M\x1b[<0;1;1;1M", {}},
        {"SGR number too large", "\x1b[<0;99999999999;1Mx", {charKey('x')}},
        {"X10 press and release",
         "\x1b[M !!\x1b[M#!!",
         {mouse(K::Press, 0, 0), mouse(K::Release, 0, 0)}},
        {"X10 middle button at 10,20", "\x1b[M!4*", {mouse(K::Press, 9, 19, 2)}},
        {"X10 with a high column byte", "\x1b[M \xff!", {mouse(K::Press, 0, 222)}},
        {"X10 out of range is dropped, the rest kept", "\x1b[M \x10!x", {charKey('x')}},
        {"X10 wheel", "\x1b[M`!!", {mouse(K::WheelUp, 0, 0)}},
        {"urxvt press", "\x1b[32;10;5M", {mouse(K::Press, 4, 9)}},
    });
}

// A byte that is not part of a valid character is read as a meta key: 0x80 is taken off and the
// rest becomes Alt plus that character. So 0xe9 gives 0x69, Alt+i, and 0xfe gives Alt+~. Results
// that are control codes, space or DEL are dropped, which is why the surrogate ed a0 80 leaves
// just Alt+m. Valid characters outside the PC set give a RefusedCharEvent instead.
TEST(InputDecoder, Utf8AndBytesThatStartNoCharacter) {
    expectCases({
        {"a letter of the PC set", "\xc3\xa9", {charKey(0x82)}},
        {"a box-drawing character", "\xe2\x94\x80", {charKey(0xc4)}},
        {"a character outside the PC set", "\xe2\x82\xac", {RefusedCharEvent{}}},
        {"an emoji", "\xf0\x9f\x98\x80", {RefusedCharEvent{}}},
        // Latin-1 "é" then typing: the byte alone, then every byte after it.
        {"Latin-1 byte then text",
         "\xe9hello",
         {alt('i'), charKey('h'), charKey('e'), charKey('l'), charKey('l'), charKey('o')}},
        {"8-bit meta Alt+f", "\xe6", {alt('f')}},
        {"8-bit meta Alt+F", "\xc6", {alt('F')}},
        {"8-bit meta Alt+1", "\xb1", {alt('1')}},
        {"8-bit meta then a key", "\xe6x", {alt('f'), charKey('x')}},
        {"a meta control byte is dropped", "\x81x", {charKey('x')}},
        {"a cut-off character", "\xe2\x82x", {alt('b'), charKey('x')}},
        {"an overlong form", "\xc0\xafz", {alt('@'), alt('/'), charKey('z')}},
        {"a surrogate", "\xed\xa0\x80z", {alt('m'), charKey('z')}},
        {"past U+10FFFF", "\xf4\x90\x80\x80z", {alt('t'), charKey('z')}},
        {"never a lead byte", "\xff\xfe", {alt('~')}},
        {"a character broken by Esc", "\xc3\x1b[A", {alt('C'), keyOf(key::Up)}},
    });
}

PasteEvent pasted(std::string text, int refused = 0) {
    return PasteEvent{std::move(text), refused};
}

// Line ends become a single \n, with CR LF taken as a pair: "c\r\r\n" is a lone CR and then a
// pair, so two line ends. Valid characters outside the PC set are left out and counted in refused,
// while stray bytes such as 0xff are left out uncounted. An Esc that does not begin the end marker
// is dropped and the text after it stays.
TEST(InputDecoder, BracketedPaste) {
    const std::string on = "\x1b[200~", off = "\x1b[201~";
    expectCases({
        {"two lines", on + "hello\r\nworld" + off, {pasted("hello\nworld")}},
        {"CR, LF, CR LF and blank lines", on + "a\rb\nc\r\r\n" + off, {pasted("a\nb\nc\n\n")}},
        {"a tab stays, other controls go", on + "a\tb\x01\x7f" + "c" + off, {pasted("a\tbc")}},
        {"PC-set letters", on + "caf\xc3\xa9" + off, {pasted("caf\x82")}},
        {"characters outside the PC set",
         on + "5\xe2\x82\xac \xe2\x98\xba" + off,
         {pasted("5 ", 2)}},
        {"a byte that starts no character", on + "a\xffz" + off, {pasted("az")}},
        {"escape sequences inside are text", on + "\x1b[31mred" + off, {pasted("[31mred")}},
        {"a near end is text", on + "a\x1b[20x" + off, {pasted("a[20x")}},
        {"keys and mouse inside are text", on + "\x1b[A\r" + off, {pasted("[A\n")}},
        {"then typing", on + "p" + off + "q", {pasted("p"), charKey('q')}},
        {"an empty paste gives nothing", on + off, {}},
        {"a paste whose end never came", on + "abc", {pasted("abc")}},
    });
}

// The 100 surplus characters must vanish without becoming keys, and the end marker must still be
// noticed beyond the limit. Otherwise k would be taken as pasted text and there would be one event
// instead of two.
TEST(InputDecoder, LongPasteIsCutAtTheLimitAndEnds) {
    const std::string text(InputDecoder::kMaxPaste + 100, 'x');
    Events got = decodeInput("\x1b[200~" + text + "\x1b[201~k");
    // These two checks must stop the test, since the lines below index got and dereference p.
    ASSERT_EQ(got.size(), 2u);
    const auto* p = std::get_if<PasteEvent>(&got[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->text.size(), InputDecoder::kMaxPaste);
    EXPECT_EQ(got[1], InputEvent(charKey('k')));
}

// Bytes arrive in reads of any size: the split must never change the events.
TEST(InputDecoder, EverySplitGivesTheSameEvents) {
    // Mixes the kinds of sequence that can be cut in the middle: CSI, UTF-8, OSC, both mouse
    // forms, a paste with CR LF and SS3. The title string yields no event, which leaves nine.
    const std::string stream =
        "a\x1b[1;5C\xc3\xa9\x1b]0;t\x07\x1b[<0;5;3M\x1b[M !!\x1b[200~x\r\ny" +
        std::string("\x1b[201~") + "\x1bOP\xe2\x94\x80z";
    const Events whole = decodeInput(stream);
    ASSERT_EQ(whole.size(), 9u) << describe(whole);
    // A new decoder for each cut keeps state from leaking between rounds. The range leaves at
    // least one byte on both sides, and as the stream ends in a plain z, nothing is left held and
    // expire is not needed.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        InputDecoder d;
        Events got;
        d.feed(std::string_view(stream).substr(0, cut), got);
        d.feed(std::string_view(stream).substr(cut), got);
        EXPECT_EQ(got, whole) << "cut at " << cut << ": " << describe(got);
    }
    InputDecoder d;
    Events got;
    // The harshest split: every sequence has to survive entirely in the decoder's state from one
    // call to the next.
    for (char c : stream) d.feed(std::string_view(&c, 1), got);
    EXPECT_EQ(got, whole);
}

// Brief goes with beginnings that could already be a whole key: Esc, Alt+[, or 0xc3 as meta Alt+C.
// Long goes with sequences that are plainly under way, including a paste, even when the paste ends
// in half a character.
TEST(InputDecoder, HoldsOnlyWhatMoreBytesCanComplete) {
    struct Hold {
        std::string bytes;
        InputDecoder::Hold want;
    };
    using H = InputDecoder::Hold;
    const Hold cases[] = {
        {"a", H::None},
        {"\x1b", H::Brief},
        {"\x1b[", H::Brief},
        {"\xc3", H::Brief},
        {"\x1b[1;", H::Long},
        {"\x1b]0;x", H::Long},
        {"\x1b[M ", H::Long},
        {"\x1b[200~ab", H::Long},
        {"\x1b[200~a\xc3", H::Long},
        {"\x1b[A", H::None},
        {"\x1b[200~\x1b[201~", H::None},
    };
    for (const Hold& c : cases) {
        InputDecoder d;
        Events out;
        d.feed(c.bytes, out);
        EXPECT_EQ(d.holding(), c.want) << printable(c.bytes);
        // Giving up on the rest must empty the decoder whatever it held. The events this produces
        // are not compared here.
        d.expire(out);
        EXPECT_EQ(d.holding(), H::None) << printable(c.bytes);
    }
}

// The input uses the table's entries in order, so the expected list shows which ones took effect.
// Two do not: Esc [ M still opens a mouse report and Esc x stays Alt+X.
TEST(KeyTable, TheTerminalsOwnSequencesComeFirst) {
    const KeyTable keys({
        {"\x1bOA", keyOf(key::Down)},     // wins over the standard Up
        {"\x08", keyOf(key::Backspace)},  // a terminal whose Backspace sends ^H
        {"\x1b[M", keyOf(key::F(1))},     // the mouse report opening stays the decoder's
        {"\x1bx", keyOf(key::F(2))},      // would shadow Alt+X: ignored
        {"\x1b[99~", keyOf(key::F(9))},   // a sequence no standard table has
    });
    EXPECT_EQ(decodeInput("\x1bOA\x08\x1b[M !!\x1bx\x1b[99~", keys),
              (Events{keyOf(key::Down), keyOf(key::Backspace), mouse(K::Press, 0, 0), alt('x'),
                      keyOf(key::F(9))}));
    // Numbers run in groups of twelve: plain, Shift, Ctrl, Shift with Ctrl, then Alt. For 40,
    // 39/12 is 3, the Shift with Ctrl group, and 39%12+1 is 4, hence F4.
    EXPECT_EQ(functionKey(1), keyOf(key::F(1)));
    EXPECT_EQ(functionKey(13), keyOf(key::F(1), true));
    EXPECT_EQ(functionKey(36), keyOf(key::F(12), false, true));
    EXPECT_EQ(functionKey(40), keyOf(key::F(4), true, true));
    EXPECT_EQ(functionKey(53), keyOf(key::F(5), false, false, true));
}

}  // namespace
}  // namespace scrivex
