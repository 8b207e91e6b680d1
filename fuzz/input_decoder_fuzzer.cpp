// Feeds the input decoder arbitrary bytes in arbitrary reads, with silences between some of
// them, and checks what it gives: the same events whatever the reads, nothing held after a
// silence, and every event well formed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/term/input_decoder.h"

namespace {

using scrivex::InputDecoder;
using scrivex::InputEvent;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void checkEvents(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (const auto* k = std::get_if<scrivex::KeyEvent>(&e)) {
            check(k->ch >= 0 && k->ch <= 255);
            check(k->code >= 0 && k->code <= 255);
        } else if (const auto* m = std::get_if<scrivex::MouseEvent>(&e)) {
            check(m->row >= 0 && m->col >= 0 && m->button >= 1 && m->button <= 3);
        } else if (const auto* p = std::get_if<scrivex::PasteEvent>(&e)) {
            check(p->text.size() <= InputDecoder::kMaxPaste);
            check(!p->text.empty() || p->refused > 0);
            for (unsigned char c : p->text) check(c >= 0x20 || c == '\n' || c == '\t');
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the read size and whether a silence follows each read.
    const unsigned shape = data[0];
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<InputEvent> whole = scrivex::decodeInput(bytes);
    checkEvents(whole);

    // In reads of any size without silences the events are the same.
    InputDecoder chunked;
    std::vector<InputEvent> got;
    const std::size_t step = (shape & 15) + 1;
    for (std::size_t at = 0; at < bytes.size(); at += step)
        chunked.feed(bytes.substr(at, step), got);
    for (int i = 0; i < 2 && chunked.holding() != InputDecoder::Hold::None; ++i)
        chunked.expire(got);
    check(chunked.holding() == InputDecoder::Hold::None);
    check(got == whole);

    // With a silence after every read the events differ, but stay well formed.
    InputDecoder silent;
    std::vector<InputEvent> out;
    const std::size_t silentStep = (shape >> 4) + 1;
    for (std::size_t at = 0; at < bytes.size(); at += silentStep) {
        silent.feed(bytes.substr(at, silentStep), out);
        silent.expire(out);
        check(silent.holding() == InputDecoder::Hold::None);
    }
    checkEvents(out);
    return 0;
}
