#pragma once
#include <string>

namespace Qor::Platform::Sdl {

// Whether a window can be shown, and why not. `reason` is a sentence for the log: the display
// found, or what is missing ("neither DISPLAY nor WAYLAND_DISPLAY is set", SDL's own error).
struct DisplayCheck {
    bool available = false;
    std::string reason;
};

// Looks for a display without leaving anything started: on Linux a DISPLAY or WAYLAND_DISPLAY
// must be set (unless SDL_VIDEODRIVER names a driver), then SDL's video subsystem must start and
// is shut down again. SDL_VIDEODRIVER=dummy or offscreen counts as no display (those drivers show
// nothing), though windows can still be made under them for screenshots.
DisplayCheck CheckDisplay();

}  // namespace Qor::Platform::Sdl
