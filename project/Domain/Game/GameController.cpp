/*
 * Starts levels by running the spawner, the stage controller and the game-over watch in a fixed
 * order around one shared set of handles, which the next start clears to end the run.
 */
#include "project/Domain/Game/GameController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "project/Domain/Game/GameStageController.h"

namespace Qor::Falvenor::Game {

GameController::GameController(std::shared_ptr<IGameUnitSpawner> unitSpawner,
                               std::shared_ptr<IGameStageController> stageController,
                               std::shared_ptr<IGameOverController> gameOverController)
    : unitSpawner(std::move(unitSpawner)),
      stageController(std::move(stageController)),
      gameOverController(std::move(gameOverController)) {
    // The members are tested because the parameters of the same name have been moved from.
    if (!this->unitSpawner) throw Platform::ArgumentNullException("unitSpawner");
    if (!this->stageController) throw Platform::ArgumentNullException("stageController");
    if (!this->gameOverController) throw Platform::ArgumentNullException("gameOverController");
}

void GameController::StartLevel(std::shared_ptr<GameLevelConfig> config, std::int32_t stageIndex) {
    if (!config) throw Platform::ArgumentNullException("config");
    // Refused before the running level is touched: its units stay and its run goes on.
    GameStageController::ThrowIfNotPlayable(config->Stages, stageIndex);
    unitSpawner->Disable();
    // The clear comes before every Enable: a handle added earlier would be disposed at once
    // together with those of the old run.
    disposables.Clear();
    stageController->Enable(config->Stages, stageIndex, disposables);
    unitSpawner->Enable(disposables);
    gameOverController->Enable(shared_from_this(), disposables);
}

GameController::~GameController() = default;

}  // namespace Qor::Falvenor::Game
