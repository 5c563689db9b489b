#pragma once
#include <cstdint>
#include <memory>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/Domain/Game/GameLevelConfig.h"
#include "project/Domain/Game/IGameOverController.h"
#include "project/Domain/Game/IGameStageController.h"
#include "project/Domain/Game/IGameUnitSpawner.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// The battle: runs one level at a time through its spawner, stage controller and game-over watch.
class IGameController : public virtual Object {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;

    virtual const std::shared_ptr<IGameUnitSpawner>& UnitSpawner() const = 0;
    virtual const std::shared_ptr<IGameStageController>& StageController() const = 0;
    virtual const std::shared_ptr<IGameOverController>& GameOverController() const = 0;
    // Every unit in play, the player's unit included (the spawner's collection).
    virtual Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& ActiveUnits() = 0;
    // The player's unit; empty between runs.
    virtual Platform::Rx::IReadOnlyReactiveProperty<UnitPtr>& PlayerUnit() = 0;
    // (Re)starts the battle at the stage of `config` with index `stageIndex`.
    virtual void StartLevel(std::shared_ptr<GameLevelConfig> config, std::int32_t stageIndex) = 0;

protected:
    IGameController() = default;
};

}  // namespace Qor::Falvenor::Game
