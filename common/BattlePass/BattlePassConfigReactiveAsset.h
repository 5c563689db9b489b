#pragma once
#include <memory>

#include "common/BattlePass/BattlePassConfig.h"
#include "common/CSVParsing/ITableImporter.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::BattlePass {

// The asset that holds one battle pass configuration as its stored default, filled from a
// configuration table.
//
// Import: the table's records grouped by "Id"; the record whose key is the asset's id (missing:
// KeyNotFoundException) holds one row per level from level 1. Column names in any case:
//   "RequiredProgress"                   RequiredProgressPerLevel = 0, then the row cells;
//   "RewardsTrack{N}.Rewards"            track N's rewards = an empty collection, then the row
//                                        cells as item collections ("gold:10,gems:1"); track N
//                                        exists while one of "RewardsTrack{N}.Rewards.Int",
//                                        ".Float", ".BigNumber" or ".String" is a column, so the
//                                        tracks end at the first N without one;
//   "RepeatableRewards"                  the first cell, an item collection;
//   "RepeatableRewards.RequiredProgress" the first cell, a 32-bit integer.
// A track that already existed keeps IsUnlockedByDefault and Purchase; tracks beyond the last
// one found are dropped. Id, Title and Icon are never touched (a new configuration takes the
// asset's id). Nothing changes unless the whole record converts: a missing column or a cell
// that does not convert raises the table model's error and leaves the configuration as it was.
class BattlePassConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<BattlePassConfig>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored configuration (null when there is none).
    const std::shared_ptr<BattlePassConfig>& DefaultConfig() const noexcept {
        return DefaultValue();
    }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::BattlePass
