/*
 * Applies a purchasable level to number pipelines. The constructor validates the configuration and
 * fixes the level range, Initialize hooks one processor into each configured pipeline, and
 * TryUpgrade or Reset then only set the current level. That property is the shared state:
 * processors read it whenever they run, and its changes tell the pipelines to recompute.
 */
#include "project/Domain/LevelUpgrades/ProcessingPipelineLevelUpgrade.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"

namespace Qor::Falvenor::LevelUpgrades {

namespace {

using Config = ProcessingPipelineLevelUpgradeConfig;

// Returns the same configuration so that the check can sit inside the constructor's initialiser
// list. Longer type or value lists pass, and their surplus entries are not used.
const Config& Checked(const std::string& id, const Config& config) {
    const std::size_t pipelines = config.ProcessingPipelineIds.size();
    if (config.Levels.empty())
        throw Platform::ArgumentException(
            Platform::Format("The level upgrade {0} has no levels", id), "config");
    if (config.Types.size() < pipelines)
        throw Platform::ArgumentException(
            Platform::Format("The level upgrade {0} has {1} pipelines but {2} types", id, pipelines,
                             config.Types.size()),
            "config");
    for (std::size_t level = 0; level < config.Levels.size(); ++level)
        if (config.Levels[level].Values.size() < pipelines)
            throw Platform::ArgumentException(
                Platform::Format("The level upgrade {0} level {1} has {2} values for {3} pipelines",
                                 id, level, config.Levels[level].Values.size(), pipelines),
                "config");
    return config;
}

// Levels count from 0, so four entries give a maximum of 3. The list must not be empty, or the
// result would be -1.
std::int32_t MaxLevelOf(const Config& config) {
    return static_cast<std::int32_t>(config.Levels.size()) - 1;
}

}  // namespace

// The initialisers depend on member order: config is stored before the level is computed from it,
// and id is moved last because Checked still needs it for its messages. With five levels, a
// starting level of 7 becomes 4 and -1 becomes 0.
ProcessingPipelineLevelUpgrade::ProcessingPipelineLevelUpgrade(
    std::string id, std::int32_t level,
    std::shared_ptr<const ProcessingPipelineLevelUpgradeConfig> config,
    std::shared_ptr<Items::IInventory> inventory, PipelinesById processingPipelines)
    : config(Platform::NotNull(std::move(config), "config")),
      inventory(Platform::NotNull(std::move(inventory), "inventory")),
      processingPipelines(std::move(processingPipelines)),
      currentLevel(std::clamp(level, 0, MaxLevelOf(Checked(id, *this->config)))),
      maxLevel(MaxLevelOf(*this->config)),
      id(std::move(id)) {}

ProcessingPipelineLevelUpgrade::~ProcessingPipelineLevelUpgrade() {
    // An exception leaving a destructor would end the program, so it is logged instead.
    try {
        Dispose();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "ProcessingPipelineLevelUpgrade");
    }
}

void ProcessingPipelineLevelUpgrade::Initialize() {
    for (std::size_t index = 0; index < config->ProcessingPipelineIds.size(); ++index) {
        const std::shared_ptr<Pipeline>& pipeline =
            processingPipelines.At(config->ProcessingPipelineIds[index]);
        const Config::Type type = config->Types[index];
        // The processor looks up the level at each run, so it need not be replaced after an
        // upgrade. Skip drops the value delivered at subscription, leaving only real level changes
        // as recompute signals. Call Dispose before initialising again, or a second set of
        // processors is added.
        disposables.Add(pipeline->AddProcessor(
            [this, index, type](BigDouble& value) {
                const BigDouble& levelValue =
                    config->Levels[static_cast<std::size_t>(currentLevel.Value())].Values[index];
                // For an incoming value of 10 and a level value of 3, Additive gives 13 and
                // Multiplier gives 30.
                switch (type) {
                    case Config::Type::Additive:
                        value = value + levelValue;
                        return;
                    case Config::Type::Multiplier:
                        value = value * levelValue;
                        return;
                }
                // Reached only when the configuration holds a number that is not a declared Type.
                throw Platform::ArgumentOutOfRangeException("type");
            },
            Platform::Rx::AsUnitObservable(Platform::Rx::Skip(currentLevel, 1)),
            ProcessingPipelines::IProcessingPipeline<>::DefaultPriority));
    }
}

void ProcessingPipelineLevelUpgrade::Dispose() { disposables.Clear(); }

Items::SerializableInventoryItemCollection ProcessingPipelineLevelUpgrade::GetCostForLevel(
    std::int32_t level) const {
    if (level < 0 || level > maxLevel.Value()) throw Platform::ArgumentOutOfRangeException("level");
    return config->Levels[static_cast<std::size_t>(level)].Cost;
}

bool ProcessingPipelineLevelUpgrade::TryUpgrade() {
    const std::int32_t level = currentLevel.Value();
    if (level >= maxLevel.Value()) return false;
    // Payment comes before the level rises, so a refused payment leaves the level as it was. Going
    // from level 2 to 3 pays the cost stored at index 3.
    if (!inventory->TryRemove(GetCostForLevel(level + 1))) return false;
    currentLevel.Set(level + 1);
    return true;
}

void ProcessingPipelineLevelUpgrade::Reset() { currentLevel.Set(0); }

}  // namespace Qor::Falvenor::LevelUpgrades
