/*
 * Turns each selection state into one cancellable animation transition and passes it on to the
 * mirrored buttons. DoStateTransition is the guarded entry, also for mirrors, and Transition does
 * the work under it. The optional source belongs to the latest transition: it is replaced on each
 * change and emptied on disable.
 */
#include "common/Selectables/CustomButton.h"

#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Forget.h"

namespace Qor::Selectables::Presentation {

using Platform::UI::SelectionState;

void CustomButton::DoStateTransition(SelectionState state, bool instant) {
    if (transitioning) return;  // reached again through a cycle of mirrors
    transitioning = true;
    try {
        Transition(state, instant);
    } catch (...) {
        Platform::Log::Error(Platform::MessageOf(std::current_exception()), GetNode().Name());
    }
    // Reached after a failure too, because the catch swallows everything; a flag left true would
    // block every later change.
    transitioning = false;
}

void CustomButton::Transition(SelectionState state, bool instant) {
    currentState = state;
    CancelTransition();
    cancellationTokenSource.emplace();
    const float duration = instant ? 0.0f : transitionDuration.Value();
    // Taken before the pressed event is raised: a subscriber that disables the button empties the
    // optional source, while this token stays usable and is then already cancelled.
    const Platform::Tasks::CancellationToken token = cancellationTokenSource->Token();
    ISelectableAnimation* shown = animation.get();
    switch (state) {
        case SelectionState::Normal:
            if (shown) Platform::Tasks::Forget(shown->TransitionToNormal(duration, token));
            break;
        case SelectionState::Highlighted:
            if (shown) Platform::Tasks::Forget(shown->TransitionToHighlighted(duration, token));
            break;
        case SelectionState::Pressed:
            onPointerDown.OnNext(Platform::Rx::Unit{});
            if (shown) Platform::Tasks::Forget(shown->TransitionToPressed(duration, token));
            break;
        case SelectionState::Selected:
            if (shown) Platform::Tasks::Forget(shown->TransitionToSelected(duration, token));
            break;
        case SelectionState::Disabled:
            if (shown) Platform::Tasks::Forget(shown->TransitionToDisabled(duration, token));
            break;
        default:
            // The state is already stored and the old transition cancelled, so an unknown value
            // leaves the button with nothing running.
            throw Platform::ArgumentOutOfRangeException("state");
    }
    for (const auto& mirror : otherButtonsToTransition)
        if (CustomButton* other = mirror.Get()) other->DoStateTransition(state, instant);
}

void CustomButton::CancelTransition() {
    if (cancellationTokenSource) {
        // Moved out before Cancel, so code that runs during the cancellation and comes back here
        // finds no source to cancel twice.
        Platform::Tasks::CancellationSource running = std::move(*cancellationTokenSource);
        cancellationTokenSource.reset();
        running.Cancel();
    }
}

void CustomButton::OnStart() {
    Platform::UI::Button::OnStart();
    DoStateTransition(currentState, true);
}

void CustomButton::OnDisable() {
    Platform::UI::Button::OnDisable();
    CancelTransition();
}

}  // namespace Qor::Selectables::Presentation
