/*
 * Supplies default balance data for idle earnings and the install steps that switch them on. The
 * data and the steps are separate: ConfigurationAssets wraps the default configs as reactive
 * assets, while the steps just call the project's own install methods. The assets therefore have
 * to be in place before the steps run, and the steps have to keep their order.
 */
#include "project/Bootstrapping/IdleIncomeFeatures.h"

#include <cmath>
#include <string>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Constants/IncomeGeneratorIds.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/ProcessingPipelineIds.h"
#include "project/ReactiveAssets/Domain/IdleIncome/IdleIncomeConfigReactiveAsset.h"
#include "project/ReactiveAssets/Domain/LevelUpgrades/ProcessingPipelineLevelUpgradeConfigReactiveAsset.h"

namespace Qor::Falvenor::Bootstrapping {

// The braces fill the config by position, maximum first and then minimum. Both are floats, so
// swapping them would still compile.
IdleIncome::IdleIncomeConfig IdleIncomeFeatures::DefaultIdleIncomeConfig() {
    return IdleIncome::IdleIncomeConfig{MaxIdleTimeSeconds, MinIdleTimeSeconds};
}

std::shared_ptr<LevelUpgrades::ProcessingPipelineLevelUpgradeConfig>
IdleIncomeFeatures::DefaultUpgrade(std::string_view incomeSourceId) {
    using Config = LevelUpgrades::ProcessingPipelineLevelUpgradeConfig;
    auto config = std::make_shared<Config>();
    // Index 0 is the income pipeline and index 1 the frequency pipeline. Types and every level's
    // Values follow the same order, so a new pipeline needs an entry in all three.
    config->ProcessingPipelineIds = {
        ProcessingPipelineIds::GetIncomeFromIncomeSourceId(incomeSourceId),
        ProcessingPipelineIds::GetIncomeFrequencyFromIncomeSourceId(incomeSourceId)};
    config->Types = {Config::Type::Additive, Config::Type::Additive};
    constexpr int Levels = 10;
    for (int level = 0; level < Levels; ++level) {
        Config::Level entry;
        // Income grows quadratically: 5 at level 0, 8.5 at level 1, 13 at level 2 and 72.5 at
        // level 9. The frequency relies on integer division, so levels 2 and 3 both give 1.25 and
        // level 9 gives 2.
        entry.Values = {BigDouble(5.0 + 3.0 * level + 0.5 * level * level),
                        BigDouble(1.0 + 0.25 * (level / 2))};
        // Level 0 keeps the default-constructed cost. From there the price grows by a factor of
        // 1.8 and is rounded to whole coins: 50 at level 1, 90 at level 2, 162 at level 3, 5510 at
        // level 9.
        if (level > 0)
            entry.Cost = Items::SerializableInventoryItemCollection(
                {{std::string(ItemIds::Currencies::SoftCurrency),
                  BigDouble(std::round(50.0 * std::pow(1.8, level - 1)))}});
        config->Levels.push_back(std::move(entry));
    }
    return config;
}

Qor::Bootstrapping::BootstrappingContainer::AssetList IdleIncomeFeatures::ConfigurationAssets() {
    Qor::Bootstrapping::BootstrappingContainer::AssetList assets;
    assets.push_back(ReactiveAssets::LoadAsset<IdleIncome::IdleIncomeConfigReactiveAsset>(
        "", std::make_shared<IdleIncome::IdleIncomeConfig>(DefaultIdleIncomeConfig())));
    for (const std::string_view id : IncomeGeneratorIds::All)
        assets.push_back(ReactiveAssets::LoadAsset<
                         LevelUpgrades::ProcessingPipelineLevelUpgradeConfigReactiveAsset>(
            std::string(id), DefaultUpgrade(id)));
    return assets;
}

std::vector<BootstrapProjectInternal::ExtraInstallStep> IdleIncomeFeatures::Steps() {
    using Container = Qor::Bootstrapping::BootstrappingContainer;
    return {{"level upgrades",
             [](BootstrapProjectInternal& project, Container&) { project.InstallLevelUpgrades(); }},
            {"income generators", [](BootstrapProjectInternal& project,
                                     Container&) { project.InstallIncomeGenerators(); }},
            {"idle income",
             [](BootstrapProjectInternal& project, Container&) { project.InstallIdleIncome(); }}};
}

}  // namespace Qor::Falvenor::Bootstrapping
