#pragma once
#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::ScreenEffects {

// A named full-screen flourish: a flag with a completion signal. Code starts it with Play; a
// player of the scene watches IsPlaying, plays it and reports the end with MarkAsCompleted.
class IScreenEffect : public virtual Object {
public:
    // Completes when the effect has finished.
    virtual Platform::Tasks::Task<void> Play() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPlaying() const = 0;
    virtual void MarkAsCompleted() = 0;

protected:
    IScreenEffect() = default;
};

}  // namespace Qor::ScreenEffects
