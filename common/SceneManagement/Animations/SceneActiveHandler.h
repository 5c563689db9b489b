#pragma once
#include "common/Animations/ActiveHandler.h"

namespace Qor::SceneManagement::Animations {

// The active handler that the scene manager shows a scene with after its engine load (the load
// counts as finished only when the show animation has ended) and hides it with before its engine
// unload. A scene has at most one that counts: the first that the scene's look-up finds.
class SceneActiveHandler final : public ActiveAnimations::ActiveHandler {};

}  // namespace Qor::SceneManagement::Animations
