#pragma once
#include <memory>
#include <string>

#include "common/BattlePass/Saving/BattlePassSaveData.h"
#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::BattlePass {

// The saved game's battle pass records, by battle pass id. One member; a new collection is the
// six bytes 01 04 00 00 00 00. After reading, an absent map is empty and an absent entry is a new
// record.
struct BattlePassSaveDataCollection {
    Platform::OrderedMap<std::string, std::shared_ptr<BattlePassSaveData>> Items;

    void OnDeserialized() { Platform::Serialization::ReplaceAbsentRecords(Items); }

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(BattlePassSaveDataCollection, Items));
    }
};

}  // namespace Qor::BattlePass
