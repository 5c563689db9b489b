#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"
#include "common/ScreenEffects/ScreenEffectReactiveAsset.h"
#include "common/Shop/IShopController.h"
#include "common/Shop/Presentation/ShopOfferPurchaseOptionPresenters.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Button.h"
#include "project/Domain/Shop/OfferHighlights.h"

namespace Qor::Falvenor::Shop::Presentation {

// The shop's categories these presenters read.
struct ShopCategories final {
    ShopCategories() = delete;
    static constexpr const char* HardCurrencyOffers = "HardCurrencyOffers";
    static constexpr const char* SpecialOffers = "SpecialOffers";
};

// One hard-currency pack of the shop page, found by `index` in "HardCurrencyOffers" when the
// shop arrives. Its purchase-option presenter gets the pack and its first option when that is an
// in-app purchase; `amountText` shows the amount of the pack's first reward (a currency reward)
// in slot 0, following it; and each purchase of this pack (no other) flies that amount of
// "hard-currency" through the flying-icons holder (when it holds a controller) to the counter.
// A pack is set up once: a later arrival of the same shop only follows it again.
//
// Guarded: no pack at `index` logs one warning "No hard-currency pack at index {0}." and shows
// nothing; a pack whose first reward is not a currency reward (or that has none) logs "The
// hard-currency pack {0} has no currency reward first." and neither shows an amount nor flies.
class HardCurrencyShopOfferPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                                 std::shared_ptr<Qor::Shop::IShopController>> {
public:
    Qor::Shop::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter*
        inAppPurchasePurchaseOptionPresenter = nullptr;
    Qor::UI::TextView* amountText = nullptr;
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIconsController;
    std::int32_t index = 0;

protected:
    void OnModelChanged(const std::shared_ptr<Qor::Shop::IShopController>& shop) override;

private:
    std::shared_ptr<Qor::Shop::ShopOfferController> setUpOffer;
};

// The ad-free entry of the shop page: entry 0 of "SpecialOffers", whose first option (an in-app
// purchase) its purchase-option presenter gets; `offerObject` is active exactly while that
// option is available, following it. `titleText` (optional) shows the offer's title.
//
// The presenter lives on a node that stays active and shows or hides `offerObject`, so that
// hiding the entry does not end the following of its availability. Without the offer (the shop
// has no ad-free offer installed) `offerObject` is hidden and one warning "The shop has no
// ad-free offer." is logged.
class NoAdsShopOfferPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                          std::shared_ptr<Qor::Shop::IShopController>> {
public:
    Qor::Shop::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter*
        inAppPurchasePurchaseOptionPresenter = nullptr;
    Platform::Engine::WeakRef<Platform::Engine::Node> offerObject;
    Qor::UI::TextView* titleText = nullptr;

protected:
    void OnModelChanged(const std::shared_ptr<Qor::Shop::IShopController>& shop) override;

private:
    std::shared_ptr<Qor::Shop::ShopOfferController> setUpOffer;
    bool warned = false;
};

// The content of the ad-free offer's pop-up. When the shop arrives: every close button's click,
// while the scene takes input, unloads the pop-up through `sceneLoader`; the first offer of
// "SpecialOffers" whose id is `noAdsOfferId` goes with its first in-app option to the
// purchase-option presenter, and its purchase plays `celebrateScreenEffect` (when held) and
// unloads the pop-up. Without that offer the buttons still close the pop-up and one warning "The
// shop has no ad-free offer {0}." is logged.
class NoAdsOfferPopUpPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                           std::shared_ptr<Qor::Shop::IShopController>> {
public:
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> sceneLoader;
    std::shared_ptr<ScreenEffects::ScreenEffectReactiveAsset> celebrateScreenEffect;
    Qor::Shop::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter*
        inAppPurchasePurchaseOptionPresenter = nullptr;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> closeButtons;
    std::string noAdsOfferId;

protected:
    void OnModelChanged(const std::shared_ptr<Qor::Shop::IShopController>& shop) override;

private:
    void Unload() const;

    std::shared_ptr<Qor::Shop::ShopOfferController> setUpOffer;
};

// The special offers' bubbles on the game page, when the highlights arrive and again on each
// change of their bubbles: `noAdsObject` is hidden, then the highlighted offers are walked from
// the last to the first; the ad-free offer shows `noAdsObject` and moves it to the first place
// among its siblings; any other kind of offer is an InvalidOperationException "Unsupported offer
// type. {0}" with the offer's type name.
class HighlightableOffersBubbleCollectionPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<
          std::shared_ptr<IOfferHighlightController>> {
public:
    Platform::Engine::WeakRef<Platform::Engine::Node> noAdsObject;

protected:
    void OnModelChanged(const std::shared_ptr<IOfferHighlightController>& model) override;

private:
    void Rebuild(IOfferHighlightController& controller);
};

}  // namespace Qor::Falvenor::Shop::Presentation
