/*
 * Checks how a WorldCamera follows its target, moves its node and converts between world and
 * screen. Most tests place the hero node, step one frame and read the camera node's position
 * afterwards. Damping of 0 makes the camera arrive within that one step, which gives exact
 * expected places.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/Parallax.h"
#include "tests/platform/world/WorldTestSupport.h"

namespace Qor::Platform::World {
namespace {

class WorldCameras : public Testing::WorldTest {
protected:
    Engine::Node& hero = NewNode("hero");
};

TEST_F(WorldCameras, FollowTheTargetAndMoveTheirNode) {
    // The camera aims at the target plus this offset: (3, -2) + (0, 1) = (3, -1). The node's own z
    // of -10 is kept.
    camera.Rig().SetSettings({.damping = 0, .offset = {0, 1}});
    camera.SetFollowTarget(&hero);
    cameraNode.SetLocalPosition({0, 0, -10});
    hero.SetLocalPosition({3, -2, 0});
    engine.Step(Frame);
    EXPECT_EQ(cameraNode.Position(), (Vector3{3, -1, -10}));
    EXPECT_EQ(camera.Orthographic().Position(), (Vector2{3, -1}));
    EXPECT_EQ(camera.FollowTarget(), &hero);
}

TEST_F(WorldCameras, TheNodeHasItsNewPlaceWhenTheEventIsRaised) {
    camera.Rig().SetSettings({.damping = 0});
    camera.SetFollowTarget(&hero);
    Engine::Node& backdrop = NewNode("backdrop");
    backdrop.SetLocalPosition({10, 4, 5});
    const Vector3 start = backdrop.Position();
    // The handler reads the node, not the rig, so the node has to be moved before the event is
    // raised. With the camera at 30 and a factor of 0.5, the backdrop ends halfway between 10 and
    // 30, at 20.
    auto parallax = camera.CameraUpdated().Subscribe([&](const Rx::Unit&) {
        backdrop.SetPosition(Camera::ParallaxLayerPosition(start, cameraNode.Position().x, 0.5f));
    });
    hero.SetLocalPosition({30, 0, 0});
    engine.Step(Frame);
    EXPECT_EQ(backdrop.Position(), (Vector3{20, 4, 5}));
}

TEST_F(WorldCameras, MovedByHandTheyStartFromWhereTheNodeIs) {
    // With damping, a rig still starting from the origin would lag behind and stop short of -4.
    // Landing on it exactly shows that it takes up the node's place first.
    camera.Rig().SetSettings({.damping = 0.25f});
    camera.SetFollowTarget(&hero);
    cameraNode.SetLocalPosition({-4, 0, 0});
    hero.SetLocalPosition({-4, 0, 0});
    engine.Step(Frame);
    EXPECT_EQ(cameraNode.Position(), (Vector3{-4, 0, 0}));
}

TEST_F(WorldCameras, StayWhenTheTargetIsDestroyed) {
    camera.Rig().SetSettings({.damping = 0});
    camera.SetFollowTarget(&hero);
    hero.SetLocalPosition({2, 2, 0});
    engine.Step(Frame);
    hero.Destroy();
    // Destruction is completed during this step, and only then is the target forgotten. One more
    // step shows that the camera does not drift without it.
    engine.Step(Frame);
    EXPECT_EQ(camera.FollowTarget(), nullptr);
    engine.Step(Frame);
    EXPECT_EQ(cameraNode.Position(), (Vector3{2, 2, 0}));
}

TEST_F(WorldCameras, SnapToTargetPlacesAtOnceAndLookAtIsRecorded) {
    camera.SetFollowTarget(&hero);
    camera.SetLookAtTarget(&hero);
    hero.SetLocalPosition({5, 1, 0});
    // Works without a frame and returns whether there was a target to snap to.
    EXPECT_TRUE(camera.SnapToTarget());
    EXPECT_EQ(cameraNode.Position(), (Vector3{5, 1, 0}));
    EXPECT_EQ(camera.LookAtTarget(), &hero);
    camera.SetFollowTarget(nullptr);
    EXPECT_FALSE(camera.SnapToTarget());
}

struct PointCase {
    Vector2 cameraAt;
    Vector2 world;
    Vector2 screen;
};

class CameraPoints : public Testing::WorldTest, public ::testing::WithParamInterface<PointCase> {};

// The offset from the camera is multiplied by 96 and y is turned over: seen from (3, -1), the
// origin is at 270 - 288 = -18 and 480 - 96 = 384. The way back starts from the expected pixel,
// not from the computed one, so two opposite errors cannot cancel out.
TEST_P(CameraPoints, MatrixAndConversionsAgree) {
    const PointCase& c = GetParam();
    cameraNode.SetLocalPosition({c.cameraAt.x, c.cameraAt.y, 0});
    const Vector2 byMatrix = camera.WorldToScreenMatrix().Apply(c.world);
    EXPECT_NEAR(byMatrix.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(byMatrix.y, c.screen.y, 1e-3f);
    const Vector2 byCamera = camera.WorldToScreen(c.world);
    EXPECT_NEAR(byCamera.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(byCamera.y, c.screen.y, 1e-3f);
    const Vector2 back = camera.ScreenToWorld(c.screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Points, CameraPoints,
                         ::testing::Values(PointCase{{0, 0}, {0, 0}, {270, 480}},
                                           PointCase{{0, 0}, {1, 1}, {366, 384}},
                                           PointCase{{0, 0}, {-2.8125f, 5}, {0, 0}},
                                           PointCase{{3, -1}, {3, -1}, {270, 480}},
                                           PointCase{{3, -1}, {0, 0}, {-18, 384}}));

}  // namespace
}  // namespace Qor::Platform::World
