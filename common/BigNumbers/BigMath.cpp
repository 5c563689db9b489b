/*
 * Computes bulk-purchase prices and affordable counts in closed form, so the cost of a call does
 * not grow with the number of items. Each Afford function solves the matching Sum function for the
 * item count and floors the result. The random generator at the end is separate from the pricing
 * and keeps no state except in its clock-seeded overload.
 */
#include "common/BigNumbers/BigMath.h"

#include <chrono>

namespace Qor::BigMath {

namespace {
constexpr const BigDouble& One = BigDouble::One;
constexpr BigDouble Two = BigDouble::FromMantissaExponentNoNormalize(2.0, 0);
}  // namespace

BigDouble AffordGeometricSeries(const BigDouble& resourcesAvailable, const BigDouble& priceStart,
                                const BigDouble& priceRatio, const BigDouble& currentOwned) {
    // The price of the next item, already raised by the items owned. With 100 available, price 10,
    // ratio 2 and none owned: log10(100 / 10 * 1 + 1) / log10(2) = 3.46, so 3 items (10 + 20 + 40
    // = 70). The ratio must not be 1, whose logarithm is 0.
    const BigDouble start = priceStart * BigDouble::Pow(priceRatio, currentOwned);
    return BigDouble::Floor(
        BigDouble(BigDouble::Log10(resourcesAvailable / start * (priceRatio - One) + One) /
                  BigDouble::Log10(priceRatio)));
}

BigDouble SumGeometricSeries(const BigDouble& numItems, const BigDouble& priceStart,
                             const BigDouble& priceRatio, const BigDouble& currentOwned) {
    return priceStart * BigDouble::Pow(priceRatio, currentOwned) *
           (One - BigDouble::Pow(priceRatio, numItems)) / (One - priceRatio);
}

BigDouble AffordArithmeticSeries(const BigDouble& resourcesAvailable, const BigDouble& priceStart,
                                 const BigDouble& priceAdd, const BigDouble& currentOwned) {
    // Buying n items costs n * b + n * n * priceAdd / 2, and the positive root of that quadratic
    // is the count. Price 10, step 5, none owned and 45 available: b = 7.5, (sqrt(56.25 + 450) -
    // 7.5) / 5 = 3.
    const BigDouble b = priceStart + currentOwned * priceAdd - priceAdd / Two;
    return BigDouble::Floor(
        (BigDouble::Sqrt(BigDouble::Pow(b, 2) + priceAdd * resourcesAvailable * Two) - b) /
        priceAdd);
}

BigDouble SumArithmeticSeries(const BigDouble& numItems, const BigDouble& priceStart,
                              const BigDouble& priceAdd, const BigDouble& currentOwned) {
    const BigDouble a = priceStart + currentOwned * priceAdd;
    return numItems / Two * (Two * a + (numItems - One) * priceAdd);
}

BigDouble EfficiencyOfPurchase(const BigDouble& cost, const BigDouble& currentRpS,
                               const BigDouble& deltaRpS) {
    return cost / currentRpS + cost / deltaRpS;
}

BigDouble RandomBigDouble(double absMaxExponent, std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (unit(random) * 20.0 < 1.0) return BigDouble::Zero;
    double mantissa = unit(random) * 10.0;
    // Rounding can give exactly 10, which Normalize carries into the exponent.
    if (unit(random) * 10.0 < 1.0) mantissa = std::nearbyint(mantissa);
    const double sign = unit(random) * 2.0 - 1.0;
    mantissa *= (sign > 0.0) - (sign < 0.0);
    const std::int64_t exponent =
        Detail::SaturatingToInt64(std::floor(unit(random) * absMaxExponent * 2.0) - absMaxExponent);
    return BigDouble::Normalize(mantissa, exponent);
}

BigDouble RandomBigDouble(double absMaxExponent) {
    thread_local std::mt19937_64 random(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return RandomBigDouble(absMaxExponent, random);
}

}  // namespace Qor::BigMath
