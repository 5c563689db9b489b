#pragma once

namespace Qor::Platform::Rx {

// One frame, as a frame-tick source reports it: the time since the previous tick.
struct FrameTick {
    float deltaTime = 0;          // scaled game time, seconds
    float unscaledDeltaTime = 0;  // real time, seconds

    friend bool operator==(const FrameTick&, const FrameTick&) = default;
};

// Which of a tick's two times a time-based operator counts.
enum class FrameTime { Scaled, Unscaled };

}  // namespace Qor::Platform::Rx
