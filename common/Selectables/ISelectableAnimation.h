#pragma once
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::Selectables::Presentation {

// Moves a target towards the look of one visual state of a selectable over `duration` seconds
// (at most 0: at once). The task ends when the look is reached, or cancelled by the token.
class ISelectableAnimation {
public:
    virtual ~ISelectableAnimation() = default;

    virtual Platform::Tasks::Task<void> TransitionToNormal(
        float duration, Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<void> TransitionToHighlighted(
        float duration, Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<void> TransitionToPressed(
        float duration, Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<void> TransitionToDisabled(
        float duration, Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<void> TransitionToSelected(
        float duration, Platform::Tasks::CancellationToken cancellationToken) = 0;
};

}  // namespace Qor::Selectables::Presentation
