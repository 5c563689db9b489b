#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/RandomShop/Saving/RandomShopItemSaveData.h"
#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::RandomShop {

// One random shop's saved offers (by offer id) and the advertisement redraws of its current
// cycle. Three members. After reading, an absent map is empty and an absent entry is a new
// record.
struct RandomShopSaveData {
    std::optional<std::string> Id;
    Platform::OrderedMap<std::string, std::shared_ptr<RandomShopItemSaveData>> ItemSaveData;
    std::int32_t RerollsWithAdCount = 0;

    void OnDeserialized() { Platform::Serialization::ReplaceAbsentRecords(ItemSaveData); }

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(RandomShopSaveData, Id),
                                                QOR_MEMBER(RandomShopSaveData, ItemSaveData),
                                                QOR_MEMBER(RandomShopSaveData, RerollsWithAdCount));
    }
};

}  // namespace Qor::RandomShop
