#pragma once
#include <memory>
#include <string>

#include "common/Quests/Saving/QuestSaveData.h"
#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::Quests {

// The records of quests that belong to no battle pass, by quest id. The saved game holds no
// member of this type. An absent stored map reads as an empty map, an absent entry as a new
// record.
struct QuestCollectionSaveData {
    Platform::OrderedMap<std::string, std::shared_ptr<Quests::QuestSaveData>> QuestSaveData;

    void OnDeserialized() { Platform::Serialization::ReplaceAbsentRecords(QuestSaveData); }

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(QuestCollectionSaveData, QuestSaveData));
    }
};

}  // namespace Qor::Quests
