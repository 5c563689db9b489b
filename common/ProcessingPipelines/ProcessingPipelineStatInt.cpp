/*
 * Computes the int stat's sums and products, with a different route back to an integer for each
 * kind of amount. Int amounts go through the wrapping helpers, float amounts through Nearest, and
 * BigDouble amounts through a floor.
 */
#include "common/ProcessingPipelines/ProcessingPipelineStatInt.h"

#include <cmath>

#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "common/BigNumbers/SaturatingCast.h"

namespace Qor::ProcessingPipelines {
namespace {

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    // Unsigned arithmetic is used because signed overflow is undefined; 2147483647 + 1 gives
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapMultiply(std::int32_t a, std::int32_t b) {
    // Only the low 32 bits of the product remain: 65536 * 65536 gives 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The single-precision result, read exactly as a double, to the nearest integer (halves to
// even), saturated at the 32-bit range.
std::int32_t Nearest(float x) {
    // nearbyint follows the current rounding mode, so halves go to even only while the default
    // mode is set.
    return ::Qor::Detail::SaturatingToInt32(std::nearbyint(static_cast<double>(x)));
}

}  // namespace

std::int32_t ProcessingPipelineStatInt::AddValues(const std::int32_t& a,
                                                  const std::int32_t& b) const {
    return WrapAdd(a, b);
}
std::int32_t ProcessingPipelineStatInt::AddFloat(const std::int32_t& a, float b) const {
    // Beyond 2^24 even adding 0 can change the value: 16777217 comes back as 16777216.
    return Nearest(static_cast<float>(a) + b);
}
std::int32_t ProcessingPipelineStatInt::AddInt(const std::int32_t& a, std::int32_t b) const {
    return WrapAdd(a, b);
}
std::int32_t ProcessingPipelineStatInt::AddBigNumber(const std::int32_t& a,
                                                     const BigDouble& b) const {
    // Flooring goes downwards, not towards zero: 10 plus -0.5 gives 9.
    return WrapAdd(a, BigDoubleVexloExtensions::FloorToInt(b));
}
std::int32_t ProcessingPipelineStatInt::MultiplyValues(const std::int32_t& a,
                                                       const std::int32_t& b) const {
    return WrapMultiply(a, b);
}
std::int32_t ProcessingPipelineStatInt::MultiplyFloat(const std::int32_t& a, float b) const {
    return Nearest(static_cast<float>(a) * b);
}
std::int32_t ProcessingPipelineStatInt::MultiplyInt(const std::int32_t& a, std::int32_t b) const {
    return WrapMultiply(a, b);
}
std::int32_t ProcessingPipelineStatInt::MultiplyBigNumber(const std::int32_t& a,
                                                          const BigDouble& b) const {
    // The product is floored, not the factor: 3 times 1.5 gives 4, where flooring 1.5 first would
    // give 3.
    return BigDoubleVexloExtensions::FloorToInt(BigDouble(a) * b);
}

}  // namespace Qor::ProcessingPipelines
