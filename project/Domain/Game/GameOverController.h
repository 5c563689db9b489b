#pragma once
#include <memory>

#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameLevelSelectionController.h"
#include "project/Domain/Game/IGameOverController.h"

namespace Qor::Falvenor::Game {

// Restarts the current level at the current stage when the player's unit dies.
//
// Each Enable starts one watch and returns at once: wait for the next frame; wait, checking once
// per frame, until the game controller's PlayerUnit holds a unit; await that unit's first OnDeath;
// then wait for the next frame update and call StartLevel(the level selection's CurrentLevel, the
// stage controller's CurrentStageIndex), which starts the next watch. The restart is put off to
// the next update on purpose: the death happens inside a damage call, often while an action walks
// its area or the projectiles are ticked, and a restart there would dispose every unit under
// those walks. The watch has no cancellation, but it belongs to its run: when the run's handles
// in `disposables` are cleared (any StartLevel), a watch still waiting ends quietly at its next
// step, so a run never has two watches and a pooled unit's later life never restarts a level on
// behalf of an earlier run. It refers to the game controller weakly and ends quietly when the
// controller is gone or the watched unit is destroyed. A failed restart is written to the engine
// log.
class GameOverController final : public IGameOverController {
public:
    using LevelSelection = std::shared_ptr<
        Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<IGameLevelSelectionController>>>;

    explicit GameOverController(LevelSelection levelSelectionController);
    ~GameOverController() override;

    void Enable(std::shared_ptr<IGameController> gameController,
                Platform::Rx::CompositeDisposable& disposables) override;

private:
    static Platform::Tasks::Task<void> Watch(std::weak_ptr<IGameController> gameController,
                                             LevelSelection levelSelectionController,
                                             std::shared_ptr<bool> runLasts);

    LevelSelection levelSelectionController;
};

}  // namespace Qor::Falvenor::Game
