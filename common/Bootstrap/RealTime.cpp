/*
 * Seconds come from the current frame loop, else from the steady clock, whose arbitrary epoch
 * makes only differences meaningful.
 */
#include "common/Bootstrap/RealTime.h"

#include <chrono>

#include "platform/tasks/FrameLoop.h"

namespace Qor::Bootstrapping {

double RealTimeSinceStartup() {
    if (const auto* loop = Platform::Tasks::FrameLoop::TryCurrent())
        return loop->RealTimeSinceStartup();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace Qor::Bootstrapping
