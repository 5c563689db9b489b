#pragma once
#include <memory>

#include "common/LiveOpsEvents/LuckyWheel/ILuckyWheelController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

// The holder of the wheel the wheel's pop-up shows: the wheel last opened.
class LuckyWheelControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ILuckyWheelController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::LiveOpsEvents::LuckyWheel
