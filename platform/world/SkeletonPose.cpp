/*
 * Turns a look, an animation name and a normalized time into the positions of a figure's parts,
 * keeping no state between calls. Compute picks a motion from the name, derives leg and arm
 * angles, a vertical bob and a forward lunge from it, lets a bow replace the arm angles, and then
 * places the parts from those few numbers. Lengths scale with the look's height, so a taller
 * figure moves in the same proportions.
 */
#include "platform/world/SkeletonPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Qor::Platform::World {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

struct Key {
    float time;
    float value;
};

// The slope is zero at t = 0 and t = 1, which makes motion stop softly at each key. Nothing is
// clamped here, so t must already lie in [0, 1].
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

// Eased between neighbouring keys (flat at each key); keys in time order from 0 to 1.
template <std::size_t N>
float Keyed(const Key (&keys)[N], float t) {
    if (t <= keys[0].time) return keys[0].value;
    for (std::size_t i = 1; i < N; ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float local = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            // With the attack's arm keys, t = 0.25 lies halfway from -70 to 115; the eased half is
            // still 0.5, so the arm stands at 22.5 degrees.
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * SmoothStep(local);
        }
    }
    return keys[N - 1].value;
}

Vector2 Along(Vector2 from, float degrees, float length) {
    const float radians = degrees * Pi / 180.0f;
    return {from.x + length * std::cos(radians), from.y + length * std::sin(radians)};
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

SkeletonPose::Motion SkeletonPose::MotionOf(std::string_view animationName) {
    // Attack is tested first, so a name such as "run_attack" strikes instead of walking. The match
    // is case-sensitive and finds the word anywhere in the name.
    if (Contains(animationName, "attack")) return Motion::Attack;
    if (Contains(animationName, "walk") || Contains(animationName, "run")) return Motion::Walk;
    return Motion::Idle;
}

SkeletonPose SkeletonPose::Compute(const SkeletonLook& look, std::string_view animationName,
                                   float normalizedTime) {
    const float h = look.height;
    const float w = look.width;
    // A NaN would pass through clamp and spread into the coordinates, so a time that is not finite
    // counts as the start.
    const float t = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 0.0f;
    // One full sine cycle per animation, so the idle and walk poses at t = 1 meet those at t = 0
    // and a loop shows no jump.
    const float phase = 2.0f * Pi * t;
    const float legLength = 0.42f * h;

    SkeletonPose pose;
    pose.motion = MotionOf(animationName);
    float bob = 0.0f;
    float lunge = 0.0f;
    float frontLegDegrees = 0.0f;  // from straight down, positive forward
    float backLegDegrees = 0.0f;
    float backArm = -110.0f;
    switch (pose.motion) {
        case Motion::Idle:
            bob = 0.012f * h * std::sin(phase);
            pose.frontArmDegrees = -70.0f + 4.0f * std::sin(phase);
            backArm = -110.0f - 4.0f * std::sin(phase);
            break;
        case Motion::Walk: {
            const float swing = 28.0f * std::sin(phase);
            frontLegDegrees = swing;
            backLegDegrees = -swing;
            // The absolute value gives two rises per cycle, at t = 0.25 and t = 0.75, one for each
            // step.
            bob = 0.025f * h * std::fabs(std::sin(phase));
            pose.frontArmDegrees = -70.0f - 25.0f * std::sin(phase);
            backArm = -110.0f + 25.0f * std::sin(phase);
            break;
        }
        case Motion::Attack: {
            static constexpr Key arm[] = {
                {0.0f, -70.0f}, {0.5f, 115.0f}, {0.62f, -45.0f}, {1.0f, -70.0f}};
            static constexpr Key body[] = {
                {0.0f, 0.0f}, {0.5f, -0.03f}, {0.62f, 0.06f}, {1.0f, 0.0f}};
            pose.frontArmDegrees = Keyed(arm, t);
            lunge = Keyed(body, t) * h;
            // Dividing by h gives back the keyed fraction, so the angles do not depend on size: at
            // t = 0.62 it is 0.06, which turns the front leg 12 degrees forward and the back leg 9
            // degrees back.
            frontLegDegrees = lunge / h * 200.0f;
            backLegDegrees = -lunge / h * 150.0f;
            break;
        }
    }

    // This has to follow the switch, because it overwrites both arm angles while the legs, bob and
    // lunge of the motion stay. The aim keys use the same times as the strike, so the release
    // falls together with the lunge.
    if (look.weaponKind == SkeletonWeapon::Bow) {
        // An archer holds the bow out in front; an attack draws it up a little and looses.
        static constexpr Key aim[] = {
            {0.0f, -15.0f}, {0.5f, 5.0f}, {0.62f, -20.0f}, {1.0f, -15.0f}};
        pose.frontArmDegrees = pose.motion == Motion::Attack ? Keyed(aim, t)
                               : pose.motion == Motion::Walk ? -15.0f + 8.0f * std::sin(phase)
                                                             : -15.0f + 3.0f * std::sin(phase);
        backArm = pose.frontArmDegrees - 20.0f;
    }

    // The hip takes half the lunge, the body all of it and the head 1.2 times it, so the figure
    // leans into a strike: 0.03, 0.06 and 0.072 for a height of 1.
    pose.hip = {lunge * 0.5f, legLength + bob};
    // Leg angles start from straight down, unlike arm angles, hence sine for x and minus cosine
    // for y. The leg keeps its full length at any angle.
    const auto foot = [&](float degrees, float side) {
        const float radians = degrees * Pi / 180.0f;
        return Vector2{pose.hip.x + side * 0.08f * h * w + legLength * std::sin(radians),
                       pose.hip.y - legLength * std::cos(radians)};
    };
    pose.frontFoot = foot(frontLegDegrees, 1.0f);
    pose.backFoot = foot(backLegDegrees, -1.0f);
    pose.bodyCentre = {lunge, 0.62f * h + bob};
    pose.bodySize = {0.38f * h * w, 0.42f * h};
    pose.headCentre = {lunge * 1.2f, 0.98f * h + bob};
    pose.headRadius = 0.17f * h;
    pose.frontShoulder = {lunge + 0.06f * h * w, 0.76f * h + bob};
    pose.backShoulder = {lunge - 0.06f * h * w, 0.76f * h + bob};
    pose.frontHand = Along(pose.frontShoulder, pose.frontArmDegrees, 0.3f * h);
    pose.backHand = Along(pose.backShoulder, backArm, 0.3f * h);
    return pose;
}

}  // namespace Qor::Platform::World
