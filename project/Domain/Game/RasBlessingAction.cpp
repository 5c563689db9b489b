/*
 * Damages the units around the owner in one synchronous sweep, then heals the owner from the
 * number of attacks made, not from the damage that landed. The generation read at the start ties
 * both steps to this use.
 */
#include "project/Domain/Game/RasBlessingAction.h"

#include <cstdint>
#include <utility>

#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

RasBlessingAction::RasBlessingAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                                     std::shared_ptr<IGameDamageService> damageService,
                                     std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world)
    : GameUnitActionController(std::move(frames)),
      damageService(std::move(damageService)),
      area(std::move(world)) {}

Platform::Tasks::Task<void> RasBlessingAction::UseAgainstInternal(UnitPtr) {
    const UnitPtr owner = Owner();
    const float radius = GetFloat(0);
    const float damagePerUnit = GetFloat(1);
    const float healFactor = GetFloat(2);
    const std::uint64_t useGeneration = Generation();
    std::int32_t hits = 0;
    area.ForEachUnit(owner->Position(), radius, [&](const UnitPtr& unit) {
        // Checked again for each unit: once the generation has moved on, the remaining units are
        // neither attacked nor counted.
        if (unit == owner || !IsCurrent(useGeneration)) return;
        damageService->Attack(owner, unit, Config(), BigDouble(damagePerUnit));
        ++hits;
    });
    // With value 1 = 10, three hits and value 2 = 0.5, the heal is 10 x 3 x 0.5 = 15.
    if (IsCurrent(useGeneration))
        owner->Health().Heal(BigDouble(damagePerUnit) * BigDouble(hits) * BigDouble(healFactor));
    return Completed();
}

}  // namespace Qor::Falvenor::Game
