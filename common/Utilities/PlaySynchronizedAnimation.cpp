/*
 * Drives a node's position and scale from a clip, with the phase taken from the shared engine
 * clock. No start time is stored per object, which is why copies created at different moments
 * still agree.
 */
#include "common/Utilities/PlaySynchronizedAnimation.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace Qor {

float PlaySynchronizedAnimation::ClipTime(const Platform::Animation::AnimationClip& clip,
                                          double time) {
    const double length = clip.Length();
    // Written as a negation so that a NaN length also ends here; fmod with a zero length would
    // give NaN.
    if (!(length > 0.0)) return 0.0f;
    // The remainder is taken in double before narrowing, to keep precision in long sessions. Time
    // 7.5 with length 2 gives 1.5.
    return static_cast<float>(std::fmod(time, length));
}

void PlaySynchronizedAnimation::OnUpdate() {
    if (!animation) return;
    Platform::Engine::Node& node = GetNode();
    const float at = ClipTime(*animation, GetEngine().GetClock().Time());
    animation->Sample(at, [&node](const std::string& property, float value) {
        // Values arrive one property at a time, so the current vectors are read afresh and the
        // axes set by earlier calls survive.
        Platform::Vector3 position = node.LocalPosition();
        Platform::Vector3 scale = node.LocalScale();
        if (property == "localPosition.x")
            position.x = value;
        else if (property == "localPosition.y")
            position.y = value;
        else if (property == "localPosition.z")
            position.z = value;
        else if (property == "localScale.x")
            scale.x = value;
        else if (property == "localScale.y")
            scale.y = value;
        else if (property == "localScale.z")
            scale.z = value;
        node.SetLocalPosition(position);
        node.SetLocalScale(scale);
    });
}

}  // namespace Qor
