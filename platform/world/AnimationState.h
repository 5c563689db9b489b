#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/world/SkeletonData.h"
#include "platform/world/TrackEntry.h"

namespace Qor::Platform::World {

// The animations a skeleton is playing: numbered tracks (track 0 is the one units use), each
// with at most one current entry.
//
// SetAnimation(track, name, loop) replaces the track's entry with a new one at track time 0 and
// returns it, also when the same animation was playing (it restarts). The reference stays valid
// until the track's entry is replaced or cleared. GetCurrent(track) is that entry, or null when
// the track has none.
//
// Update(delta) advances every current entry by delta x the state's TimeScale x the entry's
// TimeScale; a delta that is negative, NaN or infinite counts as 0.
//
// Errors: a negative track index is an ArgumentOutOfRangeException (parameter "trackIndex"); a
// name the data does not know is an ArgumentException "Animation not found: {0}" (parameter
// "animationName") and leaves the track as it was. The data must not be null
// (ArgumentNullException "data").
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const noexcept { return *data; }
    const std::shared_ptr<const SkeletonData>& DataPointer() const noexcept { return data; }

    TrackEntry& SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    TrackEntry* GetCurrent(int trackIndex) noexcept;
    const TrackEntry* GetCurrent(int trackIndex) const noexcept;
    void ClearTrack(int trackIndex);
    void ClearTracks() noexcept { tracks.clear(); }
    // One more than the highest track that has an entry (0 when none has).
    int TrackCount() const noexcept;

    void Update(float deltaTime);

    float TimeScale() const noexcept { return timeScale; }
    // Finite and not negative (ArgumentOutOfRangeException as TrackEntry::SetTimeScale).
    void SetTimeScale(float value);

private:
    std::shared_ptr<const SkeletonData> data;
    std::vector<std::unique_ptr<TrackEntry>> tracks;
    float timeScale = 1.0f;
};

}  // namespace Qor::Platform::World
