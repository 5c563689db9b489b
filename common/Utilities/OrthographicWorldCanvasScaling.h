#pragma once
#include <memory>

#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Falvenor::UI {

// Scales a world-space canvas laid out for a 2208-pixel-high screen so that it fills the height
// an orthographic camera shows: on each camera update its node's local scale becomes
// (2 x orthographicSize / 2208, 2 x orthographicSize / 2208, 1).
//
// orthographicSize is taken on each update from the virtual camera when one is set, then from
// the camera in cameraAsset when that holds one (the asset wins); with neither, the stored value
// stays. While enabled it listens to the camera-updated event of the virtual camera, or, without
// one, of the camera that cameraAsset holds when it is enabled; it stops when disabled.
class OrthographicWorldCanvasScaling final : public Platform::Engine::Component {
public:
    static constexpr float referenceHeight = 2208.0f;

    // --- stored data, set while the scene is built ---
    float orthographicSize = 0.0f;
    Platform::Engine::WeakRef<Platform::World::WorldCamera> virtualCamera;
    std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<
        Platform::Engine::WeakRef<Platform::World::WorldCamera>>>
        cameraAsset;

    // One camera update: takes the size and scales the node.
    void OnCameraUpdated();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::Falvenor::UI
