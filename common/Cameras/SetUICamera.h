#pragma once
#include <memory>

#include "common/Cameras/CameraReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Canvas.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Cameras {

// Makes a scene's canvas draw with the shared user-interface camera.
//
// When the component first starts it subscribes to UICamera; for the camera the asset holds then
// and for every camera it holds later:
//   1. with DeleteExistingCamera (the default), the camera the canvas draws with now is destroyed
//      (the node of the WorldCamera that owns it, at the end of the frame), unless it is the
//      delivered camera itself;
//   2. the canvas draws with the delivered camera (its world camera is that camera's);
//   3. UiCameraHasBeenSet becomes true.
// An empty value (no camera published yet, or the camera destroyed) changes nothing: the canvas
// keeps the camera it has. When the canvas is gone, deliveries do nothing. Destroying the
// component ends the subscription; disabling it does not.
//
// The canvas is the one set as scene data, or else the Canvas on the component's own node. An
// asset that is missing (or not loaded) at start is an InvalidOperationException
// "SetUICamera on \"{0}\" has no camera asset to follow." ({0} the node's name), logged by the
// engine. Main thread only.
class SetUICamera final : public Platform::Engine::Component {
public:
    SetUICamera() = default;

    // Scene data.
    const std::shared_ptr<CameraReactiveAsset>& UICamera() const noexcept { return uiCamera; }
    void SetUICameraAsset(std::shared_ptr<CameraReactiveAsset> asset) {
        uiCamera = std::move(asset);
    }
    Platform::UI::Canvas* GetCanvas() const;
    void SetCanvas(Platform::UI::Canvas& value) { canvas = value; }
    bool DeleteExistingCamera() const noexcept { return deleteExistingCamera; }
    void SetDeleteExistingCamera(bool value) noexcept { deleteExistingCamera = value; }

    bool UiCameraHasBeenSet() const noexcept { return uiCameraHasBeenSet; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnCameraDelivered(const Platform::Engine::WeakRef<Platform::World::WorldCamera>& camera);

    std::shared_ptr<CameraReactiveAsset> uiCamera;
    Platform::Engine::WeakRef<Platform::UI::Canvas> canvas;
    bool deleteExistingCamera = true;
    Platform::Rx::Disposable subscription;
    bool uiCameraHasBeenSet = false;
};

}  // namespace Qor::Cameras
