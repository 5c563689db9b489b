#pragma once
#include <memory>
#include <vector>

#include "common/Bootstrap/Bootstrapper.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Shop {
class ShopOfferController;
}

namespace Qor::Falvenor::Bootstrapping {

// The shop's bootstrapper. Its run is synchronous: it has completed by the time Run returns.
//
// It looks up the bound saved game (Saving::GameSaveData) and the shop configuration
// (Shop::ShopConfig; none bound: a shop without offers). Each hard-currency pack, at index i from
// 0, becomes an offer of category "HardCurrencyOffers" with the pack's id, an empty title, one
// in-app purchase option over the product bound under the pack's id
// (InAppPurchases::ConsumableInAppPurchase; the option is not bound, so it is never initialised)
// and one currency reward per configured item into the bound Items::IInventory, with the offer's
// id as source. Then it binds the ShopController as Qor::Shop::IShopController and the shop's
// save-data controller (Shop::ShopSaveDataController, under its own type) over the saved game's
// shop record and the shop's purchases, and last the offer highlights
// (Shop::OfferHighlightController over every bound Shop::IHighlightableOffer, none in the
// start-up) as Shop::IOfferHighlightController. Without a bound saved game the run fails with the
// container's KeyNotFoundException "No value found for type Qor.Falvenor.Saving.GameSaveData and
// key ".
//
// With IncludeNoAdsOffer the run installs the ad-free offer (InstallNoAdsOffer) after the packs,
// before the shop is made, so the shop and the highlights hold it; the start-up does not ask for
// it.
class BootstrapShop final : public Qor::Bootstrapping::Bootstrapper {
public:
    static constexpr const char* HardCurrencyOffersCategoryId = "HardCurrencyOffers";
    static constexpr const char* SpecialOffersCategoryId = "SpecialOffers";

    BootstrapShop() = default;

    // Later runs install the ad-free offer; `isAdFree` is true while the player has the ad-free
    // mode (null: never), and the offer can be bought exactly while it is false.
    void IncludeNoAdsOffer(std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree);
    bool IncludesNoAdsOffer() const noexcept { return includesNoAdsOffer; }

    // The ad-free offer, in the current run's container. The key is the id of the configured
    // ad-free offer (Shop::ShopConfig::NoAdsOffer), whose store product is the
    // InAppPurchases::IInAppPurchase bound under that id, else the
    // InAppPurchases::ConsumableInAppPurchase bound under it: an in-app purchase option over it,
    // available while the player has not the ad-free mode, bound as
    // Qor::Shop::InAppPurchasePurchaseOption under the key; the offer (the id, the configured
    // title, category "SpecialOffers", index 0, no rewards, that option), bound as
    // Qor::Shop::ShopOfferController under the key and appended to `shopOffers`; and the
    // Shop::NoAdsOfferController over the loader of "s_NoAdsOfferPopUp", the ISessionProvider,
    // the should-be-loaded flag of the scene "s_GamePage", the option's availability and the
    // bound Platform::Services::Preferences, bound under its own type. Anything missing is the
    // container's KeyNotFoundException; without a bound configuration an InvalidOperationException
    // "The shop has no configuration to take the ad-free offer from."
    void InstallNoAdsOffer(
        std::vector<std::shared_ptr<Qor::Shop::ShopOfferController>>& shopOffers);

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;

private:
    bool includesNoAdsOffer = false;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree;
};

}  // namespace Qor::Falvenor::Bootstrapping
