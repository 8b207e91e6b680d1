/*
 * Turns doubles into text and back, narrows them to integers and cuts integer fields out of input
 * text. Pattern formatting works on decimal digits, not binary fractions: formatNumber splits the
 * pattern, has shortestDecimal and roundDecimal produce a Decimal, and reads that through digitAt.
 * Only this path asks localeconv for separators, so formatNumberForUser changes the result just by
 * switching the thread's locale around the call. numberToText and textToNumber go through to_chars
 * and from_chars and keep "." in every locale.
 */
#include "platform/runtime/numbers.h"

#include <locale.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

#include "platform/base/errors.h"

namespace scrivex {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The shortest decimal digits that read back as `value` (which is finite and not
// negative), with the number of digits before the decimal point: 2.675 gives "2675", 1;
// 0.05 gives "5", -1. Zero gives "", 0.
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

Decimal shortestDecimal(double value) {
    Decimal d;
    if (value == 0) return d;
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back exactly, always as one
    // digit, an optional fraction and an exponent: 2.675 becomes "2.675e+00".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = s.find('e');
    for (char c : s.substr(0, e)) {
        if (isDigit(c)) d.digits += c;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so "+" is stepped over. For "5e-02" the
    // exponent is -2 and pointPos becomes -1.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds to `decimals` digits after the point, halves away from zero.
void roundDecimal(Decimal& d, int decimals) {
    // The count of stored digits that survive. 2.675 to 2 decimals keeps 1 + 2 = 3; the next digit
    // is "5", so "267" goes up to "268", giving 2.68 even though the nearest double lies slightly
    // below 2.675.
    const long keep = static_cast<long>(d.pointPos) + decimals;
    if (keep >= static_cast<long>(d.digits.size())) return;
    // The first significant digit lies beyond the one that decides the rounding, as in 0.05 to 0
    // decimals (keep is -1), so the result is zero. keep == 0 must go on, since 0.5 still rounds
    // up to 1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        // Every kept digit was a 9, or none was kept, so the number gains a place: 9.99 to 1
        // decimal turns "99" into "00", then "100" with pointPos 2, which is 10.
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
}

// Digit `index` of the expansion, where digits[0] stands pointPos places left of the
// point; positions outside the stored digits are zeros.
char digitAt(const Decimal& d, long index) {
    // A negative index stands for the zeros between the point and the first digit: 0.05 has
    // pointPos -1, so its decimals are read from indexes -1 and 0 as "05".
    if (index < 0 || index >= static_cast<long>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) throw PlatformError(kErrOverflow);
    double r = std::floor(value);
    double diff = value - r;
    // floor goes downwards for negative values too: -2.5 gives r = -3 and diff = 0.5, and since -3
    // is odd it moves up to -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    return r;
}

std::string localeDecimalPoint() {
    const std::lconv* lc = std::localeconv();
    if (lc != nullptr && lc->decimal_point != nullptr && *lc->decimal_point != '\0') {
        return lc->decimal_point;
    }
    return ".";
}

std::string localeThousandsSeparator(const std::string& decimalPoint) {
    const std::lconv* lc = std::localeconv();
    if (lc != nullptr && lc->thousands_sep != nullptr && *lc->thousands_sep != '\0') {
        return lc->thousands_sep;
    }
    // The locale names no separator, as in the "C" locale; the fallback is chosen so that it never
    // equals a decimal comma.
    return decimalPoint == "," ? "." : ",";
}

}  // namespace

std::string numberToText(double value) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    if (value == 0) return " 0";  // also -0
    char buf[64];
    // %.15G through to_chars, which ignores the locale: the number text always uses ".".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    for (char& c : s) {
        if (c == 'e') c = 'E';
    }
    bool negative = s[0] == '-';
    // The sign comes off first so that "0.5" and "-0.5" lose their leading zero by the same test.
    if (negative) s.erase(0, 1);
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    return (negative ? "-" : " ") + s;
}

double textToNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // The number is rebuilt in the form from_chars reads: no sign, since it refuses "+", and "e"
    // for any of the four exponent letters.
    std::string number;
    int intDigits = 0;  // significant digits before the point, for the overflow test
    bool anyDigit = false;
    while (at < text.size() && isDigit(text[at])) {
        if (intDigits > 0 || text[at] != '0') ++intDigits;
        number += text[at++];
        anyDigit = true;
    }
    int leadingFractionZeros = 0;
    if (at < text.size() && text[at] == '.') {
        number += text[at++];
        bool significant = intDigits > 0;
        while (at < text.size() && isDigit(text[at])) {
            if (!significant && text[at] == '0') ++leadingFractionZeros;
            if (text[at] != '0') significant = true;
            number += text[at++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0;
    long exponent = 0;
    if (at + 1 < text.size() &&
        (text[at] == 'e' || text[at] == 'E' || text[at] == 'd' || text[at] == 'D')) {
        std::size_t e = at + 1;
        bool expNegative = false;
        if (text[e] == '+' || text[e] == '-') {
            expNegative = text[e] == '-';
            ++e;
        }
        // An exponent letter without digits is not part of the number, so "12e+" still gives 12.
        if (e < text.size() && isDigit(text[e])) {
            std::string exp = "e";
            if (expNegative) exp += '-';
            while (e < text.size() && isDigit(text[e])) {
                // The cap keeps a long run of digits from overflowing. This value serves only the
                // magnitude test below; from_chars sees all the digits.
                if (exponent < 100000) exponent = exponent * 10 + (text[e] - '0');
                exp += text[e++];
            }
            if (expNegative) exponent = -exponent;
            number += exp;
        }
    }
    double value = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: tell them apart by the decimal magnitude.
        long magnitude = (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
        // "1e400" has magnitude 1 + 400 = 401 and raises, while "1e-400" has 1 - 400 = -399 and
        // becomes 0.
        if (magnitude > 0) throw PlatformError(kErrOverflow);
        return 0;
    }
    return negative ? -value : value;
}

std::int16_t toInt16(double value) {
    double r = roundHalfEven(value);
    // The range is tested after rounding, so 32767.4 fits and 32767.5 raises. It must come before
    // the cast, which is undefined for a value out of range.
    if (r < std::numeric_limits<std::int16_t>::min() ||
        r > std::numeric_limits<std::int16_t>::max()) {
        throw PlatformError(kErrOverflow);
    }
    return static_cast<std::int16_t>(r);
}

std::int32_t toInt32(double value) {
    double r = roundHalfEven(value);
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max()) {
        throw PlatformError(kErrOverflow);
    }
    return static_cast<std::int32_t>(r);
}

InputField takeInputField(std::string_view text, bool atEnd) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    auto isBlankOrLineEnd = [&](char c) { return isBlank(c) || c == '\r' || c == '\n'; };
    InputField field;
    std::size_t at = 0;
    while (at < text.size() && isBlankOrLineEnd(text[at])) ++at;
    // consumed stays 0 here and in the other NeedMore results, so the caller has to pass the same
    // text again with more added.
    if (at == text.size()) {
        field.kind = atEnd ? InputField::Empty : InputField::NeedMore;
        return field;
    }
    const std::size_t start = at;
    while (at < text.size() && text[at] != ',' && !isBlankOrLineEnd(text[at])) ++at;
    const std::size_t tokenEnd = at;
    while (at < text.size() && isBlank(text[at])) ++at;
    // Another token may follow the blanks directly: in "12 7" no separator is taken, consumed is 3
    // and the next field starts at the 7.
    if (at < text.size()) {
        if (text[at] == ',' || text[at] == '\n') {
            ++at;
        } else if (text[at] == '\r') {
            ++at;
            // A CR at the end of the text may be the first half of CR LF.
            if (at == text.size() && !atEnd) {
                field.kind = InputField::NeedMore;
                return field;
            }
            if (at < text.size() && text[at] == '\n') ++at;
        }
    } else if (!atEnd) {
        field.kind = InputField::NeedMore;
        return field;
    }
    field.kind = InputField::Token;
    // The token is a view into the caller's text and is valid only as long as that storage is.
    field.token = text.substr(start, tokenEnd - start);
    field.consumed = at;
    return field;
}

std::string printInteger(long value) {
    std::string digits = std::to_string(value);
    return (value < 0 ? "" : " ") + digits + " \r\n";
}

std::string formatNumber(double value, std::string_view pattern) {
    if (pattern.empty()) {
        std::string s = numberToText(value);
        return s[0] == ' ' ? s.substr(1) : s;
    }
    // A comma is not a placeholder, so it groups only between placeholders; at either end of the
    // pattern it is copied as plain text.
    auto isPlaceholder = [](char c) { return c == '#' || c == '0' || c == '.'; };
    std::size_t first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first])) ++first;
    // Besides returning a pattern with nothing to fill in, this guarantees that the backward
    // search below finds a placeholder and stops.
    if (first == pattern.size()) return std::string(pattern);
    std::size_t last = pattern.size();
    while (!isPlaceholder(pattern[last - 1])) --last;
    const std::string_view prefix = pattern.substr(0, first);
    const std::string_view suffix = pattern.substr(last);
    const std::string_view body = pattern.substr(first, last - first);

    // 1. Read the placeholders: digits required before the point, grouping, and the
    //    decimals shown (all of them) and required (up to the last "0").
    const std::size_t point = body.find('.');
    const std::string_view intPart = body.substr(0, point);
    int minIntDigits = 0;
    bool grouping = false;
    for (char c : intPart) {
        if (c == '0') ++minIntDigits;
        if (c == ',') grouping = true;
    }
    int decimals = 0;
    int minDecimals = 0;
    if (point != std::string_view::npos) {
        for (char c : body.substr(point + 1)) {
            if (c == '#' || c == '0') ++decimals;
            // Records the position of the last "0", so "0.0#" shows up to 2 decimals and requires
            // 1.
            if (c == '0') minDecimals = decimals;
        }
    }

    // 2. Round the value to the decimals shown.
    if (!std::isfinite(value)) return numberToText(value).substr(value < 0 ? 0 : 1);
    Decimal d = shortestDecimal(std::fabs(value));
    roundDecimal(d, decimals);

    // 3. Integer digits, at least as many as the "0" placeholders ask for.
    std::string intDigits;
    // A value below 1 has pointPos 0 or less and gets no integer digits, which is how 0.5 becomes
    // ".5" with "#.#".
    for (long i = 0; i < d.pointPos; ++i) intDigits += digitAt(d, i);
    // Padding precedes grouping so that added zeros are grouped too: 7 with "0,000" gives "0,007".
    if (static_cast<int>(intDigits.size()) < minIntDigits) {
        intDigits = std::string(minIntDigits - intDigits.size(), '0') + intDigits;
    }
    const std::string decimalPoint = localeDecimalPoint();
    if (grouping && intDigits.size() > 3) {
        const std::string sep = localeThousandsSeparator(decimalPoint);
        std::string grouped;
        for (std::size_t i = 0; i < intDigits.size(); ++i) {
            // A separator goes wherever a multiple of three digits remains: for 1234567, before
            // indexes 1 and 4.
            if (i > 0 && (intDigits.size() - i) % 3 == 0) grouped += sep;
            grouped += intDigits[i];
        }
        intDigits = grouped;
    }

    // 4. Decimals: every significant one, at least up to the last "0" placeholder.
    std::string fraction;
    for (int k = 0; k < decimals; ++k) fraction += digitAt(d, d.pointPos + k);
    std::size_t keep = fraction.size();
    while (keep > static_cast<std::size_t>(minDecimals) && fraction[keep - 1] == '0') --keep;
    fraction.resize(keep);

    std::string out;
    // A value rounded to zero loses its sign: -0.004 with "0.00" gives "0.00". The minus goes
    // before the prefix, so -5 with "$0" gives "-$5".
    if (value < 0 && !d.digits.empty()) out += '-';
    out += prefix;
    out += intDigits;
    // The point depends on the pattern alone, so 3 with "#.#" gives "3." with no decimals after
    // it.
    if (point != std::string_view::npos) out += decimalPoint + fraction;
    out += suffix;
    return out;
}

std::string formatNumberForUser(double value, std::string_view pattern) {
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return formatNumber(value, pattern);
    // Puts the thread's locale back and frees the user's, also when formatting raises.
    struct InForce {
        locale_t user;
        locale_t previous;
        ~InForce() {
            // The previous locale must be back in force before the user's is freed, because a
            // locale still in use may not be freed.
            uselocale(previous);
            freelocale(user);
        }
    } inForce{user, uselocale(user)};
    return formatNumber(value, pattern);
}

}  // namespace scrivex
