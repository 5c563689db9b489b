#pragma once
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace Qor::Platform::World {

// One live particle, in its system's simulation space.
struct Particle {
    Vector2 position{};
    Vector2 velocity{};
    float age = 0.0f;
    float lifetime = 0.0f;
    float startSize = 0.0f;
    Color startColor = Color::White;

    // Age / lifetime in [0, 1).
    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace Qor::Platform::World
