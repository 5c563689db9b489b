/*
 * Follows the player's unit through one run in a coroutine and, after its death, starts the level
 * again. A shared flag ties the coroutine to its run: clearing the run's handles turns it false,
 * and the coroutine tests it before it acts. The controller is locked only for short steps between
 * the waits.
 */
#include "project/Domain/Game/GameOverController.h"

#include <functional>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

namespace {

// Completes at the unit's first death event; canceled when the unit is destroyed first.
Platform::Tasks::Task<void> FirstDeath(IGameUnitController& unit,
                                       Platform::Rx::Disposable& subscription) {
    // The callback keeps a copy of the source, so the completion outlives this function; the
    // subscription goes to the caller, who can end it.
    Platform::Tasks::CompletionSource<void> death;
    subscription = unit.OnDeath().Subscribe(
        [death](const Platform::Rx::Unit&) mutable { death.TrySetResult(); });
    return death.Task();
}

}  // namespace

GameOverController::GameOverController(LevelSelection levelSelectionController)
    : levelSelectionController(std::move(levelSelectionController)) {
    if (!this->levelSelectionController)
        throw Platform::ArgumentNullException("levelSelectionController");
}

void GameOverController::Enable(std::shared_ptr<IGameController> gameController,
                                Platform::Rx::CompositeDisposable& disposables) {
    if (!gameController) throw Platform::ArgumentNullException("gameController");
    const auto runLasts = std::make_shared<bool>(true);
    disposables.Add(Platform::Rx::Disposable::Create([runLasts] { *runLasts = false; }));
    Platform::Tasks::Forget(Watch(gameController, levelSelectionController, runLasts));
}

Platform::Tasks::Task<void> GameOverController::Watch(std::weak_ptr<IGameController> gameController,
                                                      LevelSelection levelSelectionController,
                                                      std::shared_ptr<bool> runLasts) {
    Platform::Tasks::Task<void> firstFrame = Platform::Tasks::NextFrame();
    co_await std::move(firstFrame);
    // A named condition: g++ 12 destroys twice a temporary made inside a co_await expression.
    std::function<bool()> hasPlayer = [gameController, runLasts] {
        const auto game = gameController.lock();
        // A missing controller or an ended run also satisfies the condition, since otherwise the
        // wait could go on with no player coming. The check after the wait tells the cases apart.
        return !game || !*runLasts || game->PlayerUnit().Value() != nullptr;
    };
    Platform::Tasks::Task<void> playerArrives = Platform::Tasks::WaitUntil(std::move(hasPlayer));
    co_await std::move(playerArrives);
    Platform::Rx::Disposable subscription;
    Platform::Tasks::Task<void> death;
    {
        // The block limits the strong reference to this step, so the long wait for the death does
        // not keep the controller alive.
        const auto game = gameController.lock();
        if (!game || !*runLasts) co_return;
        death = FirstDeath(*game->PlayerUnit().Value(), subscription);
    }
    co_await death.Completion();
    subscription.Dispose();
    // A death canceled by the unit's destruction ends here, as does one from a run already
    // replaced.
    if (!death.IsCompletedSuccessfully() || !*runLasts) co_return;
    Platform::Tasks::Task<void> nextUpdate = Platform::Tasks::NextFrame();
    co_await std::move(nextUpdate);
    const auto game = gameController.lock();
    if (!game || !*runLasts) co_return;
    // Named locals, not a conditional expression: g++ 12 destroys such a temporary twice in a
    // coroutine.
    std::shared_ptr<GameLevelConfig> level;
    if (const auto& selection = levelSelectionController->Value())
        level = selection->CurrentLevel().Value();
    const std::int32_t stage = game->StageController()->CurrentStageIndex().Value();
    // In GameController this clears the handles of the current run, so this watch's own flag turns
    // false during the call; no later step may rely on it.
    game->StartLevel(std::move(level), stage);
}

GameOverController::~GameOverController() = default;

}  // namespace Qor::Falvenor::Game
