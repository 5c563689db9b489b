#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Vector2.h"
#include "platform/tasks/Task.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// A projectile in flight from its owner to its target.
class IGameProjectile {
public:
    virtual ~IGameProjectile() = default;

    // The TypeId of the action that fired it; the presentation chooses its look by it.
    virtual const std::string& Type() const = 0;
    // 0 at launch, 1 (or more) at the hit.
    virtual float Progress() const = 0;
    // Empty once the projectile is back in its pool.
    virtual std::shared_ptr<IGameUnitController> Owner() const = 0;
    virtual std::shared_ptr<IGameUnitController> Target() const = 0;
    // World units per second.
    virtual float Speed() const = 0;
    // Where the flight starts instead of at the owner.
    virtual std::optional<Platform::Vector2> OverrideStartPosition() const = 0;
    // Completes at the hit that ends the current flight (at once when that flight has already
    // ended).
    virtual Platform::Tasks::Task<void> WaitUntilHit() = 0;

protected:
    IGameProjectile() = default;
};

}  // namespace Qor::Falvenor::Game
