#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatChangeConfigWithId.h"

namespace Qor::Talents {

// A permanent upgrade with numbered levels. Levels()[0] is an empty entry (level 0: not
// unlocked); entry L is level L, so the highest level is Levels().size() - 1. The shard item of
// a talent is its id followed by "-shard".
class TalentConfig {
public:
    struct Level {
        std::string Description;
        // The price of reaching this level.
        Items::SerializableInventoryItemCollection Cost;
        // The stat changes in force while the talent stands at this level.
        std::vector<ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<float>>
            StatChanges;
    };

    TalentConfig() = default;
    TalentConfig(std::string id, std::string name, std::string icon,
                 bool autoUnlockFirstLevelIfAvailable, std::vector<Level> levels)
        : id(std::move(id)),
          name(std::move(name)),
          icon(std::move(icon)),
          autoUnlockFirstLevelIfAvailable(autoUnlockFirstLevelIfAvailable),
          levels(std::move(levels)) {}

    const std::string& Id() const { return id; }
    const std::string& Name() const { return name; }
    // The icon's sprite name.
    const std::string& Icon() const { return icon; }
    bool AutoUnlockFirstLevelIfAvailable() const { return autoUnlockFirstLevelIfAvailable; }
    const std::vector<Level>& Levels() const { return levels; }

private:
    std::string id;
    std::string name;
    std::string icon;
    bool autoUnlockFirstLevelIfAvailable = false;
    std::vector<Level> levels;
};

}  // namespace Qor::Talents
