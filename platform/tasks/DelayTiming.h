#pragma once
#include <cstdint>

namespace Qor::Platform::Tasks {

// Which clock a delay counts.
//   Scaled:   the frames' scaled deltas (delta x time scale); stops at time scale 0.
//   Unscaled: the frames' deltas as the driver gave them, whatever the time scale.
//   Real:     real time since start-up, read from the loop's real-time clock.
// Every delay is checked at the Update phase, so it ends at an Update point.
enum class DelayTiming : std::uint8_t { Scaled, Unscaled, Real };

}  // namespace Qor::Platform::Tasks
