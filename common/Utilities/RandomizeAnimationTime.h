#pragma once
#include <memory>

#include "common/Animations/LegacyAnimation.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/services/IRandom.h"

namespace Qor {

// Starts a looping animation at a random phase, so that many copies do not move in step: once,
// in the first frame after it is first enabled (its start), it takes the default clip of
// `animation` and, when that clip is playing, moves its time to a value drawn uniformly from 0 to
// the clip's length, both ends possible (IRandom::Range(0, length)). Without an animation, a
// default clip or a random source it does nothing; a default clip that is not playing is left
// as it is.
class RandomizeAnimationTime final : public Platform::Engine::Component {
public:
    // --- stored data, set while the scene is built ---
    Platform::Engine::WeakRef<Animations::LegacyAnimation> animation;
    std::shared_ptr<Platform::Services::IRandom> random;

    // The editor's reset: the legacy animation on its own node.
    void ResetInEditor();

protected:
    void OnStart() override;
};

}  // namespace Qor
