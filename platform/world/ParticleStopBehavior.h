#pragma once

namespace Qor::Platform::World {

// What Stop does with the particles already alive: let them live out their lifetimes, or remove
// them at once.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

}  // namespace Qor::Platform::World
