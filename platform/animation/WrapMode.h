#pragma once

namespace Qor::Platform::Animation {

// How a time outside a curve's keys (or past a clip's length) is mapped back into range.
//   Clamp:    holds the value at the nearest end (a clip plays once and stops at its end).
//   Loop:     repeats from the start: time t maps to start + (t - start) mod span.
//   PingPong: runs forwards, then backwards, then forwards again.
enum class WrapMode { Clamp, Loop, PingPong };

}  // namespace Qor::Platform::Animation
