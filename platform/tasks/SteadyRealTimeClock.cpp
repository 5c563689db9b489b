/*
 * Reads the steady clock as fractional seconds since its own epoch, so only differences between
 * readings carry meaning.
 */
#include "platform/tasks/SteadyRealTimeClock.h"

#include <chrono>

namespace Qor::Platform::Tasks {

double SteadyRealTimeClock::Seconds() const {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace Qor::Platform::Tasks
