#pragma once
#include <cstdint>
#include <memory>

namespace Qor::Audio {

// What a handle ends: a pooled playback record, told apart from its later reuses by a
// generation that grows each time the record starts a new playback.
class IPlaybackRecord {
public:
    virtual ~IPlaybackRecord() = default;
    virtual std::uint64_t Generation() const noexcept = 0;
    // Ends the playback of `generation`; nothing when the record has moved on to a later one.
    virtual void DisposeGeneration(std::uint64_t generation) = 0;
    virtual bool IsRunningGeneration(std::uint64_t generation) const noexcept = 0;

protected:
    IPlaybackRecord() = default;
};

// The handle of one playback. It is a plain value: copying or dropping it changes nothing, and
// only Dispose ends the playback (with its fade-out, when it has one). A handle whose playback
// has ended, whether by itself or by an earlier Dispose, ends nothing, also after its record
// was reused by a later play; an empty handle (a refused play) ends nothing either. Making,
// copying and disposing a handle allocates nothing.
class PlaybackHandle {
public:
    PlaybackHandle() noexcept = default;
    PlaybackHandle(std::weak_ptr<IPlaybackRecord> record, std::uint64_t generation) noexcept
        : record(std::move(record)), generation(generation) {}

    void Dispose() const {
        if (const auto target = record.lock()) target->DisposeGeneration(generation);
    }
    // True while the playback runs and has not been asked to end.
    bool IsPlaying() const noexcept {
        const auto target = record.lock();
        return target && target->IsRunningGeneration(generation);
    }

private:
    std::weak_ptr<IPlaybackRecord> record;
    std::uint64_t generation = 0;
};

}  // namespace Qor::Audio
