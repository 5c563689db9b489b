#pragma once
#include <memory>
#include <vector>

#include "common/ColorPalettes/ShadedColor.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "common/ProcessingPipelines/IProcessingPipelineStatProperty.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Button.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Gear/IGearChestPopUpController.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Presentation/Gear/GearControllerPresenter.h"

namespace Qor::Falvenor::Gear::Presentation {

// The gear-chest pop-up: the rolled piece next to the piece the selected hero wears in its slot,
// the buttons that equip or dismiss it, and one line per stat the new piece would change.
//
// When the pop-up controller arrives (once per opening), with new = its CurrentGear:
//  - NewItemPresenter shows new; CurrentItemPresenter shows the hero's piece in new's slot and
//    its node is active, or its node is inactive when the slot is empty;
//  - a click on an equip button calls EquipGear(), one on a dismiss button DismissGear();
//  - for each stat change S of new, in order: the player unit's stat S.StatId now (current) and
//    with S added and the worn piece's changes of that same stat id taken off (simulated, the
//    stat itself left unchanged). Equal values take no line; otherwise the next label of
//    StatChangeTexts is activated with the stat id in slot 0, current in 1 and simulated in 2, in
//    the positive colour when the stat rises and the negative one when it falls. Lines past the
//    last label are not shown. The labels left over are deactivated.
// The two values are compared as BigDouble, float or integer when both are of that type; any
// other pair is an InvalidOperationException "Unsupported stat value type", which leaves the
// labels shown so far. Without a game controller, a player unit or a new piece no line shows.
// The lines are computed once per arrival; later stat or equipment changes are not followed.
class GearChestPopUpPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                          std::shared_ptr<IGearChestPopUpController>> {
public:
    using GameAsset = ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<Game::IGameController>>;
    using HeroAsset =
        ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<Heroes::IHeroController>>;
    using SimulationChange = ProcessingPipelines::IProcessingPipelineStat<>::SimulationChange;

    // --- scene data ---
    void SetGameController(std::shared_ptr<GameAsset> asset) { gameController = std::move(asset); }
    void SetHeroController(std::shared_ptr<HeroAsset> asset) { heroController = std::move(asset); }
    void SetCurrentItemPresenter(Platform::Engine::WeakRef<GearControllerPresenter> presenter) {
        currentItemPresenter = std::move(presenter);
    }
    void SetNewItemPresenter(Platform::Engine::WeakRef<GearControllerPresenter> presenter) {
        newItemPresenter = std::move(presenter);
    }
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>>& EquipButtons() noexcept {
        return equipButtons;
    }
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>>& DismissButtons() noexcept {
        return dismissButtons;
    }
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>>& StatChangeTexts() noexcept {
        return statChangeTexts;
    }
    void SetPositiveStatChangeColor(Qor::ColorPalettes::ShadedColor color) {
        positiveStatChangeColor = std::move(color);
    }
    void SetNegativeStatChangeColor(Qor::ColorPalettes::ShadedColor color) {
        negativeStatChangeColor = std::move(color);
    }

    // How a stat's value now compares with its simulated value: -1 below, 1 above, 0 equal
    // (BigDouble, float or integer pairs); any other pair is the InvalidOperationException
    // "Unsupported stat value type".
    static int CompareStatValues(const ProcessingPipelines::BoxedValue& current,
                                 const ProcessingPipelines::BoxedValue& simulated);

protected:
    void OnModelChanged(const std::shared_ptr<IGearChestPopUpController>& model) override;

private:
    void ShowEquipped(const std::shared_ptr<IGearController>& equipped);
    void ShowStatChanges(const IGearController& gear, const IGearController* equipped);

    std::shared_ptr<GameAsset> gameController;
    std::shared_ptr<HeroAsset> heroController;
    Platform::Engine::WeakRef<GearControllerPresenter> currentItemPresenter;
    Platform::Engine::WeakRef<GearControllerPresenter> newItemPresenter;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> equipButtons;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> dismissButtons;
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> statChangeTexts;
    Qor::ColorPalettes::ShadedColor positiveStatChangeColor;
    Qor::ColorPalettes::ShadedColor negativeStatChangeColor;
    // Reused from line to line and from opening to opening.
    std::vector<SimulationChange> simulationChanges;
};

}  // namespace Qor::Falvenor::Gear::Presentation
