#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/world/ParticleSystem.h"

namespace Qor {

// Plays and stops a list of particle systems, for a designer's event bindings. Each system is
// taken with the particle systems below its node (children included, inactive ones too), in
// hierarchy order; the list in its order. Stop ends emission and lets live particles finish.
// Entries that are unset or destroyed are skipped.
class ControlParticles final : public Platform::Engine::Component {
public:
    // --- stored data, set while the scene is built ---
    std::vector<Platform::Engine::WeakRef<Platform::World::ParticleSystem>> particleSystems;

    void Play();
    void Stop();
};

}  // namespace Qor
