#include "editor/startup.h"

#include <array>
#include <string_view>

#include "accessories/controlpanel/control_panel.h"
#include "editor/sdi_notepad.h"
#include "platform/forms/application.h"

namespace scrivex {

namespace {

constexpr Colour kBlack = 0;
constexpr Colour kGreen = 2;
constexpr Colour kCyan = 3;
constexpr Colour kRed = 4;
constexpr Colour kLightGrey = 7;

constexpr char kShade = '\xB2';  // 178, the body of a stroke
constexpr char kHalf = '\xDD';   // 221, closes a stroke on the right
constexpr char kRule = '\xC4';   // 196
constexpr int kLogoColumn = 4;   // blanks before the logo: it starts in column 5
constexpr int kLetterGap[] = {3, 3, 4, 3, 3, 3};

// The letters in a drawing alphabet: '#' a shaded cell, '|' the half block that closes a
// stroke, ' ' a blank. A row shorter than its letter is padded with blanks.
struct Letter {
    int width;
    std::array<const char*, 5> rows;
};

constexpr Letter kLetters[] = {
    {6, {"#####|", "###|  ", "#####|", "  ###|", "#####|"}},                            // S
    {6, {"#####|", "###|  ", "###|  ", "###|  ", "#####|"}},                            // C
    {9, {"########|", "###| ###|", "########|", "###|###| ", "###| ###|"}},             // R
    {4, {"###|", "###|", "###|", "###|", "###|"}},                                      // I
    {10, {"###|  ###|", "###|  ###|", " ###|###| ", "  ######| ", "   ###|   "}},       // V
    {6, {"#####|", "###|  ", "####| ", "###|  ", "#####|"}},                            // E
    {11, {"###|   ###|", " ###| ###| ", "    ###|   ", " ###| ###| ", "###|   ###|"}},  // X
};

std::string barLine() {
    return std::string(4, ' ') + std::string(69, kShade);
}

}  // namespace

std::vector<std::string> logoRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 5; ++r) {
        std::string line(kLogoColumn, ' ');
        for (std::size_t i = 0; i < std::size(kLetters); ++i) {
            if (i > 0) line.append(kLetterGap[i - 1], ' ');
            std::string_view cells = kLetters[i].rows[r];
            for (char p : cells) line += p == '#' ? kShade : p == '|' ? kHalf : ' ';
            line.append(kLetters[i].width - cells.size(), ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        rows.push_back(std::move(line));
    }
    return rows;
}

void printBanner(TextScreen& screen) {
    // The plain text screen is the mode of a TextScreen; clearing it in red on black
    // leaves the whole screen black.
    screen.setColour(kRed, kBlack);
    screen.clear();
    for (int i = 0; i < 5; ++i) screen.printLine("");
    // The logo and its bar.
    screen.setColour(kCyan, kBlack);
    for (const std::string& row : logoRows()) screen.printLine(row);
    screen.printLine("");
    screen.printLine(barLine());
    // The title and its rule.
    screen.setColour(kGreen, kBlack);
    screen.printLine("");
    screen.printLine("                               SCRIVEX V2.10");
    screen.printLine(std::string(21, ' ') + std::string(34, kRule));
    screen.setColour(kRed, kBlack);
    screen.printLine("");
    screen.setColour(kCyan, kBlack);
    screen.printLine(barLine());
    screen.printLine("");
    // The prompt.
    screen.setColour(kLightGrey, kBlack);
    screen.printLine("");
    screen.printLine(std::string(55, ' ') + "press space bar...");
}

void runStartup(TextScreen& screen, const std::optional<std::string>& file) {
    printBanner(screen);
    // Any key, not only the space bar; no time-out.
    screen.waitForKey();
    // The control panel loads hidden: its load step applies the saved screen settings, so the
    // editor is drawn in them.
    app().form<frmControlPanel>();
    frmSDINotePad& editor = app().form<frmSDINotePad>();
    editor.show();
    if (file) editor.OpenStartFile(*file);
}

int runScrivex(Terminal& terminal, Clock& clock, const std::optional<std::string>& file) {
    Application application(terminal, clock);
    TextScreen screen(terminal);
    try {
        runStartup(screen, file);
    } catch (const EndProgram&) {
        return 0;
    }
    return application.run();
}

}  // namespace scrivex
