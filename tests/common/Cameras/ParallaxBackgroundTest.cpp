/*
 * Checks how a background layer shifts sideways with the camera that a shared asset holds. The
 * fixture publishes a camera that follows a target node without damping; a test moves the target,
 * runs a frame so that the late update carries the camera there, and then reads the layer's
 * position. The shift is a share of the camera's distance from the layer's starting point. Later
 * tests change or clear the asset, disable the layer or destroy the camera between frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "common/Cameras/CameraReactiveAsset.h"
#include "common/Cameras/Presentation/ParallaxBackground.h"
#include "platform/core/Vector3.h"
#include "tests/common/Cameras/CamerasTestSupport.h"

namespace Qor::Cameras::Presentation {
namespace {

using Platform::Vector3;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::World::WorldCamera;

void ExpectAt(const Node& node, Vector3 expected) {
    const Vector3 at = node.Position();
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);
    EXPECT_FLOAT_EQ(at.z, expected.z);
}

class ParallaxTest : public Testing::CamerasTest {
protected:
    ParallaxTest() {
        gameCamera->SetValue(camera);
        target.SetPosition({0.0f, 0.0f, 0.0f});
        camera.SetFollowTarget(&target);
    }

    // A layer at `at` over the game camera's asset.
    ParallaxBackground& NewLayer(Vector3 at, float strength) {
        Node& node = game.CreateRoot("Layer");
        // The node stays inactive until the asset and strength are set, so the layer first runs
        // with both in place and with `at` as its base.
        node.SetActive(false);
        node.SetPosition(at);
        auto& layer = node.AddComponent<ParallaxBackground>();
        layer.Model().AssignAsset(gameCamera);
        layer.SetParallaxEffectStrength(strength);
        node.SetActive(true);
        return layer;
    }

    // The camera follows the target there, at the next late update.
    void MoveCameraTo(float x) { target.SetPosition({x, 0.0f, 0.0f}); }

    std::shared_ptr<CameraReactiveAsset> gameCamera =
        ReactiveAssets::LoadAsset<CameraReactiveAsset>("GameCamera");
    WorldCamera& camera = NewCamera(game, "Battle Camera");
    Node& target = game.CreateRoot("Hero");
};

struct ParallaxCase {
    float initialX;
    float strength;
    float cameraX;
    // The expected result, initialX + (cameraX - initialX) * strength: 10 + (30 - 10) * 0.5 = 20,
    // or -4 + (0 + 4) * 2 = 4.
    float layerX;
};

void PrintTo(const ParallaxCase& c, std::ostream* out) {
    *out << "layer at " << c.initialX << ", strength " << c.strength << ", camera at " << c.cameraX;
}

class ParallaxStrength : public ParallaxTest, public ::testing::WithParamInterface<ParallaxCase> {};

TEST_P(ParallaxStrength, OnlyTheHorizontalAxisMovesByTheStrength) {
    const ParallaxCase& c = GetParam();
    ParallaxBackground& layer = NewLayer({c.initialX, 3.0f, 7.0f}, c.strength);
    MoveCameraTo(c.cameraX);
    Frames();

    ExpectAt(layer.GetNode(), {c.layerX, 3.0f, 7.0f});
}

INSTANTIATE_TEST_SUITE_P(Table, ParallaxStrength,
                         ::testing::Values(ParallaxCase{10.0f, 0.5f, 30.0f, 20.0f},
                                           ParallaxCase{10.0f, 1.0f, 30.0f, 30.0f},   // with it
                                           ParallaxCase{10.0f, 0.0f, 30.0f, 10.0f},   // world
                                           ParallaxCase{10.0f, 0.25f, -10.0f, 5.0f},  // leftwards
                                           ParallaxCase{-4.0f, 2.0f, 0.0f, 4.0f}));   // faster

TEST_F(ParallaxTest, TheOffsetIsMeasuredFromWhereTheLayerWasCreated) {
    ParallaxBackground& layer = NewLayer({10.0f, 3.0f, 7.0f}, 0.5f);
    layer.GetNode().SetPosition({-50.0f, 50.0f, 50.0f});  // moved since: not the base
    MoveCameraTo(30.0f);
    Frames();
    // 10 + (30 - 10) * 0.5 = 20; y and z also go back from 50 to the base's 3 and 7.
    ExpectAt(layer.GetNode(), {20.0f, 3.0f, 7.0f});

    MoveCameraTo(50.0f);
    Frames();
    ExpectAt(layer.GetNode(), {30.0f, 3.0f, 7.0f});
    EXPECT_EQ(layer.InitialPosition(), (Vector3{10.0f, 3.0f, 7.0f}));
}

TEST_F(ParallaxTest, TheLayerMovesOnlyWhenTheRigHasUpdatedTheCamera) {
    ParallaxBackground& layer = NewLayer({10.0f, 3.0f, 7.0f}, 0.5f);
    camera.GetNode().SetPosition({30.0f, 0.0f, -10.0f});  // moved by hand, between frames
    // Without this the rig would carry the camera back to the target at x = 0 in the next frame.
    camera.SetFollowTarget(nullptr);
    ExpectAt(layer.GetNode(), {10.0f, 3.0f, 7.0f});

    Frames();
    ExpectAt(layer.GetNode(), {20.0f, 3.0f, 7.0f});
}

TEST_F(ParallaxTest, WithoutACameraTheLayerStaysWhereItIs) {
    ParallaxBackground& layer = NewLayer({10.0f, 3.0f, 7.0f}, 0.5f);
    MoveCameraTo(30.0f);
    Frames();
    gameCamera->SetValue({});
    MoveCameraTo(90.0f);
    Frames();
    // With the asset cleared, the result for a camera at 30 stays, though the camera has gone on
    // to 90.
    ExpectAt(layer.GetNode(), {20.0f, 3.0f, 7.0f});

    gameCamera->SetValue(camera);
    Frames();
    // Worked out afresh from the base, not from 20: 10 + (90 - 10) * 0.5 = 50.
    ExpectAt(layer.GetNode(), {50.0f, 3.0f, 7.0f});
}

TEST_F(ParallaxTest, ADisabledLayerStaysAndFollowsAgainWhenEnabled) {
    ParallaxBackground& layer = NewLayer({10.0f, 3.0f, 7.0f}, 0.5f);
    layer.SetEnabled(false);
    MoveCameraTo(30.0f);
    Frames();
    ExpectAt(layer.GetNode(), {10.0f, 3.0f, 7.0f});

    layer.SetEnabled(true);
    // The target hasn't moved again; the layer catches up with the move to 30 that it missed while
    // disabled.
    Frames();
    ExpectAt(layer.GetNode(), {20.0f, 3.0f, 7.0f});
}

TEST_F(ParallaxTest, ANewCameraReplacesTheOld) {
    ParallaxBackground& layer = NewLayer({10.0f, 3.0f, 7.0f}, 0.5f);
    WorldCamera& other = NewCamera(game, "Other Camera", -30.0f);
    gameCamera->SetValue(other);
    MoveCameraTo(30.0f);  // the old camera goes there; the layer follows the other, at -30
    Frames();
    // 10 + (-30 - 10) * 0.5 = -10; the old camera would have given 20.
    ExpectAt(layer.GetNode(), {-10.0f, 3.0f, 7.0f});
}

TEST_F(ParallaxTest, ADestroyedCameraLeavesTheLayerInPlace) {
    ParallaxBackground& layer = NewLayer({10.0f, 3.0f, 7.0f}, 0.5f);
    MoveCameraTo(30.0f);
    Frames();
    camera.GetNode().Destroy();
    Frames(2);
    // The asset doesn't keep the camera alive: its reference reads null once the node is gone.
    EXPECT_EQ(gameCamera->Value().Get(), nullptr);
    ExpectAt(layer.GetNode(), {20.0f, 3.0f, 7.0f});
}

}  // namespace
}  // namespace Qor::Cameras::Presentation
