#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/services/IRandom.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tweens/TweenHandle.h"

namespace Qor::Animations {

// An endless animation record. Play returns the routine that marks it playing and runs the loop
// until it is stopped (its token canceled); Stop marks it stopped and resets it.
class SerializableLoopingAnimation {
public:
    virtual ~SerializableLoopingAnimation() = default;

    bool IsPlaying() const noexcept { return isPlaying; }
    Platform::Tasks::Task<void> Play(Platform::Tasks::CancellationToken token);
    void Stop();
    virtual void Reset() = 0;

protected:
    SerializableLoopingAnimation() = default;
    virtual Platform::Tasks::Task<void> PlayInternal(Platform::Tasks::CancellationToken token) = 0;

private:
    friend class TogglePlayLoopingAnimation;
    bool isPlaying = false;
};

// A breathing scale: to scaleRange.x over duration / 2 when the target is not there yet
// (in-out-quad), then an endless yo-yo to scaleRange.y and back, duration per leg. Reset
// completes the tween and restores originalScale.
class SmoothScaleLoopingAnimation final : public SerializableLoopingAnimation {
public:
    SmoothScaleLoopingAnimation(Platform::Engine::Node& target, float originalScale = 1.0f,
                                Platform::Vector2 scaleRange = {0.9f, 1.1f}, float duration = 2.0f)
        : target(target),
          originalScale(originalScale),
          scaleRange(scaleRange),
          duration(duration) {}

    void Reset() override;
    const Platform::Tweens::TweenHandle& AnimationTween() const noexcept { return animationTween; }

protected:
    Platform::Tasks::Task<void> PlayInternal(Platform::Tasks::CancellationToken token) override;

private:
    Platform::Engine::WeakRef<Platform::Engine::Node> target;
    float originalScale;
    Platform::Vector2 scaleRange;
    float duration;
    Platform::Tweens::TweenHandle animationTween;
};

// Plays its looping animation while its bool model differs from InvertIsPlaying, and stops and
// resets it otherwise.
class TogglePlayLoopingAnimation final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<bool> {
public:
    void SetLoopingAnimation(std::shared_ptr<SerializableLoopingAnimation> animation) {
        loopingAnimation = std::move(animation);
    }
    void SetInvertIsPlaying(bool value) noexcept { invertIsPlaying = value; }

protected:
    void OnModelChanged(const bool& model) override;

private:
    bool invertIsPlaying = false;
    std::shared_ptr<SerializableLoopingAnimation> loopingAnimation;
    std::optional<Platform::Tasks::CancellationSource> routine;
};

// Scales its node along a curve over and over while enabled: each frame t advances by the
// frame's time (modulo duration) and the scale becomes x + (y - x) * curve(t / duration). With
// RandomizePosition the loop starts at a random point (from the random source given).
class AnimateScale final : public Platform::Engine::Component {
public:
    void SetCurve(Platform::Animation::AnimationCurve value) { curve = std::move(value); }
    void SetScaleRange(Platform::Vector2 value) noexcept { scaleRange = value; }
    void SetDuration(float value) noexcept { duration = value; }
    void SetRandomizePosition(bool value, std::shared_ptr<Platform::Services::IRandom> source) {
        randomizePosition = value;
        random = std::move(source);
    }

protected:
    void OnEnable() override;

private:
    static Platform::Tasks::Task<void> Loop(AnimateScale* self, float start,
                                            Platform::Tasks::CancellationToken token);

    Platform::Animation::AnimationCurve curve =
        Platform::Animation::AnimationCurve::Linear(0, 0, 1, 1);
    Platform::Vector2 scaleRange{1.0f, 1.0f};
    float duration = 2.0f;
    bool randomizePosition = false;
    std::shared_ptr<Platform::Services::IRandom> random;
};

}  // namespace Qor::Animations
