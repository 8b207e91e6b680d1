/*
 * Pins down how numbers become text and text becomes numbers, through tables of input and expected
 * result plus separate checks for overflow. numberToText gives the same text in any locale,
 * formatNumber takes its separators from the program's locale, and formatNumberForUser from the
 * locale named in the environment. Locale and environment belong to the whole process, so tests
 * that change either put it back.
 */
#include "platform/runtime/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/base/errors.h"
#include "support/temp_folder.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace scrivex {
namespace {

// Returns the number of the PlatformError that f throws, or 0 if f returns normally.
int overflowNumber(auto&& f) {
    try {
        f();
    } catch (const PlatformError& e) {
        return e.number();
    }
    return 0;
}

// A blank holds the place of the minus sign, and a fraction has no zero before its point. At most
// 15 significant digits are given, so 0.1 + 0.2, stored as 0.30000000000000004, shows as .3, and
// 1e15, which needs 16 digits, changes to an exponent.
TEST(NumberToText, ClassicForms) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, " 0"},
        {-0.0, " 0"},
        {7, " 7"},
        {-1, "-1"},
        {262, " 262"},
        {2.5, " 2.5"},
        {-0.5, "-.5"},
        {0.25, " .25"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {1.0 / 3, " .333333333333333"},
        {123456789012345, " 123456789012345"},
        {1e15, " 1E+15"},
        {-2.5e20, "-2.5E+20"},
        {0.1 + 0.2, " .3"},
        {std::numeric_limits<double>::infinity(), " Inf"},
        {std::nan(""), " NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberToText(c.value), c.text) << c.value;
}

TEST(NumberToText, IgnoresLocaleDecimalSeparator) {
    // The number text is written into files and must read back the same anywhere.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    std::string text = numberToText(2.5);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, " 2.5");
}

// Reading stops at the first character that cannot continue the number. An exponent without digits
// is dropped, so 1e+ gives 1; d serves as an exponent letter like e; a value too small for a
// double becomes 0 without an error.
TEST(TextToNumber, LongestLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 12abc", 12}, {"abc", 0},    {"", 0},         {"   ", 0},       {"2.5", 2.5},
        {"-3", -3},     {"+4", 4},     {"\t 7 ", 7},    {".5", 0.5},      {"5.", 5},
        {"1.2.3", 1.2}, {"1e3", 1000}, {"1E+3x", 1000}, {"2.5e-1", 0.25}, {"1d2", 100},
        {"1e", 1},      {"1e+", 1},    {"3 4", 3},      {"-", 0},         {"-.", 0},
        {".", 0},       {"- 5", 0},    {"12,5", 12},    {"1e-400", 0},    {"0e99999", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(textToNumber(c.text), c.value) << c.text;
}

TEST(TextToNumber, HugeNumberOverflows) {
    EXPECT_EQ(overflowNumber([] { textToNumber("1e400"); }), kErrOverflow);
    EXPECT_EQ(overflowNumber([] { textToNumber("-9e99999999999999"); }), kErrOverflow);
    EXPECT_EQ(overflowNumber([] { textToNumber(std::string(400, '9')); }), kErrOverflow);
}

// 0.49999999999999994 is the largest double below 0.5: adding 0.5 and cutting off the fraction
// would give 1 for it. -32768.5 still fits because the tie goes to the even -32768.
TEST(ToInteger, RoundsHalvesToEven) {
    const struct {
        double value;
        int expected;
    } cases[] = {
        {2.5, 2},           {3.5, 4},   {-2.5, -2},     {-3.5, -4},       {0.5, 0},
        {1.5, 2},           {2.4, 2},   {2.6, 3},       {-2.6, -3},       {0.49999999999999994, 0},
        {-0.5, 0},          {12.0, 12}, {32767, 32767}, {-32768, -32768}, {32767.4, 32767},
        {-32768.5, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt16(c.value), c.expected) << c.value;
        EXPECT_EQ(toInt32(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    EXPECT_EQ(toInt32(-2147483648.5), -2147483648);
    EXPECT_EQ(toInt32(123456.5), 123456);
}

TEST(ToInteger, OutOfRangeOverflows) {
    const double inf = std::numeric_limits<double>::infinity();
    // Range is judged after rounding: 32767.4 fits, but 32767.5 goes to 32768. NaN compares false
    // with both limits, so a check for lying outside them would not catch it.
    for (double v : {32767.5, 32768.0, -32768.6, -40000.0, inf, -inf, std::nan("")}) {
        EXPECT_EQ(overflowNumber([v] { toInt16(v); }), kErrOverflow) << v;
    }
    for (double v : {2147483647.5, 2147483648.0, -2147483649.0, 1e300, inf, std::nan("")}) {
        EXPECT_EQ(overflowNumber([v] { toInt32(v); }), kErrOverflow) << v;
    }
}

TEST(PrintInteger, BlankBeforeAndAfter) {
    EXPECT_EQ(printInteger(7), " 7 \r\n");
    EXPECT_EQ(printInteger(-1), "-1 \r\n");
    EXPECT_EQ(printInteger(0), " 0 \r\n");
    EXPECT_EQ(printInteger(176), " 176 \r\n");
}

// Halves go away from zero here, unlike in toInt16: 2.5 with the pattern 0 gives 3. Rounding works
// on the decimal digits, since the double nearest 2.675 lies slightly below it and still gives
// 2.68. A result that rounds to zero loses its minus sign.
TEST(FormatNumber, Placeholders) {
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {1.5, "#.#", "1.5"},
        {0.5, "#.#", ".5"},
        {1, "#.#", "1."},
        {1.25, "#.#", "1.3"},
        {-1.25, "#.#", "-1.3"},
        {2.675, "0.00", "2.68"},
        {3, "0.00", "3.00"},
        {0, "0.0", "0.0"},
        {0.04, "0.0", "0.0"},
        {-0.04, "0.0", "0.0"},
        {9.96, "0.0", "10.0"},
        {2.5, "0", "3"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {12, "000", "012"},
        {1.5, "#.###", "1.5"},
        {1.5, "#.0#", "1.5"},
        {1.5, "0.00#", "1.50"},
        {42, "$#", "$42"},
        {0.000123, "0.0000", "0.0001"},
        {1e20, "#", "100000000000000000000"},
        {2.5, "", "2.5"},
        {-2.5, "", "-2.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    }
}

TEST(FormatNumber, FollowsLocaleDecimalSeparator) {
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    std::string text = formatNumber(1.5, "#.#");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "1,5");
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty text.
    std::optional<std::string> old_;
};

TEST(FormatNumberForUser, TakesTheUsersSeparatorAndLeavesTheProgramsLocale) {
    // A decimal-comma locale compiled into a private folder, where the locale loader looks
    // first when LOCPATH names it.
    testing_files::TempFolder dir;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE";
#ifdef __SANITIZE_ADDRESS__
    // The C library's locale loader never frees its copy of LOCPATH's folder list.
    __lsan::ScopedDisabler locPathCopies;
#endif
    ScopedEnv path("LOCPATH", dir.path());
    ScopedEnv user("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(formatNumberForUser(1.5, "#.#"), "1,5");
    EXPECT_EQ(formatNumberForUser(1234.5, "#,##0.00"), "1.234,50");
    // The program's own locale still writes ".".
    EXPECT_EQ(formatNumber(1.5, "#.#"), "1.5");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");

    // This second guard on LC_ALL is destroyed first and restores de_DE.UTF-8; the earlier one
    // then restores the original value. A locale that cannot be loaded falls back to the point.
    ScopedEnv unknown("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(formatNumberForUser(1.5, "#.#"), "1.5");
}

}  // namespace
}  // namespace scrivex
