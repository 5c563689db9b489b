#pragma once
#include <cstdint>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::LiveOpsEvents {

// The saved game's record of the live-ops schedules: per schedule id, the index of the window
// its schedule has reached. One member; a new record is the six bytes 01 04 00 00 00 00, and a
// stored record without the map (length 0, or no member) reads with an empty map.
struct LiveOpsEventsSaveData {
    Platform::OrderedMap<std::string, std::int32_t> CurrentRestartCycleIndexByEventId;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(LiveOpsEventsSaveData, CurrentRestartCycleIndexByEventId));
    }
};

}  // namespace Qor::LiveOpsEvents
