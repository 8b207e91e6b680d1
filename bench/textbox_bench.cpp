// One keystroke in a full-screen text box holding a document at the length limit, in the
// wide and the word-wrap box, including composing the 80x25 screen and the terminal writer's
// diff (as for xterm-256color), whose bytes per key are reported. Goal: under 50 us of CPU.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/forms/form.h"
#include "platform/forms/textbox.h"
#include "platform/term/ansi_writer.h"
#include "support/headless.h"

namespace scrivex {
namespace {

class BenchForm : public Form {
  public:
    BenchForm() : Form("frmBench", FormStyle{false, false, false}) {
        static const ControlSpec table[] = {
            {ControlKind::TextBox, "txtEdit", -1, "", 0, 0, 25, 80, "", 0, 7},
        };
        addControls(table);
    }
};

// Prose in paragraphs of about 600 bytes (so the word-wrap box wraps them into many rows),
// separated by blank lines, `size` bytes in all.
std::string document(std::size_t size) {
    static const char* const words[] = {"the",   "quick",     "brown", "fox",   "jumps",   "over",
                                        "a",     "lazy",      "dog",   "while", "editors", "format",
                                        "every", "paragraph", "of",    "text"};
    std::string text;
    std::size_t w = 0;
    std::size_t para = 0;
    while (text.size() < size) {
        text += words[w++ % (sizeof words / sizeof *words)];
        para += 1;
        if (para % 100 == 0) {
            text += "\r\n\r\n";
        } else {
            text += ' ';
        }
    }
    text.resize(size);
    return text;
}

struct Fixture {
    explicit Fixture(bool wrap, std::size_t size) {
        form = &h.app().form<BenchForm>();
        form->move({0, 0, 25, 80});
        box = &form->get<TextBox>("txtEdit");
        box->setMultiLine(true);
        box->setScrollBars(wrap ? TextBox::ScrollBars::Vertical : TextBox::ScrollBars::Both);
        form->show();
        box->setFocus();
        box->setText(document(size));
        h.runUntilIdle();
    }
    // One key, the screen composed and sent through the terminal writer.
    void key(const KeyEvent& k) {
        form->handleKey(k);
        present();
    }
    void present() {
        writer.setFrame(h.app().compose());
        benchmark::DoNotOptimize(writer.flush().data());
    }
    void start(benchmark::State& s) {
        present();
        state = &s;
        bytes0 = writer.stats().bytesWritten;
    }
    ~Fixture() {
        if (state != nullptr && state->iterations() > 0)
            state->counters["bytes_per_key"] =
                double(writer.stats().bytesWritten - bytes0) / double(state->iterations());
    }

    Headless h{25, 80};
    BenchForm* form = nullptr;
    TextBox* box = nullptr;
    AnsiWriter writer{TerminalCaps::xterm256(), 25, 80};
    benchmark::State* state = nullptr;
    std::uint64_t bytes0 = 0;
};

// Types a character in the middle of a paragraph, then erases it with Backspace: every
// iteration is one keystroke that changes the text (one byte short of the limit, so the
// typed character is accepted).
void BM_TypeCharacter(benchmark::State& state, bool wrap) {
    Fixture f(wrap, TextBox::kMaxLength - 1);
    const int middle = static_cast<int>(f.box->text().find("lazy", 16000));
    f.box->setSelStart(middle);
    const KeyEvent typed = charKey('x');
    const KeyEvent erase = keyOf(key::Backspace);
    bool insert = true;
    f.start(state);
    for (auto _ : state) {
        f.key(insert ? typed : erase);
        insert = !insert;
    }
    if (f.box->text().size() < TextBox::kMaxLength - 1) state.SkipWithError("text lost");
}

void BM_MoveCaretRight(benchmark::State& state, bool wrap) {
    Fixture f(wrap, TextBox::kMaxLength);
    f.box->setSelStart(16000);
    const KeyEvent right = keyOf(key::Right);
    f.start(state);
    for (auto _ : state) {
        f.key(right);
        if (f.box->caretPos() >= TextBox::kMaxLength) f.box->setSelStart(0);
    }
}

void BM_PageDown(benchmark::State& state, bool wrap) {
    Fixture f(wrap, TextBox::kMaxLength);
    const KeyEvent pageDown = keyOf(key::PageDown);
    const KeyEvent top = keyOf(key::Home, false, true);
    bool atBottom = false;
    f.start(state);
    for (auto _ : state) {
        const int before = f.box->caretPos();
        f.key(atBottom ? top : pageDown);
        atBottom = !atBottom && f.box->caretPos() == before;
    }
}

// A key that makes the wide box's view jump sideways, in both directions by turns: Right on
// the last visible column, then Left on the first, in paragraphs long enough that every row
// shows text either way. The composed screen goes through the terminal writer (as for
// xterm-256color).
void BM_SidewaysJump(benchmark::State& state) {
    Fixture f(false, TextBox::kMaxLength);
    const int cols = f.box->visibleCols();
    const int start = static_cast<int>(f.box->text().find("\r\n\r\n", 16000)) + 4;
    f.box->setSelStart(start + cols - 1);
    const KeyEvent right = keyOf(key::Right);
    const KeyEvent left = keyOf(key::Left);
    bool goRight = true;
    f.start(state);
    for (auto _ : state) {
        const int before = f.box->firstCol();
        f.key(goRight ? right : left);
        if (f.box->firstCol() == before) state.SkipWithError("the view did not move");
        // Back to the other edge of the new view, which moves nothing.
        f.box->setSelStart(start + (goRight ? f.box->firstCol() : cols - 1));
        goRight = !goRight;
    }
}

BENCHMARK_CAPTURE(BM_TypeCharacter, wide, false);
BENCHMARK_CAPTURE(BM_TypeCharacter, wordwrap, true);
BENCHMARK_CAPTURE(BM_MoveCaretRight, wide, false);
BENCHMARK_CAPTURE(BM_MoveCaretRight, wordwrap, true);
BENCHMARK_CAPTURE(BM_PageDown, wide, false);
BENCHMARK_CAPTURE(BM_PageDown, wordwrap, true);
BENCHMARK(BM_SidewaysJump);

}  // namespace
}  // namespace scrivex
