/*
 * Turns doubles, floats and integers into text through ToString and compares the results with
 * tables of expected strings. A format is either a letter with an optional precision or a custom
 * pattern of digit places, and most rows are checked under the invariant culture and de-DE, which
 * swap the roles of point and comma. Further tests cover the largest precision, reading shortest
 * digits back through TryParseDouble, and percent layouts chosen by fields of the culture. The
 * error tests match whole messages and check that a refused format leaves the output string as it
 * was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform {
namespace {

const Culture& German() {
    // Built on the first call and then shared by reference, so the culture is not looked up for
    // each row, nor during static initialisation, when objects of other source files may not exist
    // yet.
    static const Culture german = Culture::Named("de-DE");
    return german;
}

// ---- doubles -------------------------------------------------------------------------------

struct DoubleCase {
    double value;
    const char* format;
    const char* invariant;
    const char* german;
    // Prints the format as well as the value, because the same value occurs in many rows.
    friend void PrintTo(const DoubleCase& c, std::ostream* os) {
        *os << c.value << " " << c.format;
    }
};

class DoubleFormats : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleFormats, WriteUnderAPointAndACommaCulture) {
    const auto& c = GetParam();
    EXPECT_EQ(ToString(c.value, c.format, Culture::Invariant()), c.invariant);
    EXPECT_EQ(ToString(c.value, c.format, German()), c.german);
}

INSTANTIATE_TEST_SUITE_P(
    FixedAndNumber, DoubleFormats,
    ::testing::Values(DoubleCase{1234.5678, "F2", "1234.57", "1234,57"},
                      DoubleCase{1234.5678, "F", "1234.57", "1234,57"},
                      DoubleCase{-1234.5678, "F0", "-1235", "-1235"},
                      DoubleCase{0.125, "F2", "0.13", "0,13"},  // an exact half: away from zero
                      DoubleCase{2.5, "F0", "3", "3"}, DoubleCase{-2.5, "F0", "-3", "-3"},
                      DoubleCase{1.005, "F2", "1.00", "1,00"},   // 1.00499999999999989...
                      DoubleCase{-0.001, "F2", "0.00", "0,00"},  // zero is written unsigned
                      DoubleCase{-0.0, "F1", "0.0", "0,0"},
                      DoubleCase{0.1, "F20", "0.10000000000000000555", "0,10000000000000000555"},
                      DoubleCase{1e20, "F0", "100000000000000000000", "100000000000000000000"},
                      DoubleCase{1234567.891, "N2", "1,234,567.89", "1.234.567,89"},
                      DoubleCase{1234.5678, "N0", "1,235", "1.235"},
                      DoubleCase{-1234.5, "N1", "-1,234.5", "-1.234,5"},
                      DoubleCase{999.5, "N0", "1,000", "1.000"},
                      DoubleCase{123.0, "N", "123.00", "123,00"},
                      DoubleCase{-0.4, "N0", "0", "0"}));

// P multiplies by 100 before it rounds and groups: 12.345 becomes 1234.5, then 1235, then "1,235
// %". E writes six decimals when no precision is given and an exponent of at least three digits,
// and keeps the case of its letter. As with F, a value that rounds to zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    PercentAndExponential, DoubleFormats,
    ::testing::Values(
        DoubleCase{0.5, "P0", "50 %", "50 %"}, DoubleCase{-0.5, "P0", "-50 %", "-50 %"},
        DoubleCase{0.1234, "P1", "12.3 %", "12,3 %"}, DoubleCase{0.125, "P0", "13 %", "13 %"},
        DoubleCase{12.345, "P0", "1,235 %", "1.235 %"}, DoubleCase{0.25, "P", "25.00 %", "25,00 %"},
        DoubleCase{-0.000001, "P0", "0 %", "0 %"},
        DoubleCase{1234.5678, "E", "1.234568E+003", "1,234568E+003"},
        DoubleCase{1234.5678, "E2", "1.23E+003", "1,23E+003"},
        DoubleCase{-0.000123456, "e3", "-1.235e-004", "-1,235e-004"},
        DoubleCase{2.5, "E0", "3E+000", "3E+000"}, DoubleCase{0.0, "E2", "0.00E+000", "0,00E+000"},
        DoubleCase{-0.0, "E1", "0.0E+000", "0,0E+000"},
        DoubleCase{1e300, "E3", "1.000E+300", "1,000E+300"}));

INSTANTIATE_TEST_SUITE_P(
    GeneralAndRoundTrip, DoubleFormats,
    ::testing::Values(
        DoubleCase{1234.5678, "G", "1234.5678", "1234,5678"},
        DoubleCase{1234.5678, "", "1234.5678", "1234,5678"},
        DoubleCase{1234.5678, "G5", "1234.6", "1234,6"},
        DoubleCase{123456789.0, "G7", "1.234568E+08", "1,234568E+08"},
        DoubleCase{0.1 + 0.2, "", "0.30000000000000004", "0,30000000000000004"},
        DoubleCase{0.1 + 0.2, "G15", "0.3", "0,3"},
        DoubleCase{0.1 + 0.2, "G0", "0.30000000000000004", "0,30000000000000004"},
        DoubleCase{1e15, "G", "1E+15", "1E+15"},
        DoubleCase{1e14, "G", "100000000000000", "100000000000000"},
        DoubleCase{123456789012345680.0, "R", "1.2345678901234568E+17", "1,2345678901234568E+17"},
        DoubleCase{1e-5, "G", "1E-05", "1E-05"}, DoubleCase{0.0001, "G", "0.0001", "0,0001"},
        DoubleCase{0.000123456, "G3", "0.000123", "0,000123"},
        DoubleCase{1.5e25, "g", "1.5e+25", "1,5e+25"}, DoubleCase{-60.0, "", "-60", "-60"},
        DoubleCase{-0.0, "G", "-0", "-0"},  // negative zero keeps its sign only in G and R
        DoubleCase{-0.0, "R", "-0", "-0"}, DoubleCase{0.0, "R", "0", "0"},
        DoubleCase{std::numeric_limits<double>::max(), "R", "1.7976931348623157E+308",
                   "1,7976931348623157E+308"},
        DoubleCase{std::numeric_limits<double>::denorm_min(), "", "5E-324", "5E-324"}));

// A 0 place always writes a digit, a # only a significant one, so 0.0 under "#.##" is empty. Each
// comma after the last integer place divides by 1000: "#,##0,K" turns 1234567 into 1234.567 and
// then "1,235K". Sections are for positive, negative and zero, chosen after rounding: -0.001 takes
// the zero section or, without one, the first. A negative section writes no minus of its own, but
// when it is empty the first is used with the sign. A pattern without digit places is copied as
// text.
INSTANTIATE_TEST_SUITE_P(
    CustomPatterns, DoubleFormats,
    ::testing::Values(
        DoubleCase{1234.5678, "0.##", "1234.57", "1234,57"},
        DoubleCase{1500.0, "0.##", "1500", "1500"}, DoubleCase{1.5, "0.##", "1.5", "1,5"},
        DoubleCase{15.55, "0.#", "15.6", "15,6"},
        DoubleCase{1.005, "0.##", "1.01", "1,01"},  // 15 digits first: 1.005
        DoubleCase{0.125, "0.##", "0.13", "0,13"}, DoubleCase{-1.5, "0.##", "-1.5", "-1,5"},
        DoubleCase{-0.001, "0.##", "0", "0"}, DoubleCase{0.0, "0.##", "0", "0"},
        DoubleCase{0.5, "#.##", ".5", ",5"}, DoubleCase{0.0, "#.##", "", ""},
        DoubleCase{1234567.891, "#,##0.00", "1,234,567.89", "1.234.567,89"},
        DoubleCase{5.0, "00.00", "05.00", "05,00"}, DoubleCase{123.0, "000000", "000123", "000123"},
        DoubleCase{123456.0, "00", "123456", "123456"},
        DoubleCase{1234567.0, "#,##0,K", "1,235K", "1.235K"},
        DoubleCase{1234567.0, "0,,.00", "1.23", "1,23"}, DoubleCase{0.0123, "0.0%", "1.2%", "1,2%"},
        DoubleCase{0.5, "0\u2030", "500\u2030", "500\u2030"},
        DoubleCase{12345.0, "0.###E+0", "1.235E+4", "1,235E+4"},
        DoubleCase{12345.0, "0.0E-000", "1.2E004", "1,2E004"},
        DoubleCase{0.00012, "0.0e+00", "1.2e-04", "1,2e-04"},
        DoubleCase{123e20, "0.00E+00", "1.23E+22", "1,23E+22"},
        DoubleCase{-1234.0, "#,##0;(#,##0)", "(1,234)", "(1.234)"},
        DoubleCase{0.0, "0;(0);'zero'", "zero", "zero"},
        DoubleCase{-0.001, "+0.00;-0.00;zero", "zero", "zero"},
        DoubleCase{-0.001, "+0.00;-0.00", "+0.00", "+0,00"},
        DoubleCase{-1.5, "+0.00;-0.00", "-1.50", "-1,50"},
        DoubleCase{-1.5, "0.0;;z", "-1.5", "-1,5"}, DoubleCase{1.5, "'#'0", "#2", "#2"},
        DoubleCase{1.5, "\\#0.0", "#1.5", "#1,5"},
        DoubleCase{1234.5, "0.00 \"m\"", "1234.50 m", "1234,50 m"},
        DoubleCase{1234.5, "0.0 'a;b'", "1234.5 a;b", "1234,5 a;b"},
        DoubleCase{42.0, "abc", "abc", "abc"},
        DoubleCase{1.5, "K 0", "K 2", "K 2"}));  // a letter and more: custom

// Values that are not finite take their whole text from the culture; the format adds nothing, not
// even the percent sign of P0.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, DoubleFormats,
    ::testing::Values(
        DoubleCase{std::numeric_limits<double>::quiet_NaN(), "", "NaN", "NaN"},
        DoubleCase{std::numeric_limits<double>::quiet_NaN(), "0.##", "NaN", "NaN"},
        DoubleCase{std::numeric_limits<double>::infinity(), "N0", "Infinity", "\u221E"},
        DoubleCase{-std::numeric_limits<double>::infinity(), "P0", "-Infinity", "-\u221E"}));

TEST(NumberFormat, PrecisionGoesUpTo999Digits) {
    // One digit, the decimal separator and 999 decimals.
    EXPECT_EQ(ToString(1.0, "F999").size(), 1u + 1u + 999u);
    // The last five characters are the exponent, "E+000".
    EXPECT_EQ(ToString(1.0, "E999").size(), 1u + 1u + 999u + 5u);
    EXPECT_EQ(ToString(1.0, "F0099"), "1." + std::string(99, '0'));  // leading zeros are allowed
    // The largest double has 309 integer digits, which take 102 group separators: 309 + 102 = 411.
    EXPECT_EQ(ToString(std::numeric_limits<double>::max(), "N999").size(), 411u + 1u + 999u);
}

// The values sit where shortest digits are hard to get right: sums and thirds that need many
// digits, the smallest subnormal, the smallest normal and the largest double. The literal
// 9007199254740993.0 is already rounded to an even neighbour by the compiler, so the loop compares
// that stored value.
TEST(NumberFormat, ShortestDigitsReadBackAsTheSameDouble) {
    for (const double value :
         {0.1 + 0.2, 1.0 / 3, 123e20, 1e23, 5e-324, 2.2250738585072014e-308,
          std::numeric_limits<double>::max(), -987654.321, 9007199254740993.0}) {
        double back = 0;
        // Stops the test at the first text that does not parse, since back would then hold nothing
        // worth comparing.
        ASSERT_TRUE(TryParseDouble(ToString(value, "R", Culture::Invariant()), back)) << value;
        // Exact equality is intended: a difference in the last bit means that too few digits were
        // written.
        EXPECT_EQ(back, value);
    }
}

// ---- floats --------------------------------------------------------------------------------

struct FloatCase {
    float value;
    const char* format;
    const char* single;   // the float formatted as a float
    const char* widened;  // the same value formatted as a double    friend void PrintTo(const
                          // FloatCase& c, std::ostream* os) { *os << c.value << " " << c.format; }
};

class FloatFormats : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatFormats, UseTheFloatsOwnPrecision) {
    const auto& c = GetParam();
    EXPECT_EQ(ToString(c.value, c.format, Culture::Invariant()), c.single);
    // Widening a float to double is exact, so where the two texts differ, the cause is the number
    // of digits kept for each type and not the value.
    EXPECT_EQ(ToString(static_cast<double>(c.value), c.format, Culture::Invariant()), c.widened);
}

// 99950 / 1000.0f is stored as about 99.949997. Seven digits make that 99.95000, which then rounds
// up to 100, while fifteen digits keep it below the half and give 99.9. 1e7f and 16777216.0f both
// have eight integer digits, but only the first, with a single significant digit, turns to an
// exponent.
INSTANTIATE_TEST_SUITE_P(
    FloatVersusDouble, FloatFormats,
    ::testing::Values(
        FloatCase{0.1f, "", "0.1", "0.10000000149011612"},
        FloatCase{0.1f, "R", "0.1", "0.10000000149011612"},
        FloatCase{3.14159265f, "G", "3.1415927", "3.1415927410125732"},
        FloatCase{1.0f / 3, "G", "0.33333334", "0.3333333432674408"},
        FloatCase{1e7f, "", "1E+07", "10000000"},  // positional up to 7 digits for a float
        FloatCase{16777216.0f, "", "16777216", "16777216"},
        FloatCase{0.1f, "F10", "0.1000000015", "0.1000000015"},  // F uses the exact value
        FloatCase{0.1f, "E9", "1.000000015E-001", "1.000000015E-001"},
        // custom patterns take a float to 7 significant digits, a double to 15
        FloatCase{99950 / 1000.0f, "0.#", "100", "99.9"},
        FloatCase{123456.7f, "0.###", "123456.7", "123456.703"},
        FloatCase{10250 / 1000.0f, "0.#", "10.3", "10.3"},  // an exact half: away from zero
        FloatCase{10049 / 1000.0f, "0.#", "10", "10"},
        FloatCase{10050 / 1000.0f, "0.#", "10.1", "10.1"},
        FloatCase{12345 / 1000.0f, "0.#", "12.3", "12.3"}));

// ---- integers ------------------------------------------------------------------------------

struct IntegerCase {
    // Rows are always 64 bits wide, which is why -1 under X gives sixteen F digits; narrower types
    // are tested separately below.
    std::int64_t value;
    const char* format;
    const char* invariant;
    const char* german;
    friend void PrintTo(const IntegerCase& c, std::ostream* os) {
        *os << c.value << " " << c.format;
    }
};

class IntegerFormats : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerFormats, WriteUnderAPointAndACommaCulture) {
    const auto& c = GetParam();
    EXPECT_EQ(ToString(c.value, c.format, Culture::Invariant()), c.invariant);
    EXPECT_EQ(ToString(c.value, c.format, German()), c.german);
}

// The width of D counts digits only, so -7 under D3 is "-007". G with a precision rounds to
// significant digits, halves away from zero, and may need an exponent: 15 under G1 is "2E+01". The
// smallest int64_t is here because its magnitude is one more than the largest int64_t, so negating
// it in that type before writing its digits would overflow.
INSTANTIATE_TEST_SUITE_P(
    StandardAndCustom, IntegerFormats,
    ::testing::Values(
        IntegerCase{-42, "", "-42", "-42"}, IntegerCase{1000, "G", "1000", "1000"},
        IntegerCase{12345, "G3", "1.23E+04", "1,23E+04"}, IntegerCase{15, "G1", "2E+01", "2E+01"},
        IntegerCase{1234567, "N0", "1,234,567", "1.234.567"},
        IntegerCase{1234567, "N", "1,234,567.00", "1.234.567,00"},
        IntegerCase{-1234, "F1", "-1234.0", "-1234,0"}, IntegerCase{7, "D3", "007", "007"},
        IntegerCase{-7, "D3", "-007", "-007"}, IntegerCase{255, "X", "FF", "FF"},
        IntegerCase{255, "x4", "00ff", "00ff"},
        IntegerCase{-1, "X", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
        IntegerCase{1234, "E2", "1.23E+003", "1,23E+003"}, IntegerCase{5, "P0", "500 %", "500 %"},
        IntegerCase{-15, "e", "-1.500000e+001", "-1,500000e+001"},
        IntegerCase{25, "E0", "3E+001", "3E+001"}, IntegerCase{-3, "P", "-300.00 %", "-300,00 %"},
        IntegerCase{0, "P1", "0.0 %", "0,0 %"}, IntegerCase{1234, "#,##0", "1,234", "1.234"},
        IntegerCase{1234567, "0,,.00", "1.23", "1,23"}, IntegerCase{-5, "0;(0)", "(5)", "(5)"},
        IntegerCase{0, "0;(0);zero", "zero", "zero"}, IntegerCase{5, "0.00", "5.00", "5,00"},
        IntegerCase{std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808",
                    "-9223372036854775808"},
        IntegerCase{std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808",
                    "-9.223.372.036.854.775.808"}));

// These values do not fit the table above: the largest uint64_t is beyond int64_t, and an int
// would lose its own width there.
TEST(NumberFormat, WritesUnsignedAndNarrowIntegers) {
    EXPECT_EQ(ToString(std::numeric_limits<std::uint64_t>::max(), "N0", Culture::Invariant()),
              "18,446,744,073,709,551,615");
    EXPECT_EQ(ToString(-1, "X", Culture::Invariant()), "FFFFFFFF");  // an int: 32 bits
    EXPECT_EQ(ToString(-1, "D4", German()), "-0001");
}

// ---- percent patterns ----------------------------------------------------------------------

struct PercentCase {
    // Used for both signs, but the ranges differ: positive layouts run from 0 to 3, negative ones
    // from 0 to 11.
    int pattern;
    double value;
    const char* text;
    friend void PrintTo(const PercentCase& c, std::ostream* os) {
        *os << c.pattern << " " << c.value;
    }
};

class PercentPatterns : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentPatterns, PlaceNumberSignAndSymbol) {
    const auto& c = GetParam();
    Culture culture;
    // Both fields get the row's number and the sign of the value decides which one counts: 4 means
    // "%50~" for -0.5 but is out of range for 0.5.
    culture.percentPositivePattern = c.pattern;
    culture.percentNegativePattern = c.pattern;
    // An unusual sign shows that the text comes from the culture and not from a fixed minus.
    culture.negativeSign = "~";
    EXPECT_EQ(ToString(c.value, "P0", culture), c.text);
}

// A number outside the range falls back to layout 0 of the same sign, so -1 gives "50 %" and 12
// gives "~50 %".
INSTANTIATE_TEST_SUITE_P(
    AllPatterns, PercentPatterns,
    ::testing::Values(PercentCase{0, 0.5, "50 %"}, PercentCase{1, 0.5, "50%"},
                      PercentCase{2, 0.5, "%50"}, PercentCase{3, 0.5, "% 50"},
                      PercentCase{4, 0.5, "50 %"},  // out of range: pattern 0
                      PercentCase{-1, 0.5, "50 %"}, PercentCase{0, -0.5, "~50 %"},
                      PercentCase{1, -0.5, "~50%"}, PercentCase{2, -0.5, "~%50"},
                      PercentCase{3, -0.5, "%~50"}, PercentCase{4, -0.5, "%50~"},
                      PercentCase{5, -0.5, "50~%"}, PercentCase{6, -0.5, "50%~"},
                      PercentCase{7, -0.5, "~% 50"}, PercentCase{8, -0.5, "50 %~"},
                      PercentCase{9, -0.5, "% 50~"}, PercentCase{10, -0.5, "% ~50"},
                      PercentCase{11, -0.5, "50~ %"}, PercentCase{12, -0.5, "~50 %"}));

TEST(NumberFormat, PercentFollowsNamedCultures) {
    EXPECT_EQ(ToString(0.5, "P0", Culture::Named("en-US")), "50%");
    EXPECT_EQ(ToString(-0.5, "P0", Culture::Named("en-US")), "-50%");
    EXPECT_EQ(ToString(0.5, "P0", Culture::Named("tr-TR")), "%50");
    // Scaling gives 1234.5, enough digits for a group separator, which in fr-FR is the narrow
    // no-break space U+202F.
    EXPECT_EQ(ToString(12.345, "P1", Culture::Named("fr-FR")), "1\u202F234,5 %");
}

// ---- errors --------------------------------------------------------------------------------

struct FormatErrorCase {
    const char* format;
    const char* message;
    friend void PrintTo(const FormatErrorCase& c, std::ostream* os) { *os << c.format; }
};

class DoubleFormatErrors : public ::testing::TestWithParam<FormatErrorCase> {};

TEST_P(DoubleFormatErrors, AreFormatExceptionsAndAppendNothing) {
    const auto& c = GetParam();
    EXPECT_THROW_MESSAGE(ToString(1.5, c.format), FormatException, c.message);
    // checked before the value: NaN has no digits to write, yet the format is still wrong
    EXPECT_THROW_MESSAGE(ToString(std::numeric_limits<double>::quiet_NaN(), c.format),
                         FormatException, c.message);
    // Starts with text in it, so that both a partial append and a cleared string would be noticed.
    std::string out = "kept";
    // Calls the appending function directly, because ToString returns a new string and an
    // exception would hide what had been written to it.
    EXPECT_THROW(Detail::AppendDouble(out, 1.5, c.format, Culture::Invariant()), FormatException);
    EXPECT_EQ(out, "kept");
}

// A single letter followed only by digits is taken as a standard format, so "k2" is an error,
// while "K 0" in the custom table is a pattern. The row with eleven digits has a precision too
// large for 32 bits and must still be reported as above 999, not wrap round to a small number.
INSTANTIATE_TEST_SUITE_P(
    BadFormats, DoubleFormatErrors,
    ::testing::Values(FormatErrorCase{"Q", "Unknown standard number format 'Q'."},
                      FormatErrorCase{"k2", "Unknown standard number format 'k2'."},
                      FormatErrorCase{"C", "Number format 'C' (currency) is not supported."},
                      FormatErrorCase{"c2", "Number format 'c2' (currency) is not supported."},
                      FormatErrorCase{"D", "Number format 'D' is for integers only."},
                      FormatErrorCase{"x4", "Number format 'x4' is for integers only."},
                      FormatErrorCase{"F1000", "Number format 'F1000' has a precision above 999."},
                      FormatErrorCase{"E99999999999",
                                      "Number format 'E99999999999' has a precision above 999."},
                      FormatErrorCase{"0.0 'm", "Number format '0.0 'm' has an unclosed quote."},
                      FormatErrorCase{"0\"", "Number format '0\"' has an unclosed quote."},
                      FormatErrorCase{"0.0\\", "Number format '0.0\\' ends with a lone '\\'."}));

// Mirrors the double errors through the int, int64_t and uint64_t arguments: R is refused here, as
// D and X are for doubles. "'open" begins with a quote and not a letter, so it is read as a custom
// pattern.
TEST(NumberFormat, IntegerFormatErrors) {
    EXPECT_THROW_MESSAGE(ToString(5, "R"), FormatException,
                         "Number format 'R' is for floating-point numbers only.");
    EXPECT_THROW_MESSAGE(ToString(std::int64_t{5}, "Z"), FormatException,
                         "Unknown standard number format 'Z'.");
    EXPECT_THROW_MESSAGE(ToString(std::uint64_t{5}, "C0"), FormatException,
                         "Number format 'C0' (currency) is not supported.");
    EXPECT_THROW_MESSAGE(ToString(5, "'open"), FormatException,
                         "Number format ''open' has an unclosed quote.");
}

}  // namespace
}  // namespace Qor::Platform
