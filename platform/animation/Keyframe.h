#pragma once

namespace Qor::Platform::Animation {

// One key of an animation curve. Tangents are slopes (value per second) at the key: `inTangent`
// shapes the segment arriving at the key, `outTangent` the segment leaving it. An infinite
// tangent on either side of a segment makes that segment a step: it holds the earlier key's
// value until the later key's time.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace Qor::Platform::Animation
