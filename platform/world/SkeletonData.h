#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world/NamedAnimation.h"

namespace Qor::Platform::World {

// The animations a skeleton can play, by name, in the order they were added. Names are compared
// exactly (case matters).
//
// Checks: a name must not be empty (ArgumentException "An animation needs a name.", parameter
// "name") nor taken (ArgumentException "An animation named \"{0}\" already exists.", parameter
// "name"); a duration must be finite and not negative (ArgumentOutOfRangeException "An animation's
// duration must be a finite number that is not negative", parameter "duration").
class SkeletonData {
public:
    static constexpr const char* IdleAnimationName = "idle";
    static constexpr const char* WalkAnimationName = "walking";
    static constexpr const char* AttackAnimationName = "attack";

    SkeletonData() = default;

    // "idle" (`idleDuration` seconds), "walking" and "attack", the animations every unit has.
    static std::shared_ptr<SkeletonData> Unit(float idleDuration = 1.0f, float walkDuration = 0.8f,
                                              float attackDuration = 1.0f);

    // The reference, like FindAnimation's pointer, is valid until the next AddAnimation.
    const NamedAnimation& AddAnimation(std::string name, float duration);
    // The animation of that name, or null.
    const NamedAnimation* FindAnimation(std::string_view name) const noexcept;
    const std::vector<NamedAnimation>& Animations() const noexcept { return animations; }

private:
    std::vector<NamedAnimation> animations;
};

}  // namespace Qor::Platform::World
