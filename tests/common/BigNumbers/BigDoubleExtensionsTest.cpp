/*
 * Checks the conversions of BigDouble to float and to a saturated 32-bit integer, the
 * BigDoubleExtensions functions, and the series, efficiency and random helpers of BigMath. The
 * conversions are table-driven: one parameterised test compares an input with its expected value,
 * and NaN to float has a separate test. The forwarding test compares each extension with the
 * matching BigDouble operation or with a worked value. BigDouble results there go through IsPair,
 * which compares mantissa bits and exponent, so an equal number held as a different pair fails.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/BigDoubleExtensions.h"
#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "common/BigNumbers/BigMath.h"
#include "tests/common/BigNumbers/BigDoubleTestSupport.h"

namespace Qor::Tests {
namespace {

constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

struct FloatCase {
    BigDouble value;
    float expected;  // NaN never expected here
};

class ToFloat : public ::testing::TestWithParam<FloatCase> {};

// EXPECT_EQ compares exactly, without the tolerance of EXPECT_FLOAT_EQ, so a result that is one
// float away from the nearest fails.
TEST_P(ToFloat, RoundsToTheNearestFloat) {
    const auto& c = GetParam();
    EXPECT_EQ(BigDoubleVexloExtensions::ToFloat(c.value), c.expected) << c.value;
}

// 1e39 lies above the float range and gives infinity, while 1e-50 lies far below the smallest
// subnormal float and gives zero. 1e400 does not fit a double either, so the conversion has to
// cope with exponents beyond both types.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToFloat,
    ::testing::Values(FloatCase{BigDouble(1, 39), std::numeric_limits<float>::infinity()},
                      FloatCase{BigDouble(-1, 39), -std::numeric_limits<float>::infinity()},
                      FloatCase{BigDouble(1, -50), 0.0f}, FloatCase{BigDouble(1.5, 3), 1500.0f},
                      FloatCase{BigDouble(0.1), 0.1f},
                      // Just below the halfway point above the largest float: rounds down to it.
                      FloatCase{BigDouble(3.4028235e38), FLT_MAX},
                      FloatCase{BigDouble(3.4028236e38), std::numeric_limits<float>::infinity()},
                      FloatCase{BigDouble(1, 400), std::numeric_limits<float>::infinity()},
                      FloatCase{BigDouble::NegativeInfinity,
                                -std::numeric_limits<float>::infinity()}));

// NaN is unequal to itself, so the EXPECT_EQ of the table could not accept it.
TEST(ToFloat, KeepsNaN) {
    EXPECT_TRUE(std::isnan(BigDoubleVexloExtensions::ToFloat(BigDouble::NaN)));
}

struct FloorCase {
    BigDouble value;
    std::int32_t expected;
};

class FloorToInt : public ::testing::TestWithParam<FloorCase> {};

// The value becomes a float before it is floored, so whole numbers above 2^24 can change; results
// outside the int32 range stop at its ends.
TEST_P(FloorToInt, FloorsTheFloatAndSaturates) {
    const auto& c = GetParam();
    EXPECT_EQ(BigDoubleVexloExtensions::FloorToInt(c.value), c.expected) << c.value;
}

// Flooring goes towards minus infinity, so -2.3 gives -3 and -0.5 gives -1, where truncation would
// give -2 and 0. 1e10 exceeds 2147483647 and is held at IntMax. NaN has no nearest end and maps to
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, FloorToInt,
                         ::testing::Values(FloorCase{2.7, 2}, FloorCase{-2.3, -3},
                                           FloorCase{BigDouble::Zero, 0}, FloorCase{-0.5, -1},
                                           // The float of 16777217 is 16777216.
                                           FloorCase{16777217, 16777216},
                                           FloorCase{BigDouble(1, 10), IntMax},
                                           FloorCase{BigDouble(-1, 10), IntMin},
                                           FloorCase{BigDouble(1, 400), IntMax},
                                           FloorCase{BigDouble::PositiveInfinity, IntMax},
                                           FloorCase{BigDouble::NegativeInfinity, IntMin},
                                           FloorCase{BigDouble::NaN, 0}));

TEST(BigDoubleExtensions, ForwardToTheOperations) {
    namespace X = BigDoubleExtensions;
    // a is 1500 and b is -20, so Max must return a, Min must return b, and Sqr(b) is 400, the pair
    // (4, 2).
    const BigDouble a(1.5, 3);
    const BigDouble b(-2, 1);
    EXPECT_TRUE(IsPair(X::Add(a, b), a + b));
    EXPECT_TRUE(IsPair(X::Subtract(a, b), a - b));
    EXPECT_TRUE(IsPair(X::Multiply(a, b), a * b));
    EXPECT_TRUE(IsPair(X::Divide(a, b), a / b));
    EXPECT_TRUE(IsPair(X::Max(a, b), a));
    EXPECT_TRUE(IsPair(X::Min(a, b), b));
    EXPECT_TRUE(IsPair(X::Abs(b), BigDouble(2, 1)));
    EXPECT_TRUE(IsPair(X::Negate(a), BigDouble(-1.5, 3)));
    EXPECT_EQ(X::Sign(b), -1);
    // Halves round to even, so 2.5 gives 2 and not 3.
    EXPECT_TRUE(IsPair(X::Round(2.5), BigDouble(2)));
    EXPECT_TRUE(IsPair(X::Floor(-2.5), BigDouble(-3)));
    EXPECT_TRUE(IsPair(X::Ceiling(2.1), BigDouble(3)));
    EXPECT_TRUE(IsPair(X::Truncate(-2.9), BigDouble(-2)));
    EXPECT_TRUE(IsPair(X::Reciprocate(4), BigDouble(0.25)));
    EXPECT_DOUBLE_EQ(X::Log10(a), BigDouble::Log10(a));
    EXPECT_DOUBLE_EQ(X::AbsLog10(b), BigDouble::AbsLog10(b));
    EXPECT_DOUBLE_EQ(X::Log(a, 2.0), BigDouble::Log(a, 2.0));
    // The base may also be given as a BigDouble; the result must equal that of the double base.
    EXPECT_DOUBLE_EQ(X::Log(a, BigDouble(3)), BigDouble::Log(a, 3.0));
    EXPECT_DOUBLE_EQ(X::Log2(a), BigDouble::Log2(a));
    EXPECT_DOUBLE_EQ(X::Ln(a), BigDouble::Ln(a));
    // An integer exponent must match the int64 overload of BigDouble::Pow, and a fractional or
    // BigDouble exponent the double overload.
    EXPECT_TRUE(IsPair(X::Pow(a, 3), BigDouble::Pow(a, std::int64_t{3})));
    EXPECT_TRUE(IsPair(X::Pow(a, 0.5), BigDouble::Pow(a, 0.5)));
    EXPECT_TRUE(IsPair(X::Pow(a, BigDouble(2)), BigDouble::Pow(a, 2.0)));
    EXPECT_TRUE(IsPair(X::Sqr(b), BigDouble(4, 2)));
    EXPECT_TRUE(IsPair(X::Sqrt(BigDouble(4, 2)), BigDouble(2, 1)));
    EXPECT_TRUE(IsPair(X::Cbrt(BigDouble(1, -3)), BigDouble(1, -1)));
    EXPECT_TRUE(IsPair(X::Exp(1), BigDouble::Exp(1)));
    EXPECT_TRUE(IsPair(X::Factorial(5), BigDouble::Factorial(5)));
    EXPECT_TRUE(IsPair(X::Sinh(1), BigDouble::Sinh(1)));
    EXPECT_TRUE(IsPair(X::Cosh(1), BigDouble::Cosh(1)));
    EXPECT_TRUE(IsPair(X::Tanh(1), BigDouble::Tanh(1)));
    EXPECT_DOUBLE_EQ(X::Asinh(1), BigDouble::Asinh(1));
    EXPECT_DOUBLE_EQ(X::Acosh(2), BigDouble::Acosh(2));
    EXPECT_DOUBLE_EQ(X::Atanh(0.5), BigDouble::Atanh(0.5));
}

TEST(BigMath, PricesAndAffordsSeries) {
    // Geometric 10, 20, 40: three cost 70; 75 affords three.
    EXPECT_NEAR(BigMath::SumGeometricSeries(3, 10, 2, 0).ToDouble(), 70.0, 1e-9);
    // The last argument counts the items already owned: with one owned the next two cost 20 + 40 =
    // 60.
    EXPECT_NEAR(BigMath::SumGeometricSeries(2, 10, 2, 1).ToDouble(), 60.0, 1e-9);
    EXPECT_TRUE(IsPair(BigMath::AffordGeometricSeries(75, 10, 2, 0), BigDouble(3)));
    // Two items cost 30 and three cost 70, so 65 affords only two.
    EXPECT_TRUE(IsPair(BigMath::AffordGeometricSeries(65, 10, 2, 0), BigDouble(2)));
    // Arithmetic 10, 15, 20, 25: four cost 70; 75 affords four.
    EXPECT_NEAR(BigMath::SumArithmeticSeries(4, 10, 5, 0).ToDouble(), 70.0, 1e-9);
    EXPECT_TRUE(IsPair(BigMath::AffordArithmeticSeries(75, 10, 5, 0), BigDouble(4)));
    // Three items cost 45 and the fourth raises the sum to 70, so 60 stops at three.
    EXPECT_TRUE(IsPair(BigMath::AffordArithmeticSeries(60, 10, 5, 0), BigDouble(3)));
    // The expected 15 is 100/10 + 100/20.
    EXPECT_NEAR(BigMath::EfficiencyOfPurchase(100, 10, 20).ToDouble(), 15.0, 1e-9);
}

TEST(BigMath, RandomValuesStayWithinTheirExponentRange) {
    // The fixed seed makes the generator deliver the same sequence on each run, so the counts
    // below do not vary from run to run.
    std::mt19937_64 random(42);
    int zeros = 0;
    int negatives = 0;
    for (int i = 0; i < 2000; ++i) {
        const BigDouble value = BigMath::RandomBigDouble(10, random);
        // A zero mantissa cannot satisfy the range of 1 to 10 checked below, so zeros are counted
        // and skipped.
        if (value.Mantissa() == 0.0) {
            ++zeros;
            continue;
        }
        if (value.Mantissa() < 0.0) ++negatives;
        EXPECT_GE(std::fabs(value.Mantissa()), 1.0);
        EXPECT_LT(std::fabs(value.Mantissa()), 10.0);
        EXPECT_LE(value.Exponent(), 10) << value;  // 9.7e9 rounded to a whole mantissa is 1e10
        EXPECT_GE(value.Exponent(), -30) << value;
    }
    // One in twenty of 2000 is about 100 zeros, leaving about 950 negatives among the rest; the
    // bounds are wide around both.
    EXPECT_GT(zeros, 40);  // about one in twenty
    EXPECT_LT(zeros, 200);
    EXPECT_GT(negatives, 700);  // about half of the others
    EXPECT_LT(negatives, 1200);
    // No generator is passed here, so the value is not known in advance and only its finiteness is
    // checked.
    EXPECT_TRUE(std::isfinite(BigMath::RandomBigDouble(5).Mantissa()));
}

}  // namespace
}  // namespace Qor::Tests
