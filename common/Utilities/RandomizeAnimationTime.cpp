/*
 * Gives an animation's default clip a random starting time, once, when the component starts. Each
 * missing piece, whether player, random source or clip, ends the attempt early.
 */
#include "common/Utilities/RandomizeAnimationTime.h"

#include "platform/engine/Node.h"

namespace Qor {

void RandomizeAnimationTime::ResetInEditor() {
    if (auto* own = GetComponent<Animations::LegacyAnimation>()) animation = *own;
}

void RandomizeAnimationTime::OnStart() {
    Animations::LegacyAnimation* player = animation.Get();
    if (player == nullptr || !random) return;
    const auto clip = player->DefaultClip();
    if (!clip) return;
    const float time = random->Range(0.0f, clip->Length());
    player->SetTime(clip->Name(), time);
}

}  // namespace Qor
