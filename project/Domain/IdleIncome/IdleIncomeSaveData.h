#pragma once
#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/Record.h"

namespace Qor::Falvenor::IdleIncome {

// The time of the last idle-income claim; the zero date-time when never claimed. One member of
// 16 bytes, so the record is always 18 bytes: 01 10 and the date-time.
struct IdleIncomeSaveData {
    Platform::DateTimeOffset LastClaimedTime;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(IdleIncomeSaveData, LastClaimedTime));
    }
};

}  // namespace Qor::Falvenor::IdleIncome
