#pragma once
#include <memory>

#include "common/Energy/EnergyConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Energy {

// The holder asset of the energy rules.
class EnergyConfigReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<EnergyConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Energy
