/*
 * Keeps a canvas node scaled to a camera's orthographic size by listening to that camera's updates
 * between enabling and disabling.
 */
#include "common/Utilities/OrthographicWorldCanvasScaling.h"

#include "platform/engine/Node.h"
#include "platform/rx/Unit.h"

namespace Qor::Falvenor::UI {

using Platform::World::WorldCamera;

void OrthographicWorldCanvasScaling::OnEnable() {
    WorldCamera* source = virtualCamera.Get();
    if (source == nullptr && cameraAsset && cameraAsset->HasValue())
        source = cameraAsset->Value().Get();
    // Without a camera at this point nothing is subscribed, and a camera arriving later is not
    // picked up until the next enabling.
    if (source == nullptr) return;
    subscription = source->CameraUpdated().Subscribe(Platform::Rx::Observer<Platform::Rx::Unit>(
        [this](const Platform::Rx::Unit&) { OnCameraUpdated(); }));
}

// The callback captures this, so the subscription must not outlive the enabled state.
void OrthographicWorldCanvasScaling::OnDisable() { subscription.Dispose(); }

void OrthographicWorldCanvasScaling::OnCameraUpdated() {
    if (const WorldCamera* lens = virtualCamera.Get())
        orthographicSize = lens->Orthographic().OrthographicSize();
    if (cameraAsset && cameraAsset->HasValue()) {
        if (const WorldCamera* camera = cameraAsset->Value().Get())
            orthographicSize = camera->Orthographic().OrthographicSize();
    }
    // The orthographic size is half the visible height: a size of 11.04 gives 22.08 / 2208 = 0.01.
    const float scale = 2.0f * orthographicSize / referenceHeight;
    GetNode().SetLocalScale(Platform::Vector3{scale, scale, 1.0f});
}

}  // namespace Qor::Falvenor::UI
