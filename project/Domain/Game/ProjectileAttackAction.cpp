/*
 * Fires a projectile that damages the units around the target when it lands. UseAgainstInternal
 * launches it, SplashAfterHit waits for the hit and checks that the use still stands, and Splash
 * searches the area.
 */
#include "project/Domain/Game/ProjectileAttackAction.h"

#include <optional>
#include <utility>

#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

ProjectileAttackAction::ProjectileAttackAction(
    std::shared_ptr<Platform::Engine::IFrameSource> frames,
    std::shared_ptr<IGameDamageService> damageService,
    std::shared_ptr<IGameProjectileService> projectileService,
    std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world)
    : GameUnitActionController(std::move(frames)),
      damageService(std::move(damageService)),
      projectileService(std::move(projectileService)),
      area(std::move(world)) {}

Platform::Tasks::Task<void> ProjectileAttackAction::UseAgainstInternal(UnitPtr target) {
    // Only the speed is needed at launch; the radius and the damage are read at the hit.
    const float speed = GetFloat(1);
    const auto projectile =
        projectileService->Spawn(Config()->TypeId, Owner(), target, speed, std::nullopt);
    return SplashAfterHit(weak_from_this(), Generation(), target, projectile->WaitUntilHit());
}

Platform::Tasks::Task<void> ProjectileAttackAction::SplashAfterHit(
    std::weak_ptr<GameUnitActionController> self, std::uint64_t useGeneration,
    std::weak_ptr<IGameUnitController> target, Platform::Tasks::Task<void> hit) {
    co_await std::move(hit);
    const auto action = std::static_pointer_cast<ProjectileAttackAction>(self.lock());
    const UnitPtr hitUnit = target.lock();
    // Without a living target object there is no position to centre the splash on, so the whole
    // splash is dropped.
    if (!action || !hitUnit || !action->IsCurrent(useGeneration)) co_return;
    action->Splash(hitUnit);
}

void ProjectileAttackAction::Splash(const UnitPtr& target) {
    const UnitPtr owner = Owner();
    const float radius = GetFloat(0);
    const std::uint64_t useGeneration = Generation();
    // The target gets no attack of its own: it is damaged as one of the units found around its
    // position at the hit.
    area.ForEachUnit(target->Position(), radius, [&](const UnitPtr& unit) {
        // An earlier Attack in this same search may end the use; the remaining units are then
        // skipped.
        if (unit == owner || !IsCurrent(useGeneration)) return;
        damageService->Attack(owner, unit, Config(), owner->Stats().Damage()->Value());
    });
}

}  // namespace Qor::Falvenor::Game
