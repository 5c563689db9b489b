/*
 * Pins the arithmetic, comparison, rounding, conversion and function results of BigDouble, a
 * number held as a double mantissa and a 64-bit decimal exponent. Most groups are tables of cases
 * run through one parameterised test. Expected values are often built with Raw, which keeps a pair
 * exactly as given, and checked with IsPair, which looks at mantissa and exponent separately and
 * so sees differences that == would hide, such as the exponent of an infinity. Results that go
 * through logarithms or series are checked within a tolerance instead.
 */
#include <gtest/gtest.h>

#include <any>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_set>

#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/BigDoubleExtensions.h"
#include "platform/core/Exceptions.h"
#include "tests/common/BigNumbers/BigDoubleTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Platform::ArgumentException;
using Platform::ArithmeticException;
using Platform::IndexOutOfRangeException;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double QNaN = std::numeric_limits<double>::quiet_NaN();
// The two ends of the exponent range. Cases built on them show where exponent arithmetic wraps,
// saturates or must avoid overflow.
constexpr std::int64_t MaxExp = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinExp = std::numeric_limits<std::int64_t>::min();

// ---- normalisation ----------------------------------------------------------------------------

struct PairCase {
    const char* name;
    BigDouble value;
    double mantissa;
    std::int64_t exponent;
};

class Normalisation : public ::testing::TestWithParam<PairCase> {};

TEST_P(Normalisation, GivesThePair) {
    const auto& c = GetParam();
    EXPECT_TRUE(IsPair(c.value, c.mantissa, c.exponent)) << c.name;
}

// Normalising moves the decimal point until the mantissa's magnitude is at least 1 and below 10,
// and adjusts the exponent to match: (15, 2) becomes (1.5, 3), and (-0.025, 10) becomes (-2.5, 8).
// Zero drops its exponent, while a NaN or infinite mantissa given with an exponent keeps it.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it becomes ...992. (50, MaxExp)
// needs one more than the largest exponent and wraps to MinExp.
INSTANTIATE_TEST_SUITE_P(
    Cases, Normalisation,
    ::testing::Values(PairCase{"(15, 2)", BigDouble(15, 2), 1.5, 3},
                      PairCase{"value -0.0", BigDouble(-0.0), 0.0, 0},
                      PairCase{"(0, 7)", BigDouble(0, 7), 0.0, 0},
                      PairCase{"Normalize(-5, 0)", BigDouble::Normalize(-5, 0), -5.0, 0},
                      PairCase{"value 1234", BigDouble(1234.0), 1.234, 3},
                      PairCase{"value 0.5", BigDouble(0.5), 5.0, -1},
                      PairCase{"(-0.025, 10)", BigDouble(-0.025, 10), -2.5, 8},
                      PairCase{"(10, 0)", BigDouble(10.0, 0), 1.0, 1},
                      PairCase{"(-99, 1)", BigDouble(-99.0, 1), -9.9, 2},
                      PairCase{"smallest subnormal", BigDouble(4.9406564584124654e-324), 5.0, -324},
                      PairCase{"largest double", BigDouble(DBL_MAX), DBL_MAX / 1e308, 308},
                      PairCase{"NaN value", BigDouble(QNaN), QNaN, MinExp},
                      PairCase{"NaN mantissa keeps its exponent", BigDouble(QNaN, 5), QNaN, 5},
                      PairCase{"+infinity value", BigDouble(Inf), Inf, 0},
                      PairCase{"-infinity value", BigDouble(-Inf), -Inf, 0},
                      PairCase{"infinite mantissa keeps its exponent", BigDouble(Inf, 7), Inf, 7},
                      PairCase{"int", BigDouble(1234), 1.234, 3},
                      PairCase{"float", BigDouble(0.5f), 5.0, -1},
                      PairCase{"int64 beyond 2^53 loses its low digits",
                               BigDouble(std::int64_t{9007199254740993}), 9.007199254740992, 15},
                      PairCase{"exponent sum wraps at the 64-bit limit", BigDouble(50.0, MaxExp),
                               5.0, MinExp}));

TEST(Normalisation, EveryPowerOfTenAndItsNeighboursLandInOneToTen) {
    const auto& powers = BigDouble::PowersOf10::Powers;
    for (int k = -323; k <= 308; ++k) {
        // The table starts at 10^-323, so the power k sits at index k + 323.
        const double power = powers[static_cast<std::size_t>(k + 323)];
        EXPECT_TRUE(IsPair(BigDouble(power), 1.0, k)) << "10^" << k;
        // The doubles directly beside a power of ten lie on either side of a change of exponent,
        // where choosing an exponent one off is easiest.
        for (const double neighbour : {std::nextafter(power, 0.0), std::nextafter(power, Inf)}) {
            if (neighbour == 0.0 || std::isinf(neighbour)) continue;
            const BigDouble value(neighbour);
            const double magnitude = std::fabs(value.Mantissa());
            EXPECT_TRUE(magnitude >= 1.0 && magnitude < 10.0) << value << " from " << neighbour;
            if (neighbour > power) {
                // Just above the power the exponent must already be k; staying at k - 1 would
                // leave a mantissa of 10 or more.
                EXPECT_EQ(value.Exponent(), k) << neighbour;
            } else if (value.Exponent() == k) {
                // The quotient by 10^(k-1) rounded up to 10 (or beyond, among subnormals): the
                // pair moves to 10^k.
                EXPECT_LT(value.Mantissa(), 1.01) << neighbour;
            } else {
                // Just below the power the pair still belongs to the previous exponent: the double
                // before 1000 has a mantissa just under 10 and exponent 2.
                EXPECT_EQ(value.Exponent(), k - 1) << neighbour;
            }
        }
    }
}

// Steps by a factor of 7.77 through some 670 magnitudes in both signs. The ends stay clear of
// subnormals and overflow, so rebuilding the value with std::pow remains accurate.
TEST(Normalisation, KeepsTheValueOverTheWholeDoubleRange) {
    for (double x = 1.2345e-300; x < 1e300; x *= 7.77) {
        for (const double value : {x, -x}) {
            const BigDouble big(value);
            EXPECT_TRUE(std::fabs(big.Mantissa()) >= 1.0 && std::fabs(big.Mantissa()) < 10.0);
            // Dividing by the original turns the error into a relative one, so a single tolerance
            // serves magnitudes from 1e-300 to 1e300.
            EXPECT_NEAR(
                big.Mantissa() * std::pow(10.0, static_cast<double>(big.Exponent())) / value, 1.0,
                1e-14)
                << value;
        }
    }
}

// NaN and infinity are recognised by the mantissa alone, so the exponents 3, -9 and 12 make no
// difference. In turn, a finite mantissa with the largest exponent is huge but not infinite.
TEST(Normalisation, SpecialValuesAreTheirMantissas) {
    EXPECT_TRUE(IsPair(BigDouble::Zero, 0.0, 0));
    EXPECT_TRUE(IsPair(BigDouble::One, 1.0, 0));
    EXPECT_TRUE(IsPair(BigDouble::NaN, QNaN, MinExp));
    EXPECT_TRUE(IsPair(BigDouble::PositiveInfinity, Inf, 0));
    EXPECT_TRUE(IsPair(BigDouble::NegativeInfinity, -Inf, 0));
    EXPECT_TRUE(BigDouble::IsNaN(Raw(QNaN, 3)));
    EXPECT_TRUE(BigDouble::IsInfinity(Raw(-Inf, 3)));
    EXPECT_TRUE(BigDouble::IsPositiveInfinity(Raw(Inf, -9)));
    EXPECT_FALSE(BigDouble::IsPositiveInfinity(Raw(-Inf, 0)));
    EXPECT_TRUE(BigDouble::IsNegativeInfinity(Raw(-Inf, 12)));
    EXPECT_FALSE(BigDouble::IsInfinity(Raw(1.0, MaxExp)));
    EXPECT_TRUE(IsPair(BigDouble(), 0.0, 0));
}

// Plain numbers convert implicitly on either side of an operator, which lets 2 * three and 3.0 ==
// three compile.
TEST(Conversions, MixPlainNumbersIntoExpressions) {
    const BigDouble three = 3;
    EXPECT_TRUE(IsPair(2 * three, Raw(6, 0)));
    EXPECT_TRUE(IsPair(three + 1.5f, Raw(4.5, 0)));
    // The unsigned 4 is converted before the subtraction, so the result is -1 and not a wrapped
    // unsigned value.
    EXPECT_TRUE(IsPair(three - std::uint64_t{4}, Raw(-1, 0)));
    EXPECT_TRUE(IsPair(three / 2.0, Raw(1.5, 0)));
    EXPECT_TRUE(three == 3);
    EXPECT_TRUE(3.0 == three);
    EXPECT_TRUE(2 < three);
    EXPECT_TRUE(three >= 3u);
    EXPECT_TRUE(IsPair(BigDouble::Max(three, 7), Raw(7, 0)));
}

// ---- addition and subtraction -----------------------------------------------------------------

struct BinaryCase {
    const char* name;
    BigDouble left;
    BigDouble right;
    BigDouble expected;  // compared as an exact pair
};

class Addition : public ::testing::TestWithParam<BinaryCase> {};

// The operator and the named function are both checked, so they cannot drift apart.
TEST_P(Addition, RoundsToFourteenDigitsAfterTheLeadingOne) {
    const auto& c = GetParam();
    EXPECT_TRUE(IsPair(c.left + c.right, c.expected)) << c.name;
    EXPECT_TRUE(IsPair(BigDouble::Add(c.left, c.right), c.expected)) << c.name;
}

// The sum is rounded to a whole number of 1e-14 units of the larger operand's mantissa, halves
// going to even. 1 + 1.5e-14 is 100000000000001.5 units and becomes ...002, while 1 + 5e-15 is
// 100000000000000.5 and becomes ...000. 5 + 4.999999999999995 rounds up to 10^15 units, so it
// carries to (1, 1). With an exponent gap above 17, or a zero operand, the other operand comes
// back untouched, without rounding or normalising. A carry at MaxExp wraps: 9 + 9 gives (1.8,
// MinExp).
INSTANTIATE_TEST_SUITE_P(
    Cases, Addition,
    ::testing::Values(
        BinaryCase{"1.5 + 0.25", 1.5, 0.25, 1.75}, BinaryCase{"5 - 5", 5, -5, BigDouble::Zero},
        BinaryCase{"1e17 + 1", BigDouble(1, 17), 1, BigDouble(1, 17)},
        BinaryCase{"1e20 + 1", BigDouble(1, 20), 1, BigDouble(1, 20)},
        BinaryCase{"9 + 1 carries", 9, 1, Raw(1, 1)},
        BinaryCase{"-5 + -5 carries", -5, -5, Raw(-1, 1)},
        BinaryCase{"a sum that rounds up to 10^15 carries", 5, 4.999999999999995, Raw(1, 1)},
        BinaryCase{"5 - 4.99 cancels to a lower exponent", 5, -4.99, Raw(1, -2)},
        BinaryCase{"999 + 1", 999, 1, Raw(1, 3)}, BinaryCase{"-3 + 1", -3, 1, Raw(-2, 0)},
        BinaryCase{"-1e17 + 1", BigDouble(-1, 17), 1, Raw(-1, 17)},
        BinaryCase{"1 + 1e-14 keeps the fourteenth digit", 1, BigDouble(1, -14),
                   Raw(1.00000000000001, 0)},
        BinaryCase{"1 + 4e-15 is rounded away", 1, BigDouble(4, -15), Raw(1, 0)},
        BinaryCase{"1 + 5e-15: a half goes to even (down)", 1, BigDouble(5, -15), Raw(1, 0)},
        BinaryCase{"1 + 1.5e-14: a half goes to even (up)", 1, BigDouble(1.5, -14),
                   Raw(1.00000000000002, 0)},
        BinaryCase{"1 + 2.5e-14: a half goes to even (down)", 1, BigDouble(2.5, -14),
                   Raw(1.00000000000002, 0)},
        BinaryCase{"a gap of exactly 17 still rounds the bigger operand",
                   Raw(1.2345678901234567, 17), 1, Raw(1.23456789012346, 17)},
        BinaryCase{"a gap of 18 returns the bigger operand unchanged", Raw(1.2345678901234567, 18),
                   1, Raw(1.2345678901234567, 18)},
        BinaryCase{"the smaller operand may come first", 1, Raw(1.2345678901234567, 18),
                   Raw(1.2345678901234567, 18)},
        BinaryCase{"zero + x returns x unchanged, even unnormalised", BigDouble::Zero, Raw(50, 3),
                   Raw(50, 3)},
        BinaryCase{"x + zero returns x unchanged", Raw(0.5, 2), BigDouble::Zero, Raw(0.5, 2)},
        BinaryCase{"infinity + 5", BigDouble::PositiveInfinity, 5, BigDouble::PositiveInfinity},
        BinaryCase{"an infinity's exponent becomes 0", Raw(Inf, 7), 1, Raw(Inf, 0)},
        BinaryCase{"+infinity + -infinity", BigDouble::PositiveInfinity,
                   BigDouble::NegativeInfinity, BigDouble::NaN},
        BinaryCase{"NaN + 1", BigDouble::NaN, 1, BigDouble::NaN},
        BinaryCase{"exponents 2^64 apart do not overflow", Raw(1, MaxExp), Raw(1, MinExp),
                   Raw(1, MaxExp)},
        BinaryCase{"a carry at the largest exponent wraps", Raw(9, MaxExp), Raw(9, MaxExp),
                   Raw(1.8, MinExp)}));

TEST(Addition, SubtractIsAdditionOfTheNegation) {
    EXPECT_TRUE(IsPair(BigDouble(1500) - BigDouble(500), Raw(1, 3)));
    EXPECT_TRUE(IsPair(BigDouble::Subtract(3, 5), Raw(-2, 0)));
    // The gap of 20 is above 17, so subtracting 1 leaves 1e20 as it was, just as adding 1 does.
    EXPECT_TRUE(IsPair(BigDouble(1, 20) - 1, Raw(1, 20)));
}

// The value runs 5, 6, 5, 4, 10, -10. The postfix decrement returns the old 6 although the
// variable already holds 5, which the line after it checks.
TEST(Addition, IncrementAndDecrementAddOne) {
    BigDouble value = 5;
    EXPECT_TRUE(IsPair(++value, Raw(6, 0)));
    EXPECT_TRUE(IsPair(value--, Raw(6, 0)));
    EXPECT_TRUE(IsPair(value, Raw(5, 0)));
    EXPECT_TRUE(IsPair(--value, Raw(4, 0)));
    value += 6;
    EXPECT_TRUE(IsPair(value, Raw(1, 1)));
    value -= 20;
    EXPECT_TRUE(IsPair(value, Raw(-1, 1)));
}

// ---- multiplication, reciprocal and division --------------------------------------------------

class Multiplication : public ::testing::TestWithParam<BinaryCase> {};

// The product of the mantissas is normalised afterwards: 5 x 4 gives 20 with exponent 0, which
// becomes (2, 1).
TEST_P(Multiplication, MultipliesMantissasAndAddsExponents) {
    const auto& c = GetParam();
    EXPECT_TRUE(IsPair(c.left * c.right, c.expected)) << c.name;
}

// An infinite product keeps the sum of the exponents, so 5e10 times infinity is (Inf, 10), whereas
// a sum with an infinity resets the exponent to 0. Exponent sums wrap: 2 x 5 is 10, so (2, MaxExp)
// times (5, 1) carries once more and ends at MinExp + 1. Raw(250, 0) times 4 is 1000 and comes out
// as (1, 3), so operands need not be normalised.
INSTANTIATE_TEST_SUITE_P(
    Cases, Multiplication,
    ::testing::Values(
        BinaryCase{"2 x 3", 2, 3, Raw(6, 0)}, BinaryCase{"5 x 4", 5, 4, Raw(2, 1)},
        BinaryCase{"1.5e3 x 2e-5", BigDouble(1.5, 3), BigDouble(2, -5), Raw(3, -2)},
        BinaryCase{"-2 x 5", -2, 5, Raw(-1, 1)}, BinaryCase{"-2 x -5", -2, -5, Raw(1, 1)},
        BinaryCase{"0 x 5e10", BigDouble::Zero, BigDouble(5, 10), BigDouble::Zero},
        BinaryCase{"an infinite product keeps the exponent sum", BigDouble(5, 10),
                   BigDouble::PositiveInfinity, Raw(Inf, 10)},
        BinaryCase{"NaN x 2", BigDouble::NaN, 2, Raw(QNaN, MinExp)},
        BinaryCase{"exponent sums wrap", Raw(2, MaxExp), Raw(5, 1), Raw(1, MinExp + 1)},
        BinaryCase{"an unnormalised operand is normalised", Raw(250, 0), Raw(4, 0), Raw(1, 3)}));

class Division : public ::testing::TestWithParam<BinaryCase> {};

// Going through the reciprocal explains the exponents of the special results: 1 / 0 is (Inf, 0),
// so 7e5 / 0 multiplies to (Inf, 5).
TEST_P(Division, MultipliesByTheReciprocal) {
    const auto& c = GetParam();
    EXPECT_TRUE(IsPair(c.left / c.right, c.expected)) << c.name;
}

// 6e10 / 2e5 is 6 x 0.5 with exponent 10 - 5, giving (3, 5). A negative zero divisor has the
// reciprocal -infinity and flips the sign of the quotient. 0 / 0 becomes 0 times infinity, a NaN
// with exponent 0, which differs as a pair from BigDouble::NaN with its MinExp.
INSTANTIATE_TEST_SUITE_P(
    Cases, Division,
    ::testing::Values(BinaryCase{"7 / 0", 7, BigDouble::Zero, Raw(Inf, 0)},
                      BinaryCase{"7e5 / 0 keeps the exponent", BigDouble(7, 5), BigDouble::Zero,
                                 Raw(Inf, 5)},
                      BinaryCase{"-7 / 0", -7, BigDouble::Zero, Raw(-Inf, 0)},
                      BinaryCase{"7 / -0", 7, BigDouble::Negate(BigDouble::Zero), Raw(-Inf, 0)},
                      BinaryCase{"0 / 0", BigDouble::Zero, BigDouble::Zero, Raw(QNaN, 0)},
                      BinaryCase{"1 / 4", 1, 4, Raw(2.5, -1)},
                      BinaryCase{"6e10 / 2e5", BigDouble(6, 10), BigDouble(2, 5), Raw(3, 5)}));

// The quotient is the pair (Inf, 5) but still equals PositiveInfinity, because equality ignores
// the exponent of an infinity.
TEST(Division, ByZeroGivesValuesThatCountAsInfinite) {
    const BigDouble quotient = BigDouble(7, 5) / BigDouble::Zero;
    EXPECT_TRUE(BigDouble::IsPositiveInfinity(quotient));
    EXPECT_EQ(quotient, BigDouble::PositiveInfinity);
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Zero / BigDouble::Zero));
}

// 1/4 is 0.25, normalised to (2.5, -1). For 5e-3 the mantissa becomes 0.2 and the exponent 3,
// which normalises to (2, 2). The sign of a zero survives as the sign of the infinity.
TEST(Reciprocal, InvertsTheMantissaAndNegatesTheExponent) {
    EXPECT_TRUE(IsPair(BigDouble::Reciprocate(4), Raw(2.5, -1)));
    EXPECT_TRUE(IsPair(BigDouble::Reciprocate(BigDouble(5, -3)), Raw(2, 2)));
    EXPECT_TRUE(IsPair(BigDouble::Reciprocate(BigDouble::Zero), Raw(Inf, 0)));
    EXPECT_TRUE(IsPair(BigDouble::Reciprocate(BigDouble::Negate(BigDouble::Zero)), Raw(-Inf, 0)));
    // -MinExp wraps to MinExp; the normalisation's -1 wraps on to MaxExp.
    EXPECT_TRUE(IsPair(BigDouble::Reciprocate(Raw(2, MinExp)), Raw(5, MaxExp)));
}

// Negating zero sets the sign bit, yet the result still equals Zero. The last line uses MinExp,
// which has no positive counterpart in 64 bits, to show that the exponent is left alone.
TEST(Negation, FlipsTheSignBitOnly) {
    const BigDouble negativeZero = -BigDouble::Zero;
    EXPECT_TRUE(std::signbit(negativeZero.Mantissa()));
    EXPECT_EQ(negativeZero, BigDouble::Zero);
    EXPECT_TRUE(IsPair(-BigDouble(1.5, 7), Raw(-1.5, 7)));
    EXPECT_TRUE(IsPair(BigDouble::Abs(BigDouble(-1.5, 7)), Raw(1.5, 7)));
    EXPECT_TRUE(IsPair(BigDouble::Negate(Raw(3, MinExp)), Raw(-3, MinExp)));
}

// The exponent plays no part, so -5e40 gives -1 and 3e-40 gives 1. Both zeros give 0, and NaN has
// no sign to return, so it throws.
TEST(Sign, IsTheMantissaSign) {
    EXPECT_EQ(BigDouble::Sign(BigDouble(-5, 40)), -1);
    EXPECT_EQ(BigDouble::Sign(BigDouble::Zero), 0);
    EXPECT_EQ(BigDouble::Sign(-BigDouble::Zero), 0);
    EXPECT_EQ(BigDouble::Sign(BigDouble(3, -40)), 1);
    EXPECT_EQ(BigDouble::Sign(BigDouble::NegativeInfinity), -1);
    EXPECT_THROW_MESSAGE(BigDouble::Sign(BigDouble::NaN), ArithmeticException,
                         "Function does not accept floating point Not-a-Number values.");
}

// ---- rounding ---------------------------------------------------------------------------------

enum class RoundingOp { Round, RoundAwayFromZero, Floor, Ceiling, Truncate };

struct RoundingCase {
    RoundingOp op;
    BigDouble value;
    BigDouble expected;
};

// Turns the operation into a call, so that one table and one test body cover the five forms of
// rounding.
BigDouble Apply(RoundingOp op, const BigDouble& value) {
    switch (op) {
        case RoundingOp::Round:
            return BigDouble::Round(value);
        case RoundingOp::RoundAwayFromZero:
            return BigDouble::Round(value, MidpointRounding::AwayFromZero);
        case RoundingOp::Floor:
            return BigDouble::Floor(value);
        case RoundingOp::Ceiling:
            return BigDouble::Ceiling(value);
        case RoundingOp::Truncate:
            return BigDouble::Truncate(value);
    }
    return BigDouble::NaN;
}

class Rounding : public ::testing::TestWithParam<RoundingCase> {};

// Since the table has no names, a failure prints the operation's number in the enum and the value.
TEST_P(Rounding, GivesTheWholeNumber) {
    const auto& c = GetParam();
    EXPECT_TRUE(IsPair(Apply(c.op, c.value), c.expected))
        << "op " << static_cast<int>(c.op) << " of " << c.value;
}

using R = RoundingOp;
INSTANTIATE_TEST_SUITE_P(
    Cases, Rounding,
    ::testing::Values(
        RoundingCase{R::Round, 2.5, Raw(2, 0)}, RoundingCase{R::Round, 3.5, Raw(4, 0)},
        RoundingCase{R::Round, -2.5, Raw(-2, 0)}, RoundingCase{R::Round, 0.5, BigDouble::Zero},
        RoundingCase{R::Round, 0.05, BigDouble::Zero},
        RoundingCase{R::Round, -0.05, BigDouble::Zero},
        RoundingCase{R::Round, 1234.5678, Raw(1.235, 3)},
        RoundingCase{R::RoundAwayFromZero, 2.5, Raw(3, 0)},
        RoundingCase{R::RoundAwayFromZero, -2.5, Raw(-3, 0)},
        RoundingCase{R::RoundAwayFromZero, 0.5, Raw(1, 0)},
        RoundingCase{R::RoundAwayFromZero, 0.05, BigDouble::Zero},
        RoundingCase{R::Floor, -0.05, Raw(-1, 0)}, RoundingCase{R::Floor, 0.05, BigDouble::Zero},
        RoundingCase{R::Floor, -0.5, Raw(-1, 0)}, RoundingCase{R::Floor, -12.3, Raw(-1.3, 1)},
        RoundingCase{R::Floor, 12.7, Raw(1.2, 1)}, RoundingCase{R::Ceiling, 0.05, Raw(1, 0)},
        RoundingCase{R::Ceiling, -0.05, BigDouble::Zero},
        RoundingCase{R::Ceiling, 12.1, Raw(1.3, 1)}, RoundingCase{R::Ceiling, -12.7, Raw(-1.2, 1)},
        RoundingCase{R::Truncate, -0.9, BigDouble::Zero},
        RoundingCase{R::Truncate, -12.7, Raw(-1.2, 1)},
        RoundingCase{R::Truncate, 12.7, Raw(1.2, 1)},
        // Exponent 16 still rounds (through the double); 17 and above come back unchanged.
        RoundingCase{R::Round, Raw(0.5, 16), Raw(5, 15)},
        RoundingCase{R::Round, Raw(0.5, 17), Raw(0.5, 17)},
        RoundingCase{R::Floor, Raw(0.5, 17), Raw(0.5, 17)},
        RoundingCase{R::Ceiling, Raw(0.5, 17), Raw(0.5, 17)},
        RoundingCase{R::Truncate, Raw(0.5, 17), Raw(0.5, 17)},
        RoundingCase{R::Round, BigDouble(1.5, 400), Raw(1.5, 400)},
        RoundingCase{R::Round, BigDouble::NaN, BigDouble::NaN},
        RoundingCase{R::Floor, BigDouble::NaN, BigDouble::NaN},
        // An infinity stays infinite whatever its exponent (7e-5 / 0).
        RoundingCase{R::Round, Raw(Inf, -5), Raw(Inf, -5)},
        RoundingCase{R::Floor, Raw(-Inf, -5), Raw(-Inf, -5)},
        RoundingCase{R::Ceiling, Raw(Inf, -5), Raw(Inf, -5)},
        RoundingCase{R::Truncate, Raw(Inf, -5), Raw(Inf, -5)}));

TEST(Rounding, RefusesAnUnknownMidpointRule) {
    // A try block is used instead of the throw macro because the parameter name is checked along
    // with the message. ADD_FAILURE is reached only when nothing was thrown.
    try {
        BigDouble::Round(2.5, static_cast<MidpointRounding>(5));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(),
                     "The value '5' is not valid for this usage of the type MidpointRounding.");
        EXPECT_EQ(error.ParamName(), "mode");
    }
    // Naming ToEven gives the same 2 as the default rule does in the table above.
    EXPECT_TRUE(IsPair(BigDouble::Round(2.5, MidpointRounding::ToEven), Raw(2, 0)));
}

// ---- ToDouble ---------------------------------------------------------------------------------

struct ToDoubleCase {
    BigDouble value;
    double expected;
};

class ToDouble : public ::testing::TestWithParam<ToDoubleCase> {};

// NaN differs from itself, so it needs its own branch. Other results are compared exactly, because
// a snapped value must be the whole number and not merely close to it.
TEST_P(ToDouble, ConvertsWithinTheDoubleRange) {
    const auto& c = GetParam();
    const double result = c.value.ToDouble();
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(result)) << c.value;
    } else {
        EXPECT_EQ(result, c.expected) << c.value;
    }
}

// A result within 1e-10 of a whole number is snapped to it when the exponent is not negative. At
// the top, 5e308 is beyond the largest double, about 1.8e308, and becomes infinity. At the bottom,
// 3e-324 is more than half the smallest subnormal and rounds up to it, while 1e-325 rounds to
// zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDouble,
    ::testing::Values(
        // 1.15 x 100 and 1.1 x 100 are 114.99999999999999 and 110.00000000000001 in doubles.
        ToDoubleCase{Raw(1.15, 2), 115.0}, ToDoubleCase{Raw(1.1, 2), 110.0},
        ToDoubleCase{Raw(1.23, 2), 123.0},
        ToDoubleCase{Raw(1.0000000000001, 2), 100.0},        // within 1e-10: snapped
        ToDoubleCase{Raw(1.00000000001, 2), 100.000000001},  // 1e-9 away: kept
        ToDoubleCase{Raw(2.5, -1), 0.25},                    // negative exponents never snap
        ToDoubleCase{Raw(1, 309), Inf}, ToDoubleCase{Raw(-1, 309), -Inf},
        ToDoubleCase{Raw(5, 308), Inf}, ToDoubleCase{Raw(1, 308), 1e308},
        ToDoubleCase{Raw(1, -325), 0.0}, ToDoubleCase{Raw(3, -324), 4.9406564584124654e-324},
        ToDoubleCase{Raw(-3, -324), -4.9406564584124654e-324}, ToDoubleCase{Raw(1, -323), 1e-323},
        // A zero mantissa is zero whatever its exponent.
        ToDoubleCase{Raw(0, 400), 0.0}, ToDoubleCase{Raw(0, -324), 0.0},
        ToDoubleCase{BigDouble::NaN, QNaN}, ToDoubleCase{Raw(Inf, 5), Inf},
        ToDoubleCase{Raw(-Inf, 400), -Inf}));

// ---- comparison -------------------------------------------------------------------------------

struct CompareCase {
    const char* name;
    BigDouble a;
    BigDouble b;
    int compareTo;
    bool less, lessEqual, greater, greaterEqual, equal;
};

class Comparison : public ::testing::TestWithParam<CompareCase> {};

// The operators and CompareTo agree for ordinary numbers but part ways for NaN, so the two are
// listed separately in each case.
TEST_P(Comparison, OperatorsAgreeWithCompareTo) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a.CompareTo(c.b), c.compareTo) << c.name;
    EXPECT_EQ(c.a < c.b, c.less) << c.name;
    EXPECT_EQ(c.a <= c.b, c.lessEqual) << c.name;
    EXPECT_EQ(c.a > c.b, c.greater) << c.name;
    EXPECT_EQ(c.a >= c.b, c.greaterEqual) << c.name;
    EXPECT_EQ(c.a == c.b, c.equal) << c.name;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
    EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.name;
}

// Equal to Zero but with the sign bit set; the comparison and hash tests use it to show that the
// bit is ignored.
const BigDouble NegativeZero = BigDouble::Negate(BigDouble::Zero);

// CompareTo places NaN below -infinity and equal to itself, which gives sorting a total order,
// while the operators answer false for NaN. Signs have to be settled before exponents: zero has
// exponent 0 and 1e-9 has -9, yet zero is the smaller. For two negatives the larger exponent is
// the smaller number, so -5e3 is below -5e2. With MaxExp against MinExp the difference of the
// exponents does not fit in 64 bits, so they must be compared, not subtracted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Comparison,
    ::testing::Values(
        //          name                      a     b     cmp  <      <=     >      >=     ==
        CompareCase{"NaN vs 1", BigDouble::NaN, 1, -1, false, false, false, false, false},
        CompareCase{"1 vs NaN", 1, BigDouble::NaN, 1, false, false, false, false, false},
        CompareCase{"NaN vs NaN", BigDouble::NaN, BigDouble::NaN, 0, false, false, false, false,
                    false},
        CompareCase{"-infinity vs NaN", BigDouble::NegativeInfinity, BigDouble::NaN, 1, false,
                    false, false, false, false},
        CompareCase{"+infinity vs 5e10", BigDouble::PositiveInfinity, BigDouble(5, 10), 1, false,
                    false, true, true, false},
        CompareCase{"5e10 vs +infinity", BigDouble(5, 10), BigDouble::PositiveInfinity, -1, true,
                    true, false, false, false},
        CompareCase{"-infinity vs -5e-10", BigDouble::NegativeInfinity, BigDouble(-5, -10), -1,
                    true, true, false, false, false},
        CompareCase{"-infinity vs +infinity", BigDouble::NegativeInfinity,
                    BigDouble::PositiveInfinity, -1, true, true, false, false, false},
        CompareCase{"+infinity vs +infinity of another exponent", BigDouble::PositiveInfinity,
                    Raw(Inf, 5), 0, false, true, false, true, true},
        CompareCase{"-5 vs 3", -5, 3, -1, true, true, false, false, false},
        CompareCase{"-5e3 vs -5e2", -5000, -500, -1, true, true, false, false, false},
        CompareCase{"5e2 vs 5e3", 500, 5000, -1, true, true, false, false, false},
        CompareCase{"0 vs 1e-9", BigDouble::Zero, BigDouble(1, -9), -1, true, true, false, false,
                    false},
        CompareCase{"-1e-9 vs 0", BigDouble(-1, -9), BigDouble::Zero, -1, true, true, false, false,
                    false},
        CompareCase{"0 vs -3e40", BigDouble::Zero, BigDouble(-3, 40), 1, false, false, true, true,
                    false},
        CompareCase{"2e5 vs -3e5", BigDouble(2, 5), BigDouble(-3, 5), 1, false, false, true, true,
                    false},
        CompareCase{"-3e5 vs -2e5", BigDouble(-3, 5), BigDouble(-2, 5), -1, true, true, false,
                    false, false},
        CompareCase{"1 vs 1.0000000000000002", 1, 1.0000000000000002, -1, true, true, false, false,
                    false},
        CompareCase{"+0 vs -0", BigDouble::Zero, NegativeZero, 0, false, true, false, true, true},
        CompareCase{"3 vs 3", 3, 3, 0, false, true, false, true, true},
        CompareCase{"huge exponents", Raw(1, MaxExp), Raw(1, MinExp), 1, false, false, true, true,
                    false}));

// An empty std::any ranks below a value, so CompareTo gives 1, and a foreign type throws. Equals
// does not throw for these: std::any(2) holds an int, which is not converted, so the answer is
// false.
TEST(Comparison, UntypedCompareToChecksTheObject) {
    const BigDouble two = 2;
    EXPECT_EQ(two.CompareTo(std::any()), 1);
    EXPECT_EQ(two.CompareTo(std::any(BigDouble(3))), -1);
    EXPECT_EQ(two.CompareTo(std::any(BigDouble(2))), 0);
    EXPECT_THROW_MESSAGE(two.CompareTo(std::any(std::string("2"))), ArgumentException,
                         "The parameter must be a BigDouble.");
    EXPECT_TRUE(two.Equals(std::any(BigDouble(2))));
    EXPECT_FALSE(two.Equals(std::any(2)));
    EXPECT_FALSE(two.Equals(std::any()));
}

// NaN wins from either side, so Max and Min cannot rest on < alone, which is false for NaN
// whichever operand holds it.
TEST(Comparison, MaxAndMinPropagateNaNAndOrderInfinities) {
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Max(BigDouble::NaN, 1)));
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Min(1, BigDouble::NaN)));
    EXPECT_TRUE(IsPair(BigDouble::Max(2, 3), Raw(3, 0)));
    EXPECT_TRUE(IsPair(BigDouble::Min(2, 3), Raw(2, 0)));
    EXPECT_TRUE(IsPair(BigDouble::Max(BigDouble::PositiveInfinity, BigDouble(5, 10)), Raw(Inf, 0)));
    EXPECT_TRUE(IsPair(BigDouble::Min(BigDouble::PositiveInfinity, BigDouble(5, 10)), Raw(5, 10)));
    EXPECT_TRUE(IsPair(BigDouble::Max(BigDouble::NegativeInfinity, -7), Raw(-7, 0)));
}

// Two operands, a relative tolerance, and whether they count as equal under it.
struct ToleranceCase {
    BigDouble a;
    BigDouble b;
    double tolerance;
    bool equal;
};

class RelativeEquality : public ::testing::TestWithParam<ToleranceCase> {};

// The allowed difference is the tolerance times the larger magnitude. 100 and 101 differ by 1,
// within 0.01 x 101 = 1.01; 100 and 102 differ by 2, beyond 1.02.
TEST_P(RelativeEquality, ComparesTheDifferenceWithTheLargerMagnitude) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a.Equals(c.b, c.tolerance), c.equal) << c.a << " vs " << c.b;
}

// A tolerance of 0 still accepts identical values, and NaN is not equal to itself even at 1.0.
// Infinities need separate handling, because a tolerance times an infinite magnitude would be
// infinite and would admit every finite value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelativeEquality,
    ::testing::Values(ToleranceCase{100, 101, 0.01, true}, ToleranceCase{100, 102, 0.01, false},
                      ToleranceCase{BigDouble(1, 50), BigDouble(1.001, 50), 0.001, true},
                      ToleranceCase{-100, 100, 0.5, false}, ToleranceCase{5, 5, 0.0, true},
                      ToleranceCase{BigDouble::NaN, BigDouble::NaN, 1.0, false},
                      ToleranceCase{BigDouble::PositiveInfinity, Raw(Inf, 3), 0.0, true},
                      // An infinity is within no tolerance of a finite value or the other one.
                      ToleranceCase{BigDouble::PositiveInfinity, 5, 0.1, false},
                      ToleranceCase{BigDouble::NegativeInfinity, BigDouble::PositiveInfinity, 0.1,
                                    false}));

// Doubles from 1 upwards are at least 2.2e-16 apart, so the 1e-18 tolerance cannot join two
// different normalised mantissas; it matters only for tiny unnormalised ones such as 1e-19. Finite
// exponents must match exactly, even if two unnormalised pairs stand for the same number.
TEST(Equality, UsesTheMantissaToleranceAndIgnoresInfiniteExponents) {
    EXPECT_FALSE(BigDouble(1) == BigDouble(1.0000000000000002));
    EXPECT_TRUE(Raw(1e-19, 5) == Raw(2e-19, 5));  // mantissas within 1e-18
    EXPECT_FALSE(Raw(1, 5) == Raw(1, 6));
    EXPECT_TRUE(Raw(-Inf, 1) == Raw(-Inf, 99));
    EXPECT_FALSE(BigDouble::PositiveInfinity == BigDouble::NegativeInfinity);
}

// Values that compare equal must hash alike or an unordered_set would miss them, so both zeros
// share a hash, as do infinities of the same sign with different exponents. NaNs share one too,
// although they are unequal.
TEST(Hash, EqualValuesHashEqually) {
    const auto hashOf = [](const BigDouble& v) { return v.GetHashCode(); };
    EXPECT_EQ(hashOf(BigDouble::Zero), hashOf(NegativeZero));
    EXPECT_EQ(hashOf(BigDouble::PositiveInfinity), hashOf(Raw(Inf, 5)));
    EXPECT_EQ(hashOf(BigDouble::NegativeInfinity), hashOf(Raw(-Inf, MinExp)));
    EXPECT_EQ(hashOf(BigDouble::NaN), hashOf(Raw(-QNaN, 3)));
    EXPECT_EQ(hashOf(BigDouble(1500)), hashOf(Raw(1.5, 3)));
    // A hash may collide in general; this pins that the exponent takes part, so values with the
    // same mantissa are spread out.
    EXPECT_NE(hashOf(Raw(1.5, 3)), hashOf(Raw(1.5, 4)));
    EXPECT_NE(hashOf(BigDouble::PositiveInfinity), hashOf(BigDouble::NegativeInfinity));

    // Looks up each stored value through a different pair, so hash and equality have to work
    // together.
    std::unordered_set<BigDouble> set{BigDouble::Zero, BigDouble::PositiveInfinity, 1500};
    EXPECT_EQ(set.count(NegativeZero), 1u);
    EXPECT_EQ(set.count(Raw(Inf, 42)), 1u);
    EXPECT_EQ(set.count(Raw(1.5, 3)), 1u);
    EXPECT_EQ(set.count(Raw(1.5, 4)), 0u);
}

// ---- logarithms, powers, roots ----------------------------------------------------------------

TEST(Logarithms, AddTheExponentToTheMantissaLogarithm) {
    EXPECT_DOUBLE_EQ(BigDouble::Log10(1000), 3.0);
    EXPECT_DOUBLE_EQ(BigDouble::Log10(BigDouble(5, 1000000)), 1000000 + std::log10(5.0));
    EXPECT_TRUE(std::isnan(BigDouble::Log10(-1000)));
    EXPECT_DOUBLE_EQ(BigDouble::AbsLog10(-1000), 3.0);
    EXPECT_NEAR(BigDouble::Log(8, 2.0), 3.0, 1e-12);
    EXPECT_NEAR(BigDouble::Log(8, BigDouble(2)), 3.0, 1e-12);
    EXPECT_TRUE(std::isnan(BigDouble::Log(8, 0.0)));
    EXPECT_NEAR(BigDouble::Log2(1024), 10.0, 1e-12);
    EXPECT_NEAR(BigDouble::Ln(BigDouble(std::exp(3.0))), 3.0, 1e-12);
}

// The type of the second argument picks the form: 2 is the integer one, 3.0 the double one and
// BigDouble(3) the big one. For (-50)^2 the mantissa -5 gives 25 and the exponent 1 doubles to 2,
// which normalises to (2.5, 3). A negative base is accepted with a whole exponent, even one given
// as a double, but gives NaN with 0.5.
TEST(Powers, FollowTheIntegerFloatAndBigForms) {
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Pow(BigDouble(-8), 0.5)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble(10), 3.0), Raw(1, 3)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble(10), 1e18), Raw(1, 1000000000000000000)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble(-50), 2), Raw(2.5, 3)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble(2), 10), Raw(1.024, 3)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble(2), BigDouble(3)), Raw(8, 0)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble(-2), 3.0), Raw(-8, 0)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble(4), 0.5), Raw(2, 0)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble(1, 10), -2), Raw(1, -20)));
    EXPECT_TRUE(IsPair(BigDoubleExtensions::Sqr(BigDouble(-3, 4)), Raw(9, 8)));
}

// 9.9^400 is about 10^398, past the double range, so the mantissa cannot be raised directly. The
// route through logarithms loses some digits, so the results are compared by their logarithm. It
// also loses the sign, which must be restored for the odd power 401.
TEST(Powers, OverflowingMantissasGoThroughLogarithms) {
    const BigDouble big = BigDouble::Pow(BigDouble(9.9), 400);  // 9.9^400 overflows a double
    EXPECT_NEAR(BigDouble::Log10(big), 400 * std::log10(9.9), 1e-9);
    const BigDouble negative = BigDouble::Pow(BigDouble(-9.9), 401);
    EXPECT_EQ(BigDouble::Sign(negative), -1);
    EXPECT_NEAR(BigDouble::AbsLog10(negative), 401 * std::log10(9.9), 1e-9);
    const BigDouble fractional = BigDouble::Pow(BigDouble(7, 300), 2.5);
    EXPECT_NEAR(BigDouble::Log10(fractional), 2.5 * (300 + std::log10(7.0)), 1e-9);
}

// An infinite mantissa stays infinite while the exponent is still multiplied, so (Inf, 3) cubed is
// (Inf, 9). Raw(1e300, 0) squared overflows a double even at the small power 2, yet it must come
// out as (1, 600).
TEST(Powers, EndForNonFiniteAndUnnormalisedMantissas) {
    EXPECT_TRUE(IsPair(BigDouble::Pow(BigDouble::PositiveInfinity, 2), Raw(Inf, 0)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(Raw(Inf, 3), 3), Raw(Inf, 9)));
    EXPECT_TRUE(IsPair(BigDouble::Pow(Raw(1e300, 0), 2), Raw(1, 600)));
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Pow(BigDouble::NaN, 0.5)));
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Pow(BigDouble::NaN, 2)));
}

// 10^18 times 100 is 10^20, above the largest 64-bit exponent of about 9.2 x 10^18. Pow10 clamps a
// finite power out of range to the nearest end with mantissa 1, but gives NaN for NaN and
// infinity, which name no exponent.
TEST(Powers, SaturateExponentsBeyondTheIntegerRange) {
    // 5e(10^18) squared a hundred times over: the exponent saturates instead of overflowing.
    const BigDouble huge = BigDouble::Pow(Raw(5, 1000000000000000000), 100.0);
    EXPECT_FALSE(BigDouble::IsNaN(huge));
    EXPECT_TRUE(IsPair(BigDouble::Pow10(1e300), Raw(1, MaxExp)));
    EXPECT_TRUE(IsPair(BigDouble::Pow10(-1e300), Raw(1, MinExp)));
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Pow10(QNaN)));
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Pow10(Inf)));
}

// Whole powers need no computed mantissa and are exactly 1. 2.5 splits into 10^0.5 and exponent 2.
// 10^-2.5 is about 0.00316, so its normalised exponent is -3 and not the -2 that truncation would
// suggest.
TEST(Powers, OfTenAreExact) {
    EXPECT_TRUE(IsPair(BigDouble::Pow10(5), Raw(1, 5)));
    EXPECT_TRUE(IsPair(BigDouble::Pow10(3.0), Raw(1, 3)));
    EXPECT_TRUE(IsPair(BigDouble::Pow10(2.5), Raw(3.1622776601683795, 2)));
    const BigDouble negative = BigDouble::Pow10(-2.5);
    EXPECT_EQ(negative.Exponent(), -3);
    EXPECT_NEAR(BigDouble::Log10(negative), -2.5, 1e-12);
}

// The exponent is divided by the root's degree and what remains goes into the mantissa. Sqrt(1e-3)
// is taken as 10 x 10^-4, giving (3.162..., -2), and the cube root of 1e-1 as 100 x 10^-3, giving
// (4.64..., -1). The remainder must not be negative, so the division rounds down. A negative input
// gives NaN for Sqrt but a negative root for Cbrt.
TEST(Roots, TakeTheExponentApart) {
    EXPECT_TRUE(IsPair(BigDouble::Sqrt(1000), Raw(3.16227766016838, 1)));
    EXPECT_TRUE(IsPair(BigDouble::Sqrt(BigDouble(1, -3)), Raw(3.16227766016838, -2)));
    EXPECT_TRUE(IsPair(BigDouble::Sqrt(BigDouble(1, 4)), Raw(1, 2)));
    EXPECT_TRUE(IsPair(BigDouble::Sqrt(2.25), Raw(1.5, 0)));
    EXPECT_TRUE(BigDouble::IsNaN(BigDouble::Sqrt(-4)));
    EXPECT_TRUE(IsPair(BigDouble::Sqrt(BigDouble::Zero), BigDouble::Zero));
    EXPECT_TRUE(IsPair(BigDouble::Cbrt(BigDouble(1, -3)), Raw(1, -1)));
    EXPECT_TRUE(IsPair(BigDouble::Cbrt(BigDouble(1, -2)), Raw(2.154434690031884, -1)));
    EXPECT_TRUE(IsPair(BigDouble::Cbrt(BigDouble(1, -1)), Raw(4.641588833612779, -1)));
    EXPECT_NEAR(BigDouble::Cbrt(-27).ToDouble(), -3.0, 1e-12);
    // The expected root is 2e10, so an absolute tolerance of 1e-2 is still a relative one of
    // 5e-13.
    EXPECT_NEAR(BigDouble::Cbrt(BigDouble(8, 30)).ToDouble(), 2e10, 1e-2);
    // The extreme exponents divide without overflow.
    EXPECT_EQ(BigDouble::Cbrt(Raw(1, MinExp)).Exponent(), MinExp / 3 - 1);
    // MinExp is even and halves exactly. It is not a multiple of 3, and C++ division truncates
    // toward zero, so the cube root above needs the extra -1 to round down.
    EXPECT_EQ(BigDouble::Sqrt(Raw(1, MinExp)).Exponent(), MinExp / 2);
}

// These functions are approximations, so the tolerance follows the size of the result: 10! is
// divided by its true value, and 1000!, near 10^2567, is compared by its logarithm because no
// double holds it. Atanh is defined between -1 and 1 exclusive, so 1 and -2 give NaN.
TEST(SeriesOfFloats, ApproximateTheirFunctions) {
    EXPECT_NEAR(BigDouble::Factorial(5).ToDouble(), 120.0, 1e-6);
    EXPECT_NEAR(BigDouble::Factorial(10).ToDouble() / 3628800.0, 1.0, 1e-10);
    EXPECT_NEAR(BigDouble::Log10(BigDouble::Factorial(1000)), 2567.6046442221323, 1e-8);
    EXPECT_NEAR(BigDouble::Exp(1).ToDouble(), std::exp(1.0), 1e-12);
    EXPECT_NEAR(BigDouble::Log10(BigDouble::Exp(1000)), 1000 / std::log(10.0), 1e-9);
    EXPECT_NEAR(BigDouble::Sinh(1).ToDouble(), std::sinh(1.0), 1e-12);
    EXPECT_NEAR(BigDouble::Cosh(1).ToDouble(), std::cosh(1.0), 1e-12);
    EXPECT_NEAR(BigDouble::Tanh(1).ToDouble(), std::tanh(1.0), 1e-12);
    EXPECT_NEAR(BigDouble::Asinh(1), std::asinh(1.0), 1e-12);
    EXPECT_NEAR(BigDouble::Acosh(2), std::acosh(2.0), 1e-12);
    EXPECT_NEAR(BigDouble::Atanh(0.5), std::atanh(0.5), 1e-12);
    EXPECT_TRUE(std::isnan(BigDouble::Atanh(1)));
    EXPECT_TRUE(std::isnan(BigDouble::Atanh(-2)));
}

// ---- powers-of-ten table ----------------------------------------------------------------------

TEST(PowersOf10, HoldsTheNearestDoubleOfEachPower) {
    const auto& powers = BigDouble::PowersOf10::Powers;
    // 323 negative powers, 10^0 and 308 positive powers make 632 entries, with 10^0 at index 323.
    ASSERT_EQ(powers.size(), 632u);
    EXPECT_EQ(BigDouble::PowersOf10::IndexOf0, 323);
    for (int k = -323; k <= 308; ++k) {
        const std::string text = "1e" + std::to_string(k);
        // Parsing the decimal text gives the closest double, a stricter reference than std::pow,
        // which may be off in the last bit. Exact equality matters because normalisation depends
        // on these entries.
        EXPECT_EQ(powers[static_cast<std::size_t>(k + 323)], std::strtod(text.c_str(), nullptr))
            << text;
        EXPECT_EQ(BigDouble::PowersOf10::Lookup(k), powers[static_cast<std::size_t>(k + 323)]);
    }
}

TEST(PowersOf10, LookupRefusesPowersOutsideTheTable) {
    EXPECT_THROW_MESSAGE(BigDouble::PowersOf10::Lookup(-324), IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
    EXPECT_THROW(BigDouble::PowersOf10::Lookup(309), IndexOutOfRangeException);
    // The low 32 bits of MinExp are zero, so an index cut to 32 bits would land on 10^0 instead of
    // being refused.
    EXPECT_THROW(BigDouble::PowersOf10::Lookup(MinExp), IndexOutOfRangeException);
}

}  // namespace
}  // namespace Qor::Tests
