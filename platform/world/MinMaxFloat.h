#pragma once
#include "platform/services/IRandom.h"

namespace Qor::Platform::World {

// A particle setting that is one value, or a value drawn anew for each particle between two
// bounds (both ends possible, either order).
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    bool random = false;

    static constexpr MinMaxFloat Constant(float value) { return {value, value, false}; }
    static constexpr MinMaxFloat Between(float low, float high) { return {low, high, true}; }

    // The constant, or one Range draw of `source`.
    float Evaluate(Services::IRandom& source) const {
        return random ? source.Range(min, max) : min;
    }
    // The largest value it can give.
    constexpr float Largest() const { return random && max > min ? max : min; }
    constexpr float Smallest() const { return random && max < min ? max : min; }
};

}  // namespace Qor::Platform::World
