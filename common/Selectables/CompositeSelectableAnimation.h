#pragma once
#include <memory>
#include <vector>

#include "common/Selectables/ISelectableAnimation.h"

namespace Qor::Selectables::Presentation {

// Runs several animations at once: each transition calls the same transition with the same
// duration and token on every animation, in order, and its task ends when all of theirs have
// (failing with the first failure, see WhenAll). Absent animations are skipped.
class CompositeSelectableAnimation final : public ISelectableAnimation {
public:
    std::vector<std::shared_ptr<ISelectableAnimation>> animations;

    Platform::Tasks::Task<void> TransitionToNormal(
        float duration, Platform::Tasks::CancellationToken token) override;
    Platform::Tasks::Task<void> TransitionToHighlighted(
        float duration, Platform::Tasks::CancellationToken token) override;
    Platform::Tasks::Task<void> TransitionToPressed(
        float duration, Platform::Tasks::CancellationToken token) override;
    Platform::Tasks::Task<void> TransitionToDisabled(
        float duration, Platform::Tasks::CancellationToken token) override;
    Platform::Tasks::Task<void> TransitionToSelected(
        float duration, Platform::Tasks::CancellationToken token) override;

private:
    using Transition = Platform::Tasks::Task<void> (ISelectableAnimation::*)(
        float, Platform::Tasks::CancellationToken);
    Platform::Tasks::Task<void> All(Transition transition, float duration,
                                    const Platform::Tasks::CancellationToken& token);

    std::vector<Platform::Tasks::Task<void>> tasks;  // reused by every transition
};

}  // namespace Qor::Selectables::Presentation
