#pragma once
#include <string_view>

namespace Qor::Falvenor {

// Category ids of shop offers.
struct ShopIds final {
    ShopIds() = delete;

    struct OfferCategories final {
        OfferCategories() = delete;
        // The category of the ad-free offer.
        static constexpr std::string_view SpecialOffersCategoryId = "SpecialOffers";
        // The category of the hard-currency packs.
        static constexpr std::string_view HardCurrencyOffersCategoryId = "HardCurrencyOffers";
    };
};

}  // namespace Qor::Falvenor
