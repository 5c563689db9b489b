/*
 * Picks the action a unit should use next in one pass over its actions.
 */
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

IGameUnitController::ActionPtr IGameUnitController::GetNextAvailableAction() {
    ActionPtr best;
    float bestCooldown = 0.0f;
    for (const ActionPtr& action : Actions().Items()) {
        if (!action->CanBeUsedAutomatically() || action->CooldownRemaining().Value() > 0.0f)
            continue;
        const float cooldown = action->Config()->Cooldown;
        // The strict comparison keeps the earlier of two equals: ready actions with cooldowns 2,
        // 5, 5 give the second.
        if (!best || cooldown > bestCooldown) {
            best = action;
            bestCooldown = cooldown;
        }
    }
    return best;
}

}  // namespace Qor::Falvenor::Game
