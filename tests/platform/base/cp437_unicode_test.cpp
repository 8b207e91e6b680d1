#include "platform/base/cp437_unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivex {
namespace {

std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

TEST(Cp437, EveryByteButZeroSurvivesTheRoundTrip) {
    std::string bytes = allBytes();
    std::string back = fromUtf8(toUtf8(bytes));
    ASSERT_EQ(back.size(), 256u);
    EXPECT_EQ(back[0], ' ');  // byte 0 is shown as a blank, which reads back as a space
    EXPECT_EQ(back.substr(1), bytes.substr(1));
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        std::uint8_t byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0xB0, "░"}, {0xB2, "▓"}, {0xC4, "─"}, {0xDA, "┌"},      {0x82, "é"},
        {0xE1, "ß"}, {0xFB, "√"}, {0x01, "☺"}, {0x03, "♥"},      {0x1A, "→"},
        {0x7F, "⌂"}, {0xDB, "█"}, {0x9C, "£"}, {0xFF, "\u00A0"}, {'A', "A"},
    };
    for (const Case& c : cases) {
        std::string one(1, static_cast<char>(c.byte));
        EXPECT_EQ(toUtf8(one), c.utf8) << int(c.byte);
        EXPECT_EQ(fromUtf8(c.utf8), one) << int(c.byte);
    }
    EXPECT_EQ(toUtf8(std::string(1, '\0')), " ");
}

TEST(Cp437, ControlsAreGlyphsUnlessKept) {
    EXPECT_EQ(toUtf8("a\tb\r\n"), "a○b♪◙");
    EXPECT_EQ(toUtf8("a\tb\r\n", true), "a\tb\r\n");
    EXPECT_EQ(toUtf8("\x07", true), "•");  // only TAB, CR and LF are kept
    EXPECT_EQ(fromUtf8("a\tb\r\n"), "a\tb\r\n");
}

TEST(Cp437, CharactersOutsideTheSetBecomeQuestionMarks) {
    EXPECT_EQ(fromUtf8("€"), "?");
    EXPECT_EQ(fromUtf8("日本"), "??");
    EXPECT_EQ(fromUtf8("x😀y"), "x?y");
    EXPECT_EQ(unicodeToCp437(U'€'), -1);
    // Malformed UTF-8: a stray continuation byte, a truncated sequence, an overlong form.
    EXPECT_EQ(fromUtf8("a\x80z"), "a?z");
    EXPECT_EQ(fromUtf8("a\xC3"), "a?");
    EXPECT_EQ(fromUtf8("\xC0\xAFz"), "?z");
    // Look-alikes a user may paste map to the PC glyph.
    EXPECT_EQ(fromUtf8("β"), "\xE1");
}

TEST(Cp437, AppendUtf8EncodesEveryLength) {
    std::string out;
    appendUtf8(out, U'A');
    appendUtf8(out, U'é');
    appendUtf8(out, U'─');
    appendUtf8(out, U'😀');
    EXPECT_EQ(out, "Aé─😀");
}

}  // namespace
}  // namespace scrivex
