#pragma once
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatChangeConfigWithId.h"

namespace Qor::Falvenor::Game {

// One kind of battle unit. Bound in the container under its TypeId; the hero of the player's
// unit carries the same id.
struct GameUnitConfig {
    std::string TypeId;
    // Base stat changes, applied to each new life in order (the tables give mode Add).
    std::vector<ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<BigDouble>> Stats;
    // Ids of the unit's actions (GameUnitActionConfig::Id), added to each new life in order.
    std::vector<std::string> ActionIds;
};

}  // namespace Qor::Falvenor::Game
