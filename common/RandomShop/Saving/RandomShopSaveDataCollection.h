#pragma once
#include <memory>
#include <string>

#include "common/RandomShop/Saving/RandomShopSaveData.h"
#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::RandomShop {

// The saved game's random shop records, by shop id. One member. After reading, an absent map is
// empty and an absent entry is a new record.
struct RandomShopSaveDataCollection {
    Platform::OrderedMap<std::string, std::shared_ptr<RandomShopSaveData>> Events;

    void OnDeserialized() { Platform::Serialization::ReplaceAbsentRecords(Events); }

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(RandomShopSaveDataCollection, Events));
    }
};

}  // namespace Qor::RandomShop
