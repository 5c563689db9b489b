#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"

namespace Qor::Falvenor::LevelUpgrades {

// One level upgrade: the processing pipelines it changes and, per level from level 0, the value
// it applies to each of them and the cost of reaching that level. Configuration data, bound in
// the container under the id of the asset that holds it (the upgrade's id).
struct ProcessingPipelineLevelUpgradeConfig {
    // How a level's value applies to the pipeline at the same index.
    enum class Type : std::int32_t {
        Additive = 0,    // added to the pipeline's value
        Multiplier = 1,  // multiplies the pipeline's value
    };

    struct Level {
        // One value per pipeline index: the amount added or the factor at this level.
        std::vector<BigDouble> Values;
        // The items paid to reach this level.
        Items::SerializableInventoryItemCollection Cost;
    };

    // The container ids of the pipelines the upgrade changes.
    std::vector<std::string> ProcessingPipelineIds;
    // Per pipeline (same index): how its values apply.
    std::vector<Type> Types;
    // Per level number, from level 0.
    std::vector<Level> Levels;
};

}  // namespace Qor::Falvenor::LevelUpgrades
