#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"

namespace Qor::Falvenor::AdPlacements {

// The holder of the income buff placement, filled by the start-up.
class IncomeBuffAdPlacementReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IIncomeBuffAdPlacement>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::AdPlacements
