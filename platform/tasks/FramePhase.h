#pragma once
#include <cstdint>
#include <string_view>

namespace Qor::Platform::Tasks {

// The points of one frame at which waiting work resumes, in the order every frame runs them.
// LastPostLateUpdate is the end of the frame.
enum class FramePhase : std::uint8_t {
    EarlyUpdate,
    Update,
    LateUpdate,
    PostLateUpdate,
    LastPostLateUpdate,
};

inline constexpr int FramePhaseCount = 5;

// "EarlyUpdate", "Update", "LateUpdate", "PostLateUpdate", "LastPostLateUpdate".
std::string_view FramePhaseName(FramePhase phase);

}  // namespace Qor::Platform::Tasks
