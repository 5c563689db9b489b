#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Inventory/InventoryItem.h"
#include "platform/services/Files.h"

namespace Qor::Falvenor::Shop {

// The game's shop: the ad-free offer, the battle pass's premium track (sold on the pass's page,
// not among the shop's offers) and the hard-currency packs, in shop order. The pack ids are
// store product ids; Price is the localized price the local store shows for the product.
struct ShopConfig {
    struct OfferConfig {
        std::string Title;
        std::string Id;
        // The localized price the local store shows for the product; may be empty.
        std::string Price;
    };
    struct InventoryItemOfferConfig {
        std::string Title;
        std::string Id;
        std::string Price;
        std::vector<Items::InventoryItem> Rewards;
    };

    static constexpr std::string_view FileName = "shop.json";

    OfferConfig NoAdsOffer;
    // The store product that unlocks the battle pass's premium track; none when not given.
    std::optional<OfferConfig> BattlePassOffer;
    std::vector<InventoryItemOfferConfig> HardCurrencyOffers;

    // Reads the configuration from JSON text:
    //   {"NoAdsOffer": {"Title", "Id", "Price" (optional)},
    //    "BattlePassOffer" (optional): {"Title", "Id", "Price" (optional)},
    //    "HardCurrencyOffers": [{"Id", "Title" (optional), "Price",
    //                            "Rewards": [{"UniqueId", "Amount"}, ...]}, ...]}
    // Amounts are a number or a text in BigDouble's form. Refusals are a FormatException
    // "<source>: <field path>: <problem>" (not valid JSON: "<source>: not valid JSON: <message>"):
    // a missing or mistyped field, an empty or repeated offer id (the three kinds together), an
    // empty item id, a negative amount.
    static ShopConfig Parse(std::string_view json, std::string_view source);
    // Parse of the file's text; a missing file is the Files error.
    static ShopConfig Load(const Platform::Services::Files& files,
                           const std::filesystem::path& path);
};

}  // namespace Qor::Falvenor::Shop
