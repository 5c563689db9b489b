#pragma once
#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/engine/Component.h"

namespace Qor {

// Keeps every object with the same clip in the same phase: each frame, at its update, it samples
// `animation` onto its own node at the scaled game time since the start of the game modulo the
// clip's length (a clip of length 0 is sampled at 0). The clip's properties "localPosition.x|y|z"
// and "localScale.x|y|z" reach the node; others are ignored.
class PlaySynchronizedAnimation final : public Platform::Engine::Component {
public:
    // --- stored data, set while the scene is built ---
    std::shared_ptr<const Platform::Animation::AnimationClip> animation;

    // The clip time for a game time of `time` seconds.
    static float ClipTime(const Platform::Animation::AnimationClip& clip, double time);

protected:
    void OnUpdate() override;
};

}  // namespace Qor
