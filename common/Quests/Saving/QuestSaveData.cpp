/*
 * Checks a loaded state as an integer: 0 to 2 pass unchanged, while 3 or -1 becomes Fulfillable
 * and Progress stays as it was read.
 */
#include "common/Quests/Saving/QuestSaveData.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Qor::Quests {

void QuestSaveData::OnDeserialized() {
    const auto stored = static_cast<std::int32_t>(State);
    if (stored >= 0 && stored <= 2) return;
    Platform::Log::Warning(Platform::Format(
        "Unknown quest state {0} in the saved game; the quest starts over", stored));
    State = QuestState::Fulfillable;
}

}  // namespace Qor::Quests
