/*
 * Ties the task handed out by Play to the IsPlaying flag through one completion source per run.
 */
#include "common/ScreenEffects/ScreenEffect.h"

#include <utility>

#include "platform/core/Log.h"

namespace Qor::ScreenEffects {

Platform::Tasks::Task<void> ScreenEffect::Play() {
    if (isPlaying.Value()) {
        Platform::Log::Warning("Screen effect is already playing!");
        return Platform::Tasks::CompletedTask();
    }
    completionSource = std::make_unique<Platform::Tasks::CompletionSource<void>>();
    // Taken before IsPlaying is raised, since a subscriber may call MarkAsCompleted inside Set and
    // empty completionSource.
    auto task = completionSource->Task();
    isPlaying.Set(true);
    return task;
}

void ScreenEffect::MarkAsCompleted() {
    auto running = std::move(completionSource);
    completionSource.reset();
    if (running) running->TrySetResult();
    isPlaying.Set(false);
}

}  // namespace Qor::ScreenEffects
