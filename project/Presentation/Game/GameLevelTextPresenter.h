#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameLevelSelectionController.h"

namespace Qor::Falvenor::Game::Presentation {

// The level's texts: while it has a level selection controller, every label of LevelNameTexts
// shows in slot 0 the Name of CurrentLevel and in slot 1 the CurrentStageIndex of the game
// controller's StageController, and every label of ObjectiveTexts shows in slot 0 the stage
// controller's UnitsLeftToDefeat, each following its changes (an absent level shows an empty
// name). The game controller is read from its holder once, when the model arrives; without one
// only the level's name is shown. The labels' format strings lay the slots out.
class GameLevelTextPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                         std::shared_ptr<IGameLevelSelectionController>> {
public:
    using GameAsset = ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<IGameController>>;

    // --- scene data ---
    void SetGameController(std::shared_ptr<GameAsset> asset) { gameController = std::move(asset); }
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>>& LevelNameTexts() noexcept {
        return levelNameTexts;
    }
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>>& ObjectiveTexts() noexcept {
        return objectiveTexts;
    }

protected:
    void OnModelChanged(const std::shared_ptr<IGameLevelSelectionController>& model) override;

private:
    std::shared_ptr<GameAsset> gameController;
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> levelNameTexts;
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> objectiveTexts;
};

}  // namespace Qor::Falvenor::Game::Presentation
