#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "platform/rx/ReactiveProperty.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameLevelSelectionController.h"

namespace Qor::Falvenor::Game {

// The configured levels. Index -1 after construction; Initialize (the container's normal
// initialisation phase) sets it to 1 when it is 0 or less and starts the battle with
// StartLevel(CurrentLevel, 1). Nothing else changes the index: the game plays the level at index
// 1, and index 0 of the list is never played. Nothing of the battle's progress is saved.
//
// The game controller is referred to weakly (the container owns it, and its game-over watch
// refers to this selection); Initialize without it is an InvalidOperationException "The game
// controller is gone.".
class GameLevelSelectionController final : public IGameLevelSelectionController,
                                           public IInitializable {
public:
    GameLevelSelectionController(const std::shared_ptr<IGameController>& gameController,
                                 std::vector<LevelPtr> levels);
    ~GameLevelSelectionController() override;
    GameLevelSelectionController(const GameLevelSelectionController&) = delete;
    GameLevelSelectionController& operator=(const GameLevelSelectionController&) = delete;

    void Initialize() override;
    const std::vector<LevelPtr>& Levels() const override { return levels; }
    Platform::Rx::IReadOnlyReactiveProperty<LevelPtr>& CurrentLevel() override {
        return currentLevel;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevelIndex() override {
        return currentLevelIndex;
    }

private:
    void SetIndex(std::int32_t index);

    std::weak_ptr<IGameController> gameController;
    std::vector<LevelPtr> levels;
    Platform::Rx::ReactiveProperty<LevelPtr> currentLevel;
    Platform::Rx::ReactiveProperty<std::int32_t> currentLevelIndex{-1};
};

}  // namespace Qor::Falvenor::Game
