#pragma once
#include <cstdint>

#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/Record.h"

namespace Qor::DailyLoginRewards {

// The saved game's record of the daily login rewards: the index of the next reward to claim and
// the date of the last claim (the zero date-time before the first). Two members, 4 and 16 bytes.
struct DailyLoginRewardsSaveData {
    std::int32_t CurrentRewardIndex = 0;
    Platform::DateTimeOffset LastClaimedDate;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(DailyLoginRewardsSaveData, CurrentRewardIndex),
            QOR_MEMBER(DailyLoginRewardsSaveData, LastClaimedDate));
    }
};

}  // namespace Qor::DailyLoginRewards
