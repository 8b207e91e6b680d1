// The caption reader shared by controls, menus and boxes, and the scroll bar they share.
#include "platform/forms/caption_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/scroll_bar.h"

namespace scrivex {
namespace {

TEST(CaptionText, AccessLettersAndLiteralAmpersands) {
    struct Case {
        const char* caption;
        const char* shown;
        int accessAt;
        char key;
    };
    const Case cases[] = {
        {"&Open", "Open", 0, 'O'},
        {"Save &as", "Save as", 5, 'A'},
        {"Time && Date", "Time & Date", -1, 0},
        {"&&&Both", "&Both", 1, 'B'},
        {"&First &Second", "First Second", 0, 'F'},  // only the first mark counts
        {"Trailing&", "Trailing&", -1, 0},
        {"", "", -1, 0},
        {"&\x84t", "\x84t", 0, '\x8E'},  // a code page 437 letter upper-cases too
    };
    for (const Case& c : cases) {
        CaptionParts p = parseCaption(c.caption);
        EXPECT_EQ(p.shown, c.shown) << c.caption;
        EXPECT_EQ(p.accessAt, c.accessAt) << c.caption;
        EXPECT_EQ(accessKeyOf(c.caption), c.key) << c.caption;
        EXPECT_EQ(captionWidth(c.caption), static_cast<int>(std::string(c.shown).size()));
        EXPECT_EQ(parseCaption(literalCaption(c.shown)).shown, c.shown) << c.caption;
    }
}

TEST(CaptionText, LinesEndAtCrLfOrCrLf) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(splitLines(""), Lines{""});
    EXPECT_EQ(splitLines("one"), Lines{"one"});
    EXPECT_EQ(splitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("\r\nx\r\n"), (Lines{"", "x", ""}));
    EXPECT_EQ(splitLines("a\n\rb"), (Lines{"a", "", "b"}));  // LF CR is two line ends
}

TEST(ScrollBarTest, ThumbFollowsTheValueAndPressesStepOrPage) {
    using A = ScrollBar::Axis;
    // Ten cells: arrows at 0 and 9, track 1 to 8.
    EXPECT_EQ(ScrollBar(A::Vertical, 10, 0, 100).thumb(), 1);
    EXPECT_EQ(ScrollBar(A::Vertical, 10, 100, 100).thumb(), 8);
    EXPECT_EQ(ScrollBar(A::Vertical, 10, 50, 100).thumb(), 4);
    EXPECT_EQ(ScrollBar(A::Vertical, 10, 500, 100).thumb(), 8);  // clamped
    EXPECT_EQ(ScrollBar(A::Vertical, 10, 0, 0).thumb(), 1);      // nothing to scroll
    EXPECT_EQ(ScrollBar(A::Vertical, 2, 0, 5).thumb(), -1);      // arrows only

    ScrollBar bar(A::Horizontal, 10, 50, 100);
    EXPECT_EQ(bar.scrollFor(0, 7), -1);
    EXPECT_EQ(bar.scrollFor(9, 7), 1);
    EXPECT_EQ(bar.scrollFor(2, 7), -7);
    EXPECT_EQ(bar.scrollFor(4, 7), 0);
    EXPECT_EQ(bar.scrollFor(6, 7), 7);
}

}  // namespace
}  // namespace scrivex
