#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Game/IGameProjectile.h"
#include "project/Presentation/Game/PooledTimedObjectSpawner.h"

namespace Qor::Falvenor::Game::Presentation {

class GameProjectilePresenters;

// The holder asset through which units' projectile spawners reach the game's
// GameProjectilePresenters.
class GameProjectilePresentersReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<Platform::Engine::WeakRef<GameProjectilePresenters>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

// Draws projectiles in flight. Spawn takes a copy of the template from its stack (or makes one
// under this component's node, inactive), places it at `startPosition` and, on this component's
// frame loop, activates it one frame later; then, while the projectile's Progress is below 1, it
// places the copy each frame at start + (target − start) × progress (progress clamped to [0, 1],
// z 0), the target being the Position of the projectile's target unit read that frame, and
// turns the copy's right axis along start → target (kept when the two are closer than 0.00001).
// A progress lower than the one before ends the flight (the projectile object started a new one).
// After the flight the copy stays `disableDelay` seconds (scaled time) when that is above 0, then
// it is deactivated and pushed back onto its stack. When the component starts it sets itself as
// the value of its holder (SetAsset) and, on a root node, marks its node to survive scene loads.
// If the component is disabled or destroyed, running flights stop and their copies are not
// returned. The template must outlive the component's use of it.
class GameProjectilePresenters final : public Platform::Engine::Component {
public:
    void SetAsset(std::shared_ptr<GameProjectilePresentersReactiveAsset> value) {
        asset = std::move(value);
    }
    // Whether a root node is marked to survive scene loads when the component starts (default);
    // a scene that owns what the component depends on keeps it its own.
    void SetSurvivesSceneLoads(bool value) noexcept { survivesSceneLoads = value; }

    void Spawn(const Platform::Engine::Template& objectTemplate,
               std::shared_ptr<IGameProjectile> projectile, const Platform::Vector3& startPosition,
               float disableDelay);

    const TemplatePools& Pools() const noexcept { return pools; }

protected:
    void OnStart() override;

private:
    static Platform::Tasks::Task<void> Fly(Platform::Engine::WeakRef<GameProjectilePresenters> self,
                                           const Platform::Engine::Template* objectTemplate,
                                           Platform::Engine::WeakRef<Platform::Engine::Node> node,
                                           std::shared_ptr<IGameProjectile> projectile,
                                           Platform::Vector3 start, float disableDelay,
                                           Platform::Tasks::CancellationToken token);

    std::shared_ptr<GameProjectilePresentersReactiveAsset> asset;
    bool survivesSceneLoads = true;
    TemplatePools pools;
};

}  // namespace Qor::Falvenor::Game::Presentation
