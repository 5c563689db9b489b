#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Slider.h"
#include "project/Domain/Game/GameUnitActionConfig.h"
#include "project/Domain/Game/IGameUnitActionController.h"

namespace Qor::Falvenor::Game::Presentation {

// Shows one action of a unit: every presenter of SubPresenters gets the action, every presenter
// of ConfigPresenters its Config, and every slider of CooldownSliders follows the cooldown
// fraction (1 ready, 0 just used). When the model becomes empty, the sub and config presenters'
// models are emptied.
class GameUnitActionPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                          std::shared_ptr<IGameUnitActionController>> {
public:
    using ActionPtr = std::shared_ptr<IGameUnitActionController>;
    using ConfigPtr = std::shared_ptr<GameUnitActionConfig>;
    using SubPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<ActionPtr>>;
    using ConfigPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<ConfigPtr>>;

    // 1 − remaining / cooldown, clamped to [0, 1]; 0 without a config. An action whose cooldown
    // is 0 (or less) is always ready: 1, never a division by it.
    static float CooldownFraction(const GameUnitActionConfig* config, float remaining);

    // --- scene data ---
    std::vector<SubPresenter>& SubPresenters() noexcept { return subPresenters; }
    std::vector<ConfigPresenter>& ConfigPresenters() noexcept { return configPresenters; }
    std::vector<Platform::Engine::WeakRef<Platform::UI::Slider>>& CooldownSliders() noexcept {
        return cooldownSliders;
    }

protected:
    void OnModelChanged(const ActionPtr& model) override;
    void OnModelChangedToNull() override;

private:
    std::vector<SubPresenter> subPresenters;
    std::vector<ConfigPresenter> configPresenters;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Slider>> cooldownSliders;
};

}  // namespace Qor::Falvenor::Game::Presentation
