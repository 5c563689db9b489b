/*
 * Builds a complete shop configuration from the one table record keyed by the asset's own id, and
 * only then puts it in place as the asset's default.
 */
#include "common/RandomShop/RandomShopConfigReactiveAsset.h"

#include <cstdint>
#include <string>
#include <utility>

#include "common/CSVParsing/Table.h"
#include "common/CSVParsing/TableItem.h"

namespace Qor::RandomShop {

void RandomShopConfigReactiveAsset::Import(const Parsing::Table& table) {
    const Parsing::TableItem& shop = table.GetTableItems("Id").At(Id());
    // The whole record converts before anything is stored, so a failing cell leaves the stored
    // configuration (the same object other holders share) as it was.
    RandomShopConfig imported;
    imported.Id = shop.Get<std::string>("Id");
    imported.ItemAmount = shop.Get<std::int32_t>("ItemAmount");
    imported.MaxAdRerolls = shop.Get<std::int32_t>("MaxAdRerolls");
    imported.RerollCost = shop.Get<Items::SerializableInventoryItemCollection>("RerollCost");
    // The shop's rows are regrouped as a table of their own, so an offer id has to be unique only
    // within this shop.
    const Parsing::Table offers = shop.ToTable();
    for (const auto& [key, offer] : offers.GetTableItems("Item.Id")) {
        auto item = std::make_shared<RandomShopConfig::Item>();
        item->Id = offer.Get<std::string>("Item.Id");
        item->Rewards = offer.Get<Items::SerializableInventoryItemCollection>("Item.Rewards");
        item->Cost = offer.Get<Items::SerializableInventoryItemCollection>("Item.Cost");
        item->IsFree = offer.Get<bool>("Item.IsFree");
        item->RequiresAdWatch = offer.Get<bool>("Item.RequiresAdWatch");
        item->PurchasableAmount = offer.Get<std::int32_t>("Item.PurchasableAmount");
        item->IsGuaranteed = offer.Get<bool>("Item.IsGuaranteed");
        item->Weight = offer.Get<float>("Item.Weight");
        imported.Items.push_back(std::move(item));
    }

    // Assigning through the stored pointer keeps the object's address, so those who share the
    // configuration read the new values. Offer objects handed out before stay as they were,
    // because the list now points to new ones.
    if (const auto& current = DefaultValue()) {
        *current = std::move(imported);
        SetDefaultValue(current);
    } else {
        SetDefaultValue(std::make_shared<RandomShopConfig>(std::move(imported)));
    }
}

}  // namespace Qor::RandomShop
