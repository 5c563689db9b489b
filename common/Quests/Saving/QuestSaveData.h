#pragma once
#include <optional>

#include "common/BigNumbers/Saving/PackedBigDouble.h"
#include "common/Quests/QuestState.h"
#include "platform/serialization/Record.h"

namespace Qor::Quests {

// One quest's saved state and its condition's progress. Two members: the state (4 bytes) and the
// progress in its packed object form (19 bytes), or the byte FF when no progress was written. A
// new record is Fulfillable with no progress, which reads as zero through ToBigNumber. A stored
// state that is none of the three reads as Fulfillable, with a warning in the log, so that a
// damaged record restarts its quest instead of failing the start-up.
struct QuestSaveData {
    QuestState State = QuestState::Fulfillable;
    std::optional<BigNumbers::PackedBigDouble> Progress;

    void OnDeserialized();

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(QuestSaveData, State),
                                                QOR_MEMBER(QuestSaveData, Progress));
    }
};

}  // namespace Qor::Quests
