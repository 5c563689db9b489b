#pragma once
#include <cstdint>
#include <limits>

// Conversions without undefined behaviour near the 64-bit limits: integer sums, differences and
// products wrap as two's complement, and a float converted to an integer saturates at the
// integer's range (NaN gives 0).
namespace Qor::Detail {

constexpr std::int64_t WrapAdd(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

constexpr std::int64_t WrapSubtract(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

constexpr std::int64_t WrapMultiply(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

constexpr std::int64_t WrapNegate(std::int64_t a) noexcept {
    return static_cast<std::int64_t>(0u - static_cast<std::uint64_t>(a));
}

// Truncates toward zero.
constexpr std::int64_t SaturatingToInt64(double x) noexcept {
    if (x != x) return 0;
    if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

// Truncates toward zero.
constexpr std::int32_t SaturatingToInt32(double x) noexcept {
    if (x != x) return 0;
    if (x >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

// The nearest float under IEEE rounding: beyond the float range +-infinity, below it 0 or a
// subnormal, NaN stays NaN.
inline float NearestFloat(double x) noexcept {
    constexpr double halfwayAboveMax = 3.4028235677973366e38;  // 2^128 - 2^103
    if (x >= halfwayAboveMax) return std::numeric_limits<float>::infinity();
    if (x <= -halfwayAboveMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

}  // namespace Qor::Detail
