#pragma once
#include <memory>

#include "common/DailyLoginRewards/IDailyLoginRewardsController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::DailyLoginRewards {

// The holder asset of the bound IDailyLoginRewardsController.
class DailyLoginRewardsControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IDailyLoginRewardsController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::DailyLoginRewards
