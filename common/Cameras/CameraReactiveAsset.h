#pragma once
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/engine/WeakRef.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Cameras {

// The holder asset of a camera that scenes publish (SetReactiveAssetCamera) and others read: the
// user-interface camera under UICameraAssetName, the battle camera under the game's own id. The
// camera is held weakly: the value reads empty once the camera's component is destroyed, and a
// reader "has a camera" only while Value().Get() is not null.
class CameraReactiveAsset final : public ReactiveAssets::ReactiveAsset<
                                      Platform::Engine::WeakRef<Platform::World::WorldCamera>> {
public:
    // The id of the user-interface camera's asset.
    static constexpr const char* UICameraAssetName = "ActiveUICamera";

    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Cameras
