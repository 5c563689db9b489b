#pragma once
#include <functional>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::Animations {

// A small animation record that a component holds (a fade, a pop, a slide, a clip) and plays on
// its own behalf. Main thread only.
class SerializableAnimation {
public:
    using Callback = std::function<void()>;

    virtual ~SerializableAnimation() = default;

    // The routine that plays the animation: it ends when the animation has really ended and then
    // calls `onComplete` (may be empty). When `token` is canceled first the routine ends quietly
    // without calling it; whatever the animation started keeps its last values.
    virtual Platform::Tasks::Task<void> Play(Callback onComplete,
                                             Platform::Tasks::CancellationToken token) = 0;
    // Puts the target into the animation's end state at once.
    virtual void Skip() = 0;
    // Completes the animation's running tween sequence, if any (its end values are applied).
    virtual void Reset() = 0;

protected:
    SerializableAnimation() = default;
};

}  // namespace Qor::Animations
