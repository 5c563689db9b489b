#pragma once
#include <string>

#include "platform/world/NamedAnimation.h"

namespace Qor::Platform::World {

// The animation playing on one track of an AnimationState, and how far it has played.
//
// TrackTime() counts the seconds the entry has been advanced (times its TimeScale) since it was
// set. AnimationTime() is where in the animation that lands: for a looping entry the track time
// wrapped into [0, duration) (0 for an animation of length 0); for one that does not loop the
// track time held at the duration. A non-looping entry is complete once its track time has
// reached the duration (at once for length 0) and then stays current, holding its last pose,
// until another animation is set; a looping entry is never complete (LoopCount counts its
// finished rounds).
class TrackEntry {
public:
    TrackEntry(NamedAnimation animation, bool loop) : animation(std::move(animation)), loop(loop) {}

    const NamedAnimation& Animation() const noexcept { return animation; }
    const std::string& Name() const noexcept { return animation.name; }
    float Duration() const noexcept { return animation.duration; }
    bool Loop() const noexcept { return loop; }

    float TrackTime() const noexcept { return static_cast<float>(trackTime); }
    float AnimationTime() const noexcept;
    // AnimationTime / Duration, in [0, 1] (1 for an animation of length 0).
    float NormalizedTime() const noexcept;
    bool IsComplete() const noexcept { return !loop && trackTime >= animation.duration; }
    // Whole rounds a looping entry has finished (0 for one that does not loop).
    long long LoopCount() const noexcept;

    // Speed of this entry relative to its state's; finite and not negative
    // (ArgumentOutOfRangeException "The time scale must be a finite number that is not
    // negative", parameter "timeScale").
    float TimeScale() const noexcept { return timeScale; }
    void SetTimeScale(float value);

private:
    friend class AnimationState;

    NamedAnimation animation;
    bool loop;
    double trackTime = 0.0;
    float timeScale = 1.0f;
};

}  // namespace Qor::Platform::World
