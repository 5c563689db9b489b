#pragma once
#include <memory>

#include "common/BattlePass/IBattlePassController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::BattlePass {

// The holder asset of the active battle pass: the one whose window began last.
class BattlePassControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IBattlePassController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::BattlePass
