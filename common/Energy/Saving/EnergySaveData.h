#pragma once
#include <cstdint>

#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/Record.h"

namespace Qor::Energy {

// The saved energy: the amount, the start of the current recharge period and the end of
// infinite energy. Three members in this order, 4, 16 and 16 bytes. A record of 0 and two
// minimum date-times is a new player's.
struct EnergySaveData {
    std::int32_t Energy = 0;
    Platform::DateTimeOffset LastEnergyRefillTime;
    Platform::DateTimeOffset InfiniteEnergyEndTime;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(EnergySaveData, Energy),
                                                QOR_MEMBER(EnergySaveData, LastEnergyRefillTime),
                                                QOR_MEMBER(EnergySaveData, InfiniteEnergyEndTime));
    }
};

}  // namespace Qor::Energy
