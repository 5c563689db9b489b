#pragma once
#include <cstdint>
#include <memory>

#include "platform/services/IRandom.h"
#include "platform/world/ParticleSettings.h"
#include "platform/world/ParticleSimulation.h"
#include "platform/world/ParticleStopBehavior.h"
#include "platform/world/WorldRenderer.h"

namespace Qor::Platform::World {

// A CPU particle system on a node (see ParticleSimulation for how particles are born, move and
// die), drawn by world cameras as discs or squares.
//
// Time: each frame at its OnUpdate the simulation advances by the engine's scaled delta time,
// with the node's current world transform as the emitter's.
//
// Enabling: with playOnAwake, every enable plays the system from the start (a pooled effect that
// is shown again plays again); disabling stops it and removes its particles.
//
// Drawing: each particle at its place (in the node's space, or in world space for World
// simulation), its size going from its start size to endSizeFactor x that over its life, its
// colour the start colour times colorOverLifetime at its normalized age, then the renderer's fill
// (see WorldRenderer). Particles are drawn in birth order (later ones on top).
//
// Randomness: from the random source given, or a SeededRandom(DefaultSeed) of its own, so two
// systems made alike behave alike.
class ParticleSystem final : public WorldRenderer {
public:
    static constexpr std::uint64_t DefaultSeed = 1;

    explicit ParticleSystem(ParticleSettings settings = {},
                            std::shared_ptr<Services::IRandom> random = nullptr);

    ParticleSimulation& Simulation() noexcept { return simulation; }
    const ParticleSimulation& Simulation() const noexcept { return simulation; }
    const ParticleSettings& Settings() const noexcept { return simulation.Settings(); }
    void SetSettings(ParticleSettings value) { simulation.SetSettings(std::move(value)); }

    void Play() { simulation.Play(); }
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting) {
        simulation.Stop(behavior);
    }
    void Clear() noexcept { simulation.Clear(); }
    // Births at the node's current place (see ParticleSimulation::Emit).
    void Emit(int count);

    bool IsPlaying() const noexcept { return simulation.IsPlaying(); }
    bool IsEmitting() const noexcept { return simulation.IsEmitting(); }
    bool IsAlive() const noexcept { return simulation.IsAlive(); }
    int ParticleCount() const noexcept { return simulation.ParticleCount(); }
    float Duration() const noexcept { return simulation.Duration(); }
    float Time() const noexcept { return simulation.Time(); }

    void Draw(const WorldDrawContext& context, const Affine2D& localToScreen) override;

protected:
    void OnRendererEnable() override;
    void OnRendererDisable() override;
    void OnUpdate() override;

private:
    ParticleSimulation simulation;
};

}  // namespace Qor::Platform::World
