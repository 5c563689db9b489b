#pragma once
#include <memory>

#include "platform/core/Vector2.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;
class IGameUnitActionController;

// The approach both AIs share, against a target at `targetPosition`:
//   1. the owner's next available action (GetNextAvailableAction);
//   2. the range: that action's MaximumRange; with no ready action, the smallest MaximumRange of
//      the owner's actions; with no actions at all, 100;
//   3. nearer than 0.95 x range the owner stands (SteeringTarget = its own position); otherwise
//      it steers to the point 0.95 x range from the target on the line between them.
// Returns the action when it is ready and its MaximumRange reaches the target (step 4 uses it),
// else empty.
std::shared_ptr<IGameUnitActionController> ApproachTarget(
    IGameUnitController& owner, Platform::Vector2 targetPosition,
    Platform::Rx::ReactiveProperty<Platform::Vector2>& steeringTarget);

}  // namespace Qor::Falvenor::Game
