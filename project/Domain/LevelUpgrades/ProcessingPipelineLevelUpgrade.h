#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "project/Domain/LevelUpgrades/ILevelUpgrade.h"
#include "project/Domain/LevelUpgrades/ProcessingPipelineLevelUpgradeConfig.h"

namespace Qor::Falvenor::LevelUpgrades {

// A level upgrade that changes processing pipelines of big numbers: Initialize puts, on each
// configured pipeline in index order, a processor at the default priority that adds the current
// level's value for that index (Additive) or multiplies by it (Multiplier), and that makes the
// pipeline recompute at every level change. Dispose takes the processors out again.
//
// The configuration must have at least one level, a type per pipeline and a value per pipeline
// at every level (ArgumentException "The level upgrade <id> has no levels" / "... has <n>
// pipelines but <m> types" / "... level <l> has <m> values for <n> pipelines"). A starting level
// outside 0..MaxLevel (a saved level of an older configuration) is brought into that range.
class ProcessingPipelineLevelUpgrade final : public ILevelUpgrade,
                                             public IInitializable,
                                             public Platform::Rx::IDisposable {
public:
    using Pipeline = ProcessingPipelines::IProcessingPipeline<BigDouble>;
    using PipelinesById = Platform::OrderedMap<std::string, std::shared_ptr<Pipeline>>;

    // Null config or inventory: ArgumentNullException.
    ProcessingPipelineLevelUpgrade(
        std::string id, std::int32_t level,
        std::shared_ptr<const ProcessingPipelineLevelUpgradeConfig> config,
        std::shared_ptr<Items::IInventory> inventory, PipelinesById processingPipelines);
    ~ProcessingPipelineLevelUpgrade() override;

    // A pipeline id with no pipeline: KeyNotFoundException of the dictionary; the processors
    // added before it stay until Dispose.
    void Initialize() override;
    void Dispose() override;

    const std::string& Id() const override { return id; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() override {
        return currentLevel;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& MaxLevel() override { return maxLevel; }
    Items::SerializableInventoryItemCollection GetCostForLevel(std::int32_t level) const override;
    bool TryUpgrade() override;
    void Reset() override;

private:
    std::shared_ptr<const ProcessingPipelineLevelUpgradeConfig> config;
    std::shared_ptr<Items::IInventory> inventory;
    PipelinesById processingPipelines;
    Platform::Rx::ReactiveProperty<std::int32_t> currentLevel;
    Platform::Rx::ReactiveProperty<std::int32_t> maxLevel;
    std::string id;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Falvenor::LevelUpgrades
