#pragma once
#include <cstdint>
#include <string>

#include "platform/core/DateTimeOffset.h"
#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::Talents {

// The saved talents: the level of each talent by id, and the time of each talent gacha's last
// advertisement roll by gacha id. Two members.
struct TalentCollectionSaveData {
    Platform::OrderedMap<std::string, std::int32_t> TalentLevels;
    Platform::OrderedMap<std::string, Platform::DateTimeOffset> LastTalentGachaAdRollTimes;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(TalentCollectionSaveData, TalentLevels),
            QOR_MEMBER(TalentCollectionSaveData, LastTalentGachaAdRollTimes));
    }
};

}  // namespace Qor::Talents
