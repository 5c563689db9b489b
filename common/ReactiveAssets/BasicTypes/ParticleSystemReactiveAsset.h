#pragma once
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/engine/WeakRef.h"
#include "platform/world/ParticleSystem.h"

namespace Qor::ReactiveAssets {

// A holder asset of a particle system, held weakly, so the value reads empty once
// its component is destroyed.
class ParticleSystemReactiveAsset
    : public ReactiveAsset<Platform::Engine::WeakRef<Platform::World::ParticleSystem>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
