/*
 * Keeps a vector of track slots in which the position is the track index and a null slot is an
 * idle track. Setting an animation fills a slot, clearing a track empties it, and Update moves the
 * time of each filled slot on. Setting or clearing one track rejects a negative index, while the
 * lookups answer null for it.
 */
#include "platform/world/AnimationState.h"

#include <cmath>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform::World {

namespace {

std::size_t CheckTrack(int trackIndex) {
    if (trackIndex < 0)
        throw ArgumentOutOfRangeException("trackIndex", "A track index must not be negative");
    return static_cast<std::size_t>(trackIndex);
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data(std::move(data)) {
    if (this->data == nullptr) throw ArgumentNullException("data");
}

TrackEntry& AnimationState::SetAnimation(int trackIndex, std::string_view animationName,
                                         bool loop) {
    const std::size_t index = CheckTrack(trackIndex);
    const NamedAnimation* animation = data->FindAnimation(animationName);
    if (animation == nullptr)
        throw ArgumentException(Format("Animation not found: {0}", std::string(animationName)),
                                "animationName");
    // Only grows: track 3 on an empty state makes four slots, with 0 to 2 null.
    if (tracks.size() <= index) tracks.resize(index + 1);
    tracks[index] = std::make_unique<TrackEntry>(*animation, loop);
    return *tracks[index];
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) noexcept {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks.size()) return nullptr;
    return tracks[static_cast<std::size_t>(trackIndex)].get();
}

const TrackEntry* AnimationState::GetCurrent(int trackIndex) const noexcept {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks.size()) return nullptr;
    return tracks[static_cast<std::size_t>(trackIndex)].get();
}

void AnimationState::ClearTrack(int trackIndex) {
    const std::size_t index = CheckTrack(trackIndex);
    // The slot itself stays, so the vector's size is no track count and TrackCount has to look for
    // the last filled slot.
    if (index < tracks.size()) tracks[index].reset();
}

int AnimationState::TrackCount() const noexcept {
    for (std::size_t i = tracks.size(); i > 0; --i)
        if (tracks[i - 1]) return static_cast<int>(i);
    return 0;
}

void AnimationState::Update(float deltaTime) {
    // The negated comparison also turns away NaN.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    for (const std::unique_ptr<TrackEntry>& entry : tracks) {
        if (!entry) continue;
        // With a delta of 0.5 and scales of 2 and 0.5, the entry gains 0.5 seconds.
        entry->trackTime += static_cast<double>(deltaTime) * timeScale * entry->timeScale;
    }
}

void AnimationState::SetTimeScale(float value) {
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeException(
            "timeScale", "The time scale must be a finite number that is not negative");
    timeScale = value;
}

}  // namespace Qor::Platform::World
