/*
 * Plays named clips on a node and wraps such playback as an animation that can be awaited. The
 * component steps its player on each update, and the player's values come back through Apply,
 * which writes them to the node or hands them to the extra sink. PlayLegacyAnimation registers its
 * clip with the component, starts it by name and waits for the clip's length on a separate timer.
 */
#include "common/Animations/LegacyAnimation.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Waits.h"

namespace Qor::Animations {

void LegacyAnimation::OnCreate() {
    player.SetPropertySink(
        [this](const std::string& property, float value) { Apply(property, value); });
}

void LegacyAnimation::AddClip(std::shared_ptr<const Platform::Animation::AnimationClip> clip) {
    if (!clip) throw Platform::ArgumentNullException("clip");
    clips.push_back(std::move(clip));
}

// Clips are compared by pointer, so replaying the same clip does not grow the list.
void LegacyAnimation::AddClipIfMissing(
    const std::shared_ptr<const Platform::Animation::AnimationClip>& clip) {
    for (const auto& known : clips)
        if (known == clip) return;
    AddClip(clip);
}

// Names need not be unique; the first clip added under the name is played.
void LegacyAnimation::Play(const std::string& clipName) {
    for (const auto& clip : clips) {
        if (clip->Name() != clipName) continue;
        player.Play(clip);
        return;
    }
    throw Platform::InvalidOperationException(
        Platform::Format("The animation has no clip named \"{0}\".", clipName));
}

bool LegacyAnimation::SetTime(const std::string& clipName, float time) {
    if (!player.IsPlaying() || !player.Clip() || player.Clip()->Name() != clipName) return false;
    player.Seek(time);
    return true;
}

// Values go straight to the node and the player is left as it was, so a clip that is still playing
// can overwrite them at its next step.
void LegacyAnimation::Sample(const Platform::Animation::AnimationClip& clip, float time) {
    clip.Sample(time, [this](const std::string& property, float value) { Apply(property, value); });
}

void LegacyAnimation::OnUpdate() { player.Step(GetEngine().GetClock().DeltaTime()); }

void LegacyAnimation::Apply(const std::string& property, float value) {
    Platform::Engine::Node& node = GetNode();
    // Each property carries a single component, so the current vectors are read first and the
    // other components are written back unchanged.
    Platform::Vector3 scale = node.LocalScale();
    Platform::Vector3 position = node.LocalPosition();
    if (property == "localScale.x") {
        scale.x = value;
    } else if (property == "localScale.y") {
        scale.y = value;
    } else if (property == "localScale.z") {
        scale.z = value;
    } else if (property == "localPosition.x") {
        position.x = value;
    } else if (property == "localPosition.y") {
        position.y = value;
    } else if (property == "localPosition.z") {
        position.z = value;
    } else {
        // Unknown properties leave the transform alone and are dropped when no extra sink is set.
        if (extra) extra(property, value);
        return;
    }
    node.SetLocalScale(scale);
    node.SetLocalPosition(position);
}

namespace {
Platform::Tasks::Task<void> WaitClip(double seconds, SerializableAnimation::Callback onComplete,
                                     Platform::Tasks::CancellationToken token) {
    Platform::Tasks::Task<void> played = Platform::Tasks::Delay(seconds, token);
    co_await played;
    if (onComplete) onComplete();
}
}  // namespace

Platform::Tasks::Task<void> PlayLegacyAnimation::Play(Callback onComplete,
                                                      Platform::Tasks::CancellationToken token) {
    Reset();
    LegacyAnimation* target = animation.Get();
    if (target == nullptr || !animationClip) return Platform::Tasks::CompletedTask();
    // Play throws for a name the component does not know, so the clip has to be registered first.
    target->AddClipIfMissing(animationClip);
    target->Play(animationClip->Name());
    // The end comes from the clip's length, not from the player: seeking or stopping the component
    // does not move it.
    return WaitClip(animationClip->Length(), std::move(onComplete), std::move(token));
}

void PlayLegacyAnimation::Skip() {
    Reset();
    // The component is held weakly, so skipping after it has been destroyed does nothing.
    if (LegacyAnimation* target = animation.Get(); target != nullptr && animationClip)
        target->Sample(*animationClip, SkipTime);
}

}  // namespace Qor::Animations
