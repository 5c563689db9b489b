#pragma once

namespace Qor::Platform::Camera {

// The size of the screen (or window) a camera draws to, in pixels.
struct ScreenSize {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

}  // namespace Qor::Platform::Camera
