#pragma once

namespace Qor::Platform::World {

// Where live particles are kept. Local: in the emitter's own space, so they move, turn and scale
// with it. World: in world space, so they stay where they were born when the emitter moves.
enum class ParticleSimulationSpace { Local, World };

}  // namespace Qor::Platform::World
