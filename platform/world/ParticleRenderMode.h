#pragma once

namespace Qor::Platform::World {

// How a particle is drawn: a disc, or a square, its size wide.
enum class ParticleRenderMode { Circle, Square };

}  // namespace Qor::Platform::World
