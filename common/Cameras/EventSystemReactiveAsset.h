#pragma once
#include "common/Cameras/EventSystem.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Cameras {

// The holder asset of the scene's input event system, held weakly: the value reads empty once
// the component is destroyed.
class EventSystemReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<Platform::Engine::WeakRef<EventSystem>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Cameras
