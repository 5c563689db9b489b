/*
 * Keeps the selected index and its level in step and, at initialisation, has the game controller
 * play stage 1 of that level.
 */
#include "project/Domain/Game/GameLevelSelectionController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Game {

GameLevelSelectionController::GameLevelSelectionController(
    const std::shared_ptr<IGameController>& gameController, std::vector<LevelPtr> levels)
    : gameController(gameController), levels(std::move(levels)) {
    if (!gameController) throw Platform::ArgumentNullException("gameController");
}

void GameLevelSelectionController::SetIndex(std::int32_t index) {
    currentLevelIndex.Set(index);
    // An index outside the list yields a null level, not an error: with a single level in the
    // list, index 1 is already outside.
    const bool inList = index >= 0 && static_cast<std::size_t>(index) < levels.size();
    currentLevel.Set(inList ? levels[static_cast<std::size_t>(index)] : nullptr);
}

void GameLevelSelectionController::Initialize() {
    const auto game = gameController.lock();
    if (!game) throw Platform::InvalidOperationException("The game controller is gone.");
    if (currentLevelIndex.Value() <= 0) SetIndex(1);
    game->StartLevel(currentLevel.Value(), 1);
}

GameLevelSelectionController::~GameLevelSelectionController() = default;

}  // namespace Qor::Falvenor::Game
