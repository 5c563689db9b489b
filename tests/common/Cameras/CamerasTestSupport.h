#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Cameras/CameraReactiveAsset.h"
#include "platform/camera/CameraFollowSettings.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServices.h"

namespace Qor::Cameras::Testing {

// An engine with world services (cameras step at the late update), a scene "s_Game" and a
// user-interface camera asset.
class CamerasTest : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    CamerasTest() { Platform::World::WorldServices::Install(engine); }

    // A camera on a new root of `scene` at `x`, that jumps to what it follows (no damping).
    static Platform::World::WorldCamera& NewCamera(const Platform::Engine::Scene& scene,
                                                   const std::string& name, float x = 0.0f) {
        Platform::Engine::Node& node = scene.CreateRoot(name);
        node.SetPosition({x, 0.0f, -10.0f});
        Platform::Camera::CameraFollowSettings settings;
        settings.damping = 0.0f;
        return node.AddComponent<Platform::World::WorldCamera>(5.0f, settings);
    }

    void Frames(int count = 1) { engine.RunFrames(count, Dt); }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene game = engine.CreateScene("s_Game");
    std::shared_ptr<CameraReactiveAsset> uiCamera =
        ReactiveAssets::LoadAsset<CameraReactiveAsset>(CameraReactiveAsset::UICameraAssetName);
};

}  // namespace Qor::Cameras::Testing
