#pragma once
#include "common/Cameras/EventSystem.h"
#include "common/ReactiveAssets/SetReactiveComponent/SetReactiveComponentAsset.h"

namespace Qor::Cameras {

// Publishes the scene's input event system into an EventSystemReactiveAsset.
class SetReactiveAssetEventSystem final
    : public ReactiveAssets::SetReactiveComponentAsset<EventSystem> {};

}  // namespace Qor::Cameras
