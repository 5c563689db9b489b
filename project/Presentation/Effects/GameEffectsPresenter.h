#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Audio/PlaybackHandle.h"
#include "common/FlyingIcons/Presentation/FlyingIconsPresenter.h"
#include "common/Inventory/IInventory.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"
#include "project/Presentation/Effects/GameSounds.h"
#include "project/Presentation/ReactiveAssets/GameDamageServiceReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameUnitLootControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/HeroSelectionControllerReactiveAsset.h"

namespace Qor::UI {
class TextView;
}

namespace Qor::Falvenor::Presentation {

// What makes the battle heard, while enabled: every item the loot pays plays the coin or chest
// sound where it fell (the battle scene's GameUnitLootPresenter flies it), every defeat plays the
// kill sound, every hit the hit sound, every level the selected hero gains the level-up sound,
// every click on a button of the UI system the button sound, and the music loop plays. The holders
// are followed as they fill (the hero selection and the selected hero too); an empty one does
// nothing.
class GameEffectsPresenter final : public Platform::Engine::Component {
public:
    std::shared_ptr<Game::GameUnitLootControllerReactiveAsset> loot;
    std::shared_ptr<Game::GameDamageServiceReactiveAsset> damageService;
    std::shared_ptr<GameSounds> sounds;
    std::shared_ptr<Heroes::HeroSelectionControllerReactiveAsset> heroSelection;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Play(const std::shared_ptr<Audio::SoundFXReactiveAsset>& sound,
                     const Platform::Vector3& at);

    Platform::Rx::CompositeDisposable enabled;
    Platform::Rx::SerialDisposable lootEvents;
    Platform::Rx::SerialDisposable damageEvents;
    Platform::Rx::SerialDisposable selectedHero;
    Platform::Rx::SerialDisposable levelUps;
    bool musicStarted = false;
};

// A counter that counts up as icons land: its texts show the inventory's amount of `itemId`
// minus what the flying-icons presenter still has in flight (never below 0), in the text form of
// InventoryAmountPresenter.
class CountingInventoryAmountPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<Items::IInventory>> {
public:
    std::string itemId;
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>>& AmountTexts() noexcept {
        return amountTexts;
    }
    void SetFlyingIcons(FlyingIcons::Presentation::FlyingIconsPresenter* presenter);

protected:
    void OnModelChanged(const std::shared_ptr<Items::IInventory>& model) override;

private:
    void Show();

    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> amountTexts;
    Platform::Engine::WeakRef<FlyingIcons::Presentation::FlyingIconsPresenter> flying;
    double inventoryAmount = 0.0;
    float outstanding = 0.0f;
};

}  // namespace Qor::Falvenor::Presentation
