#pragma once
#include <cstdint>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::Falvenor::LevelUpgrades {

// The saved level of each level upgrade, by upgrade id. One member; a new record and an absent
// stored map hold an empty map.
struct LevelUpgradesSaveData {
    Platform::OrderedMap<std::string, std::int32_t> LevelsPerId;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(LevelUpgradesSaveData, LevelsPerId));
    }
};

}  // namespace Qor::Falvenor::LevelUpgrades
