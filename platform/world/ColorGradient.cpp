/*
 * Checks and sorts the keys once at construction, so that Evaluate can find the pair around a time
 * in one forward scan.
 */
#include "platform/world/ColorGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::World {

ColorGradient::ColorGradient(std::vector<GradientKey> keys) : keys(std::move(keys)) {
    for (const GradientKey& key : this->keys)
        if (!(key.time >= 0.0f && key.time <= 1.0f))
            throw ArgumentOutOfRangeException("keys", "A gradient key's time must lie in [0, 1]");
    std::stable_sort(this->keys.begin(), this->keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color ColorGradient::Evaluate(float time) const noexcept {
    if (keys.empty()) return Color::White;
    // The negated test sends NaN here too.
    if (!(time > keys.front().time)) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const GradientKey& from = keys[i - 1];
            const GradientKey& to = keys[i];
            // Here from.time <= time < to.time, so the divisor is above 0; keys at 0.2 and 0.6
            // give a factor of 0.25 at 0.3.
            return Color::Lerp(from.color, to.color, (time - from.time) / (to.time - from.time));
        }
    }
    return keys.back().color;
}

}  // namespace Qor::Platform::World
