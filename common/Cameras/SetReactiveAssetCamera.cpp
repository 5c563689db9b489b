/*
 * Hands a scene's camera over to a shared asset and makes it outlast its scene. All the work
 * happens once, in OnCreate, which reads the fields set beforehand.
 */
#include "common/Cameras/SetReactiveAssetCamera.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Node.h"

namespace Qor::Cameras {

void SetReactiveAssetCamera::SetCameraToSet(Platform::World::WorldCamera* camera) {
    cameraToSet = camera != nullptr
                      ? Platform::Engine::WeakRef<Platform::World::WorldCamera>(*camera)
                      : Platform::Engine::WeakRef<Platform::World::WorldCamera>();
}

void SetReactiveAssetCamera::OnCreate() {
    if (!reactiveCamera)
        throw Platform::InvalidOperationException(Platform::Format(
            "SetReactiveAssetCamera on \"{0}\" has no camera asset to set.", GetNode().Name()));

    Platform::World::WorldCamera* camera = cameraToSet.Get();
    if (destroyExisting) {
        Platform::World::WorldCamera* existing = reactiveCamera->Value().Get();
        // Without the second test, publishing the camera the asset already holds would destroy it.
        if (existing != nullptr && existing != camera) existing->GetNode().Destroy();
    }
    // An empty handle is published too, which clears the asset; only the node work below needs a
    // living camera.
    reactiveCamera->SetValue(cameraToSet);
    if (camera == nullptr) return;

    Platform::Engine::Node& node = camera->GetNode();
    if (node.Parent() != nullptr) node.SetParent(nullptr, true);
    node.DontDestroyOnLoad();
}

}  // namespace Qor::Cameras
