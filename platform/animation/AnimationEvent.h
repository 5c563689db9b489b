#pragma once
#include <string>

namespace Qor::Platform::Animation {

// A named moment of a clip: when playback crosses `time`, the player hands the event to its
// handler, which decides what `functionName` means. The parameters are free for the handler.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName{};
    std::string stringParameter{};
    float floatParameter = 0.0f;
    int intParameter = 0;

    friend bool operator==(const AnimationEvent&, const AnimationEvent&) = default;
};

}  // namespace Qor::Platform::Animation
