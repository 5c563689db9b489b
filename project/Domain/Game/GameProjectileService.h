#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Ticks/ITickable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/CompletionSource.h"
#include "project/Domain/Game/IGameProjectile.h"
#include "project/Domain/Game/IGameProjectileService.h"

namespace Qor::Falvenor::Game {

// The projectiles in flight. Ticked once a frame (by the container's tick provider).
//
// Spawn takes a projectile from the pool (or makes one), sets its type, start position (the x and
// y of the given point, or none), owner, progress 0, target, distance (between the owner's and the
// target's current positions, also when a start position is given) and speed, and appends it to
// ActiveProjectiles. A flight lasts Distance / Speed seconds, fixed at launch.
//
// Tick(deltaTime) walks ActiveProjectiles from the last to the first (projectiles launched during
// the walk wait for the next tick): Progress += Speed x deltaTime / Distance; when Progress is 1
// or more, the distance is 0, or the target is no longer alive (at zero health, or out of play),
// the flight ends: the projectile's hit is raised (WaitUntilHit completes, then OnHit; awaiting
// actions carry on inline), then it goes back to the pool and leaves ActiveProjectiles, and lets
// go of its owner and target.
//
// Each flight has its own generation, so a wait begun for one flight never completes with a later
// flight of the same pooled object. Projectiles refer to their units weakly. Once the pools are
// warm a flight allocates nothing but the completion of its first WaitUntilHit.
class GameProjectileService final : public IGameProjectileService, public Ticks::ITickable {
public:
    class GameProjectile final : public IGameProjectile {
    public:
        GameProjectile();

        const std::string& Type() const override { return type; }
        float Progress() const override { return progress; }
        // The distance between owner and target at launch.
        float Distance() const noexcept { return distance; }
        std::shared_ptr<IGameUnitController> Owner() const override { return owner.lock(); }
        std::shared_ptr<IGameUnitController> Target() const override { return target.lock(); }
        float Speed() const override { return speed; }
        std::optional<Platform::Vector2> OverrideStartPosition() const override {
            return overrideStartPosition;
        }
        Platform::Tasks::Task<void> WaitUntilHit() override;

        // The hit of each flight, after WaitUntilHit's task has completed.
        Platform::Rx::Observable<Platform::Rx::Unit> OnHit() { return onHit; }
        bool IsInFlight() const noexcept { return inFlight; }
        // Advances with every flight.
        std::uint64_t Generation() const noexcept { return generation; }

    private:
        friend class GameProjectileService;
        void Hit();

        std::string type;
        float progress = 0.0f;
        float distance = 0.0f;
        std::weak_ptr<IGameUnitController> owner;
        std::weak_ptr<IGameUnitController> target;
        float speed = 0.0f;
        std::optional<Platform::Vector2> overrideStartPosition;
        Platform::Rx::Subject<Platform::Rx::Unit> onHit;
        std::optional<Platform::Tasks::CompletionSource<void>> pendingHit;
        Platform::Tasks::Task<void> completed;
        bool inFlight = false;
        std::uint64_t generation = 0;
    };

    GameProjectileService() = default;
    ~GameProjectileService() override;
    GameProjectileService(const GameProjectileService&) = delete;
    GameProjectileService& operator=(const GameProjectileService&) = delete;

    void Tick(float deltaTimeInSeconds) override;
    Platform::Rx::IReadOnlyReactiveCollection<ProjectilePtr>& ActiveProjectiles() override {
        return activeProjectiles;
    }
    ProjectilePtr Spawn(std::string_view type, const std::shared_ptr<IGameUnitController>& owner,
                        const std::shared_ptr<IGameUnitController>& target, float speed,
                        std::optional<Platform::Vector3> overrideStartPosition) override;

private:
    std::vector<std::shared_ptr<GameProjectile>> projectilePool;
    Platform::Rx::ReactiveCollection<ProjectilePtr> activeProjectiles;
};

}  // namespace Qor::Falvenor::Game
