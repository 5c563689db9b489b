/*
 * Runs what a screen effect shows and reports its end back to the effect. A change of IsPlaying to
 * true, or OnPlay, leads to Start, which asks the derived player's StartPlaying to begin the
 * visuals and name their length. Start then hands the effect to CompleteAfter, a detached wait
 * that uses nothing of the player, and MarkAsCompleted closes the loop.
 */
#include "common/ScreenEffects/Presentation/ScreenEffectPlayers.h"

#include <algorithm>
#include <utility>

#include "common/Animations/LegacyAnimation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Waits.h"
#include "platform/world/ParticleSystem.h"

namespace Qor::ScreenEffects::Presentation {

namespace {

Platform::Tasks::Task<void> CompleteAfter(std::shared_ptr<IScreenEffect> effect, float seconds) {
    // A negative duration waits as 0, so -1 completes the effect after a zero delay.
    co_await Platform::Tasks::Delay(std::max(0.0, static_cast<double>(seconds)));
    effect->MarkAsCompleted();
}

}  // namespace

void PlayScreenEffectWhenEnabled::OnModelChanged(const std::shared_ptr<IScreenEffect>& model) {
    Platform::Tasks::Forget(model->Play());
}

void ScreenEffectPlayerBase::OnModelChanged(const std::shared_ptr<IScreenEffect>& model) {
    // The callback is held by the effect's own property, so a strong pointer here would keep the
    // effect alive through itself.
    std::weak_ptr<IScreenEffect> weak = model;
    ModelSubscriptions().Add(model->IsPlaying().Subscribe([this, weak](bool playing) {
        if (!playing) return;
        if (const auto effect = weak.lock()) Start(effect);
    }));
}

void ScreenEffectPlayerBase::OnPlay() {
    if (Model().HasValue() && Model().Value()) Start(Model().Value());
}

void ScreenEffectPlayerBase::Start(const std::shared_ptr<IScreenEffect>& effect) {
    const float shown = StartPlaying();
    // The visuals start either way; a custom 0.5 with a 2 second clip completes the effect at 0.5.
    const float wait = useCustomDuration ? duration : shown;
    Platform::Tasks::Forget(CompleteAfter(effect, wait));
}

void ScreenEffectPlayer::SetAnimation(
    Animations::LegacyAnimation* value,
    std::shared_ptr<const Platform::Animation::AnimationClip> defaultClip) {
    animation = value ? Platform::Engine::WeakRef<Animations::LegacyAnimation>(*value)
                      : Platform::Engine::WeakRef<Animations::LegacyAnimation>();
    clip = std::move(defaultClip);
    // StartPlaying plays by name, so the component must already hold the clip.
    if (value && clip) value->AddClipIfMissing(clip);
}

float ScreenEffectPlayer::StartPlaying() {
    if (!clip) return 0.0f;
    if (auto* player = animation.Get()) player->Play(clip->Name());
    // The length counts even when the animation component is gone, so the effect's timing stays
    // the same.
    return clip->Length();
}

void ScreenEffectParticlesPlayer::SetParticleSystems(
    const std::vector<Platform::World::ParticleSystem*>& systems) {
    particleSystems.clear();
    for (auto* system : systems)
        if (system) particleSystems.emplace_back(*system);
}

float ScreenEffectParticlesPlayer::StartPlaying() {
    float longest = 0.0f;
    for (const auto& ref : particleSystems) {
        auto* system = ref.Get();
        if (!system) continue;
        system->Play();
        longest = std::max(longest, system->Duration());
    }
    return longest;
}

}  // namespace Qor::ScreenEffects::Presentation
