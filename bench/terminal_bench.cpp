// Bytes the terminal writer sends for one typed character on an 80x25 editor screen: a framed
// window, title and menu bar, and a text box 78 columns wide whose right-hand column is its
// scroll bar, inside the window's border. Reported as counters (bytes per keystroke); the
// time is that of the diff itself.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/term/ansi_writer.h"

namespace scrivex {
namespace {

struct EditorScreen {
    CellBuffer frame{25, 80};
    std::vector<std::string> lines;

    EditorScreen() {
        for (int r = 0; r < 22; ++r)
            lines.push_back("Line " + std::to_string(r) +
                            ": the quick brown fox jumps over the lazy dog and keeps on running "
                            "past the edge of the box");
        compose();
    }
    void compose() {
        frame.fill(Cell{' ', 0, 7});
        for (int c = 0; c < 80; ++c) frame.at(0, c) = frame.at(24, c) = Cell{0xCD, 15, 1};
        for (int r = 1; r < 24; ++r) frame.at(r, 0) = frame.at(r, 79) = Cell{0xBA, 15, 1};
        std::string menu = " File  Edit  Search  Options  Help";
        for (std::size_t i = 0; i < menu.size(); ++i) frame.at(1, 1 + int(i)).ch = menu[i];
        for (int r = 0; r < 22; ++r) {
            const std::string& s = lines[r];
            for (int c = 0; c < 77; ++c)
                frame.at(2 + r, 1 + c) = Cell{std::uint8_t(c < int(s.size()) ? s[c] : ' '), 7, 1};
            frame.at(2 + r, 78) = Cell{std::uint8_t(r == 0 ? 24 : r == 21 ? 25 : 176), 1, 7};
        }
    }
};

// Types characters into line 5 (screen row 7). At the end: the line grows from 40 columns
// and starts over before the box's edge. In the middle (text column `column`): the line runs
// past the box, and each keystroke inserts at the column and drops the line's last character
// (off screen), so every keystroke is alike.
void typeAt(benchmark::State& state, int column, bool slides) {
    TerminalCaps caps = TerminalCaps::xterm256();
    if (!slides) caps.ich = caps.ich1 = caps.dch = caps.dch1 = "";
    EditorScreen ed;
    bool atEnd = column < 0;
    if (atEnd) ed.lines[5].resize(40);
    ed.compose();
    AnsiWriter writer(caps, 25, 80);
    writer.setFrame(ed.frame);
    writer.setCaret(Point{7, 1 + int(ed.lines[5].size())});
    writer.flush();
    std::uint64_t bytes0 = writer.stats().bytesWritten;
    std::int64_t keys = 0;
    const char typed[] = "abcdefghijklmnopqrstuvwxyz";
    for (auto _ : state) {
        std::string& line = ed.lines[5];
        char ch = typed[keys % 26];
        int caretCol;
        if (atEnd) {
            if (line.size() >= 70) line.resize(40);
            line.push_back(ch);
            caretCol = 1 + int(line.size());
        } else {
            line.insert(line.begin() + column, ch);
            line.pop_back();
            caretCol = 2 + column;
        }
        ed.compose();
        writer.setFrame(ed.frame);
        writer.setCaret(Point{7, caretCol});
        benchmark::DoNotOptimize(writer.flush().data());
        ++keys;
    }
    state.counters["bytes_per_key"] =
        double(writer.stats().bytesWritten - bytes0) / double(keys > 0 ? keys : 1);
}

void BM_TypeAtEndOfLine(benchmark::State& state) {
    typeAt(state, -1, true);
}
void BM_TypeInMiddleOfLine(benchmark::State& state) {
    typeAt(state, 10, true);
}
void BM_TypeInMiddleOfLinePlainDiff(benchmark::State& state) {
    typeAt(state, 10, false);
}

BENCHMARK(BM_TypeAtEndOfLine);
BENCHMARK(BM_TypeInMiddleOfLine);
BENCHMARK(BM_TypeInMiddleOfLinePlainDiff);

}  // namespace
}  // namespace scrivex
