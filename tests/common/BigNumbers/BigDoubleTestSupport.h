#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Culture.h"

namespace Qor::Tests {

inline BigDouble Raw(double mantissa, std::int64_t exponent) {
    return BigDouble::FromMantissaExponentNoNormalize(mantissa, exponent);
}

// The exact pair: the same mantissa bits (any NaN matches any NaN; -0 and +0 differ) and the same
// exponent.
inline ::testing::AssertionResult IsPair(const BigDouble& value, double mantissa,
                                         std::int64_t exponent) {
    const bool sameMantissa =
        (std::isnan(value.Mantissa()) && std::isnan(mantissa)) ||
        std::bit_cast<std::uint64_t>(value.Mantissa()) == std::bit_cast<std::uint64_t>(mantissa);
    if (sameMantissa && value.Exponent() == exponent) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << value << " is not " << Raw(mantissa, exponent);
}

inline ::testing::AssertionResult IsPair(const BigDouble& value, const BigDouble& expected) {
    return IsPair(value, expected.Mantissa(), expected.Exponent());
}

// Sets the current culture for the duration of a test and puts the previous one back.
class CultureScope {
public:
    explicit CultureScope(const Platform::Culture& culture) : saved(Platform::Culture::Current()) {
        Platform::Culture::SetCurrent(culture);
    }
    ~CultureScope() { Platform::Culture::SetCurrent(saved); }
    CultureScope(const CultureScope&) = delete;
    CultureScope& operator=(const CultureScope&) = delete;

private:
    Platform::Culture saved;
};

}  // namespace Qor::Tests
