/*
 * Turns each progress value into a frame-by-frame move of the fill bar, the newest value replacing
 * the move under way.
 */
#include "common/Bootstrap/Presentation/BootstrapLoadingBarPresenter.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/tasks/Waits.h"

namespace Qor::Bootstrapping::Presentation {

void BootstrapLoadingBarPresenter::OnEnable() {
    // Must precede Subscribe, whose first value starts a move that reads the bar as its start.
    if (auto* bar = fillBar.Get()) bar->Model().Set(0.0f);
    if (!bootstrapper) return;
    subscription = bootstrapper->Progress().Subscribe(
        Platform::Rx::Observer<float>([this](const float& value) {
            StopAllRoutines();
            static_cast<void>(StartRoutine(&BootstrapLoadingBarPresenter::Move, this, value));
        }));
}

void BootstrapLoadingBarPresenter::OnDisable() { subscription.Dispose(); }

Platform::Tasks::Task<void> BootstrapLoadingBarPresenter::Move(
    float target, Platform::Tasks::CancellationToken token) {
    auto* bar = fillBar.Get();
    if (bar == nullptr) co_return;
    const float start = bar->Model().Value();
    const float duration = moveDuration;
    float t = 0.0f;
    while (t < duration) {
        // Time is added before the write, so with duration 0.175 and a 0.035 frame, a move from 0
        // to 1 first shows 0.2.
        t += GetEngine().GetClock().DeltaTime();
        bar->Model().Set(start + (target - start) * std::clamp(t / duration, 0.0f, 1.0f));
        co_await Platform::Tasks::NextFrame(token);  // ends the move when the presenter stops it
        // Looked up again because the bar may have gone during the wait.
        bar = fillBar.Get();
        if (bar == nullptr) co_return;
    }
    bar->Model().Set(target);
}

}  // namespace Qor::Bootstrapping::Presentation
