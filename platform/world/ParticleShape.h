#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Platform::World {

enum class ParticleShapeKind {
    // Every particle starts at the shape's position, moving in a random direction of the arc.
    Point,
    // Particles start at random points of the disc of `radius` (of its rim with `emitFromEdge`)
    // around the shape's position, moving outwards from its centre (a random direction of the
    // arc for a particle born exactly at the centre).
    Circle,
};

// Where a particle system's particles are born, in the emitter's own space.
struct ParticleShape {
    ParticleShapeKind kind = ParticleShapeKind::Point;
    Vector2 position{};
    float radius = 1.0f;
    bool emitFromEdge = false;
    // The directions used, in degrees counter-clockwise from +x: an arc of `arcDegrees` starting
    // at `startDegrees` (360: every direction). For a circle, born points outside the arc are
    // turned into it.
    float startDegrees = 0.0f;
    float arcDegrees = 360.0f;
};

}  // namespace Qor::Platform::World
