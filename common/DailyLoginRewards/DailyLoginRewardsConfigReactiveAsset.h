#pragma once
#include <memory>

#include "common/DailyLoginRewards/DailyLoginRewardsConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::DailyLoginRewards {

// The asset that holds the daily login rewards configuration as its stored default.
class DailyLoginRewardsConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<DailyLoginRewardsConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::DailyLoginRewards
