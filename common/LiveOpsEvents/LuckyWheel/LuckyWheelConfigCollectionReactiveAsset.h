#pragma once
#include <memory>
#include <vector>

#include "common/CSVParsing/ITableImporter.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

// The configured wheels, in their configured order.
using LuckyWheelConfigList = std::vector<std::shared_ptr<LuckyWheelConfig>>;

// The asset of the lucky wheels: it keeps the list as its default.
//
// Import: the table's records keyed by "Id", in table order. A record updates the wheel of the
// current list with its id (the same object; Icon, Title and RewardedAd stay as they are) or
// appends a new wheel; wheels whose id the table no longer has drop out. Columns: "Id",
// "CostPerSpin" (one item, "id:amount"), "AdSpinAmount" and "FreeSpinAmount" (32-bit integers),
// "AdCooldownInSeconds" (a 32-bit float, checked and otherwise unused: no behaviour of the wheel
// has a cooldown), and the segments: one per non-empty "Rewards.Weight" cell of the record,
// segment k taking the k-th non-empty cell of "Rewards.Weight" (float), "Rewards.Reward" (an
// item collection) and "Rewards.IsHighlighted" (bool; false when the column has fewer cells).
// A segment without a reward cell is a FormatException "Lucky wheel '<id>': segment <k> has no
// reward". Nothing changes unless the whole table converts: the first failing cell's error,
// located when the table knows its file, leaves the list and every wheel as they were.
class LuckyWheelConfigCollectionReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<LuckyWheelConfigList>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored list (null when there is none).
    const std::shared_ptr<LuckyWheelConfigList>& DefaultList() const noexcept {
        return DefaultValue();
    }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::LiveOpsEvents::LuckyWheel
