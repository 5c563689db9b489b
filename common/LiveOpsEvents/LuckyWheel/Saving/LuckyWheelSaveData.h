#pragma once
#include <cstdint>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

// The saved game's record of the lucky wheels: per wheel id, the ad spins and the free spins
// used in the current cycle. Three slots, the first an empty slot of an older layout (always
// written with length 0, skipped when read); a new record is the twelve bytes
// 03 00 04 04 00 00 00 00 00 00 00 00. A map the stored record lacks reads as an empty map.
struct LuckyWheelSaveData {
    Platform::OrderedMap<std::string, std::int32_t> AdSpinCountById;
    Platform::OrderedMap<std::string, std::int32_t> FreeSpinCountById;

    static constexpr auto SerializedMembers() {
        namespace S = Platform::Serialization;
        return S::Members(S::EmptySlot("Unused"), QOR_MEMBER(LuckyWheelSaveData, AdSpinCountById),
                          QOR_MEMBER(LuckyWheelSaveData, FreeSpinCountById));
    }
};

}  // namespace Qor::LiveOpsEvents::LuckyWheel
