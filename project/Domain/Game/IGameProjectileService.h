/*
 * Lets an action launch a projectile and then wait for its hit: Spawn returns the projectile,
 * whose WaitUntilHit the caller awaits. No damage passes through here, so what a hit does is up to
 * the action that launched it.
 */
#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "common/Initalizables/Object.h"
#include "platform/core/Vector3.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "project/Domain/Game/IGameProjectile.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// The projectiles in flight, which ranged actions launch and await.
class IGameProjectileService : public virtual Object {
public:
    using ProjectilePtr = std::shared_ptr<IGameProjectile>;

    virtual Platform::Rx::IReadOnlyReactiveCollection<ProjectilePtr>& ActiveProjectiles() = 0;
    // An empty `overrideStartPosition` starts the flight at the owner.
    virtual ProjectilePtr Spawn(std::string_view type,
                                const std::shared_ptr<IGameUnitController>& owner,
                                const std::shared_ptr<IGameUnitController>& target, float speed,
                                std::optional<Platform::Vector3> overrideStartPosition) = 0;

protected:
    IGameProjectileService() = default;
};

}  // namespace Qor::Falvenor::Game
