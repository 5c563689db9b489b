#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "common/Animations/SerializableAnimation.h"
#include "common/Bootstrap/IActiveHandler.h"
#include "platform/engine/Component.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::ActiveAnimations {

// Shows or hides its node with an optional show animation and hide animation.
//
// SetActive(value, skip, onComplete):
//   - a value equal to the current state only calls `onComplete` (no event, no animation);
//   - otherwise a running show or hide is stopped first, and the call it belonged to completes
//     then (its `onComplete` runs, so an awaited SetActiveAsync never hangs);
//   - with `skip` the end state is applied at once (the animation's Skip, the node activated or
//     deactivated), then `onComplete`;
//   - a show activates the node, raises OnShow, then plays the show animation (routine of this
//     component) and completes when it has ended; without one it completes at once;
//   - a hide raises OnHide, then, while the node is active in the hierarchy, plays the hide
//     animation and deactivates the node when it has ended, then completes; without one, or on
//     an inactive node, it deactivates at once and completes.
// The node's own active flag follows the applied state: a show activates it before anything
// else, a hide deactivates it last.
//
// First start: when the handler was set before it started, the current state is applied again
// without animation; otherwise the node is shown, animated only with PlayShowOnStart.
// Disabling the handler stops a running animation (its call completes), then resets both
// animations (their sequences complete, so their end values are applied).
class ActiveHandler : public Platform::Engine::Component, public Bootstrapping::IActiveHandler {
public:
    using Callback = std::function<void()>;

    ActiveHandler() = default;
    ~ActiveHandler() override;

    // Scene data.
    bool PlayShowOnStart() const noexcept { return playShowOnStart; }
    void SetPlayShowOnStart(bool value) noexcept { playShowOnStart = value; }
    const std::shared_ptr<Animations::SerializableAnimation>& ShowAnimation() const {
        return showAnimation;
    }
    void SetShowAnimation(std::shared_ptr<Animations::SerializableAnimation> animation) {
        showAnimation = std::move(animation);
    }
    const std::shared_ptr<Animations::SerializableAnimation>& HideAnimation() const {
        return hideAnimation;
    }
    void SetHideAnimation(std::shared_ptr<Animations::SerializableAnimation> animation) {
        hideAnimation = std::move(animation);
    }

    // Raised when a show starts (after the node is activated, before the show animation) and
    // when a hide starts (before the hide animation).
    Platform::Rx::Observable<Platform::Rx::Unit> OnShow() { return onShow; }
    Platform::Rx::Observable<Platform::Rx::Unit> OnHide() { return onHide; }

    bool IsActive() const noexcept { return isActive; }
    bool HasBeenSetBefore() const noexcept { return hasBeenSetBefore; }
    bool IsAnimating() const noexcept { return animationRoutine.has_value(); }

    void SetActive(bool value, bool skip, Callback onComplete);
    void SetActive(bool value) { SetActive(value, false, {}); }
    // Completes when the show or hide has ended (at once when the value already holds); never
    // fails by itself.
    Platform::Tasks::Task<void> SetActiveAsync(bool value, bool skip = false) override;
    // Each value of the stream calls SetActive(value, skip); the subscription is the caller's.
    // The handler is held weakly: values that arrive after it has been destroyed are skipped.
    Platform::Rx::Disposable SetActive(Platform::Rx::Observable<bool> values, bool skip = false);

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    void Apply(bool value);
    void Play(bool value, Callback onComplete);
    void StartAnimation(Animations::SerializableAnimation& animation, Callback onEnd,
                        Callback onComplete);
    void StopAnimation();
    void FinishAnimation(std::uint64_t id);

    bool playShowOnStart = false;
    std::shared_ptr<Animations::SerializableAnimation> showAnimation;
    std::shared_ptr<Animations::SerializableAnimation> hideAnimation;
    Platform::Rx::Subject<Platform::Rx::Unit> onShow;
    Platform::Rx::Subject<Platform::Rx::Unit> onHide;
    bool isActive = false;
    bool hasBeenSetBefore = false;
    std::optional<Platform::Tasks::CancellationSource> animationRoutine;
    Callback animationEnd;       // what the running animation does to the node when it ends
    Callback animationComplete;  // the completion of the call that started it
    std::uint64_t animationId = 0;
};

}  // namespace Qor::ActiveAnimations
