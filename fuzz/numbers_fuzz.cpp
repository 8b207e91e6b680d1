// The typed-number conversions over any text and any value: text to number, the number
// text, rounding into integers, the integer input fields and number patterns. Each must end
// in a value or the platform's Overflow, and the results must agree with one another: the
// number text reads back as the value it shows, a number's reading does not depend on what
// follows it, and a pattern's output is the value rounded to the pattern's decimals.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/runtime/numbers.h"

namespace {

using scrivex::PlatformError;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The value of a text, or NaN when it raises Overflow (the only error allowed).
double read(std::string_view text) {
    try {
        double v = scrivex::textToNumber(text);
        check(std::isfinite(v));
        return v;
    } catch (const PlatformError& e) {
        check(e.number() == scrivex::kErrOverflow);
        return std::nan("");
    }
}

bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The same reading by the C library: the longest leading number of the classic form found
// by hand, with "d" for the exponent made "e", read by strtod. NaN for a number too large.
double reference(const std::string& text) {
    auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return 0;
    std::string number;
    if (text[at] == '+' || text[at] == '-') number += text[at++];
    bool any = false;
    while (digit(at)) number += text[at++], any = true;
    if (at < text.size() && text[at] == '.') {
        number += text[at++];
        while (digit(at)) number += text[at++], any = true;
    }
    if (!any) return 0;
    if (at < text.size() && std::strchr("eEdD", text[at]) && text[at] != '\0') {
        std::size_t e = at + 1;
        std::string exponent = "e";
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) exponent += text[e++];
        if (digit(e)) {
            while (digit(e)) exponent += text[e++];
            number += exponent;
        }
    }
    errno = 0;
    const double v = std::strtod(number.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(v)) return std::nan("");
    return v;
}

void checkTextToNumber(const std::string& text) {
    const double v = read(text);
    const double expected = reference(text);
    // Values below the smallest normal double may read as 0.
    check(same(v, expected) || (v == 0 && std::fabs(expected) < 2.3e-308));
    // Blanks before the number and text after it that cannot continue it change nothing.
    check(same(read(" \t " + text), v));
    check(same(read(text + "x"), v));
    check(same(read(text + "\r\n5"), v));
    if (std::isnan(v)) return;

    // The number text shows 15 significant digits: it reads back within their rounding, and
    // reading and showing it again gives the same text.
    const std::string shown = scrivex::numberToText(v);
    check(shown[0] == (v < 0 ? '-' : ' '));
    const double back = read(shown);
    if (std::isnan(back)) {
        // Only the largest doubles round up past the largest one at 15 digits.
        check(std::fabs(v) > 1.79769313486231e308);
        return;
    }
    check(std::fabs(back - v) <= std::fabs(v) * 1e-14);
    check(scrivex::numberToText(back) == shown);
}

// The value rounded to the nearest whole number, halves to even (the machine's own rounding
// does that), or Overflow when that is outside the integer's range.
template <typename Int>
void checkRounding(double v, Int (*convert)(double)) {
    const double nearest = std::nearbyint(v);
    const bool fits = std::isfinite(v) &&
                      nearest >= static_cast<double>(std::numeric_limits<Int>::min()) &&
                      nearest <= static_cast<double>(std::numeric_limits<Int>::max());
    try {
        const Int r = convert(v);
        check(fits && static_cast<double>(r) == nearest);
    } catch (const PlatformError& e) {
        check(!fits && e.number() == scrivex::kErrOverflow);
    }
}

void checkInputFields(std::string_view text) {
    auto separator = [](char c) {
        return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
    };
    std::size_t at = 0;
    for (int fields = 0; at < text.size(); ++fields) {
        check(fields <= static_cast<int>(text.size()));
        const std::string_view rest = text.substr(at);
        const scrivex::InputField whole = scrivex::takeInputField(rest, true);
        const scrivex::InputField partial = scrivex::takeInputField(rest, false);
        check(whole.kind != scrivex::InputField::NeedMore);
        // A field that is already complete is the same whether or not more text follows.
        if (partial.kind == scrivex::InputField::Token) {
            check(whole.kind == scrivex::InputField::Token);
            check(whole.token == partial.token && whole.consumed == partial.consumed);
        }
        if (whole.kind == scrivex::InputField::Empty) break;
        check(whole.consumed > 0 && whole.consumed <= rest.size());
        check(whole.token.data() >= rest.data() &&
              whole.token.data() + whole.token.size() <= rest.data() + whole.consumed);
        for (char c : whole.token) check(!separator(c));
        at += whole.consumed;
    }
}

void checkPattern(double value, std::string_view pattern) {
    const std::string out = scrivex::formatNumber(value, pattern);
    // Digits are never invented out of proportion: the integer digits of a double, the
    // pattern's own characters and thousands separators.
    check(out.size() <= 2 * pattern.size() + 420);
    if (pattern.empty() || !std::isfinite(value)) return;

    bool plain = true;  // only placeholders, at most one point
    int points = 0;
    int decimals = 0;
    bool grouping = false;
    for (char c : pattern) {
        if (c == '.') {
            ++points;
        } else if (c == ',') {
            grouping = true;
        } else if (c == '#' || c == '0') {
            if (points > 0) ++decimals;
        } else {
            plain = false;
        }
    }
    if (!plain || points > 1 || pattern.front() == ',' || pattern.back() == ',') return;
    std::string number;
    for (char c : out) {
        if (c == ',' && grouping) continue;
        check(c == '-' || c == '.' || (c >= '0' && c <= '9'));
        number += c;
    }
    // The output is the value rounded to the pattern's decimals.
    double shown = 0;
    try {
        shown = scrivex::textToNumber(number);
    } catch (const PlatformError&) {
        check(false);
    }
    const double step = std::pow(10.0, -decimals);
    check(std::fabs(shown - value) <= step / 2 + std::fabs(value) * 1e-15 + 1e-300);
    if (out.starts_with('-')) check(value < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const double raw = std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
    const long whole = std::bit_cast<long>(in.ConsumeIntegral<std::uint64_t>());
    const std::string pattern = in.ConsumeRandomLengthString(48);
    const std::string text = in.ConsumeRemainingBytesAsString();

    checkTextToNumber(text);
    checkInputFields(text);
    const double typed = read(text);
    for (double v : {raw, typed}) {
        if (std::isnan(v)) continue;
        checkRounding<std::int16_t>(v, scrivex::toInt16);
        checkRounding<std::int32_t>(v, scrivex::toInt32);
        checkPattern(v, pattern);
        const std::string shown = scrivex::numberToText(v);
        check(!shown.empty() && shown.size() <= 24);
    }
    if (std::isnan(raw)) check(scrivex::numberToText(raw) == " NaN");

    const std::string printed = scrivex::printInteger(whole);
    check(printed.ends_with(" \r\n"));
    check(printed[0] == (whole < 0 ? '-' : ' '));
    check(printed.substr(1, printed.size() - 4) == std::to_string(whole).substr(whole < 0 ? 1 : 0));
    return 0;
}
