#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/ScreenEffects/IScreenEffect.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Platform::Animation {
class AnimationClip;
}
namespace Qor::Platform::World {
class ParticleSystem;
}
namespace Qor::Animations {
class LegacyAnimation;
}

namespace Qor::ScreenEffects::Presentation {

using ScreenEffectPresenter =
    ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IScreenEffect>>;

// Starts its effect every time its model arrives (each enable with a model), without waiting.
class PlayScreenEffectWhenEnabled final : public ScreenEffectPresenter {
protected:
    void OnModelChanged(const std::shared_ptr<IScreenEffect>& model) override;
};

// The base of the players: while a model is set, every true value of its IsPlaying (the current
// one included) starts the play routine, which ends with MarkAsCompleted on the effect that
// started it. A routine goes on when the player is disabled or destroyed meanwhile, so a started
// effect always completes (the wait runs on the frame loop, not on the component).
class ScreenEffectPlayerBase : public ScreenEffectPresenter {
public:
    bool UseCustomDuration() const noexcept { return useCustomDuration; }
    float Duration() const noexcept { return duration; }
    void SetCustomDuration(bool use, float seconds) {
        useCustomDuration = use;
        duration = seconds;
    }
    // Scene data's event: starts the routine for the current model (nothing without one).
    void OnPlay();

protected:
    ScreenEffectPlayerBase() = default;
    void OnModelChanged(const std::shared_ptr<IScreenEffect>& model) override;
    // Starts what the effect shows and gives the seconds (scaled game time) to wait.
    virtual float StartPlaying() = 0;

private:
    void Start(const std::shared_ptr<IScreenEffect>& effect);

    bool useCustomDuration = false;
    float duration = 0.0f;
};

// Plays its clip on a legacy animation component; waits the custom duration or the clip's
// length (0 without a clip).
class ScreenEffectPlayer final : public ScreenEffectPlayerBase {
public:
    void SetAnimation(Animations::LegacyAnimation* animation,
                      std::shared_ptr<const Platform::Animation::AnimationClip> clip);

protected:
    float StartPlaying() override;

private:
    Platform::Engine::WeakRef<Animations::LegacyAnimation> animation;
    std::shared_ptr<const Platform::Animation::AnimationClip> clip;
};

// Starts its particle systems in order; waits the custom duration or the longest duration among
// them (0 without any).
class ScreenEffectParticlesPlayer final : public ScreenEffectPlayerBase {
public:
    void SetParticleSystems(const std::vector<Platform::World::ParticleSystem*>& systems);

protected:
    float StartPlaying() override;

private:
    std::vector<Platform::Engine::WeakRef<Platform::World::ParticleSystem>> particleSystems;
};

}  // namespace Qor::ScreenEffects::Presentation
