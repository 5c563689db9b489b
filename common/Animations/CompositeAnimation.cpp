/*
 * Runs several animations side by side as if they were one. Play hands a copy of the list to a
 * coroutine that starts every non-null child, waits for each in turn and then reports completion.
 * Skip and Reset simply pass the call on.
 */
#include "common/Animations/CompositeAnimation.h"

namespace Qor::Animations {

namespace {

// The list is taken by value so the coroutine frame keeps the children alive even if the composite
// is destroyed meanwhile.
Platform::Tasks::Task<void> PlayAll(std::vector<std::shared_ptr<SerializableAnimation>> animations,
                                    SerializableAnimation::Callback onComplete,
                                    Platform::Tasks::CancellationToken token) {
    std::vector<Platform::Tasks::Task<void>> routines;
    routines.reserve(animations.size());
    for (const auto& animation : animations)
        if (animation) routines.push_back(animation->Play({}, token));
    // A child's routine ends when its animation has ended (or it was stopped).
    for (const auto& routine : routines) co_await routine.Completion();
    // A cancelled run ends quietly, without calling onComplete.
    if (token.IsCancellationRequested()) co_return;
    if (onComplete) onComplete();
}

}  // namespace

Platform::Tasks::Task<void> CompositeAnimation::Play(Callback onComplete,
                                                     Platform::Tasks::CancellationToken token) {
    return PlayAll(animations, std::move(onComplete), std::move(token));
}

void CompositeAnimation::Skip() {
    for (const auto& animation : animations)
        if (animation) animation->Skip();
}

void CompositeAnimation::Reset() {
    for (const auto& animation : animations)
        if (animation) animation->Reset();
}

}  // namespace Qor::Animations
