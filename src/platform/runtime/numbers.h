// Conversions between numbers and text in the classic forms the program's files and
// boxes use, and the rounding of a value stored into an integer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivex {

// The classic number text: a leading blank when the number is not negative, then at most
// 15 significant digits. Whole numbers have no decimals (" 7", "-12"); a leading zero
// before the decimal point is dropped (" .5", "-.5"); numbers of 1E+15 and more, or below
// 1E-04, use the exponent form (" 1E+15", " 2.5E-07"). Not-a-number and infinities give
// " NaN", " Inf" and "-Inf".
std::string numberToText(double value);

// The classic text to number: leading blanks and tabs are skipped, then the longest
// leading number is taken: an optional sign, digits with at most one "." as the decimal
// point (whatever the locale), and an optional exponent ("e", "E", "d" or "D", an
// optional sign, digits). Text that does not start with a number gives 0, so " 12abc"
// gives 12 and "abc" 0. A number too large for a double raises Overflow (6).
double textToNumber(std::string_view text);

// The value rounded to the nearest whole number, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as stored into a 16- or 32-bit integer. A result
// outside the integer's range, not-a-number and infinities raise Overflow (6).
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

// One field of the classic integer input, found in `text`: leading blanks and line ends (CR,
// LF) are skipped; the token runs up to the next blank, comma or line end; after it, blanks
// and then one comma or one line end (CR, LF or CR LF) belong to the field as its
// separator, so an empty field between commas is a token of its own. `atEnd` says whether
// the input ends with `text`: when it does not and the text ends before the field could be
// told complete, the result is NeedMore and the caller supplies more text.
struct InputField {
    enum Kind { Token, Empty, NeedMore } kind = Empty;  // Empty: only blanks and line ends
    std::string_view token;
    std::size_t consumed = 0;  // bytes of `text` the field takes, separator included
};
InputField takeInputField(std::string_view text, bool atEnd);

// An integer as printed to a file: a minus sign or a blank, the digits, one trailing
// blank, CR LF. 7 gives " 7 \r\n", -1 gives "-1 \r\n".
std::string printInteger(long value);

// Formats a number with a pattern of digit placeholders: "0" always shows a digit, "#"
// shows one only when it is significant; one "." marks the decimal point and is written
// as the locale's decimal separator; "," in the integer digits groups thousands with
// the locale's separator. The value is rounded to the pattern's decimals (halves away
// from zero). Characters before the first and after the last placeholder are copied.
// So 1.5 with "#.#" gives "1.5" (or "1,5"), 0.5 with "#.#" gives ".5", 3 with "0.00"
// gives "3.00". An empty pattern gives the number text without its leading blank.
std::string formatNumber(double value, std::string_view pattern);

// formatNumber with the separators of the user's own numeric locale, as LC_ALL, LC_NUMERIC
// or LANG name it. The program's locale is left as it is (numbers in files keep their
// "."): the user's locale is in force for this one call on this thread only. When that
// locale is not installed, the program's locale serves.
std::string formatNumberForUser(double value, std::string_view pattern);

}  // namespace scrivex
