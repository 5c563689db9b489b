/*
 * Advances projectiles by time alone: each Tick adds to a progress that starts at 0, and reaching
 * 1 completes the hit task and raises the hit event. Finished projectiles go to a pool that Spawn
 * draws from first.
 */
#include "project/Domain/Game/GameProjectileService.h"

#include <utility>

#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

GameProjectileService::GameProjectile::GameProjectile()
    : completed(Platform::Tasks::CompletedTask()) {}

Platform::Tasks::Task<void> GameProjectileService::GameProjectile::WaitUntilHit() {
    if (!inFlight) return completed;
    if (!pendingHit) pendingHit.emplace();
    return pendingHit->Task();
}

void GameProjectileService::GameProjectile::Hit() {
    inFlight = false;
    ++generation;
    if (pendingHit) {
        // The source is moved out first, because completing it may run the waiting code at once,
        // and that code must find this projectile already finished.
        Platform::Tasks::CompletionSource<void> hit = std::move(*pendingHit);
        pendingHit.reset();
        hit.TrySetResult();
    }
    onHit.OnNext(Platform::Rx::Unit{});
}

GameProjectileService::ProjectilePtr GameProjectileService::Spawn(
    std::string_view type, const std::shared_ptr<IGameUnitController>& owner,
    const std::shared_ptr<IGameUnitController>& target, float speed,
    std::optional<Platform::Vector3> overrideStartPosition) {
    std::shared_ptr<GameProjectile> projectile;
    if (projectilePool.empty()) {
        projectile = std::make_shared<GameProjectile>();
    } else {
        projectile = std::move(projectilePool.back());
        projectilePool.pop_back();
    }
    projectile->type.assign(type);
    projectile->overrideStartPosition.reset();
    if (overrideStartPosition)
        projectile->overrideStartPosition = overrideStartPosition->ToVector2();
    projectile->owner = owner;
    projectile->progress = 0.0f;
    projectile->target = target;
    // The distance is taken once, so later movement of either unit does not change the flight
    // time: 6 units at speed 3 take 2 seconds.
    projectile->distance = (target->Position() - owner->Position()).Length();
    projectile->speed = speed;
    projectile->inFlight = true;
    ++projectile->generation;
    activeProjectiles.Add(projectile);
    return projectile;
}

void GameProjectileService::Tick(float deltaTimeInSeconds) {
    // Walking backwards keeps the removal from shifting entries still to be visited; projectiles
    // spawned by a hit land past i and wait for the next tick.
    for (int i = activeProjectiles.Count() - 1; i >= 0; --i) {
        auto projectile = std::static_pointer_cast<GameProjectile>(activeProjectiles.At(i));
        if (projectile->distance > 0.0f) {
            projectile->progress += projectile->speed * deltaTimeInSeconds / projectile->distance;
        } else {
            // Dividing by a zero distance is avoided; such a projectile hits on its first tick.
            projectile->progress = 1.0f;
        }
        const std::shared_ptr<IGameUnitController> target = projectile->target.lock();
        const bool arrived = projectile->progress >= 1.0f;
        // A target that is gone or dead ends the flight early through the same Hit, so waiting
        // code is released and has to check its unit again.
        if (!arrived && target && target->Health().IsAlive()) continue;
        projectile->Hit();
        // The hit's continuations only append, so the projectile is still at index i.
        activeProjectiles.RemoveAt(i);
        projectile->owner.reset();
        projectile->target.reset();
        projectilePool.push_back(std::move(projectile));
    }
}

GameProjectileService::~GameProjectileService() = default;

}  // namespace Qor::Falvenor::Game
