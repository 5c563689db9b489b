#pragma once
#include <optional>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/world/ColorGradient.h"
#include "platform/world/MinMaxColor.h"
#include "platform/world/MinMaxFloat.h"
#include "platform/world/ParticleBurst.h"
#include "platform/world/ParticleRenderMode.h"
#include "platform/world/ParticleShape.h"
#include "platform/world/ParticleSimulationSpace.h"

namespace Qor::Platform::World {

// Everything a particle system does, as scene data gives it. Times in seconds, lengths in world
// units, speeds in world units per second.
struct ParticleSettings {
    // One cycle of emission; a looping system starts the next cycle when it ends.
    float duration = 5.0f;
    bool looping = true;
    // The component plays when it is first enabled.
    bool playOnAwake = true;

    MinMaxFloat startLifetime = MinMaxFloat::Constant(5.0f);
    MinMaxFloat startSpeed = MinMaxFloat::Constant(5.0f);
    MinMaxFloat startSize = MinMaxFloat::Constant(1.0f);
    MinMaxColor startColor = MinMaxColor::Constant(Color::White);
    // The size at the end of a particle's life, as a factor of its start size (linear on the way).
    float endSizeFactor = 1.0f;
    // Multiplies the start colour over each particle's life (none: unchanged).
    std::optional<ColorGradient> colorOverLifetime;

    // An acceleration every particle gets, along the axes of the simulation space.
    Vector2 gravity{};
    // Particles per second while emitting, spread evenly over time.
    float rateOverTime = 10.0f;
    // Bursts of each cycle.
    std::vector<ParticleBurst> bursts;
    // Particles beyond this many alive are not born.
    int maxParticles = 1000;

    ParticleShape shape;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleRenderMode renderMode = ParticleRenderMode::Circle;
};

}  // namespace Qor::Platform::World
