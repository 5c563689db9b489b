#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Animations/SerializableAnimation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationClipPlayer.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Animations {

// A component that plays named clips on its node, stepped by the frame's scaled time at each
// update. The clips' properties "localScale.x|y|z" and "localPosition.x|y|z" reach the node;
// others go to the extra sink when one is set.
class LegacyAnimation final : public Platform::Engine::Component {
public:
    void AddClip(std::shared_ptr<const Platform::Animation::AnimationClip> clip);
    void AddClipIfMissing(const std::shared_ptr<const Platform::Animation::AnimationClip>& clip);
    // InvalidOperationException "The animation has no clip named \"<name>\"." for an unknown name.
    void Play(const std::string& clipName);
    void Stop() { player.Stop(); }
    // The clip the animation was given first (its default clip), or null.
    std::shared_ptr<const Platform::Animation::AnimationClip> DefaultClip() const {
        return clips.empty() ? nullptr : clips.front();
    }
    // The clip being played, or null.
    const std::shared_ptr<const Platform::Animation::AnimationClip>& PlayingClip() const {
        return player.Clip();
    }
    // Seconds since the playing clip started.
    double Time() const { return player.Time(); }
    // Moves the playback of the clip named `clipName` to `time` (see
    // AnimationClipPlayer::Seek); false, and nothing changes, when that clip is not playing.
    bool SetTime(const std::string& clipName, float time);
    bool IsPlaying() const { return player.IsPlaying(); }
    // Applies the clip's values at `time` to the node without playing.
    void Sample(const Platform::Animation::AnimationClip& clip, float time);
    void SetExtraSink(Platform::Animation::AnimationClip::PropertySink sink) {
        extra = std::move(sink);
    }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Apply(const std::string& property, float value);

    std::vector<std::shared_ptr<const Platform::Animation::AnimationClip>> clips;
    Platform::Animation::AnimationClipPlayer player;
    Platform::Animation::AnimationClip::PropertySink extra;
};

// Plays a clip on a legacy animation component by the clip's name and ends after the clip's
// length (scaled game time). Skip samples the clip at SkipTime, one second into it, whatever the
// clip's length: a clip longer than a second is left partway, and a shorter one shows what its
// curves give after their last key (that key's value, unless they wrap).
class PlayLegacyAnimation final : public SerializableAnimation {
public:
    static constexpr float SkipTime = 1.0f;

    PlayLegacyAnimation(LegacyAnimation& animation,
                        std::shared_ptr<const Platform::Animation::AnimationClip> animationClip)
        : animation(animation), animationClip(std::move(animationClip)) {}

    Platform::Tasks::Task<void> Play(Callback onComplete,
                                     Platform::Tasks::CancellationToken token) override;
    void Skip() override;
    void Reset() override {}

private:
    Platform::Engine::WeakRef<LegacyAnimation> animation;
    std::shared_ptr<const Platform::Animation::AnimationClip> animationClip;
};

}  // namespace Qor::Animations
