#pragma once

namespace Qor::Platform::Tweens {

// How a tween with several cycles repeats: Restart plays every cycle from start to end; Yoyo
// plays every other cycle backwards (end to start, the easing mirrored in time), so an even
// number of yo-yo cycles ends back at the start value.
enum class LoopType { Restart, Yoyo };

}  // namespace Qor::Platform::Tweens
