#pragma once
#include "platform/core/Color.h"
#include "platform/services/IRandom.h"

namespace Qor::Platform::World {

// A particle colour that is one colour, or a colour drawn anew for each particle between two
// (one Value() draw t, then Color::Lerp(min, max, t)).
struct MinMaxColor {
    Color min = Color::White;
    Color max = Color::White;
    bool random = false;

    static constexpr MinMaxColor Constant(const Color& value) { return {value, value, false}; }
    static constexpr MinMaxColor Between(const Color& low, const Color& high) {
        return {low, high, true};
    }

    Color Evaluate(Services::IRandom& source) const {
        return random ? Color::Lerp(min, max, source.Value()) : min;
    }
};

}  // namespace Qor::Platform::World
