/*
 * Checks the startup banner cell by cell on a screen of 25 rows and 80 columns, then the step from
 * the banner to a running editor. BannerTest prints the banner in SetUp, and its tests read the
 * resulting buffer for the fixed lines, the shape of the logo and the colours. The last test runs
 * the whole startup with one key waiting and looks at which forms are loaded and which is shown.
 */
#include "editor/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "accessories/controlpanel/control_panel.h"
#include "editor/sdi_notepad.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// Unsigned, because both values are above 127 and could never equal a plain char where that type
// is signed.
constexpr unsigned char kShade = 178, kHalf = 221;

std::string rowText(const CellBuffer& b, int r) {
    std::string s;
    for (int c = 0; c < b.cols(); ++c) s += static_cast<char>(b.at(r, c).ch);
    // Drops the blanks at the end. On a blank row the search gives npos, and npos + 1 wraps to 0,
    // so the whole string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class BannerTest : public testing::Test {
  protected:
    void SetUp() override { printBanner(text); }
    // Declared before text, which is built on it.
    HeadlessScreen screen{25, 80};
    TextScreen text{screen};
};

TEST_F(BannerTest, LinesInOrder) {
    const CellBuffer& b = text.buffer();
    // 4 blanks and 69 shaded cells, so the bar covers columns 4 to 72 counted from 0.
    const std::string bar = std::string(4, ' ') + std::string(69, '\xB2');
    const std::string expected[] = {
        "",
        "",
        "",
        "",
        "",  // five empty lines, then the logo (checked below)
        "?",
        "?",
        "?",
        "?",
        "?",
        "",
        bar,
        "",
        "                               SCRIVEX V2.10",
        std::string(21, ' ') + std::string(34, '\xC4'),
        "",
        bar,
        "",
        "",
        "                                                       press space bar...",
        "",
        "",
        "",
        "",
        "",
    };
    for (int r = 0; r < 25; ++r) {
        if (expected[r] == "?") continue;
        EXPECT_EQ(rowText(b, r), expected[r]) << "row " << r;
    }
}

TEST_F(BannerTest, LogoFollowsTheLetteringRules) {
    const CellBuffer& b = text.buffer();
    std::size_t longest = 0;
    int firstColumn = 80;
    // Marks each column that has ink in at least one of the five logo rows; the letters are told
    // apart from this further down.
    std::vector<bool> used(80, false);
    for (int r = 5; r < 10; ++r) {
        std::string row = rowText(b, r);
        longest = std::max(longest, row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            unsigned char ch = static_cast<unsigned char>(row[c]);
            ASSERT_TRUE(ch == ' ' || ch == kShade || ch == kHalf) << "row " << r << " col " << c;
            if (ch == ' ') continue;
            used[c] = true;
            firstColumn = std::min(firstColumn, static_cast<int>(c));
            // Every stroke: at least three shaded cells, closed on the right by a half block.
            if (ch == kHalf) {
                // Checked first because c is unsigned: c - 3 would wrap round for a smaller
                // column.
                ASSERT_GE(c, 3u);
                for (std::size_t k = c - 3; k < c; ++k)
                    EXPECT_EQ(static_cast<unsigned char>(row[k]), kShade) << r << "," << c;
            } else {
                // A shaded cell cannot end a row, since its stroke still needs the closing half
                // block. This also keeps row[c + 1] in range.
                ASSERT_LT(c + 1, row.size());
                unsigned char next = static_cast<unsigned char>(row[c + 1]);
                EXPECT_TRUE(next == kShade || next == kHalf) << r << "," << c;
            }
        }
    }
    EXPECT_EQ(longest, 75u);
    EXPECT_EQ(firstColumn, 4) << "the logo starts in column 5";

    // Letters are the runs of columns used in some row; gaps are the runs used in none.
    std::vector<int> widths, gaps;
    // Starts at the first inked column, so the left margin is not counted as a gap.
    int c = firstColumn;
    while (c < 80) {
        int start = c;
        bool letter = used[c];
        while (c < 80 && used[c] == letter) ++c;
        // The blank run that reaches column 79 is the right margin, not a gap between letters.
        if (c == 80 && !letter) break;
        (letter ? widths : gaps).push_back(c - start);
    }
    ASSERT_EQ(widths.size(), 7u) << "S C R I V E X";
    for (int w : widths) {
        EXPECT_GE(w, 4);
        EXPECT_LE(w, 11);
    }
    for (int g : gaps) EXPECT_TRUE(g == 3 || g == 4) << g;
}

TEST_F(BannerTest, Colours) {
    const CellBuffer& b = text.buffer();
    struct Case {
        int row, col;
        Colour fg;
    };
    // Logo and bars cyan, version and rule green, prompt light grey; all on black.
    for (const Case& c : {Case{5, 4, 3}, Case{11, 10, 3}, Case{13, 31, 2}, Case{14, 30, 2},
                          Case{16, 72, 3}, Case{19, 55, 7}}) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        // A blank cell would show no foreground colour, so the case must point at a visible
        // character.
        EXPECT_NE(b.at(c.row, c.col).ch, ' ');
        EXPECT_EQ(b.at(c.row, c.col).fg, c.fg);
        EXPECT_EQ(b.at(c.row, c.col).bg, 0);
    }
    for (int r = 0; r < 25; ++r)
        for (int col = 0; col < 80; ++col) ASSERT_EQ(b.at(r, col).bg, 0);
}

TEST(Startup, AnyKeyGoesOnToTheHiddenControlPanelAndTheEditor) {
    for (KeyEvent k : {keyOf(key::Space), charKey('q'), keyOf(key::F(3)), keyOf(key::Enter)}) {
        SCOPED_TRACE(k.code);
        // A new application for each key, so that forms loaded on the previous pass cannot satisfy
        // the checks.
        Headless h;
        TextScreen text(h.screen());
        // Queued before startup runs, because the banner waits for a key and nothing else here
        // would end that wait.
        h.queueKey(k);
        h.run([&] { runStartup(text); });
        EXPECT_FALSE(h.screen().hasInput()) << "the key ends the wait and is used up";
        // The panel has to be loaded although it stays hidden, so its presence and its visibility
        // are checked separately.
        frmControlPanel* panel = h.app().loadedForm<frmControlPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->visible());
        frmSDINotePad* editor = h.app().loadedForm<frmSDINotePad>();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->visible());
        EXPECT_EQ(h.app().activeForm(), editor);
        EXPECT_EQ(h.app().modalDepth(), 0);
        EXPECT_EQ(editor->state.DocName, "Untitled");
    }
}

}  // namespace
}  // namespace scrivex
