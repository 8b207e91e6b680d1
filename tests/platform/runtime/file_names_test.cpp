#include "platform/runtime/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivex {
namespace {

TEST(FileNames, DiskNamesShowInThePcSetAndKeepWhatIsNoUtf8) {
    struct Case {
        std::string disk;
        std::string shown;
    };
    const Case cases[] = {
        {"notes.txt", "notes.txt"},
        {"r\xC3\xA9sum\xC3\xA9.txt", "r\x82sum\x82.txt"},  // é is 0x82
        {"\xC3\x84rger \xC2\xA3.txt",
         "\x8E"
         "rger \x9C.txt"},  // Ä and £
        {"\xE2\x82\xACuro.txt",
         "\xFE"
         "uro.txt"},                                       // no euro sign in the set
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xFE\xFE.txt"},  // nor these
        {"\xF0\x9F\x98\x80", "\xFE"},                      // four bytes, one stand-in
        {"\xE2\x98\xBA.txt", "\xFE.txt"},  // a smiling face: its glyph is a control byte
        {"caf\x82.txt", "caf\x82.txt"},    // Latin-1 or PC bytes: kept as they are
        {"cut\xC3", "cut\xC3"},            // a sequence cut short
        {"\xC0\xAF", "\xC0\xAF"},          // an overlong "/"
        {"\xED\xA0\x80", "\xED\xA0\x80"},  // a surrogate
        {"\xC3\xA9\x80\xC3\xA9", "\x82\x80\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameForShowing(c.disk), c.shown) << c.disk;
}

TEST(FileNames, TypedNamesGoToTheDiskInUtf8AndComeBackTheSame) {
    EXPECT_EQ(nameForDisk("caf\x82.txt"), "caf\xC3\xA9.txt");
    EXPECT_EQ(nameForDisk("a/b c.TXT"), "a/b c.TXT");
    EXPECT_EQ(nameForDisk("\xE1\x9C"), "\xC3\x9F\xC2\xA3");  // sharp s, pound
    for (int b = 0x80; b < 0x100; ++b) {
        if (b == static_cast<unsigned char>(kNameStandIn)) continue;
        const std::string shown(1, static_cast<char>(b));
        EXPECT_EQ(nameForShowing(nameForDisk(shown)), shown) << b;
    }
}

}  // namespace
}  // namespace scrivex
