#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/LevelUpgrades/ProcessingPipelineLevelUpgradeConfig.h"

namespace Qor::Falvenor::LevelUpgrades {

// The configuration asset of one level upgrade: it stores the record as its default, so the
// container binds it under ProcessingPipelineLevelUpgradeConfig and the asset's id (the upgrade's
// id) when it is built.
class ProcessingPipelineLevelUpgradeConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ProcessingPipelineLevelUpgradeConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::LevelUpgrades
