/*
 * Keeps a canvas drawing with whichever camera a shared asset holds. OnStart checks the asset,
 * settles the canvas and subscribes; each value then goes through OnCameraDelivered, which can
 * destroy the camera in use before it sets the new one.
 */
#include "common/Cameras/SetUICamera.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/Observer.h"

namespace Qor::Cameras {

namespace {

// The living WorldCamera that owns `camera`, searched in every loaded scene (inactive nodes
// included), or null.
Platform::World::WorldCamera* OwnerOf(Platform::Engine::Engine& engine,
                                      const Platform::Camera::OrthographicCamera* camera) {
    for (const Platform::Engine::Scene& scene : engine.LoadedScenes()) {
        for (Platform::Engine::Node* root : scene.RootNodes()) {
            for (Platform::World::WorldCamera* candidate :
                 root->GetComponentsInChildren<Platform::World::WorldCamera>(true)) {
                // The canvas knows only the orthographic camera, so its owner is found by
                // comparing pointers. With no owner found, nothing is destroyed and the canvas
                // still switches.
                if (candidate->SharedOrthographic().get() == camera) return candidate;
            }
        }
    }
    return nullptr;
}

}  // namespace

Platform::UI::Canvas* SetUICamera::GetCanvas() const {
    if (Platform::UI::Canvas* set = canvas.Get()) return set;
    return GetComponent<Platform::UI::Canvas>();
}

void SetUICamera::OnStart() {
    if (!uiCamera || !uiCamera->HasValue())
        throw Platform::InvalidOperationException(Platform::Format(
            "SetUICamera on \"{0}\" has no camera asset to follow.", GetNode().Name()));
    // This comes before the subscription because the asset's current camera is delivered on
    // subscribing, and OnCameraDelivered reads the field alone, without the fallback in GetCanvas.
    if (!canvas.IsAlive()) {
        if (Platform::UI::Canvas* own = GetComponent<Platform::UI::Canvas>()) canvas = *own;
    }
    subscription = uiCamera->Subscribe(
        Platform::Rx::Observer<Platform::Engine::WeakRef<Platform::World::WorldCamera>>(
            [this](const Platform::Engine::WeakRef<Platform::World::WorldCamera>& camera) {
                OnCameraDelivered(camera);
            }));
}

// The handler holds a plain this pointer, so the subscription must not outlive the component.
void SetUICamera::OnDestroy() { subscription.Dispose(); }

void SetUICamera::OnCameraDelivered(
    const Platform::Engine::WeakRef<Platform::World::WorldCamera>& camera) {
    Platform::World::WorldCamera* delivered = camera.Get();
    Platform::UI::Canvas* target = canvas.Get();
    if (delivered == nullptr || target == nullptr) return;

    const auto& current = target->WorldCamera();
    // A canvas with no camera yet skips this, and a repeated delivery of the same camera does not
    // destroy it.
    if (deleteExistingCamera && current && current != delivered->SharedOrthographic()) {
        if (Platform::World::WorldCamera* owner = OwnerOf(GetEngine(), current.get()))
            owner->GetNode().Destroy();
    }
    target->SetWorldCamera(delivered->SharedOrthographic());
    uiCameraHasBeenSet = true;
}

}  // namespace Qor::Cameras
