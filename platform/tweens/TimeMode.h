#pragma once

namespace Qor::Platform::Tweens {

// Which clock a tween follows: the game's scaled time (the default; a time scale of 0 freezes
// it) or unscaled time (menus that animate while the game is paused).
enum class TimeMode { Scaled, Unscaled };

}  // namespace Qor::Platform::Tweens
