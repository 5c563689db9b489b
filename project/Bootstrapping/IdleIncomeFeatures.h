#pragma once
#include <memory>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/Domain/IdleIncome/IdleIncomeConfig.h"
#include "project/Domain/LevelUpgrades/ProcessingPipelineLevelUpgradeConfig.h"

namespace Qor::Falvenor::Bootstrapping {

// The idle part of the game, which its start-up leaves out: the level upgrade of each income
// source, the income generators and the idle income, with the configuration they need.
struct IdleIncomeFeatures final {
    IdleIncomeFeatures() = delete;

    // Absences shorter than a minute are not paid; longer ones than two hours are paid as two
    // hours.
    static constexpr float MaxIdleTimeSeconds = 7200.0f;
    static constexpr float MinIdleTimeSeconds = 60.0f;

    static IdleIncome::IdleIncomeConfig DefaultIdleIncomeConfig();
    // The upgrade of an income source: ten levels, each adding more to the source's income
    // pipeline ("Income-<id>", from 5 coins a payout at level 0) and, every other level, to its
    // frequency pipeline ("IncomeFrequency-<id>", from one payout a second), each level costing
    // more coins than the one before.
    static std::shared_ptr<LevelUpgrades::ProcessingPipelineLevelUpgradeConfig> DefaultUpgrade(
        std::string_view incomeSourceId);

    // The configuration assets of a game without its own: the idle income configuration and, for
    // each income source, its upgrade under the source's id.
    static Qor::Bootstrapping::BootstrappingContainer::AssetList ConfigurationAssets();

    // The three install steps in their order, for BootstrapProjectInternal::extraInstallSteps:
    // "level upgrades", "income generators" (which need the upgrades), "idle income" (whose rate
    // is the sum of the generators bound before it).
    static std::vector<BootstrapProjectInternal::ExtraInstallStep> Steps();
};

}  // namespace Qor::Falvenor::Bootstrapping
