/*
 * Checks the text forms of BigDouble: the short display text with suffixes, the format strings,
 * and parsing. Display text follows the current culture, which CultureScope sets for a test body
 * and then restores, so one case does not affect the next. Format strings and Parse run under
 * de-DE to show that they ignore it. The tables hold exact strings for output and exact mantissa
 * and exponent pairs for parsing. Two further tests cross-check the code against itself and the
 * platform: general text is parsed back, and display digits are compared with number patterns over
 * random mantissas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "tests/common/BigNumbers/BigDoubleTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Platform::Culture;
using Platform::FormatException;
using Platform::OverflowException;

constexpr double Inf = std::numeric_limits<double>::infinity();
// The largest exponent a pair can hold. The display text still treats it as a finite number, while
// the format strings write it as infinity.
constexpr std::int64_t MaxExp = std::numeric_limits<std::int64_t>::max();

// ---- display text -----------------------------------------------------------------------------

struct DisplayCase {
    BigDouble value;
    const char* culture;
    const char* text;
};

class DisplayText : public ::testing::TestWithParam<DisplayCase> {};

// The scope has to be in place before ToString runs, because this overload takes no culture and
// reads the current one.
TEST_P(DisplayText, ShowsAtMostThreeDigitsAndTheSuffix) {
    const auto& c = GetParam();
    CultureScope culture(Culture::Named(c.culture));
    EXPECT_EQ(c.value.ToString(), c.text) << c.value << " under " << c.culture;
}

// The number of decimals depends on the size of the scaled number. Below 10 there are up to two
// with a suffix but none without, so 1234 gives 1.23k and 9.5 gives 10. From 10 up to 100 there is
// at most one, so 12345 gives 12.3k. From 100 the number is floored, so 999.9 gives 999. Rounding
// up never moves to the next suffix: 99999 is 99.999 thousand and shows as 100k.
INSTANTIATE_TEST_SUITE_P(
    Groups, DisplayText,
    ::testing::Values(DisplayCase{0, "en-US", "0"}, DisplayCase{5, "en-US", "5"},
                      DisplayCase{9.5, "en-US", "10"}, DisplayCase{15.5, "en-US", "15.5"},
                      DisplayCase{100, "en-US", "100"}, DisplayCase{999, "en-US", "999"},
                      DisplayCase{999.9, "en-US", "999"}, DisplayCase{1000, "en-US", "1k"},
                      DisplayCase{1500, "en-US", "1.5k"}, DisplayCase{12345, "en-US", "12.3k"},
                      DisplayCase{123456, "en-US", "123k"}, DisplayCase{9.99, "en-US", "10"},
                      DisplayCase{99.99, "en-US", "100"}, DisplayCase{999999, "en-US", "999k"},
                      DisplayCase{999999.999, "en-US", "1000k"},  // the float of 999.999999 is 1000
                      DisplayCase{99999, "en-US", "100k"}, DisplayCase{9999999, "en-US", "10m"},
                      DisplayCase{1234, "en-US", "1.23k"}, DisplayCase{1236, "en-US", "1.24k"}));

// The exponent divided by 3 picks the suffix and the remainder scales the number. Quotients 1 to
// 11 have the named suffixes k to dc; from 12 on, the quotient less 12 is written in base 26 with
// A as 0. Exponent 114 gives 38, then 26, which is 1 * 26 + 0 and so BA. Exponent 1000000 gives
// 333333 with remainder 1, hence the leading 10, and 333321 has the base-26 digits 18, 25, 2, 1,
// which are SZCB.
INSTANTIATE_TEST_SUITE_P(Suffixes, DisplayText,
                         ::testing::Values(DisplayCase{BigDouble(1, 6), "en-US", "1m"},
                                           DisplayCase{BigDouble(2.5, 9), "en-US", "2.5b"},
                                           DisplayCase{BigDouble(1, 12), "en-US", "1tr"},
                                           DisplayCase{BigDouble(1, 15), "en-US", "1qa"},
                                           DisplayCase{BigDouble(1, 18), "en-US", "1qi"},
                                           DisplayCase{BigDouble(1, 21), "en-US", "1sx"},
                                           DisplayCase{BigDouble(1, 24), "en-US", "1sp"},
                                           DisplayCase{BigDouble(1, 27), "en-US", "1oc"},
                                           DisplayCase{BigDouble(1, 30), "en-US", "1no"},
                                           DisplayCase{BigDouble(1, 33), "en-US", "1dc"},
                                           DisplayCase{BigDouble(1, 35), "en-US", "100dc"},
                                           DisplayCase{BigDouble(1, 36), "en-US", "1A"},
                                           DisplayCase{BigDouble(1, 38), "en-US", "100A"},
                                           DisplayCase{BigDouble(1, 39), "en-US", "1B"},
                                           DisplayCase{BigDouble(4.56, 40), "en-US", "45.6B"},
                                           DisplayCase{BigDouble(1, 111), "en-US", "1Z"},
                                           DisplayCase{BigDouble(1, 113), "en-US", "100Z"},
                                           DisplayCase{BigDouble(1, 114), "en-US", "1BA"},
                                           DisplayCase{BigDouble(1, 117), "en-US", "1BB"},
                                           DisplayCase{BigDouble(1, 189), "en-US", "1BZ"},
                                           DisplayCase{BigDouble(1, 192), "en-US", "1CA"},
                                           DisplayCase{BigDouble(1, 1000000), "en-US", "10SZCB"},
                                           DisplayCase{Raw(1, MaxExp), "en-US",
                                                       "10BGFQWEGMQEDKTQ"}));

INSTANTIATE_TEST_SUITE_P(
    Negatives, DisplayText,
    ::testing::Values(DisplayCase{-5, "en-US", "-5"}, DisplayCase{-500, "en-US", "-500"},
                      DisplayCase{-123.4, "en-US", "-124"},  // the floor: away from zero
                      DisplayCase{-123, "en-US", "-123"}, DisplayCase{-999.9, "en-US", "-1000"},
                      DisplayCase{BigDouble(-1.5, 9), "en-US", "-1.5b"},
                      DisplayCase{-1500, "en-US", "-1.5k"},
                      DisplayCase{BigDouble(-4.56, 40), "en-US", "-45.6B"},
                      DisplayCase{BigDouble(-1.234, 5), "en-US", "-124k"},
                      DisplayCase{BigDouble(-1.234, 4), "en-US", "-12.3k"},
                      DisplayCase{BigDouble::Negate(BigDouble::Zero), "en-US", "0"}));

// Numbers below one keep at most two decimals and take no suffix. One that rounds to zero also
// loses its sign, so -0.001 shows as 0 and not as -0.
INSTANTIATE_TEST_SUITE_P(
    BelowOne, DisplayText,
    ::testing::Values(DisplayCase{0.5, "en-US", "0.5"}, DisplayCase{0.25, "en-US", "0.25"},
                      DisplayCase{0.123, "en-US", "0.12"}, DisplayCase{0.001, "en-US", "0"},
                      DisplayCase{-0.001, "en-US", "0"}, DisplayCase{-0.5, "en-US", "-0.5"},
                      DisplayCase{BigDouble(1, -400), "en-US", "0"},
                      DisplayCase{0.5, "de-DE", "0,5"}));

// The culture changes the decimal separator only; the suffixes stay as they are.
INSTANTIATE_TEST_SUITE_P(
    CommaCulture, DisplayText,
    ::testing::Values(DisplayCase{1500, "de-DE", "1,5k"}, DisplayCase{15.5, "de-DE", "15,5"},
                      DisplayCase{12345, "de-DE", "12,3k"}, DisplayCase{-1500, "de-DE", "-1,5k"},
                      DisplayCase{1234, "de-DE", "1,23k"}, DisplayCase{123456, "de-DE", "123k"},
                      DisplayCase{BigDouble(4.56, 40), "de-DE", "45,6B"}));

// The words and symbols come from the culture: en-US writes the infinity sign, the invariant
// culture the word. An infinite mantissa takes no suffix, whatever its exponent, so Raw(-Inf, 40)
// does not end in B.
INSTANTIATE_TEST_SUITE_P(
    NotFinite, DisplayText,
    ::testing::Values(DisplayCase{BigDouble::NaN, "en-US", "NaN"},
                      DisplayCase{BigDouble::PositiveInfinity, "en-US", "\u221E"},
                      DisplayCase{Raw(-Inf, 40), "en-US", "-\u221E"},
                      DisplayCase{BigDouble::PositiveInfinity, "invariant", "Infinity"},
                      DisplayCase{Raw(-Inf, 40), "invariant", "-Infinity"}));

TEST(DisplayText, ReturnsAnIndependentText) {
    CultureScope culture(Culture::Named("en-US"));
    const std::string first = BigDouble(1500).ToString();
    const std::string second = BigDouble(2.5, 9).ToString();
    EXPECT_EQ(first, "1.5k");
    EXPECT_EQ(second, "2.5b");
}

// ---- general text forms -----------------------------------------------------------------------

struct FormatCase {
    BigDouble value;
    const char* format;
    // A std::string rather than a literal, so that a case can build long expected text such as a 1
    // followed by 1000 zeros.
    std::string text;
};

class FormatString : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatString, WritesUnderInvariantRules) {
    const auto& c = GetParam();
    CultureScope culture(Culture::Named("de-DE"));  // the forms must not follow it
    EXPECT_EQ(c.value.ToString(c.format), c.text) << c.value << " as " << c.format;
    // A culture passed explicitly is ignored as well; French also writes a decimal comma, so
    // following it would show.
    EXPECT_EQ(c.value.ToString(c.format, Culture::Named("fr-FR")), c.text);
}

// An empty format gives the same text as G and R here. A digit count after G limits the
// significant digits, so G3 cuts 1.23456 to 1.23. Exponents carry a sign and no padding zeros.
INSTANTIATE_TEST_SUITE_P(General, FormatString,
                         ::testing::Values(FormatCase{1234.5, "G", "1234.5"},
                                           FormatCase{1234.5, "", "1234.5"},
                                           FormatCase{1234.5, "R", "1234.5"},
                                           FormatCase{BigDouble(1.5, 25), "G", "1.5E+25"},
                                           FormatCase{BigDouble(2, -10), "G", "2E-10"},
                                           FormatCase{BigDouble::Zero, "G", "0"},
                                           FormatCase{-0.25, "G", "-0.25"},
                                           FormatCase{BigDouble(1.23456, 30), "G3", "1.23E+30"},
                                           FormatCase{123456, "G", "123456"}));

// Without a count the mantissa is written with the digits it needs; with one it has exactly that
// many decimals. In the carry case 9.999 rounds to 10.00, which has to become 1.00 with the
// exponent raised from 3 to 4.
INSTANTIATE_TEST_SUITE_P(
    Exponential, FormatString,
    ::testing::Values(
        FormatCase{1234.5, "E2", "1.23E+3"},  // 123.45 rounds half-even to 123
        FormatCase{BigDouble(1.5, 25), "E", "1.5E+25"},
        FormatCase{BigDouble(1.5, 25), "E2", "1.50E+25"}, FormatCase{1000, "E", "1E+3"},
        FormatCase{1000, "E2", "1.00E+3"},  // two decimals for a mantissa of 1 too
        FormatCase{9999, "E2", "1.00E+4"},  // the carry moves to the exponent
        FormatCase{-1234.5, "E2", "-1.23E+3"}, FormatCase{BigDouble(1.5, -5), "E2", "1.50E-5"},
        FormatCase{BigDouble::Zero, "E2", "0.00E+0"}, FormatCase{BigDouble::Zero, "E", "0E+0"}));

// 1.5e20 is beyond the int64 range, and its digits must still be written out in full. The exponent
// 1000 is the last that is expanded, giving 1001 digits; from 1001 the text switches form and
// keeps the requested decimals, so F2 gives 1.00E+1001. That switch also keeps an exponent near
// MaxExp from asking for an impossible number of zeros.
INSTANTIATE_TEST_SUITE_P(
    Fixed, FormatString,
    ::testing::Values(FormatCase{1234.5, "F2", "1234.50"}, FormatCase{1234.7, "F0", "1235"},
                      FormatCase{BigDouble(1.5, 20), "F2", "150000000000000000000.00"},
                      FormatCase{BigDouble(-1.5, 20), "F2", "-150000000000000000000.00"},
                      FormatCase{BigDouble(1.5, 17), "F", "150000000000000000.00000000000000000"},
                      FormatCase{BigDouble::Zero, "F2", "0.00"},
                      FormatCase{BigDouble::Zero, "F0", "0"},
                      FormatCase{BigDouble(1, 1000), "F0", "1" + std::string(1000, '0')},
                      // Beyond 1000 digits the fixed form is the exponential one.
                      FormatCase{BigDouble(1, 1001), "F2", "1.00E+1001"},
                      FormatCase{Raw(1, MaxExp - 1), "F", "1E+9223372036854775806"}));

// Values that are not finite are answered before the specifier is checked: NaN accepts "g", which
// is refused for 1. A finite mantissa with the exponent MaxExp counts as infinity here, with the
// sign of the mantissa.
INSTANTIATE_TEST_SUITE_P(NotFinite, FormatString,
                         ::testing::Values(FormatCase{BigDouble::NaN, "F2", "NaN"},
                                           FormatCase{BigDouble::NaN, "g", "NaN"},
                                           FormatCase{Raw(5, MaxExp), "G", "Infinity"},
                                           FormatCase{Raw(-5, MaxExp), "E2", "-Infinity"},
                                           FormatCase{BigDouble::PositiveInfinity, "E2",
                                                      "Infinity"},
                                           FormatCase{Raw(-Inf, 3), "F2", "-Infinity"}));

TEST(FormatString, RefusesUnknownSpecifiers) {
    // Specifiers are case-sensitive, so "g" is refused although "G" is valid.
    EXPECT_THROW_MESSAGE(BigDouble(1).ToString("g"), FormatException, "Unknown string format 'g'");
    EXPECT_THROW_MESSAGE(BigDouble(1).ToString("X"), FormatException, "Unknown string format 'X'");
    // These formats fail in the specifier parser itself, which returns a null character, and that
    // character ends up between the quotes of the message.
    for (const char* format : {"F123", "%", "F1x", "1F"}) {
        try {
            BigDouble(1).ToString(format);
            // Reached only when ToString did not throw, so an accepted format is reported by name.
            ADD_FAILURE() << format << " accepted";
        } catch (const FormatException& error) {
            // The length 25 is needed because the text contains a null character: 23 characters
            // lead up to it, then come the null and the closing quote. Without the length the
            // string would end at the null.
            EXPECT_EQ(error.Message(), std::string("Unknown string format '\0'", 25)) << format;
        }
    }
}

struct SpecifierCase {
    const char* format;
    char specifier;
    // The count after the letter, or -1 when there is none.
    int digits;
};

class FormatSpecifier : public ::testing::TestWithParam<SpecifierCase> {};

TEST_P(FormatSpecifier, TakesALetterAndAtMostTwoDigits) {
    const auto& c = GetParam();
    // Starts at a value no case expects, so a parser that left the output unset would fail, also
    // for refused formats.
    int digits = 99;
    EXPECT_EQ(BigDouble::BigNumber::ParseFormatSpecifier(c.format, digits), c.specifier)
        << c.format;
    EXPECT_EQ(digits, c.digits) << c.format;
}

// The limit applies to the value and not to the number of characters: F005 is accepted as 5, while
// F123 is refused after 12 has been read, and that 12 stays in the output. An empty format yields
// R. A letter such as x passes here, since this step does not check whether ToString supports it.
INSTANTIATE_TEST_SUITE_P(Cases, FormatSpecifier,
                         ::testing::Values(SpecifierCase{"", 'R', -1}, SpecifierCase{"E", 'E', -1},
                                           SpecifierCase{"F12", 'F', 12},
                                           SpecifierCase{"F005", 'F', 5},
                                           SpecifierCase{"F123", '\0', 12},
                                           SpecifierCase{"1F", '\0', -1},
                                           SpecifierCase{"x9", 'x', 9}));

// The German culture reaches the formatter, yet both arguments come out with a decimal point. The
// placeholder without a format gives the general form.
TEST(FormatString, ServesCompositeFormatting) {
    EXPECT_EQ(Platform::Format(Culture::Named("de-DE"), "{0:F2} and {1}", BigDouble(1234.5),
                               BigDouble(1.5, 25)),
              "1234.50 and 1.5E+25");
}

// ---- parsing ----------------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    BigDouble expected;  // an exact pair
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, ReadsInvariantText) {
    const auto& c = GetParam();
    CultureScope culture(Culture::Named("de-DE"));  // configuration text is culture-independent
    EXPECT_TRUE(IsPair(BigDouble::Parse(c.text), c.expected)) << '"' << c.text << '"';
}

// Text is split at a lower-case e into mantissa and exponent, which lets 1e400 be read although it
// exceeds a double, and anything from a second e on is dropped, so 1e5e7 is 1e5. The result is
// normalised: 15e3 becomes (1.5, 4). A comma is a group separator and not a decimal one, so 1,5 is
// 15. The case -0 must give the same sign bit as BigDouble::Zero, because IsPair tells the two
// zeros apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parse,
    ::testing::Values(ParseCase{"1.5e3", Raw(1.5, 3)}, ParseCase{"15e3", Raw(1.5, 4)},
                      ParseCase{"1E3", Raw(1, 3)}, ParseCase{"1e5e7", Raw(1, 5)},
                      ParseCase{"0e9", BigDouble::Zero}, ParseCase{"1.5e-3", Raw(1.5, -3)},
                      ParseCase{"-2.5e-7", Raw(-2.5, -7)}, ParseCase{"1e400", Raw(1, 400)},
                      ParseCase{"1e-9223372036854775808",
                                Raw(1, std::numeric_limits<std::int64_t>::min())},
                      ParseCase{" 7 e 2", Raw(7, 2)}, ParseCase{"5", Raw(5, 0)},
                      ParseCase{"1,000", Raw(1, 3)}, ParseCase{"1.5", Raw(1.5, 0)},
                      ParseCase{"1,5", Raw(1.5, 1)}, ParseCase{" 2 ", Raw(2, 0)},
                      ParseCase{"-0", BigDouble::Zero}, ParseCase{"NaN", BigDouble::NaN},
                      ParseCase{"Infinity", BigDouble::PositiveInfinity},
                      ParseCase{"-Infinity", BigDouble::NegativeInfinity}));

// The message quotes the part that could not be read and not the whole input: 1e has an empty
// exponent, e5 an empty mantissa, and 1e1.5 fails on 1.5 because an exponent must be an integer.
TEST(Parse, RefusesTextThatIsNotANumber) {
    EXPECT_THROW_MESSAGE(BigDouble::Parse("abc"), FormatException,
                         "The input string 'abc' was not in a correct format.");
    EXPECT_THROW_MESSAGE(BigDouble::Parse(""), FormatException,
                         "The input string '' was not in a correct format.");
    EXPECT_THROW_MESSAGE(BigDouble::Parse("1e"), FormatException,
                         "The input string '' was not in a correct format.");
    EXPECT_THROW_MESSAGE(BigDouble::Parse("e5"), FormatException,
                         "The input string '' was not in a correct format.");
    EXPECT_THROW_MESSAGE(BigDouble::Parse("1e1.5"), FormatException,
                         "The input string '1.5' was not in a correct format.");
    EXPECT_THROW_MESSAGE(BigDouble::Parse("1.5.5"), FormatException,
                         "The input string '1.5.5' was not in a correct format.");
    EXPECT_THROW_MESSAGE(BigDouble::Parse("1e99999999999999999999"), OverflowException,
                         "Value was either too large or too small for an Int64.");
    // One below the smallest int64, whose own value the table of valid cases accepts.
    EXPECT_THROW_MESSAGE(BigDouble::Parse("1e-9223372036854775809"), OverflowException,
                         "Value was either too large or too small for an Int64.");
    // Blanks around a number are accepted, but a blank before NaN leads to this exception, whose
    // text keeps the blank.
    EXPECT_THROW_MESSAGE(BigDouble::Parse(" NaN"), Platform::Exception, "Invalid argument:  NaN");
}

TEST(Parse, ReadsBackTheGeneralForm) {
    // The last value has an exponent far beyond a double, so it reads back only if the mantissa
    // and exponent are parsed separately.
    for (const BigDouble value : {BigDouble(1.5, 25), BigDouble(-2.75, -40), BigDouble(1234.5),
                                  BigDouble(9.87654321, 123456789)}) {
        const std::string text = value.ToString("G");
        // The general form writes "E"; parsing splits only at a lower-case "e".
        std::string lower = text;
        for (char& c : lower) c = c == 'E' ? 'e' : c;
        // Uses the equality of BigDouble and not IsPair, so the bits of the pair are not compared
        // here.
        EXPECT_TRUE(BigDouble::Parse(lower) == value) << text;
    }
}

}  // namespace
}  // namespace Qor::Tests

namespace Qor::Tests {
namespace {

// The display text writes its digits itself; they must be those of the number patterns.
TEST(DisplayText, DigitsMatchTheNumberPatterns) {
    // The seed fixes the generator, but the standard leaves the algorithm of
    // uniform_real_distribution open, so another library may test other mantissas; the failure
    // messages therefore print m.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    for (const char* name : {"en-US", "de-DE", "fr-FR"}) {
        const Culture culture = Culture::Named(name);
        CultureScope scope(culture);
        for (int i = 0; i < 3000; ++i) {
            // Random mantissas, and mantissas at and near the halves of the last shown digit.
            double m = unit(random);
            // Three decimals put some mantissas at the half of the second one, such as 1.235.
            if (i % 3 == 1) m = std::round(m * 1000.0) / 1000.0;
            // Multiples of 0.005 moved one double towards zero lie just below such a half or just
            // below a two-decimal value, where a rounding slip would show.
            if (i % 3 == 2) m = std::nextafter(std::round(m * 200.0) / 200.0, 0.0);
            // Every fifth value is negative; as 5 and 3 share no factor, each kind of mantissa
            // occurs with both signs.
            const double sign = i % 5 == 0 ? -1.0 : 1.0;
            // The exponents 3, 4, 0 and -1 cover the ranges that round: two decimals, one decimal,
            // whole numbers and values below one. The floored range from 100 is left to the tables
            // above.
            EXPECT_EQ(BigDouble(sign * m, 3).ToString(),
                      Platform::ToString(sign * m, "0.##", culture) + "k")
                << m;
            EXPECT_EQ(BigDouble(sign * m, 4).ToString(),
                      Platform::ToString(sign * m * 10.0, "0.#", culture) + "k")
                << m;
            EXPECT_EQ(BigDouble(sign * m, 0).ToString(),
                      Platform::ToString(sign * m, "N0", culture))
                << m;
            const BigDouble small(sign * m, -1);
            EXPECT_EQ(small.ToString(), Platform::ToString(small.ToDouble(), "0.##", culture)) << m;
        }
    }
}

}  // namespace
}  // namespace Qor::Tests
