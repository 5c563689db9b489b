#pragma once

namespace Qor {

// How rounding to an integer treats a value exactly halfway between two integers.
enum class MidpointRounding {
    ToEven = 0,        // 2.5 -> 2, 3.5 -> 4, -2.5 -> -2
    AwayFromZero = 1,  // 2.5 -> 3, -2.5 -> -3
};

}  // namespace Qor
