/*
 * Turns a phase into text for messages through one switch over string literals, so the returned
 * view stays valid.
 */
#include "platform/tasks/FramePhase.h"

namespace Qor::Platform::Tasks {

std::string_view FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::EarlyUpdate:
            return "EarlyUpdate";
        case FramePhase::Update:
            return "Update";
        case FramePhase::LateUpdate:
            return "LateUpdate";
        case FramePhase::PostLateUpdate:
            return "PostLateUpdate";
        case FramePhase::LastPostLateUpdate:
            return "LastPostLateUpdate";
    }
    // Reached when a value outside the enumerators was cast to FramePhase.
    return "Unknown";
}

}  // namespace Qor::Platform::Tasks
