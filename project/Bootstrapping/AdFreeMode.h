#pragma once
#include <memory>

#include "platform/rx/ReactiveProperty.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"

namespace Qor::Falvenor::Bootstrapping {

// The ad-free mode of the game that sells it: bought once with the shop's ad-free offer, and kept
// by the saved game's shop record (the offer's purchase count, Shop::ShopSaveData), so it lasts
// through every later start. While it is on, the ad-free offer is no longer available (its bubble,
// pop-up and shop entry go), and every rewarded placement grants its reward at once without
// showing an advertisement (the advertisement provider switches to the ad-free one).
class AdFreeMode final {
public:
    AdFreeMode() = delete;

    static constexpr const char* StepName = "ad-free mode";

    // Gives `project` an ad-free flag of its own (false until the step has run) and appends the
    // step "ad-free mode" to its extra install steps: at each start it sets the flag from the shop
    // record (on when the ad-free offer was bought at least once) and turns it on when the shop
    // sells the offer. Call it before IncludeNoAdsOfferInShop, which hands the flag to the offer.
    // The flag, for the caller.
    static std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> Apply(
        BootstrapProjectInternal& project);

    // Whether `record` holds a purchase of the ad-free offer.
    static bool IsBought(const Shop::ShopSaveData& record);
};

}  // namespace Qor::Falvenor::Bootstrapping
