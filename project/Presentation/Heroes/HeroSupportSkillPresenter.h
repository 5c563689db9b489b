#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Slider.h"
#include "project/Domain/Game/IGameTapDamageController.h"
#include "project/Domain/Game/IGameUnitActionController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"

namespace Qor::Falvenor::Heroes::Presentation {

// Shows the charge of a hero's support action, which taps that hit an enemy fill.
//
// While it has a level controller: the model of ActionPresenter follows the controller's
// SupportAction (and is emptied with the model), and CooldownSlider takes the charge, computed
// from the latest SupportAction and the tap-damage controller's HitsSinceLastSupportAttack once
// both have a value and again on every change of either: 0 without a support action, otherwise
// hits / RequiredTapsSupportAction of the level config current at that moment, clamped to
// [0, 1]. A level that needs no taps (0 or fewer) shows 0. The tap-damage controller is read
// from its holder once, when the model arrives; without one the slider is left as it is.
class HeroSupportSkillPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                            std::shared_ptr<IHeroLevelController>> {
public:
    using TapDamageAsset =
        ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<Game::IGameTapDamageController>>;
    using ActionPtr = std::shared_ptr<Game::IGameUnitActionController>;
    using ActionPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<ActionPtr>>;

    // --- scene data ---
    void SetTapDamageController(std::shared_ptr<TapDamageAsset> asset) {
        tapDamageController = std::move(asset);
    }
    void SetActionPresenter(ActionPresenter presenter) { actionPresenter = std::move(presenter); }
    void SetCooldownSlider(Platform::Engine::WeakRef<Platform::UI::Slider> slider) {
        cooldownSlider = std::move(slider);
    }

    // The charge of `hits` taps against `level` with or without a support action.
    static float Charge(bool hasSupportAction, const HeroConfig::Level* level, std::int32_t hits);

protected:
    void OnModelChanged(const std::shared_ptr<IHeroLevelController>& model) override;
    void OnModelChangedToNull() override;

private:
    void Show();

    std::shared_ptr<TapDamageAsset> tapDamageController;
    ActionPresenter actionPresenter;
    Platform::Engine::WeakRef<Platform::UI::Slider> cooldownSlider;
    std::shared_ptr<IHeroLevelController> shown;
    std::optional<bool> hasSupportAction;
    std::optional<std::int32_t> hits;
};

}  // namespace Qor::Falvenor::Heroes::Presentation
