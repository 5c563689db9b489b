#pragma once
#include <cstdint>

#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/Record.h"

namespace Qor::SessionManagement {

// The sessions as a save record: three members in this order, 40 bytes in all (03 04 10 10,
// then the count and the two date-times). A new record is 03 04 10 10 and 36 zero bytes.
struct SessionSaveData {
    std::int32_t SessionCount = 0;
    // The start of the last session; the zero date-time until one was saved.
    Platform::DateTimeOffset LastSessionStartTimestamp;
    // The start of the first session ever saved; the minimum date-time (which is written as
    // the zero date-time) until then.
    Platform::DateTimeOffset FirstSessionStartTimestamp = Platform::DateTimeOffset::MinValue;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(SessionSaveData, SessionCount),
            QOR_MEMBER(SessionSaveData, LastSessionStartTimestamp),
            QOR_MEMBER(SessionSaveData, FirstSessionStartTimestamp));
    }
};

}  // namespace Qor::SessionManagement
