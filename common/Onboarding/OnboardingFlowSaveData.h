#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::Onboarding {

// How far one flow got. Three members in this order: the flow's id (missing in the records the
// save-data controller makes: the map key carries the id), the completed flag and the index of
// the step the flow had reached. A new record, and a member absent from a file, hold a missing
// id, false and 0.
struct OnboardingFlowSaveData {
    std::optional<std::string> Id;
    bool IsCompleted = false;
    std::int32_t CurrentStepIndex = 0;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(OnboardingFlowSaveData, Id), QOR_MEMBER(OnboardingFlowSaveData, IsCompleted),
            QOR_MEMBER(OnboardingFlowSaveData, CurrentStepIndex));
    }
};

// Every flow's record, by flow id, in the order the flows were first saved.
using OnboardingFlowSaveDataMap =
    Platform::OrderedMap<std::string, std::shared_ptr<OnboardingFlowSaveData>>;

}  // namespace Qor::Onboarding
