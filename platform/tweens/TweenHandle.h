#pragma once
#include <memory>

#include "platform/tasks/Task.h"
#include "platform/tweens/Tween.h"

namespace Qor::Platform::Tweens {

// Keeps a tween for later: to complete it, kill it or await its end. An empty handle (the
// default) does nothing when asked: Complete and Kill are no-ops, IsActive is false, ToTask gives
// a completed task. A handle keeps its tween object alive after the tween ended, so asking it
// stays safe; the tween is not advanced by anyone once it has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    // From the reference a TweenRunner factory returns:
    //   TweenHandle pulse = runner.FromTo(0.0f, 1.0f, 0.3f, setter).SetLoops(-1);
    TweenHandle(Tween& tween) : tween(tween.shared_from_this()) {}  // NOLINT: implicit on purpose
    TweenHandle(std::shared_ptr<Tween> tween) : tween(std::move(tween)) {}  // NOLINT

    bool IsEmpty() const { return tween == nullptr; }
    bool IsActive() const { return tween && tween->IsActive(); }
    bool IsPlaying() const { return tween && tween->IsPlaying(); }
    bool IsComplete() const { return tween && tween->IsComplete(); }
    bool IsKilled() const { return tween && tween->IsKilled(); }

    void Complete() const {
        if (tween) tween->Complete();
    }
    void Kill() const {
        if (tween) tween->Kill();
    }
    void Pause() const {
        if (tween) tween->Pause();
    }
    void Play() const {
        if (tween) tween->Play();
    }
    Tasks::Task<void> ToTask() const { return tween ? tween->ToTask() : Tasks::CompletedTask(); }

    // The tween, or null for an empty handle; valid while this handle holds it.
    Tween* Get() const { return tween.get(); }
    // Lets go of the tween (it goes on playing).
    void Reset() { tween.reset(); }

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.tween == b.tween;
    }

private:
    std::shared_ptr<Tween> tween;
};

}  // namespace Qor::Platform::Tweens
