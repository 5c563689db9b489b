/*
 * Attacks and roots the units around the owner in one sweep, then leaves a detached wait to lift
 * the roots. Both parts share one set of disposables, which holds a movement modifier per rooted
 * unit, and both compare the generation taken at the start of the use before they touch that set.
 */
#include "project/Domain/Game/RootAuraAction.h"

#include <utility>

#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

RootAuraAction::RootAuraAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                               std::shared_ptr<IGameDamageService> damageService,
                               std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world)
    : GameUnitActionController(std::move(frames)),
      damageService(std::move(damageService)),
      area(std::move(world)) {}

void RootAuraAction::Dispose() {
    // Clearing disposes the held modifiers, so the units can move again before the base class
    // shuts the action down.
    rootEffectDisposables.Clear();
    GameUnitActionController::Dispose();
}

Platform::Tasks::Task<void> RootAuraAction::UseAgainstInternal(UnitPtr) {
    const UnitPtr owner = Owner();
    const float radius = GetFloat(0);
    const BigDouble damage = BigDouble(GetFloat(1));
    const float rootDuration = GetFloat(2);
    const std::uint64_t useGeneration = Generation();
    area.ForEachUnit(owner->Position(), radius, [&](const UnitPtr& unit) {
        if (unit == owner || !IsCurrent(useGeneration)) return;
        damageService->Attack(owner, unit, Config(), damage);
        // The attack may have ended this use. A root added after that would miss the clearing done
        // by Dispose, and this use's wait would not lift it either.
        if (!IsCurrent(useGeneration)) return;
        rootEffectDisposables.Add(unit->Stats().MovementSpeed()->GenericPipeline()->Multiply(0.0f));
    });
    if (IsCurrent(useGeneration))
        Platform::Tasks::Forget(EndRootsAfter(weak_from_this(), useGeneration, rootDuration));
    return Completed();
}

Platform::Tasks::Task<void> RootAuraAction::EndRootsAfter(
    std::weak_ptr<GameUnitActionController> self, std::uint64_t useGeneration, float seconds) {
    // A zero, negative or NaN duration becomes a wait of 0, since each of them fails the
    // comparison.
    const double wait = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    Platform::Tasks::Task<void> rootsEnd = Platform::Tasks::Delay(wait);
    co_await std::move(rootsEnd);
    // The cast holds because the only caller passes its own weak_from_this(); a null result means
    // the action was destroyed during the wait.
    const auto action = std::static_pointer_cast<RootAuraAction>(self.lock());
    if (!action || !action->IsCurrent(useGeneration)) co_return;
    action->rootEffectDisposables.Clear();
}

RootAuraAction::~RootAuraAction() = default;

}  // namespace Qor::Falvenor::Game
