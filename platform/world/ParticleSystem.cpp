/*
 * Drives a particle simulation from a node: enabling and disabling start and clear it, and each
 * update advances it by the clock's delta time with the node's world matrix. Draw then only reads
 * the live particles, so drawing again before the next update shows the same state.
 */
#include "platform/world/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/services/SeededRandom.h"
#include "platform/world/ShapePainter.h"
#include "platform/world/WorldTransform.h"

namespace Qor::Platform::World {

namespace {

std::shared_ptr<Services::IRandom> OrDefault(std::shared_ptr<Services::IRandom> random) {
    // The simulation refuses a null source, so the replacement has to be made before its
    // constructor runs.
    if (random != nullptr) return random;
    return std::make_shared<Services::SeededRandom>(ParticleSystem::DefaultSeed);
}

Color Multiply(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings, std::shared_ptr<Services::IRandom> random)
    : simulation(std::move(settings), OrDefault(std::move(random))) {}

void ParticleSystem::Emit(int count) { simulation.Emit(count, WorldMatrix(GetNode())); }

void ParticleSystem::OnRendererEnable() {
    if (simulation.Settings().playOnAwake) {
        // Play does nothing while already playing, so without this Stop an enable would neither
        // restart the cycle nor remove old particles.
        simulation.Stop(ParticleStopBehavior::StopEmittingAndClear);
        simulation.Play();
    }
}

void ParticleSystem::OnRendererDisable() {
    simulation.Stop(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnUpdate() {
    simulation.Simulate(GetEngine().GetClock().DeltaTime(), WorldMatrix(GetNode()));
}

void ParticleSystem::Draw(const WorldDrawContext& context, const Affine2D& localToScreen) {
    const ParticleSettings& settings = simulation.Settings();
    // World particles were mapped by the emitter at birth; drawing them through localToScreen
    // would apply the node's transform twice.
    const bool world = settings.simulationSpace == ParticleSimulationSpace::World;
    ShapePainter painter(context.list, world ? context.worldToScreen : localToScreen,
                         context.scratch);
    for (const Particle& particle : simulation.Particles()) {
        const float t = particle.NormalizedAge();
        // A start size of 2 with endSizeFactor 0.5 gives 1.5 at half life.
        const float size = particle.startSize * (1.0f + (settings.endSizeFactor - 1.0f) * t);
        // Written negated so that a NaN size is skipped too.
        if (!(size > 0.0f)) continue;
        Color color = particle.startColor;
        if (settings.colorOverLifetime)
            color = Multiply(color, settings.colorOverLifetime->Evaluate(t));
        color = ApplyFill(color);
        if (settings.renderMode == ParticleRenderMode::Circle) {
            painter.Circle(particle.position, size * 0.5f, color);
        } else {
            painter.Box(particle.position, {size, size}, 0.0f, color);
        }
    }
}

}  // namespace Qor::Platform::World
