/*
 * Runs small scene components inside a real engine with a hand-driven clock and checks what they
 * leave on the node, scaler, animation or log. The fixture gives a test its own engine, scene and
 * world services, and RunFrames is what moves game time on. Where a component needs its fields or
 * random source before it wakes, the test adds it to an inactive node, fills it in and then
 * activates the node. Expected values are chosen to be exact in binary where they are compared
 * with EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Animations/LegacyAnimation.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Utilities/CanvasScalingController.h"
#include "common/Utilities/ControlParticles.h"
#include "common/Utilities/LogComponentLifeCycle.h"
#include "common/Utilities/OrthographicWorldCanvasScaling.h"
#include "common/Utilities/PlaySynchronizedAnimation.h"
#include "common/Utilities/RandomizeAnimationTime.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/world/ParticleSystem.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServices.h"

namespace Qor::Tests {
namespace {

using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::World::WorldCamera;

class SmallComponentsTest : public ::testing::Test {
protected:
    // Runs after the members below are initialised, so the engine exists when the services are
    // installed into it. The pointer only borrows the services.
    SmallComponentsTest() { services = &Platform::World::WorldServices::Install(engine); }

    // Must stay declared before the scene, which is created from it. Members are destroyed in
    // reverse order, so the engine also outlives the scene handle.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    Platform::World::WorldServices* services = nullptr;
};

// The expected match is 0 for scaling by the width and 1 for scaling by the height.
struct ScreenCase {
    int width;
    int height;
    float match;
};

class CanvasScaling : public SmallComponentsTest,
                      public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, MatchesTheHeightOnlyOnScreensWiderThanNineBySixteen) {
    services->SetScreenSize({GetParam().width, GetParam().height});
    Node& node = scene.CreateRoot("Canvas");
    auto& scaler = node.AddComponent<Platform::UI::CanvasScaler>();
    // Starts at 0.5, which no case expects, so a controller that never writes to the scaler fails
    // in both directions.
    scaler.SetMatchWidthOrHeight(0.5f);
    // Keeps the node inactive while the controller is added and reset. No frame is run after
    // activation, so the match has to be in place by the time SetActive(true) returns.
    node.SetActive(false);
    auto& controller = node.AddComponent<Utilities::CanvasScalingController>();
    controller.ResetInEditor();
    node.SetActive(true);
    EXPECT_EQ(scaler.MatchWidthOrHeight(), GetParam().match);
    EXPECT_EQ(controller.GetMatchWidthOrHeight(), GetParam().match);
}

// The limit is strict: 1080 / 1920 is exactly 0.5625 and still matches the width, while 1080 /
// 1800 = 0.6 already matches the height.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScreenCase{1080, 1920, 0.0f},  // exactly 0.5625
                                           ScreenCase{1080, 1800, 1.0f},  // 0.6
                                           ScreenCase{1080, 2400, 0.0f},  // taller
                                           ScreenCase{1920, 1080, 1.0f}));

// Dividing 100 by a zero height as floats would give infinity, which counts as wider than the
// limit and would answer 1. The expected 0 therefore needs zero height to be handled by itself.
TEST(CanvasScalingController, AScreenWithoutHeightMatchesTheWidth) {
    EXPECT_EQ(Utilities::CanvasScalingController::GetMatchWidthOrHeight({100, 0}), 0.0f);
}

// The scale is the orthographic size divided by 1104: 552 gives 0.5, 1104 gives 1. Only x and y
// follow it, and z stays 1.
TEST_F(SmallComponentsTest, WorldCanvasScalesToTheCameraOfItsAssetOverItsVirtualCamera) {
    Node& cameraNode = scene.CreateRoot("Camera");
    auto& camera = cameraNode.AddComponent<WorldCamera>(1104.0f);
    Node& lensNode = scene.CreateRoot("Virtual");
    auto& lens = lensNode.AddComponent<WorldCamera>(552.0f);
    auto asset =
        ReactiveAssets::LoadAsset<ReactiveAssets::ReactiveAsset<WeakRef<WorldCamera>>>("camera");

    Node& canvasNode = scene.CreateRoot("WorldCanvas");
    // Both references are set before activation, so the component finds them when it is enabled.
    canvasNode.SetActive(false);
    auto& scaling = canvasNode.AddComponent<Falvenor::UI::OrthographicWorldCanvasScaling>();
    scaling.virtualCamera = lens;
    scaling.cameraAsset = asset;
    canvasNode.SetActive(true);

    engine.RunFrames(1);  // the virtual camera's update: its size, no camera in the asset
    EXPECT_EQ(canvasNode.LocalScale(), (Platform::Vector3{0.5f, 0.5f, 1.0f}));
    // The virtual camera is still assigned at 552, so a scale of 1 after the next frame shows that
    // the camera in the asset takes precedence.
    asset->SetValue(camera);
    engine.RunFrames(1);
    EXPECT_EQ(scaling.orthographicSize, 1104.0f);
    EXPECT_EQ(canvasNode.LocalScale(), (Platform::Vector3{1.0f, 1.0f, 1.0f}));

    canvasNode.SetActive(false);
    // This size would double the scale to 2 if the component still reacted, so an unchanged scale
    // of 1 is proof that it does not.
    camera.Orthographic().SetOrthographicSize(2208.0f);
    engine.RunFrames(1);  // not listening while disabled
    EXPECT_EQ(canvasNode.LocalScale(), (Platform::Vector3{1.0f, 1.0f, 1.0f}));
}

// Calls the update by hand with neither camera set. The stored size is then used as it is, 2208 /
// 1104 = 2, rather than being reset.
TEST_F(SmallComponentsTest, WorldCanvasWithoutCamerasKeepsItsStoredSize) {
    Node& node = scene.CreateRoot("WorldCanvas");
    auto& scaling = node.AddComponent<Falvenor::UI::OrthographicWorldCanvasScaling>();
    scaling.orthographicSize = 2208.0f;
    scaling.OnCameraUpdated();
    EXPECT_EQ(node.LocalScale(), (Platform::Vector3{2.0f, 2.0f, 1.0f}));
}

TEST_F(SmallComponentsTest, LogComponentLifeCycleWritesFiveMoments) {
    // Has to exist before the component is added, or the earliest messages could be written before
    // anything captures them.
    Platform::LogCapture log;
    Node& node = scene.CreateRoot("Watched");
    node.AddComponent<Utilities::LogComponentLifeCycle>();
    engine.RunFrames(1);
    // Disabling before destroying also shows that OnDisable is written once and not repeated when
    // the node goes away. The frame after Destroy lets the destruction finish before the log is
    // read.
    node.SetActive(false);
    node.Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Information),
              (std::vector<std::string>{"Watched OnCreate", "Watched OnEnable", "Watched OnStart",
                                        "Watched OnDisable", "Watched OnDestroy"}));
    EXPECT_EQ(log.Entries().front().context, "Watched");
}

TEST_F(SmallComponentsTest, ControlParticlesPlaysAndStopsEverySystemWithItsChildren) {
    Node& root = scene.CreateRoot("Effects");
    auto& first = root.AddComponent<Platform::World::ParticleSystem>();
    auto& child = root.CreateChild("Sparks").AddComponent<Platform::World::ParticleSystem>();
    auto& other = scene.CreateRoot("Other").AddComponent<Platform::World::ParticleSystem>();
    // Stopped by hand so that a system found playing later can only have been started by the
    // control.
    first.Stop();
    child.Stop();
    other.Stop();
    auto& control = scene.CreateRoot("Control").AddComponent<ControlParticles>();
    // The list names the parent and one empty reference. The empty one must be skipped, and the
    // child is reached only through its parent, since it is not listed.
    control.particleSystems = {first, {}};
    control.Play();
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_FALSE(other.IsPlaying());
    control.Stop();
    EXPECT_FALSE(first.IsEmitting());
    EXPECT_FALSE(child.IsEmitting());
}

// Builds a two-second clip whose x scale goes from 0 to 2. The keys name no tangents, so a test
// that reads values between them should replace the curve with one that does.
std::shared_ptr<Platform::Animation::AnimationClip> ScaleClip(const std::string& name) {
    auto clip = std::make_shared<Platform::Animation::AnimationClip>(name);
    clip->SetCurve("localScale.x", Platform::Animation::AnimationCurve{{0.0f, 0.0f}, {2.0f, 2.0f}});
    return clip;
}

TEST_F(SmallComponentsTest, PlaySynchronizedAnimationSamplesTheGameTimeModuloTheLength) {
    Node& node = scene.CreateRoot("Flag");
    auto& sync = node.AddComponent<PlaySynchronizedAnimation>();
    auto clip = ScaleClip("wave");
    // Setting the same property again replaces the curve. Tangents of 1 make it a straight line on
    // which the value equals the time, so the scale can be read as seconds into the clip.
    clip->SetCurve("localScale.x", Platform::Animation::AnimationCurve{{0.0f, 0.0f, 1.0f, 1.0f},
                                                                       {2.0f, 2.0f, 1.0f, 1.0f}});
    sync.animation = clip;
    engine.RunFrames(5, 0.5f);  // 2.5 s of game time: 0.5 s into the clip
    EXPECT_NEAR(node.LocalScale().x, 0.5f, 1e-4f);
    // The clip lasts 2 s, so 4.25 leaves 0.25. A clip without keys has length 0, for which there
    // is no remainder, and the answer is fixed at 0.
    EXPECT_EQ(PlaySynchronizedAnimation::ClipTime(*clip, 4.25), 0.25f);
    EXPECT_EQ(PlaySynchronizedAnimation::ClipTime(Platform::Animation::AnimationClip("empty"), 3.0),
              0.0f);
}

TEST_F(SmallComponentsTest, RandomizeAnimationTimeMovesThePlayingDefaultClipOnce) {
    Node& node = scene.CreateRoot("Coin");
    auto& animation = node.AddComponent<Animations::LegacyAnimation>();
    auto clip = ScaleClip("spin");
    clip->SetWrapMode(Platform::Animation::WrapMode::Loop);
    animation.AddClip(clip);
    animation.Play("spin");
    auto random = std::make_shared<Platform::Services::ScriptedRandom>();
    // The only value in the script, and it lies inside the two-second clip. A second draw would
    // find the queue empty.
    random->Enqueue(1.5f);
    // The node is inactive while the component is added so that the scripted source is in place
    // before it is enabled.
    node.SetActive(false);
    auto& randomize = node.AddComponent<RandomizeAnimationTime>();
    randomize.ResetInEditor();
    randomize.random = random;
    node.SetActive(true);
    // Activation alone does not move the clip; the draw takes effect in the first frame
    // afterwards.
    EXPECT_EQ(animation.Time(), 0.0);
    // A frame of zero seconds adds no playing time of its own, so the clip stands at exactly the
    // drawn 1.5.
    engine.RunFrames(1, 0.0f);
    EXPECT_EQ(animation.Time(), 1.5);
    EXPECT_EQ(random->Remaining(), 0u);
    node.SetActive(false);
    node.SetActive(true);
    engine.RunFrames(1, 0.0f);  // once only
    EXPECT_EQ(animation.Time(), 1.5);
}

}  // namespace
}  // namespace Qor::Tests
