/*
 * Drives the animation from the toggle's value instead of its selection states. The value
 * subscription lives from OnEnable to OnDisable, so a change made while disabled starts no
 * transition. At most one cancellable transition is current, and its source is replaced on each
 * change.
 */
#include "common/Selectables/CustomToggle.h"

#include "platform/tasks/Forget.h"

namespace Qor::Selectables::Presentation {

void CustomToggle::OnEnable() {
    Platform::UI::Toggle::OnEnable();
    listener = Platform::UI::Toggle::OnValueChanged().Subscribe(
        [this](const bool& isOn) { OnValueChanged(isOn); });
}

void CustomToggle::OnDisable() {
    Platform::UI::Toggle::OnDisable();
    listener.Dispose();
    CancelTransition();
}

void CustomToggle::OnStart() {
    Platform::UI::Toggle::OnStart();
    // A value change between enable and start may have begun a timed transition, which would go on
    // sampling over the snapped look.
    CancelTransition();
    if (!animation) return;
    // The empty token suffices because a duration of 0 is applied at once, leaving nothing to
    // cancel later.
    if (IsOn())
        Platform::Tasks::Forget(animation->TransitionToSelected(0.0f, {}));
    else
        Platform::Tasks::Forget(animation->TransitionToNormal(0.0f, {}));
}

void CustomToggle::OnValueChanged(bool isOn) {
    CancelTransition();
    cancellationTokenSource.emplace();
    if (!animation) return;
    const float duration = transitionDuration.Value();
    const Platform::Tasks::CancellationToken token = cancellationTokenSource->Token();
    if (isOn)
        Platform::Tasks::Forget(animation->TransitionToSelected(duration, token));
    else
        Platform::Tasks::Forget(animation->TransitionToNormal(duration, token));
}

void CustomToggle::CancelTransition() {
    if (!cancellationTokenSource) return;
    Platform::Tasks::CancellationSource running = std::move(*cancellationTokenSource);
    cancellationTokenSource.reset();
    running.Cancel();
}

}  // namespace Qor::Selectables::Presentation
