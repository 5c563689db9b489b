/*
 * Decides in one call where a unit should steer and whether its action can be used now. Both
 * answers come from the same distance, but steering is measured against 0.95 of the range and use
 * against the full range.
 */
#include "project/Domain/Game/GameUnitChase.h"

#include "project/Domain/Game/GameUnitMath.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

std::shared_ptr<IGameUnitActionController> ApproachTarget(
    IGameUnitController& owner, Platform::Vector2 targetPosition,
    Platform::Rx::ReactiveProperty<Platform::Vector2>& steeringTarget) {
    std::shared_ptr<IGameUnitActionController> action = owner.GetNextAvailableAction();
    float range = 100.0f;
    if (action) {
        range = action->Config()->MaximumRange;
    } else {
        // The flag lets the first action replace the default even with a longer range: 150 and 120
        // give 120, not 100.
        bool first = true;
        for (const auto& candidate : owner.Actions().Items()) {
            const float candidateRange = candidate->Config()->MaximumRange;
            if (first || candidateRange < range) range = candidateRange;
            first = false;
        }
    }
    const Platform::Vector2 ownerPosition = owner.Position();
    const float distance = Distance(ownerPosition, targetPosition);
    const float standOff = 0.95f * range;
    if (distance < standOff) {
        steeringTarget.Set(ownerPosition);
    } else {
        steeringTarget.Set(targetPosition - standOff * Direction(ownerPosition, targetPosition));
    }
    // With range 10 and distance 9.7 the unit still closes in to 9.5, yet the action is returned.
    if (action && action->Config()->MaximumRange >= distance) return action;
    return nullptr;
}

}  // namespace Qor::Falvenor::Game
