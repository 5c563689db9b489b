#pragma once
#include <cstdint>
#include <memory>

#include "platform/rx/CompositeDisposable.h"
#include "project/Domain/Game/IGameController.h"

namespace Qor::Falvenor::Game {

// Runs one level at a time. Make it with std::make_shared (the game-over watch is given the
// controller itself).
//
// StartLevel(config, stageIndex), in this order: the spawner's Disable (every unit in play, the
// player's included, is disposed and PlayerUnit empties); the previous run's handles are cleared
// (its stage countdown and spawner refill end); the stage controller's Enable with the level's
// stages; the spawner's Enable (a new player unit, the refill); the game-over watch's Enable. A
// missing level (ArgumentNullException "config") and a stage index that names no playable stage
// of it (GameStageController::ThrowIfNotPlayable's ArgumentOutOfRangeException) are refused
// before anything changes: the units in play, the player's among them, and the running level's
// handles stay. Other errors reach the caller.
class GameController final : public IGameController,
                             public std::enable_shared_from_this<GameController> {
public:
    GameController(std::shared_ptr<IGameUnitSpawner> unitSpawner,
                   std::shared_ptr<IGameStageController> stageController,
                   std::shared_ptr<IGameOverController> gameOverController);
    ~GameController() override;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    const std::shared_ptr<IGameUnitSpawner>& UnitSpawner() const override { return unitSpawner; }
    const std::shared_ptr<IGameStageController>& StageController() const override {
        return stageController;
    }
    const std::shared_ptr<IGameOverController>& GameOverController() const override {
        return gameOverController;
    }
    Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& ActiveUnits() override {
        return unitSpawner->ActiveUnits();
    }
    Platform::Rx::IReadOnlyReactiveProperty<UnitPtr>& PlayerUnit() override {
        return unitSpawner->PlayerUnit();
    }
    void StartLevel(std::shared_ptr<GameLevelConfig> config, std::int32_t stageIndex) override;

private:
    std::shared_ptr<IGameUnitSpawner> unitSpawner;
    std::shared_ptr<IGameStageController> stageController;
    std::shared_ptr<IGameOverController> gameOverController;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Falvenor::Game
