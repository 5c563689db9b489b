/*
 * Poisons the units around the target in a single pass. The values are read once before the area
 * search, so each unit found gets the same damage and duration.
 */
#include "project/Domain/Game/PoisonCloudAction.h"

#include <utility>

#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

PoisonCloudAction::PoisonCloudAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                                     std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world)
    : GameUnitActionController(std::move(frames)), area(std::move(world)) {}

Platform::Tasks::Task<void> PoisonCloudAction::UseAgainstInternal(UnitPtr target) {
    const UnitPtr owner = Owner();
    const float radius = GetFloat(0);
    const BigDouble damagePerTick = GetValue(1);
    const float duration = GetFloat(2);
    area.ForEachUnit(target->Position(), radius, [&](const UnitPtr& unit) {
        // The search can find the owner too when it stands within the radius.
        if (unit == owner) return;
        unit->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison,
                                                      damagePerTick, duration);
    });
    // Nothing is left to await: the later ticks belong to each unit's own status-effect
    // controller.
    return Completed();
}

}  // namespace Qor::Falvenor::Game
