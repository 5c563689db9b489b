#pragma once
#include <cstdint>

#include "platform/serialization/Record.h"

namespace Qor::Energy {

// The energy rules a designer sets: the energy of a new player, the amount regeneration stops
// at, the seconds per regenerated unit, and the cost of starting a level (read by the level
// flow, not by the energy system).
struct EnergyConfig {
    std::int32_t NewPlayerStartingEnergy = 0;
    std::int32_t MaxEnergy = 0;
    std::int32_t EnergyRechargeTimeSeconds = 0;
    std::int32_t StartLevelEnergyCost = 0;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(EnergyConfig, NewPlayerStartingEnergy),
                                                QOR_MEMBER(EnergyConfig, MaxEnergy),
                                                QOR_MEMBER(EnergyConfig, EnergyRechargeTimeSeconds),
                                                QOR_MEMBER(EnergyConfig, StartLevelEnergyCost));
    }
};

}  // namespace Qor::Energy
