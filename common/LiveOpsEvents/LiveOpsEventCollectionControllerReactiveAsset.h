#pragma once
#include <memory>

#include "common/LiveOpsEvents/ILiveOpsEventCollectionController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::LiveOpsEvents {

// The holder through which scene components reach the bound event collection.
class LiveOpsEventCollectionControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ILiveOpsEventCollectionController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::LiveOpsEvents
