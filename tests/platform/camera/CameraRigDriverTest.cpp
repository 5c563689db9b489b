/*
 * Runs a follow rig from the engine's frame loop instead of stepping it by hand. DriveCameraRig
 * ties the rig to a frame phase, and engine.Step then updates the components first and the rig
 * afterwards, so the camera sees where a node went in the same frame. The tests also cover how the
 * driving ends, through a destroyed node, a disposed handle or a released rig, and which kind of
 * time the rig counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/camera/CameraRigDriver.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"

namespace Qor::Platform::Camera {
namespace {

// Moves its node during the update, as a unit presenter does.
class Walker final : public Engine::Component {
public:
    // Distance along x for each update, not for each second, so positions in the tests are simply
    // update counts.
    float step = 1;

protected:
    void OnUpdate() override {
        Engine::Node& node = GetNode();
        node.SetLocalPosition(node.LocalPosition() + Vector3{step, 0, 0});
    }
};

class DrivenRig : public ::testing::Test {
protected:
    static constexpr float Dt = 0.1f;

    Engine::Engine engine{std::make_shared<Tasks::ManualRealTimeClock>()};
    Engine::Scene main = engine.CreateScene("Main");
    std::shared_ptr<OrthographicCamera> camera = std::make_shared<OrthographicCamera>();
    // Without damping the camera is on its target after each step, so a position one frame late
    // would show up as a whole unit.
    std::shared_ptr<CameraFollowRig> rig =
        std::make_shared<CameraFollowRig>(camera, CameraFollowSettings{.damping = 0});
};

TEST_F(DrivenRig, FollowsANodeMovedDuringTheSameFrame) {
    Engine::Node& unit = main.CreateRoot("unit");
    unit.AddComponent<Walker>();
    rig->SetTarget(NodeTarget(unit));
    int updates = 0;
    float seenX = -1;
    auto subscription = rig->CameraUpdated().Subscribe([&] {
        ++updates;
        seenX = camera->Position().x;
    });
    auto driving = DriveCameraRig(engine, rig);
    engine.Step(Dt);
    engine.Step(Dt);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(seenX, 2.0f);  // the walker's second step, taken earlier in the same frame

    unit.Destroy();
    // The walker takes its third step in this frame, which is why the camera ends at x = 3 and not
    // 2.
    engine.Step(Dt);  // the node is still there during this frame
    engine.Step(Dt);  // gone: the camera stays where it was
    EXPECT_EQ(camera->Position().x, 3.0f);
    // Both frames after Destroy() announce an update, even the one that finds no node.
    EXPECT_EQ(updates, 4);

    driving.Dispose();
    engine.Step(Dt);
    EXPECT_EQ(updates, 4);
}

TEST_F(DrivenRig, StopsQuietlyOnceTheRigIsGone) {
    int updates = 0;
    auto subscription = rig->CameraUpdated().Subscribe([&] { ++updates; });
    auto driving = DriveCameraRig(engine, rig);
    engine.Step(Dt);
    // Drops the test's only reference. The driver must not keep the rig alive, and the next frame
    // has to pass without an update or an error.
    rig.reset();
    engine.Step(Dt);
    EXPECT_EQ(updates, 1);
}

TEST_F(DrivenRig, CountsScaledOrUnscaledTime) {
    Engine::Node& unit = main.CreateRoot("unit");
    unit.SetLocalPosition({10, 0, 0});
    rig->SetSettings({.damping = 1});
    rig->SetTarget(NodeTarget(unit));
    auto unscaledCamera = std::make_shared<OrthographicCamera>();
    auto unscaledRig =
        std::make_shared<CameraFollowRig>(unscaledCamera, CameraFollowSettings{.damping = 1});
    unscaledRig->SetTarget(NodeTarget(unit));
    auto scaled = DriveCameraRig(engine, rig);
    // The phase is spelled out only to reach the time argument after it.
    auto unscaled =
        DriveCameraRig(engine, unscaledRig, Tasks::FramePhase::LateUpdate, Rx::FrameTime::Unscaled);
    // Scale 0 stops game time, while unscaled time goes on.
    engine.Loop().SetTimeScale(0);
    engine.Step(Dt);
    engine.Step(Dt);
    EXPECT_EQ(camera->Position().x, 0.0f);  // game time stands still
    // Two steps of 0.1 at damping 1 cover 10 * (1 - e^-0.2), about 1.81. One step alone would
    // reach only 0.95, so both must count.
    EXPECT_GT(unscaledCamera->Position().x, 1.0f);
}

}  // namespace
}  // namespace Qor::Platform::Camera
