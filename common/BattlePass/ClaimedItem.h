#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/serialization/Record.h"

namespace Qor::BattlePass {

// A claimed battle-pass reward: the track and the level it sits at. Saved as 8 bytes, the track
// index then the level index, with no header of its own.
struct ClaimedItem {
    std::int32_t TrackIndex = 0;
    std::int32_t LevelIndex = 0;

    friend bool operator==(const ClaimedItem&, const ClaimedItem&) = default;

    static constexpr auto SerializedFields() {
        return Platform::Serialization::Members(QOR_MEMBER(ClaimedItem, TrackIndex),
                                                QOR_MEMBER(ClaimedItem, LevelIndex));
    }
};

}  // namespace Qor::BattlePass

// The hash of the track index exclusive-or the hash of the level index.
template <>
struct std::hash<Qor::BattlePass::ClaimedItem> {
    std::size_t operator()(const Qor::BattlePass::ClaimedItem& item) const noexcept {
        return std::hash<std::int32_t>{}(item.TrackIndex) ^
               std::hash<std::int32_t>{}(item.LevelIndex);
    }
};
