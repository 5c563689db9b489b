/*
 * Forwards play and stop calls to the listed particle systems and those below them, through one
 * shared walk.
 */
#include "common/Utilities/ControlParticles.h"

#include "platform/engine/Node.h"

namespace Qor {

namespace {
template <class F>
void ForEachSystem(
    const std::vector<Platform::Engine::WeakRef<Platform::World::ParticleSystem>>& systems,
    F&& action) {
    for (const auto& entry : systems) {
        Platform::World::ParticleSystem* system = entry.Get();
        if (system == nullptr) continue;
        // The search covers the node itself too. A listed system that lies below another listed
        // one is therefore reached twice in one call.
        for (auto* each :
             system->GetNode().GetComponentsInChildren<Platform::World::ParticleSystem>(true))
            action(*each);
    }
}
}  // namespace

void ControlParticles::Play() {
    ForEachSystem(particleSystems, [](Platform::World::ParticleSystem& system) { system.Play(); });
}

void ControlParticles::Stop() {
    ForEachSystem(particleSystems, [](Platform::World::ParticleSystem& system) { system.Stop(); });
}

}  // namespace Qor
