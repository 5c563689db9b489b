/*
 * Deals area damage in one synchronous pass: the radius search feeds units to a callback, which
 * hands the accepted ones to the damage service.
 */
#include "project/Domain/Game/AttackAction.h"

#include <utility>

#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

AttackAction::AttackAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                           std::shared_ptr<IGameDamageService> damageService,
                           std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world)
    : GameUnitActionController(std::move(frames)),
      damageService(std::move(damageService)),
      area(std::move(world)) {}

Platform::Tasks::Task<void> AttackAction::UseAgainstInternal(UnitPtr target) {
    const UnitPtr owner = Owner();
    const float radius = GetFloat(0);
    const std::uint64_t useGeneration = Generation();
    area.ForEachUnit(target->Position(), radius, [&](const UnitPtr& unit) {
        // A hit can end this use while the walk still runs; the generation noted before it then no
        // longer matches, and the remaining units are skipped.
        if (unit == owner || !IsCurrent(useGeneration)) return;
        damageService->Attack(owner, unit, Config(), owner->Stats().Damage()->Value());
    });
    return Completed();
}

}  // namespace Qor::Falvenor::Game
