/*
 * Checks that level upgrade configs of one type can live side by side in a bootstrapping
 * container. Each asset is loaded under its own id, and Get with that id must return the record of
 * that asset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "project/ReactiveAssets/Domain/LevelUpgrades/ProcessingPipelineLevelUpgradeConfigReactiveAsset.h"

namespace Qor::Falvenor::LevelUpgrades {
namespace {

TEST(ProcessingPipelineLevelUpgradeConfigAsset, BindsItsRecordUnderTheUpgradesId) {
    auto config = std::make_shared<ProcessingPipelineLevelUpgradeConfig>();
    config->ProcessingPipelineIds = {"Income-LemonadeStand"};
    auto first = ReactiveAssets::LoadAsset<ProcessingPipelineLevelUpgradeConfigReactiveAsset>(
        "LemonadeStandIncome", config);
    // Holds a second, separate record, so a lookup that ignored the id could not satisfy both
    // checks below.
    auto second = ReactiveAssets::LoadAsset<ProcessingPipelineLevelUpgradeConfigReactiveAsset>(
        "LemonadeStandFrequency", std::make_shared<ProcessingPipelineLevelUpgradeConfig>());
    auto container = std::make_shared<Bootstrapping::BootstrappingContainer>(
        Bootstrapping::BootstrappingContainer::AssetList{first, second});

    // Compares pointers: the container gives out the asset's own record.
    EXPECT_EQ(container->Get<ProcessingPipelineLevelUpgradeConfig>("LemonadeStandIncome"), config);
    EXPECT_NE(container->Get<ProcessingPipelineLevelUpgradeConfig>("LemonadeStandFrequency"),
              config);
}

}  // namespace
}  // namespace Qor::Falvenor::LevelUpgrades
