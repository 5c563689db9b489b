#pragma once
#include "common/Bootstrap/Bootstrapper.h"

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
class BootstrapShop final : public Qor::Bootstrapping::Bootstrapper {
public:
    static constexpr const char* HardCurrencyOffersCategoryId = "HardCurrencyOffers";

    BootstrapShop() = default;

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;
};

}  // namespace Qor::Falvenor::Bootstrapping
