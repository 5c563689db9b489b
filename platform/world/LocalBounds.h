#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Platform::World {

// A circle in a renderer's own space (world units before its node's transform) that holds
// everything the renderer draws; cameras skip renderers whose circle lies off the screen.
struct LocalBounds {
    Vector2 centre{};
    float radius = 0.0f;
};

}  // namespace Qor::Platform::World
