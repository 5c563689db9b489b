#pragma once
#include <memory>

#include "common/ScreenEffects/IScreenEffect.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::ScreenEffects {

// An effect that is idle or playing. Play while idle sets IsPlaying and returns a task that
// completes at MarkAsCompleted; Play while playing logs the warning "Screen effect is already
// playing!" and returns a completed task, leaving the running play as it is. MarkAsCompleted
// completes the running play (when there is one), then clears IsPlaying. Main thread only.
class ScreenEffect final : public IScreenEffect {
public:
    Platform::Tasks::Task<void> Play() override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPlaying() const override { return isPlaying; }
    void MarkAsCompleted() override;

private:
    mutable Platform::Rx::ReactiveProperty<bool> isPlaying{false};
    std::unique_ptr<Platform::Tasks::CompletionSource<void>> completionSource;
};

}  // namespace Qor::ScreenEffects
