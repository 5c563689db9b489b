#pragma once
#include <memory>

#include "common/CSVParsing/ITableImporter.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::LuckyDraw {

// The asset of the lucky draws: it keeps the collection as its default.
//
// Import rebuilds the whole collection from the table's records keyed by "Id", in table order.
// Columns: "Id", "Title", "MainRewardItemId" (texts), "Icon" (a sprite by name: no sprite, there
// is no image library to look names up in), "CostPerSpin" (every non-empty cell of the record, in
// order, an item collection each), and one slot per sub-row of the prefix "Item": "Item.Rewards"
// (an item collection), "Item.Weight" (a 32-bit float) and "Item.Rarity" ("Rare", "Epic" or
// "Legendary", exactly). A slot without rewards is a FormatException "Lucky draw '<id>': slot
// <n> has no rewards", an unknown rarity a FormatException "Lucky draw '<id>': slot <n> has the
// unknown rarity '<cell>'", and a draw without a cost a FormatException "Lucky draw '<id>' has
// no cost per spin". Nothing changes unless the whole table converts.
class LuckyDrawConfigCollectionReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<LuckyDrawConfigCollection>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored collection (null when there is none).
    const std::shared_ptr<LuckyDrawConfigCollection>& DefaultCollection() const noexcept {
        return DefaultValue();
    }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::LuckyDraw
