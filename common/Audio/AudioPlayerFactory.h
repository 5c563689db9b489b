#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "platform/rx/IDisposable.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Platform::Audio {
class AudioSource;
}

namespace Qor::Audio {

// The pool of audio players. Players are made from the template (a function that makes one new
// player, such as AudioSystem::CreateSource) and live as long as the factory: Dispose (or the
// destructor) stops and drops every player it made.
//
// A pooled player is stopped; Create hands one out (the most recently returned first) or makes a
// new one when none waits. Initialize warms the pool up over 5 frames (one fifth of the default
// size a frame, the rest in the last) without waiting for it, on this thread's frame loop; a
// warm-up still running at Dispose is cancelled. Main thread only.
class AudioPlayerFactory final : public IInitializable, public Platform::Rx::IDisposable {
public:
    using Player = std::shared_ptr<Platform::Audio::AudioSource>;
    using Template = std::function<Player()>;

    static constexpr int WarmUpFrames = 5;

    // An empty template or a negative size is an ArgumentException ("audioPlayerTemplate",
    // "defaultSize").
    AudioPlayerFactory(Template audioPlayerTemplate, int defaultSize);
    ~AudioPlayerFactory() override;

    Player Create();
    // Stops the player and puts it back into the pool.
    void ReturnAudioPlayerToPool(Player player);
    // The number of players the pool has ever made.
    std::size_t Amount() const noexcept { return state->made.size(); }
    bool HasPooledInstances() const noexcept { return !state->pooled.empty(); }
    std::size_t PooledCount() const noexcept { return state->pooled.size(); }

    void Initialize() override;
    void Dispose() override;

private:
    struct State {
        Template makePlayer;
        std::vector<Player> made;
        std::vector<Player> pooled;
        int defaultSize = 0;
    };
    static Player Make(State& state);

    std::shared_ptr<State> state;
    Platform::Tasks::CancellationSource warmUp;
};

}  // namespace Qor::Audio
