#include "common/Selectables/SelectableAnimation.h"

#include <cstdint>

#include "platform/tasks/FrameLoop.h"
#include "platform/tasks/Waits.h"

namespace Qor::Selectables::Presentation {

Platform::Tasks::Task<void> SelectableAnimationCore::TransitionTo(
    const SelectableAnimationStateConfig& config, const SelectableAnimationStateConfig& normal,
    float duration, Platform::Tasks::CancellationToken cancellationToken) {
    const SelectableAnimationStateConfig* target = config.IsEnabled() ? &config : &normal;
    return Run(weak_from_this(), target, duration, std::move(cancellationToken));
}

Platform::Tasks::Task<void> SelectableAnimationCore::Run(
    std::weak_ptr<SelectableAnimationCore> self, const SelectableAnimationStateConfig* config,
    float duration, Platform::Tasks::CancellationToken token) {
    auto animation = self.lock();
    if (!animation) co_return;
    animation->OnStartAnimation();
    if (!(duration > 0.0f)) {
        animation->SampleConfig(animation->curve.Evaluate(1.0f), *config);
        animation->OnEndAnimation();
        co_return;
    }
    Platform::Tasks::FrameLoop& loop = Platform::Tasks::FrameLoop::Current();
    float progress = 0.0f;
    while (progress < 1.0f) {
        progress += loop.DeltaTime() / duration;
        animation->SampleConfig(animation->curve.Evaluate(progress), *config);
        animation.reset();  // not held across the wait
        // The next frame's update: a sample taken before this frame's update (a pointer event
        // of the UI's early step) does not get a second one in the same frame.
        const std::int64_t sampled = loop.FrameCount();
        do {
            Platform::Tasks::Task<void> wait =
                Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::Update, token);
            co_await std::move(wait);
        } while (loop.FrameCount() == sampled);
        animation = self.lock();
        if (!animation) co_return;
    }
    animation->OnEndAnimation();
}

}  // namespace Qor::Selectables::Presentation
