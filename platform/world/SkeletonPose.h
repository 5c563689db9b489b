#pragma once
#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/world/SkeletonLook.h"

namespace Qor::Platform::World {

// The procedural pose of a skeleton at one moment, in the skeleton's own space (feet on the
// origin, facing +x, y up, world units): where its parts are for a look, an animation and the
// animation's normalized time in [0, 1].
//
// Motions, chosen by the animation's name:
//   "walking" (and any name containing "walk" or "run"): legs swing in opposite phase, the body
//     bobs on each step, the front arm swings against the front leg;
//   "attack" (and any name containing "attack"): the front arm winds back over the head during
//     the first half, strikes down and forward by 62 % of the animation (the body lunging with
//     it), and settles back by the end;
//   any other name ("idle" among them): the figure stands and breathes, its arms swaying a little.
// An archer (SkeletonWeapon::Bow) holds its front arm out in front instead, raising it a little
// to loose during an attack.
// Angles are in degrees, 0 along +x, counter-clockwise.
struct SkeletonPose {
    enum class Motion { Idle, Walk, Attack };

    Motion motion = Motion::Idle;
    Vector2 hip{};
    Vector2 frontFoot{};
    Vector2 backFoot{};
    Vector2 bodyCentre{};
    Vector2 bodySize{};
    Vector2 headCentre{};
    float headRadius = 0.0f;
    Vector2 frontShoulder{};
    Vector2 frontHand{};
    Vector2 backShoulder{};
    Vector2 backHand{};
    float frontArmDegrees = 0.0f;  // the weapon points this way from the front hand

    static Motion MotionOf(std::string_view animationName);
    static SkeletonPose Compute(const SkeletonLook& look, std::string_view animationName,
                                float normalizedTime);
};

}  // namespace Qor::Platform::World
