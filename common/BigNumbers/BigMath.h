#pragma once
#include <random>

#include "common/BigNumbers/BigDouble.h"

// Series functions over BigDouble for incremental-game pricing.
namespace Qor::BigMath {

// How many items of a geometric price series (priceStart x priceRatio^n) can be bought with
// resourcesAvailable when currentOwned are owned.
BigDouble AffordGeometricSeries(const BigDouble& resourcesAvailable, const BigDouble& priceStart,
                                const BigDouble& priceRatio, const BigDouble& currentOwned);

// The price of the next numItems items of a geometric series.
BigDouble SumGeometricSeries(const BigDouble& numItems, const BigDouble& priceStart,
                             const BigDouble& priceRatio, const BigDouble& currentOwned);

// How many items of an arithmetic price series (priceStart + n x priceAdd) can be bought.
BigDouble AffordArithmeticSeries(const BigDouble& resourcesAvailable, const BigDouble& priceStart,
                                 const BigDouble& priceAdd, const BigDouble& currentOwned);

// The price of the next numItems items of an arithmetic series.
BigDouble SumArithmeticSeries(const BigDouble& numItems, const BigDouble& priceStart,
                              const BigDouble& priceAdd, const BigDouble& currentOwned);

// cost / currentRpS + cost / deltaRpS.
BigDouble EfficiencyOfPurchase(const BigDouble& cost, const BigDouble& currentRpS,
                               const BigDouble& deltaRpS);

// A random value: Zero one draw in twenty; otherwise a mantissa in (-10, 10) (a whole number one
// draw in ten) with an exponent in [-absMaxExponent, absMaxExponent). Draws from `random`.
BigDouble RandomBigDouble(double absMaxExponent, std::mt19937_64& random);

// The same from a generator of the calling thread, seeded from the clock at its first use.
BigDouble RandomBigDouble(double absMaxExponent);

}  // namespace Qor::BigMath
