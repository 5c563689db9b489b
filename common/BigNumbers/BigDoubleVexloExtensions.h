#pragma once
#include <cmath>
#include <cstdint>

#include "common/BigNumbers/BigDouble.h"

// The conversions of a BigDouble that the game uses for floats and counts.
namespace Qor::BigDoubleVexloExtensions {

// ToDouble() rounded to the nearest float: beyond the float range +-infinity, below it 0 or a
// subnormal.
inline float ToFloat(const BigDouble& value) { return Detail::NearestFloat(value.ToDouble()); }

// The floor of ToFloat(value) (so a large amount first loses the digits a float cannot hold):
// 2.7 gives 2, -2.3 gives -3. Saturates at the 32-bit range (+infinity gives the largest integer,
// -infinity the smallest); NaN gives 0.
inline std::int32_t FloorToInt(const BigDouble& value) {
    return Detail::SaturatingToInt32(std::floor(static_cast<double>(ToFloat(value))));
}

}  // namespace Qor::BigDoubleVexloExtensions
