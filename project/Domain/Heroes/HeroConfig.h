#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatChangeConfigWithId.h"

namespace Qor::Falvenor::Heroes {

// One hero: its id, which is also the unit type of its unit in battle and the container key of
// its controllers, and its levels by level number.
struct HeroConfig {
    // What a hero's unit carries while the hero is at one level.
    struct Level {
        // Total experience needed to reach this level (cumulative, not per level).
        BigDouble RequiredExperience;
        // Stat changes applied to the hero's unit, in order.
        std::vector<ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<BigDouble>> Stats;
        // Action ids (Game::GameUnitActionConfig::Id) of the automatic actions.
        std::vector<std::string> Actions;
        // Action id of the support action, which taps fire.
        std::string SupportAction;
        // Tap hits that fire the support action.
        std::int32_t RequiredTapsSupportAction = 0;
    };

    std::string Id;
    // Entry 0 is never read (heroes start at level 1); the highest level is the count minus 1.
    std::vector<std::shared_ptr<Level>> Levels;
};

}  // namespace Qor::Falvenor::Heroes
