#pragma once
#include "platform/core/Vector3.h"

namespace Qor::Platform::Camera {

// Where a parallax background layer sits for a camera at `cameraX`: only x moves, by `strength`
// times the camera's horizontal distance from the layer's starting x; y and z stay as they
// started. Strength 1 keeps the layer fixed relative to the camera, 0 fixed in the world, values
// in between make it drift more slowly than the camera (farther away). Computed in double and
// rounded once, so strength 0 and 1 give exactly the start and the camera's x.
constexpr Vector3 ParallaxLayerPosition(Vector3 initialPosition, float cameraX,
                                        float strength) noexcept {
    const double start = initialPosition.x;
    const double x = start + (static_cast<double>(cameraX) - start) * static_cast<double>(strength);
    return {static_cast<float>(x), initialPosition.y, initialPosition.z};
}

}  // namespace Qor::Platform::Camera
