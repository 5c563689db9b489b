/*
 * Builds and searches a list of named animations. Unit fills a new list through AddAnimation,
 * which uses FindAnimation to keep names unique, so the standard three pass the same checks as
 * later additions.
 */
#include "platform/world/SkeletonData.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform::World {

std::shared_ptr<SkeletonData> SkeletonData::Unit(float idleDuration, float walkDuration,
                                                 float attackDuration) {
    auto data = std::make_shared<SkeletonData>();
    data->AddAnimation(IdleAnimationName, idleDuration);
    data->AddAnimation(WalkAnimationName, walkDuration);
    data->AddAnimation(AttackAnimationName, attackDuration);
    return data;
}

const NamedAnimation& SkeletonData::AddAnimation(std::string name, float duration) {
    if (name.empty()) throw ArgumentException("An animation needs a name.", "name");
    // All checks come before the push, so a refused animation leaves the list unchanged.
    if (FindAnimation(name) != nullptr)
        throw ArgumentException(Format("An animation named \"{0}\" already exists.", name), "name");
    // NaN compares false with 0, so the finite test is what rejects it; a duration of 0 is
    // accepted.
    if (!std::isfinite(duration) || duration < 0.0f)
        throw ArgumentOutOfRangeException(
            "duration", "An animation's duration must be a finite number that is not negative");
    animations.push_back({std::move(name), duration});
    return animations.back();
}

// A linear search whose result points into the vector, so growth can invalidate it.
const NamedAnimation* SkeletonData::FindAnimation(std::string_view name) const noexcept {
    for (const NamedAnimation& animation : animations)
        if (animation.name == name) return &animation;
    return nullptr;
}

}  // namespace Qor::Platform::World
