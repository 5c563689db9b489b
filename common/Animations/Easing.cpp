/*
 * Pure easing curves that map progress from 0 to 1 onto eased progress; input is not clamped.
 */
#include "common/Animations/Easing.h"

#include <cmath>
#include <numbers>

namespace Qor::Animations::Easing {

float EaseOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

float EaseInQuad(float t) { return t * t; }

// The formula alone would give 2^-10, about 0.001, at 0, so the start is pinned to exactly 0.
float EaseInExpo(float t) { return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }

float EaseInOutSine(float t) { return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f; }

// Four parabolas meet at 1, 2 and 2.5 over 2.75; at t = 1 the last gives 0.015625 + 0.984375 = 1.
float EaseOutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        const float u = t - 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return n * u * u + 0.9375f;
    }
    const float u = t - 2.625f / d;
    return n * u * u + 0.984375f;
}

float EaseInOutBounce(float t) {
    return t < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * t)) / 2.0f
                    : (1.0f + EaseOutBounce(2.0f * t - 1.0f)) / 2.0f;
}

}  // namespace Qor::Animations::Easing
