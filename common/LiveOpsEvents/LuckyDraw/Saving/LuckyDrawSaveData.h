#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::LuckyDraw {

// The saved game's record of the lucky draws: per draw id, the indices of the slots won since
// the start of the draw's current cycle, in winning order. One member; a new record is the six
// bytes 01 04 00 00 00 00, and a stored record without the map reads with an empty map.
struct LuckyDrawSaveData {
    Platform::OrderedMap<std::string, std::vector<std::int32_t>>
        ClaimedSlotsSinceLastEventStartById;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(LuckyDrawSaveData, ClaimedSlotsSinceLastEventStartById));
    }
};

}  // namespace Qor::LuckyDraw
