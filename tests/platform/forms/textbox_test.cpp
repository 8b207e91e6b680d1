// The text box on a headless screen: caret and selection rules, the length limit, the line
// model (CR LF, lone CR and LF, word wrap), editing keys, scrolling and the mouse.
#include "platform/forms/textbox.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/forms/appearance.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox_layout.h"
#include "support/headless.h"

namespace scrivex {
namespace {

class BoxForm : public Form {
  public:
    BoxForm() : Form("frmBox", FormStyle{false, false, false}) {
        static const ControlSpec table[] = {
            {ControlKind::TextBox, "txtEdit", -1, "", 0, 0, 10, 21, "", 0, 7},
            {ControlKind::TextBox, "txtOther", -1, "", 20, 0, 1, 10, "", 0, 7},
            {ControlKind::CommandButton, "cmdOK", -1, "", 22, 0, 1, 8, "OK", -1, -1, -1,
             cf::Default},
        };
        addControls(table);
    }
};

enum class Shape { Single, Wide, Wrap };

class TextBoxTest : public ::testing::Test {
  protected:
    // A box at the screen's top left; a wrap box of width w has w - 1 text columns.
    TextBox& open(Shape shape, int height = 10, int width = 21) {
        form_ = &h.app().form<BoxForm>();
        form_->move({0, 0, 25, 80});
        box_ = &form_->get<TextBox>("txtEdit");
        box_->setMultiLine(shape != Shape::Single);
        if (shape == Shape::Wide) box_->setScrollBars(TextBox::ScrollBars::Both);
        if (shape == Shape::Wrap) box_->setScrollBars(TextBox::ScrollBars::Vertical);
        box_->move({0, 0, height, width});
        box_->onChange = [this](int) { ++changes; };
        form_->show();
        box_->setFocus();
        h.runUntilIdle();
        return *box_;
    }
    // The first n cells of a screen row (the tests keep the text ASCII).
    std::string cells(int row, int n) { return h.row(row).substr(0, static_cast<std::size_t>(n)); }
    void press(int code, bool shift = false, bool ctrl = false) {
        h.press(keyOf(code, shift, ctrl));
    }

    Headless h;
    BoxForm* form_ = nullptr;
    TextBox* box_ = nullptr;
    int changes = 0;
};

TEST_F(TextBoxTest, CaretAndSelectionProperties) {
    TextBox& b = open(Shape::Single, 1, 30);
    b.setText("hello world");
    EXPECT_EQ(b.selStart(), 0);

    b.setSelStart(6);
    b.setSelLength(5);
    EXPECT_EQ(b.selText(), "world");
    b.setSelStart(2);  // moving the caret drops the selection
    EXPECT_EQ(b.selLength(), 0);
    EXPECT_EQ(b.selText(), "");

    b.setSelStart(99);  // clamped to the text
    EXPECT_EQ(b.selStart(), 11);
    b.setSelStart(-4);
    EXPECT_EQ(b.selStart(), 0);
    b.setSelStart(8);
    b.setSelLength(50);
    EXPECT_EQ(b.selLength(), 3);

    // Replacing the selection leaves the caret after the new text, nothing selected.
    b.setSelStart(0);
    b.setSelLength(5);
    b.setSelText("goodbye");
    EXPECT_EQ(b.text(), "goodbye world");
    EXPECT_EQ(b.selStart(), 7);
    EXPECT_EQ(b.selLength(), 0);
    // With nothing selected it inserts at the caret.
    b.setSelText(",");
    EXPECT_EQ(b.text(), "goodbye, world");
    EXPECT_EQ(b.selStart(), 8);

    // Typing replaces the selection.
    b.setSelStart(9);
    b.setSelLength(5);
    h.type("moon");
    EXPECT_EQ(b.text(), "goodbye, moon");
    EXPECT_EQ(b.caretPos(), 13);
}

TEST_F(TextBoxTest, LengthLimit) {
    TextBox& b = open(Shape::Wide);
    b.setText(std::string(40000, 'x'));
    EXPECT_EQ(b.text().size(), TextBox::kMaxLength);

    changes = 0;
    b.setSelStart(100);
    h.type("y");
    h.press(key::Enter);
    EXPECT_EQ(h.screen().beeps(), 2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(b.text(), std::string(TextBox::kMaxLength, 'x'));

    // Over a selection there is room again.
    b.setSelLength(3);
    h.type("y");
    EXPECT_EQ(b.text().size(), TextBox::kMaxLength - 2);
    EXPECT_EQ(h.screen().beeps(), 2);

    // The program's insert is cut to what fits.
    b.setSelText("abcdef");
    EXPECT_EQ(b.text().size(), TextBox::kMaxLength);
    EXPECT_EQ(b.text().substr(100, 3), "yab");
}

TEST_F(TextBoxTest, ChangeFiresOnlyWhenTheTextChanges) {
    TextBox& b = open(Shape::Wide);
    struct Step {
        const char* what;
        std::function<void()> act;
        int changes;
    };
    const std::vector<Step> steps = {
        {"setText new", [&] { b.setText("abc"); }, 1},
        {"setText same", [&] { b.setText("abc"); }, 0},
        {"Backspace at start", [&] { press(key::Backspace); }, 0},
        {"typing", [&] { h.type("x"); }, 1},
        {"Delete at end",
         [&] {
             press(key::End, false, true);
             press(key::Delete);
         },
         0},
        {"arrow keys",
         [&] {
             press(key::Left);
             press(key::Home);
         },
         0},
        {"same byte over itself",
         [&] {
             b.setSelLength(1);
             h.type("x");
         },
         0},
        {"empty insert", [&] { b.setSelText(""); }, 0},
        {"Delete",
         [&] {
             press(key::Home);
             press(key::Delete);
         },
         1},
        {"setSelText", [&] { b.setSelText("q"); }, 1},
    };
    for (const Step& s : steps) {
        changes = 0;
        s.act();
        EXPECT_EQ(changes, s.changes) << s.what;
    }
    EXPECT_EQ(b.text(), "qabc");
}

TEST_F(TextBoxTest, WordWrapAtTheLastSpaceThatFits) {
    struct Case {
        const char* text;
        std::vector<std::string> rows;  // first 10 cells of each row
    };
    const std::vector<Case> cases = {
        {"the quick brown fox jumps", {"the quick ", "brown fox ", "jumps     "}},
        {"a b c d e f g h i j k l", {"a b c d e ", "f g h i j ", "k l       "}},
        // A word longer than the width breaks at the width.
        {"abcdefghijklmnopqrstuvwxyz", {"abcdefghij", "klmnopqrst", "uvwxyz    "}},
        {"go abcdefghijklmn", {"go        ", "abcdefghij", "klmn      "}},
        // Spaces at the wrap point stay on the upper line, past its edge.
        {"hello        world", {"hello     ", "world     "}},
        // Exactly full, then a space.
        {"abcdefghij klm", {"abcdefghij", "klm       "}},
        // Line breaks still end lines.
        {"ab\r\ncd efghijkl mn", {"ab        ", "cd        ", "efghijkl  ", "mn        "}},
    };
    TextBox& b = open(Shape::Wrap, 6, 11);  // 10 text columns beside the bar
    for (const Case& c : cases) {
        b.setText(c.text);
        h.runUntilIdle();
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(cells(static_cast<int>(r), 10), c.rows[r]) << c.text << " row " << r;
        EXPECT_EQ(b.displayLineCount(), static_cast<int>(c.rows.size())) << c.text;
    }

    // The caret after the hanging spaces is at the start of the next row.
    b.setText("hello        world");
    b.setSelStart(13);
    h.runUntilIdle();
    EXPECT_EQ(h.screen().caretShown(), (Point{1, 0}));
    // End on a wrapped row puts the caret at its end, not on the next row.
    press(key::Home, false, true);
    press(key::End);
    EXPECT_EQ(b.caretPos(), 13);
    EXPECT_EQ(h.screen().caretShown(), (Point{0, 9}));
}

// Each step is also checked against a full composition. The view and the count of lines
// stay, so only the rows laid out afresh are drawn, whether the widest line grows (a
// word-wrap box shows it nowhere) or a wider last line (blanks hanging past the edge) keeps
// it; every row that changed must show it.
TEST_F(TextBoxTest, TypingRewrapsTheFollowingLines) {
    const std::string paragraph = "aaaa bbbb cccc dddd eeee";
    for (const std::string& text : {paragraph, paragraph + "\r\nw" + std::string(20, ' ') + "w"}) {
        TextBox& b = open(Shape::Wrap, 6, 11);
        b.setText(text);
        h.runUntilIdle();
        EXPECT_EQ(cells(0, 10), "aaaa bbbb ");
        b.setSelStart(0);
        h.type("xx");  // "xxaaaa" pushes "bbbb" to the next row, and so on
        EXPECT_EQ(cells(0, 10), "xxaaaa    ");
        EXPECT_EQ(cells(1, 10), "bbbb cccc ");
        EXPECT_EQ(cells(2, 10), "dddd eeee ");
        press(key::Backspace);
        press(key::Backspace);
        EXPECT_EQ(cells(0, 10), "aaaa bbbb ");
        EXPECT_EQ(cells(1, 10), "cccc dddd ");
        EXPECT_EQ(cells(2, 10), "eeee      ");
    }
}

TEST_F(TextBoxTest, LineBreaksKeepTheirBytesAndCountAsOneStep) {
    TextBox& b = open(Shape::Wide);
    const std::string text = "ab\r\ncd\ref\ngh";
    b.setText(text);
    h.runUntilIdle();
    EXPECT_EQ(cells(0, 2), "ab");
    EXPECT_EQ(cells(1, 2), "cd");
    EXPECT_EQ(cells(2, 2), "ef");
    EXPECT_EQ(cells(3, 2), "gh");
    EXPECT_EQ(b.text(), text);
    EXPECT_EQ(b.displayLineCount(), 4);

    b.setSelStart(2);
    press(key::Right);
    EXPECT_EQ(b.caretPos(), 4);  // over CR LF in one step
    press(key::Left);
    EXPECT_EQ(b.caretPos(), 2);
    b.setSelStart(3);  // never between CR and LF
    EXPECT_EQ(b.selStart(), 2);
    b.setSelStart(6);
    press(key::Right);
    EXPECT_EQ(b.caretPos(), 7);  // a lone CR is one byte

    b.setSelStart(4);
    press(key::Backspace);
    EXPECT_EQ(b.text(), "abcd\ref\ngh");
    EXPECT_EQ(b.caretPos(), 2);
    press(key::Enter);
    EXPECT_EQ(b.text(), text);
    b.setSelStart(2);
    press(key::Delete);
    EXPECT_EQ(b.text(), "abcd\ref\ngh");

    // Shift+Right over a pair selects both bytes.
    b.setText(text);
    b.setSelStart(2);
    press(key::Right, true);
    EXPECT_EQ(b.selText(), "\r\n");
}

TEST_F(TextBoxTest, NavigationKeys) {
    TextBox& b = open(Shape::Wide);
    b.setText("one two  three\r\nfour\r\nfive six");
    struct Case {
        int start;
        int code;
        bool shift, ctrl;
        int caret;
        int selLength;
    };
    const std::vector<Case> cases = {
        {5, key::Home, false, false, 0, 0},
        {5, key::End, false, false, 14, 0},
        {18, key::Home, false, true, 0, 0},
        {2, key::End, false, true, 30, 0},
        {0, key::Right, false, true, 4, 0},    // to the next word
        {4, key::Right, false, true, 9, 0},    // over a run of blanks
        {9, key::Right, false, true, 14, 0},   // to the line end
        {14, key::Right, false, true, 16, 0},  // over the line break
        {11, key::Left, false, true, 9, 0},
        {9, key::Left, false, true, 4, 0},
        {16, key::Left, false, true, 14, 0},
        {10, key::Down, false, false, 20, 0},  // "four" is shorter: its end
        {18, key::Up, false, false, 2, 0},     // same column
        {0, key::Down, false, false, 16, 0},
        {25, key::Down, false, false, 25, 0},  // last line: stays
        {5, key::Right, true, false, 6, 1},
        {5, key::End, true, false, 14, 9},
        {5, key::Home, true, false, 0, 5},
        {5, key::End, true, true, 30, 25},
        {4, key::Down, true, false, 20, 16},
    };
    for (const Case& c : cases) {
        b.setSelStart(c.start);
        press(c.code, c.shift, c.ctrl);
        EXPECT_EQ(b.caretPos(), c.caret) << "key " << c.code << " from " << c.start;
        EXPECT_EQ(b.selLength(), c.selLength) << "key " << c.code << " from " << c.start;
    }

    // The selection follows the moving end; the anchor stays.
    b.setSelStart(6);
    press(key::Right, true);
    press(key::Right, true);
    press(key::Left, true);
    press(key::Left, true);
    press(key::Left, true);
    EXPECT_EQ(b.selStart(), 5);
    EXPECT_EQ(b.selLength(), 1);
    EXPECT_EQ(b.caretPos(), 5);
    // Up/Down keep the column they started from across a short line.
    b.setSelStart(6);
    press(key::Down);
    press(key::Down);
    EXPECT_EQ(b.caretPos(), 22 + 6);
}

TEST_F(TextBoxTest, PageDownAndUp) {
    TextBox& b = open(Shape::Wide, 11, 21);  // 10 text rows above the horizontal bar
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    b.setText(text);
    b.setSelStart(2);
    press(key::PageDown);
    EXPECT_EQ(b.firstRow(), 10);
    EXPECT_EQ(b.caretPos(), static_cast<int>(text.find("line 10")) + 2);
    EXPECT_EQ(cells(0, 7), "line 10");
    press(key::PageDown, true);
    EXPECT_EQ(b.selText().substr(0, 7), "ne 10\r\n");
    press(key::PageUp);
    press(key::PageUp);
    EXPECT_EQ(b.firstRow(), 0);
    EXPECT_EQ(b.caretPos(), 2);
    press(key::End, false, true);
    EXPECT_EQ(b.firstRow(), 100 - 9);  // the empty last line at the bottom
}

TEST_F(TextBoxTest, EnterAndTabInMultiLineAndSingleLine) {
    TextBox& b = open(Shape::Wide);
    int clicks = 0;
    form_->get<CommandButton>("cmdOK").onClick = [&](int) { ++clicks; };
    h.type("a");
    press(key::Tab);
    h.type("b");
    press(key::Enter);
    EXPECT_EQ(b.text(), "a\tb\r\n");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cells(0, 10), "a       b ");  // TAB to the next multiple of 8
    EXPECT_TRUE(b.hasFocus());

    TextBox& other = form_->get<TextBox>("txtOther");
    other.setFocus();
    h.type("x");
    press(key::Enter);  // not taken: the default button gets it
    EXPECT_EQ(other.text(), "x");
    EXPECT_EQ(clicks, 1);
    press(key::Tab);  // not taken: the focus moves on
    EXPECT_EQ(other.text(), "x");
    EXPECT_FALSE(other.hasFocus());
}

TEST_F(TextBoxTest, KeyPressMayChangeOrSwallowTheCharacter) {
    TextBox& b = open(Shape::Single, 1, 20);
    b.onKeyPress = [](int, int& ascii) {
        if (ascii == 'q') ascii = 0;
        if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
    };
    h.type("aqb");
    EXPECT_EQ(b.text(), "AB");
}

// The wide box jumps sideways by half its width, so the caret lands in the middle of the view.
// Typing that widens the widest line while the view stands still moves the horizontal
// thumb (checked, as every step, against a full composition).
TEST_F(TextBoxTest, WideningTheWidestLineMovesTheHorizontalThumb) {
    TextBox& b = open(Shape::Wide, 4, 21);  // 20 text columns, the bar on row 3
    b.setText(std::string(30, 'a') + "\r\nshort");
    for (int i = 0; i < 20; ++i) press(key::Right);
    ASSERT_EQ(b.firstCol(), 10);
    auto thumb = [&] {
        for (int c = 1; c < 20; ++c)
            if (h.cell(3, c).ch == 219) return c;
        return -1;
    };
    const int before = thumb();
    h.type(std::string(9, 'x'));
    EXPECT_EQ(b.firstCol(), 10);
    EXPECT_LT(thumb(), before);
}

TEST_F(TextBoxTest, WideBoxScrollsSidewaysInSteps) {
    TextBox& b = open(Shape::Wide, 4, 21);  // 20 text columns, 3 rows, a jump of 10
    h.type(std::string(19, 'a'));
    EXPECT_EQ(b.firstCol(), 0);  // the caret on the last cell still fits
    h.type("b");
    EXPECT_EQ(b.firstCol(), 10);  // just past the right edge
    EXPECT_EQ(h.screen().caretShown(), (Point{0, 10}));
    EXPECT_EQ(cells(0, 11), "aaaaaaaaab ");
    h.type(std::string(9, 'c'));
    EXPECT_EQ(b.firstCol(), 10);  // the next keys leave the view where it is
    h.type("d");
    EXPECT_EQ(b.firstCol(), 20);

    // A 300-character line: End puts its end mid-view, Home goes back to the start.
    std::string line;
    for (int i = 0; i < 300; ++i) line += static_cast<char>('a' + i % 26);
    b.setText(line + "\r\nshort");
    press(key::End);
    EXPECT_EQ(b.caretPos(), 300);
    EXPECT_EQ(b.firstCol(), 290);
    EXPECT_EQ(h.screen().caretShown(), (Point{0, 10}));
    EXPECT_EQ(cells(0, 11), line.substr(290) + " ");
    EXPECT_EQ(h.cell(3, 18).ch, 219);  // the horizontal thumb at the far end
    press(key::Home);
    EXPECT_EQ(b.firstCol(), 0);
    EXPECT_EQ(cells(0, 20), line.substr(0, 20));
    EXPECT_EQ(h.cell(3, 1).ch, 219);

    // Left past the view's left edge jumps back by half the width.
    press(key::End);
    for (int i = 0; i < 11; ++i) press(key::Left);
    EXPECT_EQ(b.caretPos(), 289);
    EXPECT_EQ(b.firstCol(), 280);
    EXPECT_EQ(h.screen().caretShown(), (Point{0, 9}));

    // A selection made with Shift+End across the jump: the selected cells in view are
    // inverted, the caret is at the line's end, and the anchor stays where it was.
    b.setSelStart(5);
    press(key::End, true);
    EXPECT_EQ(b.selStart(), 5);
    EXPECT_EQ(b.selLength(), 295);
    EXPECT_EQ(b.firstCol(), 290);
    h.runUntilIdle();
    EXPECT_EQ(h.cell(0, 9).bg, 0);  // the last selected character
    EXPECT_EQ(h.cell(0, 10).bg, 7);
    press(key::Home, true);
    EXPECT_EQ(b.selStart(), 0);
    EXPECT_EQ(b.selLength(), 5);
    EXPECT_EQ(b.firstCol(), 0);

    // The scroll bar's arrows and a click on the text work from the jumped view.
    press(key::End);
    h.click(3, 0);  // left arrow
    EXPECT_EQ(b.firstCol(), 289);
    h.click(3, 19);  // right arrow: already past the widest line's end
    EXPECT_EQ(b.firstCol(), 289);
    h.click(0, 3);
    EXPECT_EQ(b.caretPos(), 292);
    EXPECT_EQ(b.firstCol(), 289);
    h.click(1, 3);  // the short line lies left of the view: the caret goes to its end
    EXPECT_EQ(b.caretPos(), 307);
    EXPECT_EQ(b.firstCol(), 0);
}

TEST_F(TextBoxTest, MouseClickDragDoubleClickAndWheel) {
    TextBox& b = open(Shape::Wide, 6, 21);
    b.setText("alpha beta gamma\r\nsecond line\r\nthird");
    h.click(1, 3);
    EXPECT_EQ(b.caretPos(), 18 + 3);
    h.click(0, 19);  // past the end of the line
    EXPECT_EQ(b.caretPos(), 16);
    h.drag(0, 6, 1, 6);
    EXPECT_EQ(b.selStart(), 6);
    EXPECT_EQ(b.selText(), "beta gamma\r\nsecond");
    h.doubleClick(0, 8);
    EXPECT_EQ(b.selText(), "beta");
    h.doubleClick(2, 4);
    EXPECT_EQ(b.selText(), "third");
    // Punctuation is no part of the word beside it, and Ctrl+arrows step over it as a run.
    b.setText("Hello wr, this");
    h.doubleClick(0, 7);
    EXPECT_EQ(b.selText(), "wr");
    b.setSelStart(6);
    for (int expected : {8, 10}) {
        press(key::Right, false, true);
        EXPECT_EQ(b.caretPos(), expected);
    }
    for (int expected : {8, 6}) {
        press(key::Left, false, true);
        EXPECT_EQ(b.caretPos(), expected);
    }

    std::string many;
    for (int i = 0; i < 40; ++i) many += "row\r\n";
    b.setText(many);
    h.screen().queue(MouseEvent{MouseEvent::Kind::WheelDown, 2, 2});
    h.runUntilIdle();
    EXPECT_EQ(b.firstRow(), 3);
    EXPECT_EQ(b.caretPos(), 0);  // the wheel scrolls without moving the caret
    h.screen().queue(MouseEvent{MouseEvent::Kind::WheelUp, 2, 2});
    h.runUntilIdle();
    EXPECT_EQ(b.firstRow(), 0);
}

TEST_F(TextBoxTest, SelectionScrollBarsAndBorderAreDrawn) {
    TextBox& b = open(Shape::Wide, 5, 12);
    b.setText("abcdef");
    b.setSelStart(1);
    b.setSelLength(2);
    h.runUntilIdle();
    EXPECT_EQ(h.cell(0, 0).fg, 0);
    EXPECT_EQ(h.cell(0, 0).bg, 7);
    EXPECT_EQ(h.cell(0, 1).fg, 7);  // inverted
    EXPECT_EQ(h.cell(0, 1).bg, 0);
    EXPECT_EQ(h.cell(0, 3).bg, 7);

    const ScreenAppearance& look = h.app().appearance();
    const Cell up = h.cell(0, 11);
    EXPECT_EQ(up.ch, 24);
    EXPECT_EQ(up.fg, look.get(look::ScrollFg));
    EXPECT_EQ(up.bg, look.get(look::ScrollBg));
    EXPECT_EQ(h.cell(1, 11).ch, 219);  // thumb at the top
    EXPECT_EQ(h.cell(2, 11).ch, 176);
    EXPECT_EQ(h.cell(3, 11).ch, 25);
    EXPECT_EQ(h.cell(4, 0).ch, 27);
    EXPECT_EQ(h.cell(4, 10).ch, 26);

    // A bordered single-line box: frame around, text on the middle row.
    TextBox& other = form_->get<TextBox>("txtOther");
    other.setBorder(true);
    other.move({20, 0, 3, 10});
    other.setText("hi");
    h.runUntilIdle();
    EXPECT_EQ(h.row(21).substr(0, 5), "\u2502hi");
    EXPECT_EQ(h.row(20).substr(0, 3), "\u250c");
    other.setFocus();
    h.runUntilIdle();
    EXPECT_EQ(h.screen().caretShown(), (Point{21, 1}));
}

// The layout kept edit by edit equals a fresh layout of the same text.
TEST(TextLayoutTest, IncrementalUpdateMatchesFullLayout) {
    const std::string alphabet = "ab   cd\r\n\r\n\t";
    for (TextLayout::Mode mode : {TextLayout::Mode::Wide, TextLayout::Mode::Wrap}) {
        std::mt19937 rng(7);
        std::string text;
        TextLayout live;
        live.reset(text, mode, 9);
        for (int step = 0; step < 3000; ++step) {
            const int n = static_cast<int>(text.size());
            const int from = std::uniform_int_distribution<int>(0, n)(rng);
            const int removed = std::uniform_int_distribution<int>(0, std::min(4, n - from))(rng);
            std::string ins;
            const int len = std::uniform_int_distribution<int>(0, n > 300 ? 2 : 12)(rng);
            for (int i = 0; i < len; ++i)
                ins += alphabet[std::uniform_int_distribution<std::size_t>(
                    0, alphabet.size() - 1)(rng)];
            const std::string before = text;
            std::vector<std::string> shown;
            for (int i = 0; i < live.lineCount(); ++i)
                shown.push_back(
                    before.substr(static_cast<std::size_t>(live.line(i).start),
                                  static_cast<std::size_t>(live.line(i).end - live.line(i).start)));
            text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(removed), ins);
            const TextLayout::Relaid relaid =
                live.update(text, from, removed, static_cast<int>(ins.size()));

            TextLayout fresh;
            fresh.reset(text, mode, 9);
            ASSERT_EQ(live.lineCount(), fresh.lineCount()) << "step " << step;
            ASSERT_EQ(live.widest(), fresh.widest()) << "step " << step;
            for (int i = 0; i < fresh.lineCount(); ++i) {
                ASSERT_EQ(live.line(i).start, fresh.line(i).start) << "step " << step;
                ASSERT_EQ(live.line(i).end, fresh.line(i).end) << "step " << step;
                ASSERT_EQ(live.line(i).width, fresh.line(i).width) << "step " << step;
            }
            // With as many lines as before, a line outside the ones laid out afresh shows
            // what it showed: only those rows need drawing again.
            if (static_cast<int>(shown.size()) == live.lineCount())
                for (int i = 0; i < live.lineCount(); ++i) {
                    if (i >= relaid.first && i < relaid.first + relaid.count) continue;
                    ASSERT_EQ(text.substr(
                                  static_cast<std::size_t>(live.line(i).start),
                                  static_cast<std::size_t>(live.line(i).end - live.line(i).start)),
                              shown[static_cast<std::size_t>(i)])
                        << "step " << step << " line " << i;
                }
        }
    }
}

}  // namespace
}  // namespace scrivex
