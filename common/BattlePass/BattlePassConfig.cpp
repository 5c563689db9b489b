/*
 * Checks that a battle pass's tracks and level requirements agree in length and that the
 * requirements rise, throwing at the first mismatch.
 */
#include "common/BattlePass/BattlePassConfig.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::BattlePass {

void BattlePassConfig::Validate() const {
    if (Tracks.empty()) throw Platform::Exception("BattlePassConfig: tracks is null or empty");
    // The first track sets the level count for the others and for the requirements; the equal
    // lengths make the indexing in the last loop valid.
    const std::size_t count = Tracks.front().RewardsPerLevel.size();
    for (std::size_t i = 0; i < Tracks.size(); ++i) {
        if (Tracks[i].RewardsPerLevel.size() != count)
            throw Platform::Exception(Platform::Format(
                "BattlePassConfig: track {0} has different number of rewards than the first track",
                static_cast<int>(i)));
    }
    if (RequiredProgressPerLevel.size() != count)
        throw Platform::Exception(
            "BattlePassConfig: required progress per level has different length than the number "
            "of rewards");
    // Starting at -1 lets level 0 hold 0 but no negative value. Requirements 0, 100, 100 fail at
    // level 2, because 100 >= 100.
    std::int64_t previous = -1;
    for (std::size_t level = 0; level < count; ++level) {
        if (previous >= RequiredProgressPerLevel[level])
            throw Platform::Exception(
                Platform::Format("BattlePassConfig: level {0} has required progress less than or "
                                 "equal to the previous level",
                                 static_cast<int>(level)));
        previous = RequiredProgressPerLevel[level];
    }
}

}  // namespace Qor::BattlePass
