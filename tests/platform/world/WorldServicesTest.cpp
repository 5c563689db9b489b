/*
 * Checks the services installed on an engine and how they share a frame. They step tweens,
 * physics, audio and cameras, keep track of renderers, and are found again through the engine. The
 * tests record values or events from callbacks while stepping frames, then compare them with the
 * expected order and timing. Later tests cover drawing through several cameras and what remains
 * usable once the services' node is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Exceptions.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/render/DrawCommand.h"
#include "platform/world/ColliderLookup.h"
#include "platform/world/SpriteShape.h"
#include "tests/platform/world/WorldTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::World {
namespace {

using Physics2D::CircleCollider2D;
using Physics2D::ColliderRef;

// Runs the test's actions at its update and late update.
class Probe final : public Engine::Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

protected:
    // Calling an empty std::function throws, so a test may set just the action it needs.
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
    void OnLateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

// Not a component itself; it lets a test look up a component by an interface it implements.
class IUnitView {
public:
    virtual ~IUnitView() = default;
    virtual int Id() const = 0;
};

class UnitView final : public Engine::Component, public IUnitView {
public:
    explicit UnitView(int id) : id(id) {}
    int Id() const override { return id; }

private:
    int id;
};

using WorldServicesTest = Testing::WorldTest;

TEST_F(WorldServicesTest, OneInstallPerEngineFoundFromTheEngine) {
    EXPECT_EQ(&WorldServices::Of(engine), &world);
    EXPECT_EQ(WorldServices::TryOf(engine), &world);
    EXPECT_EQ(world.GetNode().Name(), WorldServices::NodeName);
    EXPECT_TRUE(world.GetNode().GetScene().IsPersistent());
    EXPECT_THROW_MESSAGE(WorldServices::Install(engine), InvalidOperationException,
                         "World services are already installed on this engine.");

    // Shares the fixture's clock but not its services, which belong to the engine. Without them
    // TryOf gives null and Of throws.
    Engine::Engine bare(clock);
    EXPECT_EQ(WorldServices::TryOf(bare), nullptr);
    EXPECT_THROW_MESSAGE(WorldServices::Of(bare), InvalidOperationException,
                         "World services are not installed on this engine.");
}

TEST_F(WorldServicesTest, TweensStepOnceAFrame) {
    float value = 0;
    bool done = false;
    world.Tweens()
        .FromTo<float>(0.0f, 1.0f, 0.25f, [&value](float v) { value = v; })
        .OnComplete([&done] { done = true; });
    engine.Step(Frame);
    // One frame of 1/60 second is 1/15 of the 0.25 seconds, so the value also shows that the
    // default easing is linear.
    EXPECT_NEAR(value, 1.0f / 15.0f, 1e-5f);
    // Counts only the frames after the first step above, hence 14 and not 15. The end value is
    // exact, so it can be compared without a tolerance.
    const int frames = engine.RunUntil([&done] { return done; }, Frame);
    EXPECT_EQ(frames, 14);  // done on the 15th frame at 60 frames a second
    EXPECT_EQ(value, 1.0f);
}

TEST_F(WorldServicesTest, TweensFollowScaledOrUnscaledTimeAudioFollowsRealTime) {
    float scaled = 0;
    float unscaled = 0;
    world.Tweens().FromTo<float>(0.0f, 1.0f, 1.0f, [&scaled](float v) { scaled = v; });
    world.Tweens()
        .FromTo<float>(0.0f, 1.0f, 1.0f, [&unscaled](float v) { unscaled = v; })
        .SetTimeMode(Tweens::TimeMode::Unscaled);
    auto source = world.Audio().CreateSource();
    // 1000 samples at 1000 a second last one second, so the clip is still playing when it is read
    // at half a second.
    source->SetClip(std::make_shared<Audio::AudioClip>("tone", std::vector<float>(1000), 1000));
    source->Play();

    // Stops scaled time only. 30 frames still bring 0.5 seconds of real time to the unscaled tween
    // and the audio source.
    engine.GetClock().SetTimeScale(0.0f);
    engine.RunFrames(30, Frame);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
}

TEST_F(WorldServicesTest, CollidersFollowTheirNodesAtTheStartOfTheNextFrame) {
    Engine::Node& unit = NewNode("unit");
    unit.AddComponent<UnitView>(7);
    auto& collider = unit.AddComponent<CircleCollider2D>(world.PhysicsSystem(), 0.5f);
    Probe& mover = unit.AddComponent<Probe>();
    // Moves the node during the update, after this frame's physics has already taken over its
    // place.
    mover.onUpdate = [&unit] { unit.SetLocalPosition(unit.LocalPosition() + Vector3{1, 0, 0}); };

    std::vector<float> seenAtUpdate;
    auto query = engine.EveryUpdate().Subscribe(
        [&](const Rx::FrameTick&) { seenAtUpdate.push_back(collider.Collider().Centre().x); });
    engine.RunFrames(3, Frame);
    // Each update sees where the node was when the frame began.
    EXPECT_EQ(seenAtUpdate, (std::vector<float>{0, 1, 2}));

    std::vector<ColliderRef> hits;
    // After three frames the node is at 3 but its collider is still at 2, covering 1.5 to 2.5. The
    // query spans 2.1 to 2.3, so it can only hit the collider's older place.
    world.Physics().OverlapCircle({2.2f, 0}, 0.1f, hits);
    ASSERT_EQ(hits.size(), 1u);
    IUnitView* view = nullptr;
    // Goes from the hit collider to its node and finds the component by its interface. A type the
    // node does not have gives false.
    ASSERT_TRUE(TryGetComponent(world.Physics(), hits[0], view));
    EXPECT_EQ(view->Id(), 7);
    SpriteShape* missing = nullptr;
    EXPECT_FALSE(TryGetComponent(world.Physics(), hits[0], missing));

    collider.SetEnabled(false);  // the reference has expired
    // On failure the output pointer is set to null, so the view found earlier does not linger.
    EXPECT_FALSE(TryGetComponent(world.Physics(), hits[0], view));
    EXPECT_EQ(view, nullptr);
}

TEST_F(WorldServicesTest, PhasesRunInFrameOrder) {
    std::vector<std::string> events;
    Probe& probe = NewNode("probe").AddComponent<Probe>();
    probe.onUpdate = [&events] { events.push_back("update"); };
    probe.onLateUpdate = [&events] { events.push_back("late update"); };
    // Ten seconds long, so that it is still running and reports in the one frame being checked.
    world.Tweens().FromTo<float>(0.0f, 1.0f, 10.0f,
                                 [&events](float) { events.push_back("tween"); });
    auto cameraEvents = camera.CameraUpdated().Subscribe(
        [&events](const Rx::Unit&) { events.push_back("camera updated"); });
    // Tweens come after the updates, so one started there could already move in the same frame.
    // Cameras come last and see whatever late update has moved.
    engine.Step(Frame);
    EXPECT_EQ(events,
              (std::vector<std::string>{"update", "tween", "late update", "camera updated"}));
}

TEST_F(WorldServicesTest, EveryCameraRigStepsOnceAFrame) {
    Engine::Node& second = NewNode("second camera");
    WorldCamera& other = second.AddComponent<WorldCamera>();
    int firstEvents = 0;
    int secondEvents = 0;
    auto a = camera.CameraUpdated().Subscribe([&firstEvents](const Rx::Unit&) { ++firstEvents; });
    auto b = other.CameraUpdated().Subscribe([&secondEvents](const Rx::Unit&) { ++secondEvents; });
    engine.RunFrames(5, Frame);
    EXPECT_EQ(firstEvents, 5);
    EXPECT_EQ(secondEvents, 5);
    // An inactive camera leaves the list and stops stepping: the first goes on from 5 to 7 while
    // the second stays at 5.
    second.SetActive(false);
    engine.RunFrames(2, Frame);
    EXPECT_EQ(firstEvents, 7);
    EXPECT_EQ(secondEvents, 5);
    EXPECT_EQ(world.Cameras(), (std::vector<WorldCamera*>{&camera}));
}

TEST_F(WorldServicesTest, CamerasDrawByDepthAndTakeTheScreenSize) {
    Engine::Node& overlayNode = NewNode("overlay camera");
    WorldCamera& overlay = overlayNode.AddComponent<WorldCamera>();
    // The lower depth comes first, both in drawing and as the main camera, although this camera
    // was added later.
    overlay.SetDepth(-1);
    overlay.SetBackground(Color::Red);
    camera.SetBackground(Color::Blue);
    EXPECT_EQ(world.MainCamera(), &overlay);

    world.SetScreenSize({800, 600});
    EXPECT_EQ(camera.Orthographic().Screen(), (Camera::ScreenSize{800, 600}));
    EXPECT_EQ(overlay.Orthographic().Screen(), (Camera::ScreenSize{800, 600}));
    // A rejected size changes nothing; 800 by 600 is still in force afterwards.
    EXPECT_THROW_MESSAGE(world.SetScreenSize({0, 600}), ArgumentOutOfRangeException,
                         "The screen must be at least 1 x 1 pixels");
    EXPECT_EQ(world.ScreenSize(), (Camera::ScreenSize{800, 600}));

    list.Clear();
    world.RenderCameras(list);
    // There are no shapes, so the two commands are the backgrounds, in order of depth.
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].color, Color::Red);
    EXPECT_EQ(list.Commands()[1].color, Color::Blue);
    EXPECT_EQ(Render::Bounds(list.Commands()[1].shape), (Render::Rect{0, 0, 800, 600}));
}

TEST_F(WorldServicesTest, DrawEachFrameIntoTheFrameListAfterTheCameraMoved) {
    camera.Rig().SetSettings({.damping = 0});
    Engine::Node& hero = NewNode("hero");
    hero.AddComponent<SpriteShape>(ShapeKind::Circle);
    camera.SetFollowTarget(&hero);
    Render::DrawList frame;
    bool give = true;
    // Asked for a list at every frame; a null answer skips drawing for that frame. The lambda
    // refers to locals of this test, so they have to live for as long as it is installed.
    world.DrawEachFrameInto([&]() { return give ? &frame : nullptr; });

    hero.SetLocalPosition({2, 3, 0});
    engine.Step(Frame);
    ASSERT_EQ(frame.Commands().size(), 1u);
    // In the middle of the screen only because the camera reached the hero before drawing. From
    // its old place the circle would be at (270 + 192, 480 - 288) = (462, 192).
    EXPECT_EQ(frame.Commands()[0].As<Render::FilledCircle>()->center, (Vector2{270, 480}));
    EXPECT_EQ(frame.Commands()[0].layer, WorldCamera::DefaultDrawLayer);

    frame.Clear();
    give = false;
    engine.Step(Frame);
    EXPECT_TRUE(frame.Commands().empty());
    // Passing null removes the callback altogether, unlike the null answer above.
    world.DrawEachFrameInto(nullptr);
    engine.Step(Frame);
    EXPECT_TRUE(frame.Commands().empty());
}

TEST_F(WorldServicesTest, DestroyedServicesStopSteppingAndDrawing) {
    auto& shape = NewNode("shape").AddComponent<SpriteShape>();
    auto& collider = NewNode("unit").AddComponent<CircleCollider2D>(world.PhysicsSystem(), 1.0f);
    float value = 0;
    world.Tweens().FromTo<float>(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; });
    world.GetNode().Destroy();
    engine.Step(Frame);  // destroyed at the end of this frame
    // Read after the step, because the tween may still move during the frame in which the services
    // go away.
    const float before = value;
    engine.RunFrames(3, Frame);
    EXPECT_EQ(value, before);
    // With the services gone, the shape stays enabled but is no longer drawn, and the collider
    // belongs to no physics world.
    EXPECT_EQ(WorldServices::TryOf(engine), nullptr);
    EXPECT_EQ(Render().Commands().size(), 0u);
    EXPECT_TRUE(shape.IsActiveAndEnabled());
    EXPECT_EQ(collider.Collider().World(), nullptr);
    shape.SetEnabled(false);  // leaving is safe
    collider.SetEnabled(false);

    // Once the old services are gone a new install is accepted. The shape was disabled, so
    // enabling it runs its registration again, this time with the new services.
    WorldServices& again = WorldServices::Install(engine);
    shape.SetEnabled(true);
    EXPECT_EQ(again.RendererCount(), 1u);
}

}  // namespace
}  // namespace Qor::Platform::World
