#pragma once
#include <memory>

#include "common/Selectables/ISelectableAnimation.h"
#include "platform/animation/AnimationCurve.h"

namespace Qor::Selectables::Presentation {

// The base of every per-state configuration: whether the state has a look of its own.
class SelectableAnimationStateConfig {
public:
    virtual ~SelectableAnimationStateConfig() = default;
    bool IsEnabled() const noexcept { return isEnabled; }
    void SetIsEnabled(bool value) noexcept { isEnabled = value; }

private:
    bool isEnabled = true;
};

// The type-independent part of every selectable animation: the transition routine.
//
// A transition to `config`:
//   1. a configuration that is not enabled is replaced by the normal one (used even when the
//      normal one is not enabled itself);
//   2. OnStartAnimation() (kinds read their start values);
//   3. a duration at most 0: SampleConfig(curve(1)), OnEndAnimation(), done, at once;
//   4. else with progress p = 0: while p < 1, p += the frame's scaled delta / duration,
//      SampleConfig(curve(p)) and a wait for the next frame's update; then OnEndAnimation().
//      The first sample runs at the call; the last one has a p of 1 or just above it, and
//      OnEndAnimation() runs one frame after it (a 0.25 s transition at 60 frames a second
//      samples 15 or 16 times).
//   5. cancellation ends the routine at its next wait without OnEndAnimation(); the target
//      stays where the last sample put it.
// Every transition starts from the target's current values, so one that interrupts another
// goes on smoothly from where that stopped. The frame's delta is read from the current frame
// loop (the one the waits run on). The routine holds the animation weakly: an animation
// destroyed meanwhile ends it quietly.
//
// Make animations with std::make_shared.
class SelectableAnimationCore : public ISelectableAnimation,
                                public std::enable_shared_from_this<SelectableAnimationCore> {
public:
    // The easing of every transition: a straight line from (0, 0) to (1, 1) unless set.
    Platform::Animation::AnimationCurve curve =
        Platform::Animation::AnimationCurve::Linear(0, 0, 1, 1);

protected:
    SelectableAnimationCore() = default;

    virtual void OnStartAnimation() {}
    virtual void OnEndAnimation() {}
    virtual void SampleConfig(float t, const SelectableAnimationStateConfig& config) = 0;

    // The transition routine above; `config` and `normal` must live as long as the animation.
    Platform::Tasks::Task<void> TransitionTo(const SelectableAnimationStateConfig& config,
                                             const SelectableAnimationStateConfig& normal,
                                             float duration,
                                             Platform::Tasks::CancellationToken cancellationToken);

private:
    static Platform::Tasks::Task<void> Run(std::weak_ptr<SelectableAnimationCore> self,
                                           const SelectableAnimationStateConfig* config,
                                           float duration,
                                           Platform::Tasks::CancellationToken token);
};

// A selectable animation with one configuration of type TConfig per state; kinds implement
// Sample(t, config) for their target.
template <class TConfig>
class SelectableAnimation : public SelectableAnimationCore {
    static_assert(std::is_base_of_v<SelectableAnimationStateConfig, TConfig>);

public:
    TConfig normal;
    TConfig highlighted;
    TConfig pressed;
    TConfig disabled;
    TConfig selected;

    Platform::Tasks::Task<void> TransitionToNormal(
        float duration, Platform::Tasks::CancellationToken token) override {
        return TransitionTo(normal, normal, duration, std::move(token));
    }
    Platform::Tasks::Task<void> TransitionToHighlighted(
        float duration, Platform::Tasks::CancellationToken token) override {
        return TransitionTo(highlighted, normal, duration, std::move(token));
    }
    Platform::Tasks::Task<void> TransitionToPressed(
        float duration, Platform::Tasks::CancellationToken token) override {
        return TransitionTo(pressed, normal, duration, std::move(token));
    }
    Platform::Tasks::Task<void> TransitionToDisabled(
        float duration, Platform::Tasks::CancellationToken token) override {
        return TransitionTo(disabled, normal, duration, std::move(token));
    }
    Platform::Tasks::Task<void> TransitionToSelected(
        float duration, Platform::Tasks::CancellationToken token) override {
        return TransitionTo(selected, normal, duration, std::move(token));
    }

protected:
    virtual void Sample(float t, const TConfig& config) = 0;

private:
    void SampleConfig(float t, const SelectableAnimationStateConfig& config) final {
        Sample(t, static_cast<const TConfig&>(config));
    }
};

}  // namespace Qor::Selectables::Presentation
