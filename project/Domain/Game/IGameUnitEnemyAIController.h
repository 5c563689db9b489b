#pragma once
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/Domain/Game/GameUnitEnemyAIState.h"

namespace Qor::Falvenor::Game {

// The enemy side of the AI: wandering until the player's unit comes near, then chasing it.
class IGameUnitEnemyAIController {
public:
    virtual ~IGameUnitEnemyAIController() = default;
    virtual Platform::Rx::IReadOnlyReactiveProperty<GameUnitEnemyAIState>& State() = 0;

protected:
    IGameUnitEnemyAIController() = default;
};

}  // namespace Qor::Falvenor::Game
