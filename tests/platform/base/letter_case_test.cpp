/*
 * Checks upperCaseChar on all 256 byte values, then upperCase on whole strings. A byte is expected
 * back unchanged unless it is a plain letter from a to z or has an entry in kCapitals.
 */
#include "platform/base/letter_case.h"

#include <gtest/gtest.h>

#include <map>

namespace scrivex {
namespace {

// Every byte whose capital differs from itself, and that capital.
const std::map<unsigned char, unsigned char> kCapitals = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 'A'}, {0x84, 0x8E}, {0x85, 'A'}, {0x86, 0x8F}, {0x87, 0x80},
    {0x88, 'E'},  {0x89, 'E'},  {0x8A, 'E'}, {0x8B, 'I'},  {0x8C, 'I'}, {0x8D, 'I'},  {0x91, 0x92},
    {0x93, 'O'},  {0x94, 0x99}, {0x95, 'O'}, {0x96, 'U'},  {0x97, 'U'}, {0x98, 'Y'},  {0xA0, 'A'},
    {0xA1, 'I'},  {0xA2, 'O'},  {0xA3, 'U'}, {0xA4, 0xA5},
};

TEST(UpperCase, WholeByteTable) {
    for (int b = 0; b < 256; ++b) {
        unsigned char expected = static_cast<unsigned char>(b);
        if (b >= 'a' && b <= 'z') expected = static_cast<unsigned char>(b - 32);
        if (auto it = kCapitals.find(static_cast<unsigned char>(b)); it != kCapitals.end()) {
            expected = it->second;
        }
        EXPECT_EQ(upperCaseChar(static_cast<unsigned char>(b)), expected) << "byte " << b;
    }
}

TEST(UpperCase, Text) {
    // The literals are split because a hex escape takes in every hex digit that follows: "\xA4a"
    // would be read as one number.
    EXPECT_EQ(upperCase("Caf\x82 M\x81nchen, Espa\xA4"
                        "a!"),
              "CAF\x90 M\x9A"
              "NCHEN, ESPA\xA5"
              "A!");
    // The length is given so that the zero byte counts as text and does not end the string.
    EXPECT_EQ(upperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
    EXPECT_EQ(upperCase(""), "");
}

}  // namespace
}  // namespace scrivex
