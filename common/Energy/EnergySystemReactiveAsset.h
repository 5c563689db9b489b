#pragma once
#include <memory>

#include "common/Energy/IEnergySystem.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Energy {

// The holder asset of the bound IEnergySystem, for scene components.
class EnergySystemReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IEnergySystem>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Energy
