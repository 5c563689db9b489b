#pragma once
#include <memory>

#include "common/Cameras/CameraReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Cameras {

// Publishes a scene's camera into a camera holder asset when the component is created, and keeps
// that camera alive across later scene unloads.
//
// On creation:
//   1. with DestroyExisting, a camera the asset already holds is destroyed (its node, at the end
//      of the frame), unless it is the camera being published;
//   2. the asset's value becomes CameraToSet (an empty handle when none is set);
//   3. CameraToSet's node moves to the persistent scene. A camera on a child node is first made a
//      root node of its scene, keeping its world placement, since only roots can move there.
// Nothing is taken back later: the asset keeps the camera until someone else replaces it or the
// camera is destroyed (then the value reads empty).
//
// Errors: creating the component without an asset is an InvalidOperationException
// "SetReactiveAssetCamera on \"{0}\" has no camera asset to set." ({0} the node's name), logged
// by the engine; nothing changes.
class SetReactiveAssetCamera final : public Platform::Engine::Component {
public:
    SetReactiveAssetCamera() = default;

    // Scene data.
    const std::shared_ptr<CameraReactiveAsset>& ReactiveCamera() const noexcept {
        return reactiveCamera;
    }
    void SetReactiveCamera(std::shared_ptr<CameraReactiveAsset> asset) {
        reactiveCamera = std::move(asset);
    }
    Platform::World::WorldCamera* CameraToSet() const noexcept { return cameraToSet.Get(); }
    void SetCameraToSet(Platform::World::WorldCamera* camera);
    bool DestroyExisting() const noexcept { return destroyExisting; }
    void SetDestroyExisting(bool value) noexcept { destroyExisting = value; }

protected:
    void OnCreate() override;

private:
    std::shared_ptr<CameraReactiveAsset> reactiveCamera;
    Platform::Engine::WeakRef<Platform::World::WorldCamera> cameraToSet;
    bool destroyExisting = false;
};

}  // namespace Qor::Cameras
