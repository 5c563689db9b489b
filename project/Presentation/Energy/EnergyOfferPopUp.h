#pragma once
#include <cstdint>
#include <memory>

#include "common/Ads/IRewardedAd.h"
#include "common/Energy/IEnergySystem.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Inventory/IInventory.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/UI/TextView.h"
#include "common/UI/TimeSpanView.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"

namespace Qor::Falvenor::Energy::Presentation {

// The pop-up that refills one energy, for hard currency or for a watched rewarded
// advertisement.
//
// When the model is set:
//  1. the energy amount and the infinite-energy flag update the view on every change (and once
//     each when subscribed);
//  2. buyRefillHardCurrencyCostText slot 0 shows refillHardCurrencyCost;
//  3. buyRefillButton, while the pop-up's scene takes input: removes refillHardCurrencyCost of
//     "hard-currency" from the inventory with the sink SinkName; when it could, adds 1 "energy"
//     with the source SinkName, flies one "energy" icon from the button and unloads the pop-up;
//     when it could not, loads the shop pop-up;
//  4. adRefillButton, while the scene takes input and keeping it from input until done: shows
//     the advertisement; on Success adds 1 "energy" with the source FaucetNameAd, flies one
//     "energy" icon from the button and unloads the pop-up; on Failure nothing happens;
//  5. the view is updated once.
// Neither button is blocked at full energy: what one more unit does at the maximum is the energy
// system's concern.
//
// The view: energyAmountTextView slot 0 is the energy amount; refillTimeSpanView the time to
// the next refill (its own format and countdown setting); maxLivesView active while energy is
// infinite or at least the maximum.
//
// The inventory must be one that reaches the energy system for "energy" (an
// EnergyInventoryDecorator); a missing holder or an empty one at a click does nothing.
class EnergyOfferPopUp final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                   std::shared_ptr<Qor::Energy::IEnergySystem>> {
public:
    static constexpr const char* SinkName = "energy-offer-pop-up";
    static constexpr const char* FaucetName = "energy-offer-pop-up";
    static constexpr const char* FaucetNameAd = "energy-offer-pop-up-ad";
    static constexpr const char* EnergyItemId = "energy";
    static constexpr const char* HardCurrencyItemId = "hard-currency";

    template <class T>
    using Holder = std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<T>>>;

    // --- scene data ---
    Holder<Items::IInventory> inventory;
    Holder<FlyingIcons::IFlyingIconsController> flyingIconsController;
    Holder<SceneManagement::ISceneLoader> sceneLoader;
    Holder<SceneManagement::ISceneLoader> shopPopUpLoader;
    Holder<Ads::IRewardedAd> rewardedAd;
    Platform::Engine::WeakRef<Qor::UI::TextView> energyAmountTextView;
    Platform::Engine::WeakRef<Qor::UI::TimeSpanView> refillTimeSpanView;
    Platform::Engine::WeakRef<Platform::Engine::Node> maxLivesView;
    Platform::Engine::WeakRef<Qor::UI::TextView> buyRefillHardCurrencyCostText;
    Platform::Engine::WeakRef<Platform::UI::Button> buyRefillButton;
    Platform::Engine::WeakRef<Platform::UI::Button> adRefillButton;
    std::int32_t refillHardCurrencyCost = 0;

    void UpdateView();

protected:
    void OnModelChanged(const std::shared_ptr<Qor::Energy::IEnergySystem>& model) override;

private:
    void BuyRefill();
    static Platform::Tasks::Task<void> WatchAdRefill(
        Platform::Engine::WeakRef<EnergyOfferPopUp> self);
    // Adds one energy from `faucet`, flies its icon from `from` and closes the pop-up.
    void GrantRefill(const char* faucet,
                     const Platform::Engine::WeakRef<Platform::UI::Button>& from);
};

}  // namespace Qor::Falvenor::Energy::Presentation
