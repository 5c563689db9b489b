/*
 * Throws blades as projectiles and runs each one as its own coroutine, which waits for the hit,
 * deals damage, picks the next unit and flies again. The use itself finishes at once, so the
 * coroutines hold the action and the units weakly and compare the generation noted at the throw
 * before they act.
 */
#include "project/Domain/Game/DancingBladeAction.h"

#include <utility>

#include "platform/tasks/Forget.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

DancingBladeAction::DancingBladeAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                                       std::shared_ptr<IGameProjectileService> projectileService,
                                       std::shared_ptr<IGameDamageService> damageService,
                                       std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world)
    : GameUnitActionController(std::move(frames)),
      projectileService(std::move(projectileService)),
      damageService(std::move(damageService)),
      area(std::move(world)) {}

Platform::Tasks::Task<void> DancingBladeAction::UseAgainstInternal(UnitPtr target) {
    Blade blade;
    blade.damage = BigDouble(GetFloat(0));
    const std::int32_t blades = GetInt(1);
    blade.bounces = GetInt(2);
    blade.speed = GetFloat(3);
    blade.seekRange = GetFloat(4);
    const std::uint64_t useGeneration = Generation();
    const UnitPtr owner = Owner();

    Platform::Tasks::Forget(
        ThrowBlade(weak_from_this(), useGeneration, target, std::nullopt, blade));
    // The target's blade is already counted: with 3 blades, at most two more units get one. A
    // count of 0 or 1 still throws the first.
    std::int32_t used = 1;
    area.ForEachUnit(target->Position(), blade.seekRange, [&](const UnitPtr& unit) {
        if (used >= blades || !IsCurrent(useGeneration)) return;
        if (unit == target || unit->Side() == owner->Side()) return;
        Platform::Tasks::Forget(
            ThrowBlade(weak_from_this(), useGeneration, unit, std::nullopt, blade));
        ++used;
    });
    return Completed();
}

// Static, with its parameters copied into the coroutine frame, so a flight neither depends on nor
// prolongs the life of the action.
Platform::Tasks::Task<void> DancingBladeAction::ThrowBlade(
    std::weak_ptr<GameUnitActionController> self, std::uint64_t useGeneration,
    std::weak_ptr<IGameUnitController> unit, std::optional<Platform::Vector3> start, Blade blade) {
    // With 2 bounces the counter runs 2, 1, 0, which allows up to three hits.
    for (std::int32_t bouncesLeft = blade.bounces;; --bouncesLeft) {
        // Declared outside the block so that the strong references taken inside are released
        // before the wait.
        Platform::Tasks::Task<void> hit;
        {
            const auto action = std::static_pointer_cast<DancingBladeAction>(self.lock());
            const UnitPtr flyingTo = unit.lock();
            if (!action || !flyingTo || !action->IsCurrent(useGeneration)) co_return;
            hit =
                action->projectileService
                    ->Spawn(action->Config()->TypeId, action->Owner(), flyingTo, blade.speed, start)
                    ->WaitUntilHit();
        }
        co_await std::move(hit);

        // Both may have gone during the flight, so they are locked and checked afresh.
        const auto action = std::static_pointer_cast<DancingBladeAction>(self.lock());
        const UnitPtr current = unit.lock();
        if (!action || !current || !action->IsCurrent(useGeneration)) co_return;
        action->damageService->Damage(current, blade.damage);
        if (bouncesLeft <= 0 || !action->IsCurrent(useGeneration)) co_return;

        const UnitPtr owner = action->Owner();
        if (!owner) co_return;
        UnitPtr next;
        action->area.ForEachUnit(owner->Position(), blade.seekRange, [&](const UnitPtr& candidate) {
            // The callback has no result that could stop the walk, so the first match is kept and
            // later ones are ignored.
            if (!next && candidate != current && candidate->Side() != owner->Side())
                next = candidate;
        });
        if (!next) co_return;
        start = Platform::Vector3::FromVector2(current->Position());
        unit = next;
    }
}

}  // namespace Qor::Falvenor::Game
