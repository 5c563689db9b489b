#pragma once
#include <cstdint>

namespace Qor::Quests {

// The state of a quest, saved as a 32-bit integer.
enum class QuestState : std::int32_t {
    Fulfillable = 0,  // progress is being counted
    Collectible = 1,  // the condition is met; waiting for the player
    Collected = 2,    // the reward has been taken
};

}  // namespace Qor::Quests
