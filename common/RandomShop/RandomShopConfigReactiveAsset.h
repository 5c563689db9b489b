#pragma once
#include <memory>

#include "common/CSVParsing/ITableImporter.h"
#include "common/RandomShop/RandomShopConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::RandomShop {

// The asset of one random shop: it keeps the configuration as its default, under the asset's id.
//
// Import (edit time only): the table's records keyed by "Id"; the record whose key is the asset's
// id fills the configuration: "Id", "ItemAmount" and "MaxAdRerolls" (32-bit integers),
// "RerollCost" (an item collection). Its rows, grouped by "Item.Id" in table order, become the
// offers: "Item.Id", "Item.Rewards" and "Item.Cost" (item collections), "Item.IsFree",
// "Item.RequiresAdWatch" and "Item.IsGuaranteed" (bools), "Item.PurchasableAmount" (32-bit
// integer) and "Item.Weight" (32-bit float). The offer list is replaced by new offer objects.
// A table without the asset's record fails with the lookup's KeyNotFoundException, a cell that
// does not convert with the conversion's error, a repeated "Item.Id" within the shop with the
// table's ArgumentException; the configuration is left as it was then.
class RandomShopConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<RandomShopConfig>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored configuration (null when there is none).
    const std::shared_ptr<RandomShopConfig>& DefaultConfig() const noexcept {
        return DefaultValue();
    }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::RandomShop
