/*
 * Feeds the level name, stage index and count of units left into text labels by binding
 * observables to their numbered slots, with the subscriptions held for as long as the model stays.
 */
#include "project/Presentation/Game/GameLevelTextPresenter.h"

#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"
#include "project/Domain/Game/IGameStageController.h"

namespace Qor::Falvenor::Game::Presentation {

void GameLevelTextPresenter::OnModelChanged(
    const std::shared_ptr<IGameLevelSelectionController>& model) {
    // One mapped stream serves all the name labels; a null level is turned into an empty name
    // before it can be dereferenced.
    const Platform::Rx::Observable<std::string> names = Platform::Rx::Select(
        Platform::Rx::Observable<IGameLevelSelectionController::LevelPtr>(model->CurrentLevel()),
        [](const IGameLevelSelectionController::LevelPtr& level) {
            return level ? level->Name : std::string();
        });
    for (const auto& text : levelNameTexts)
        if (auto* view = text.Get()) ModelSubscriptions().Add(view->Set(names, 0));

    std::shared_ptr<IGameController> game;
    // Both the holder and its value may be absent. A game that arrives later is not picked up
    // until the level selection model changes again.
    if (gameController && gameController->HasValue()) game = gameController->Value();
    if (!game || !game->StageController()) return;
    // The stage controller is kept alive by the subscriptions' sources' owner, the game.
    const std::shared_ptr<IGameStageController> stages = game->StageController();
    for (const auto& text : levelNameTexts)
        if (auto* view = text.Get())
            ModelSubscriptions().Add(
                view->Set(Platform::Rx::Observable<std::int32_t>(stages->CurrentStageIndex()), 1));
    // These labels use slot 0 for the count, as they do not show the name.
    for (const auto& text : objectiveTexts)
        if (auto* view = text.Get())
            ModelSubscriptions().Add(
                view->Set(Platform::Rx::Observable<BigDouble>(stages->UnitsLeftToDefeat()), 0));
}

}  // namespace Qor::Falvenor::Game::Presentation
