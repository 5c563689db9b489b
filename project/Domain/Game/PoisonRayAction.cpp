/*
 * Fires a projectile and applies a hit and a poison once it lands. UseAgainstInternal reads the
 * values and spawns the projectile, then HitAfterFlight waits as a static coroutine that holds
 * only weak handles and the generation of the use.
 */
#include "project/Domain/Game/PoisonRayAction.h"

#include <optional>
#include <utility>

#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

PoisonRayAction::PoisonRayAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                                 std::shared_ptr<IGameDamageService> damageService,
                                 std::shared_ptr<IGameProjectileService> projectileService)
    : GameUnitActionController(std::move(frames)),
      damageService(std::move(damageService)),
      projectileService(std::move(projectileService)) {}

Platform::Tasks::Task<void> PoisonRayAction::UseAgainstInternal(UnitPtr target) {
    // Read at launch and carried by value, so a stat change during the flight does not alter this
    // ray.
    Ray ray;
    ray.directDamage = GetValue(0);
    ray.poisonDamage = GetValue(1);
    ray.poisonDuration = GetFloat(2);
    const float speed = GetFloat(3);
    const auto projectile =
        projectileService->Spawn(Config()->TypeId, Owner(), target, speed, std::nullopt);
    return HitAfterFlight(weak_from_this(), Generation(), target, ray, projectile->WaitUntilHit());
}

Platform::Tasks::Task<void> PoisonRayAction::HitAfterFlight(
    std::weak_ptr<GameUnitActionController> self, std::uint64_t useGeneration,
    std::weak_ptr<IGameUnitController> target, Ray ray, Platform::Tasks::Task<void> hit) {
    co_await std::move(hit);
    const auto action = std::static_pointer_cast<PoisonRayAction>(self.lock());
    const UnitPtr hitUnit = target.lock();
    // The flight keeps neither action nor target alive, and a pooled action may serve another use
    // by now; a changed generation drops the hit.
    if (!action || !hitUnit || !action->IsCurrent(useGeneration)) co_return;
    action->damageService->Attack(action->Owner(), hitUnit, action->Config(), ray.directDamage);
    // Attack can run code that ends this use, so the generation is checked again before the poison
    // is added.
    if (!action->IsCurrent(useGeneration)) co_return;
    hitUnit->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison,
                                                     ray.poisonDamage, ray.poisonDuration);
}

}  // namespace Qor::Falvenor::Game
