/*
 * Checks looping scale animations and a handler that follows a reactive flag, by stepping an
 * engine and reading the node's scale or active state. The fixture provides the engine with its
 * world services, a scene and one node. A loop is started either through a toggle component or by
 * calling Play, and the tests follow its legs frame by frame until it is stopped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/Animations/LoopingAnimations.h"
#include "common/Animations/ReactiveActiveHandler.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/world/WorldServices.h"

namespace Qor::Animations {
namespace {

class LoopingTest : public ::testing::Test {
protected:
    LoopingTest() { Platform::World::WorldServices::Install(engine); }
    // 0.125 s has an exact binary form, so eight frames make exactly one second.
    void Step(int frames = 1) { engine.RunFrames(frames, 0.125f); }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    Platform::Engine::Node& node = scene.CreateRoot("Pulse");
};

TEST_F(LoopingTest, ALoopStartedAtItsLowScaleOnlyBreathesUpAndDown) {
    // Starting at the low end of the range makes the first leg a pure rise from 0.9 to 1.1.
    node.SetLocalScale(Platform::Vector3::Uniform(0.9f));
    auto loop = std::make_shared<SmoothScaleLoopingAnimation>(node, 1.0f,
                                                              Platform::Vector2{0.9f, 1.1f}, 1.0f);
    auto& toggle = node.AddComponent<TogglePlayLoopingAnimation>();
    toggle.SetLoopingAnimation(loop);
    toggle.Model().Set(true);
    EXPECT_TRUE(loop->IsPlaying());
    float previous = node.LocalScale().x;
    for (int i = 0; i < 8; ++i) {  // the first leg rises all the way
        Step();
        EXPECT_GE(node.LocalScale().x, previous);
        previous = node.LocalScale().x;
    }
    EXPECT_NEAR(node.LocalScale().x, 1.1f, 1e-4f);
    // Four more frames are half of the way back down.
    Step(4);
    EXPECT_LT(node.LocalScale().x, 1.1f);  // and comes back
    toggle.Model().Set(false);
    EXPECT_FALSE(loop->IsPlaying());
    // Stopping sets the loop's normal scale of 1, not the 0.9 the node had before it started.
    EXPECT_EQ(node.LocalScale(), Platform::Vector3::Uniform(1.0f));
    // Further frames would move the scale again if the tween were still alive.
    Step(3);
    EXPECT_EQ(node.LocalScale(), Platform::Vector3::Uniform(1.0f));
}

// The loop's tween runs on the engine its node lives in, even while another engine is current.
TEST_F(LoopingTest, ALoopRunsOnTheEngineOfItsNode) {
    auto loop = std::make_shared<SmoothScaleLoopingAnimation>(node, 1.0f,
                                                              Platform::Vector2{0.9f, 1.1f}, 1.0f);
    Platform::Engine::Engine other;  // current from here on, without world services
    Platform::Tasks::Task<void> routine = loop->Play({});
    other.RunFrames(4, 0.125f);
    // Half a second on the other engine leaves the scale alone, so the loop is not tied to
    // whichever engine is current.
    EXPECT_EQ(node.LocalScale(), Platform::Vector3::Uniform(1.0f));
    Step(2);
    // From the normal scale the first leg goes down, towards 0.9.
    EXPECT_LT(node.LocalScale().x, 1.0f);
    loop->Stop();
    EXPECT_EQ(node.LocalScale(), Platform::Vector3::Uniform(1.0f));
}

TEST_F(LoopingTest, AnimateScaleFollowsItsCurveFromTheFirstFrame) {
    auto& animate = node.AddComponent<AnimateScale>();
    animate.SetScaleRange({1.0f, 2.0f});
    animate.SetDuration(1.0f);
    // Switched off and on after both settings, so that enabling happens with the range and
    // duration in place.
    animate.SetEnabled(false);
    animate.SetEnabled(true);
    Step(4);  // four frames of 0.125 s: half way along the linear curve
    // Half of the 1 s duration gives 1 + 0.5 * (2 - 1) = 1.5.
    EXPECT_NEAR(node.LocalScale().x, 1.5f, 1e-5f);
}

TEST_F(LoopingTest, AReactiveHandlerFollowsItsFlag) {
    Platform::Engine::Node& panel = scene.CreateRoot("Panel");
    // The panel is inactive while the component is added, which leaves time to set the flag before
    // the handler comes to life.
    panel.SetActive(false);
    auto& handler = panel.AddComponent<ActiveAnimations::ReactiveActiveHandler>();
    handler.IsActiveReference().Set(false);
    panel.SetActive(true);  // created now: the flag's false hides it
    Step();
    EXPECT_FALSE(panel.ActiveSelf());
    handler.IsActiveReference().Set(true);
    // No step lies between the change and the check: the flag acts on the panel within Set.
    EXPECT_TRUE(panel.ActiveSelf());
    handler.IsActiveReference().Set(false);
    EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
}  // namespace Qor::Animations
