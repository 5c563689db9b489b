#pragma once
#include <cstdlib>
#include <string>

namespace Qor::Platform::Sdl::Testing {

// SDL with no display and no sound card: the dummy drivers, so the tests run the same on a
// desktop, in CI and as root on a server.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

}  // namespace Qor::Platform::Sdl::Testing
