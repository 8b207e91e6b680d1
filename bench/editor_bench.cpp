// One typed key in the editor window as the user has it: the whole 80x25 screen (title, menu
// bar, key bar, the wide box holding a 32,000-byte document of lines of up to 120 columns),
// from the key's dispatch through composing the screen to the terminal writer's bytes for
// xterm-256color. The side-by-side run against nano measures the same key with the system
// calls around it.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/sdi_notepad.h"
#include "platform/term/capabilities.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// Lines of 20 to 120 columns of words, CR LF ended, `size` bytes in all.
std::string document(std::size_t size) {
    static const char* const words[] = {"invoice",  "the",    "folder", "printer", "a",
                                        "meeting",  "of",     "column", "kindly",  "draft",
                                        "postcode", "friday", "by",     "window",  "answer"};
    std::string text;
    std::size_t w = 0, line = 0;
    while (text.size() < size) {
        text += words[w++ % 15];
        const std::size_t width = 20 + (line * 37) % 100;
        if (text.size() - text.rfind('\n') > width) {
            text += "\r\n";
            ++line;
        } else {
            text += ' ';
        }
    }
    text.resize(size);
    return text;
}

void BM_EditorTypeKey(benchmark::State& state) {
    Headless h(25, 80);
    // The check composes every frame a second time; the program does not.
    h.app().setCheckPartialRedraws(false);
    h.screen().emulate(TerminalCaps::xterm256());
    frmSDINotePad& ed = h.app().form<frmSDINotePad>();
    h.run([&] { ed.show(); });
    TextBox& box = ed.activeEdit();
    h.run([&] { box.setText(document(32000)); });
    // The start of a line in the middle, as the side-by-side run types there.
    int at = 0;
    for (int i = 0; i < 194; ++i) at = static_cast<int>(box.text().find('\n', at)) + 1;
    h.run([&] { box.setSelStart(at); });
    h.screen().clearSent();
    const KeyEvent typed = charKey('x');
    const KeyEvent erase = keyOf(key::Backspace);
    bool insert = true;
    for (auto _ : state) {
        h.press(insert ? typed : erase);
        insert = !insert;
    }
    state.counters["bytes_per_key"] =
        double(h.screen().sent().size()) / double(state.iterations() > 0 ? state.iterations() : 1);
}

BENCHMARK(BM_EditorTypeKey);

}  // namespace
}  // namespace scrivex
