#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "project/Domain/Gear/GearSlotConfig.h"

namespace Qor::Falvenor::Gear {

// One gear type. Bound in the container under its TypeId, which the gear factory looks up.
struct GearConfig {
    // One stat change a piece of this type carries; each piece rolls its own value between
    // ValueMax - ValueMin and ValueMax: ValueMin is the spread below ValueMax, not the lowest
    // value (see GearController::StatChange).
    struct StatChange {
        StatChange() = default;
        StatChange(std::string statId, BigDouble valueMin, BigDouble valueMax,
                   ProcessingPipelines::IProcessingPipelineStat<>::Mode mode)
            : StatId(std::move(statId)), ValueMin(valueMin), ValueMax(valueMax), Mode(mode) {}

        // A unit stat id (Game::GameUnitStatIds).
        std::string StatId;
        BigDouble ValueMin;
        BigDouble ValueMax;
        ProcessingPipelines::IProcessingPipelineStat<>::Mode Mode =
            ProcessingPipelines::IProcessingPipelineStat<>::Mode::Add;
    };

    std::string TypeId;
    // Display name.
    std::string Name;
    // The slot a piece occupies; shared by the gear types of that slot.
    std::shared_ptr<GearSlotConfig> SlotConfig;
    // The sprite name of the display icon.
    std::string Icon;
    std::vector<StatChange> StatChanges;
};

}  // namespace Qor::Falvenor::Gear
