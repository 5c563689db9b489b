/*
 * Rules out cases that cannot show a window from environment variables alone, then starts SDL's
 * video briefly to confirm the rest and reports the driver it chose.
 */
#include "platform/sdl/DisplayCheck.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/core/Format.h"

namespace Qor::Platform::Sdl {

DisplayCheck CheckDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string_view named = driver ? driver : "";
    if (named == "dummy" || named == "offscreen")
        return {false, Format("SDL_VIDEODRIVER is \"{0}\", which shows no window", named)};
#if defined(__linux__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing. With a driver named, neither is required
    // and SDL's own start decides.
    const bool hasX11 = x11 && *x11;
    const bool hasWayland = wayland && *wayland;
    if (named.empty() && !hasX11 && !hasWayland)
        return {false, "neither DISPLAY nor WAYLAND_DISPLAY is set"};
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return {false, Format("SDL could not start its video: {0}", SDL_GetError())};
    const char* current = SDL_GetCurrentVideoDriver();
    DisplayCheck check{true,
                       Format("display found (SDL video driver {0})", current ? current : "?")};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return check;
}

}  // namespace Qor::Platform::Sdl
