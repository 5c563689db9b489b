#pragma once
#include "common/ReactiveAssets/SetReactiveComponent/SetReactiveComponentAsset.h"
#include "platform/world/ParticleSystem.h"

namespace Qor::ReactiveAssets {

// Publishes a particle system into a ParticleSystemReactiveAsset.
class SetParticleSystemReactiveAsset final
    : public SetReactiveComponentAsset<Platform::World::ParticleSystem> {};

}  // namespace Qor::ReactiveAssets
