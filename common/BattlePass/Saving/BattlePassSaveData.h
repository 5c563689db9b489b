#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/BattlePass/ClaimedItem.h"
#include "common/Quests/Saving/QuestSaveData.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::BattlePass {

// What the player has done in one battle pass. Eight members in this order; lists keep their
// order (ClaimedItems in claim order). A new record has no id, empty lists and map, progress and
// count 0 and the zero date-time in both reset dates. After reading, absent lists and maps are
// empty and an absent quest entry is a new quest record.
struct BattlePassSaveData {
    std::optional<std::string> Id;
    std::vector<std::int32_t> UnlockedTracks;
    std::vector<ClaimedItem> ClaimedItems;
    std::int32_t Progress = 0;
    Platform::OrderedMap<std::string, std::shared_ptr<Quests::QuestSaveData>> QuestSaveData;
    Platform::DateTimeOffset LastDailyQuestReset;
    Platform::DateTimeOffset LastWeeklyQuestReset;
    std::int32_t RepeatableRewardClaimedCount = 0;

    void OnDeserialized() { Platform::Serialization::ReplaceAbsentRecords(QuestSaveData); }

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(BattlePassSaveData, Id), QOR_MEMBER(BattlePassSaveData, UnlockedTracks),
            QOR_MEMBER(BattlePassSaveData, ClaimedItems), QOR_MEMBER(BattlePassSaveData, Progress),
            QOR_MEMBER(BattlePassSaveData, QuestSaveData),
            QOR_MEMBER(BattlePassSaveData, LastDailyQuestReset),
            QOR_MEMBER(BattlePassSaveData, LastWeeklyQuestReset),
            QOR_MEMBER(BattlePassSaveData, RepeatableRewardClaimedCount));
    }
};

}  // namespace Qor::BattlePass
