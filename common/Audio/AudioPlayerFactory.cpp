/*
 * Makes audio players from a template and keeps the idle ones for reuse. Each player made stays
 * recorded until Dispose, and sits in the idle pool as well while it waits, so players in use can
 * also be stopped at the end. The warm-up fills the pool in batches across frames and holds the
 * shared state only weakly, so it does not keep that state alive.
 */
#include "common/Audio/AudioPlayerFactory.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Waits.h"

namespace Qor::Audio {

namespace {

// The parameters are taken by value because the coroutine can outlive the call that starts it, and
// references could dangle after a wait.
Platform::Tasks::Task<void> WarmUpPool(std::weak_ptr<void> owner,
                                       std::function<void(int)> makeFrame, int perFrame, int total,
                                       Platform::Tasks::CancellationToken token) {
    int made = 0;
    for (int frame = 0; frame < AudioPlayerFactory::WarmUpFrames && made < total; ++frame) {
        if (frame > 0) co_await Platform::Tasks::NextFrame(token);
        // Checked again after each wait, since the factory may have been disposed or destroyed
        // between frames.
        if (owner.expired() || token.IsCancellationRequested()) co_return;
        // The last frame takes what the integer division left over: 12 players at 2 a frame come
        // as 2, 2, 2, 2 and 4.
        const int count = frame == AudioPlayerFactory::WarmUpFrames - 1
                              ? total - made
                              : std::min(perFrame, total - made);
        makeFrame(count);
        made += count;
    }
}

}  // namespace

AudioPlayerFactory::AudioPlayerFactory(Template audioPlayerTemplate, int defaultSize)
    : state(std::make_shared<State>()) {
    if (!audioPlayerTemplate)
        throw Platform::ArgumentException("An audio player factory needs a template.",
                                          "audioPlayerTemplate");
    if (defaultSize < 0)
        throw Platform::ArgumentException("The default pool size cannot be negative.",
                                          "defaultSize");
    state->makePlayer = std::move(audioPlayerTemplate);
    state->defaultSize = defaultSize;
    state->made.reserve(static_cast<std::size_t>(defaultSize));
    state->pooled.reserve(static_cast<std::size_t>(defaultSize));
}

AudioPlayerFactory::~AudioPlayerFactory() { Dispose(); }

AudioPlayerFactory::Player AudioPlayerFactory::Make(State& state) {
    auto player = state.makePlayer();
    // Refused before it is recorded, since Dispose stops the recorded players without a null test.
    if (!player)
        throw Platform::InvalidOperationException("The audio player template made no player.");
    state.made.push_back(player);
    return player;
}

AudioPlayerFactory::Player AudioPlayerFactory::Create() {
    if (!state->pooled.empty()) {
        auto player = std::move(state->pooled.back());
        state->pooled.pop_back();
        return player;
    }
    return Make(*state);
}

void AudioPlayerFactory::ReturnAudioPlayerToPool(Player player) {
    if (!player) return;
    player->Stop();
    state->pooled.push_back(std::move(player));
}

void AudioPlayerFactory::Initialize() {
    // Players already made count towards the default size: with a size of 10 and 4 made, 6 more
    // come as 2, 2 and 2.
    const int total = state->defaultSize - static_cast<int>(state->made.size());
    if (total <= 0) return;
    // At least 1, since a size below 5 divides to 0 and would leave the whole batch to the last
    // frame.
    const int perFrame = std::max(1, state->defaultSize / WarmUpFrames);
    std::weak_ptr<State> weak = state;
    std::function<void(int)> makeFrame = [weak](int count) {
        const auto pool = weak.lock();
        if (!pool) return;
        for (int i = 0; i < count; ++i) pool->pooled.push_back(Make(*pool));
    };
    auto task = WarmUpPool(weak, std::move(makeFrame), perFrame, total, warmUp.Token());
    Platform::Tasks::Forget(std::move(task));
}

void AudioPlayerFactory::Dispose() {
    // Cancelled before the lists are cleared, so that the warm-up does not fill them again.
    warmUp.Cancel();
    for (const auto& player : state->made) player->Stop();
    state->pooled.clear();
    state->made.clear();
}

}  // namespace Qor::Audio
