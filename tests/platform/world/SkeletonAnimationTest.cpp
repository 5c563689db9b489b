/*
 * Checks the animated figure at two levels: SkeletonAnimation as a component on a node, and
 * SkeletonPose as a plain calculation. The component tests advance a track with engine frames, or
 * draw the figure and look for its parts among the recorded commands by their colour. The pose
 * tests need no engine: they compute a pose from a look, an animation name and a number, then
 * compare joint positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/DrawCommand.h"
#include "platform/world/SkeletonAnimation.h"
#include "platform/world/SkeletonPose.h"
#include "tests/platform/world/WorldTestSupport.h"

namespace Qor::Platform::World {
namespace {

using Render::DrawCommand;
using Render::FilledCircle;

class SkeletonAnimations : public Testing::WorldTest {
protected:
    // Gives the eye and the head colours of their own, since EyeAndHead() can recognise a part
    // only by its exact colour. A tint or fill on the skeleton would break that match.
    SkeletonLook Look() {
        SkeletonLook look;
        look.eye = Color{0.1f, 0.2f, 0.3f, 1};
        look.head = Color{0.9f, 0.8f, 0.7f, 1};
        return look;
    }
    // The screen x of the eye and of the head's centre.
    std::pair<float, float> EyeAndHead() {
        float eye = 0;
        float head = 0;
        for (const DrawCommand& command : Render().Commands()) {
            const FilledCircle* circle = command.As<FilledCircle>();
            if (circle == nullptr) continue;
            if (command.color == Look().eye) eye = circle->center.x;
            // The radius test passes over small circles that share the head's colour. If nothing
            // matches, the result stays 0.
            if (command.color == Look().head && circle->radius > 10) head = circle->center.x;
        }
        return {eye, head};
    }

    Engine::Node& unit = NewNode("unit");
    // Must be declared after unit, because members are initialised in order of declaration and
    // this one adds a component to that node.
    SkeletonAnimation& skeleton =
        unit.AddComponent<SkeletonAnimation>(SkeletonData::Unit(), Look());
};

TEST_F(SkeletonAnimations, AdvancesTheFirstTrackWithScaledFrameTime) {
    skeleton.AnimationState().SetAnimation(0, "walking", true);
    // 30 frames of 1/60 second bring the track to 0.5 seconds. With the time scale at 0, the next
    // 30 add nothing.
    engine.RunFrames(30, Frame);
    EXPECT_NEAR(skeleton.AnimationState().GetCurrent(0)->TrackTime(), 0.5f, 1e-5f);
    engine.GetClock().SetTimeScale(0.0f);
    engine.RunFrames(30, Frame);
    EXPECT_NEAR(skeleton.AnimationState().GetCurrent(0)->TrackTime(), 0.5f, 1e-5f);
}

TEST_F(SkeletonAnimations, SkeletonScaleAndNodeScaleFlipTheFacing) {
    const auto [eyeRight, headRight] = EyeAndHead();
    EXPECT_GT(eyeRight, headRight);

    // Mirroring keeps the distance between eye and head centre and changes only its sign, hence
    // the swapped operands below.
    skeleton.Skeleton().SetScaleX(-1);
    const auto [eyeLeft, headLeft] = EyeAndHead();
    EXPECT_LT(eyeLeft, headLeft);
    EXPECT_FLOAT_EQ(eyeLeft - headLeft, headRight - eyeRight);

    unit.SetLocalScale({-1, 1, 1});  // flipped twice: right again
    const auto [eyeBack, headBack] = EyeAndHead();
    EXPECT_FLOAT_EQ(eyeBack - headBack, eyeRight - headRight);
}

TEST_F(SkeletonAnimations, DrawsTheFigureAboveItsFeetInItsColoursWithTheFill) {
    // One unit down puts the feet at 480 + 96 = 576 px. Screen y grows downwards, so Bottom()
    // limits the feet and y limits the head, at 576 - 124.8 = 451.2.
    unit.SetLocalPosition({0, -1, 0});
    const auto& plain = Render().Commands();
    ASSERT_GT(plain.size(), 8u);
    for (const DrawCommand& command : plain) {
        const Render::Rect bounds = Render::Bounds(command.shape);
        EXPECT_LE(bounds.Bottom(), 576.0f + 10.0f);  // nothing far below the feet
        EXPECT_GE(bounds.y, 576.0f - 96.0f * 1.3f);  // nor far above the head
    }
    skeleton.Skeleton().SetColor(Color{1, 1, 1, 0.5f});
    skeleton.SetFillColor(Color::White);
    // Phase 1 replaces red, green and blue in every part, while the alpha of 0.5 still comes from
    // the skeleton's colour.
    skeleton.SetFillPhase(1.0f);
    for (const DrawCommand& command : Render().Commands())
        EXPECT_EQ(command.color, (Color{1, 1, 1, 0.5f}));  // a full white flash, half seen
}

TEST(SkeletonPoses, WalkingSwingsTheLegsInOppositePhase) {
    const SkeletonLook look;
    // The two samples lie half a cycle apart, so the feet trade places. In a pose y grows upwards,
    // unlike on the screen.
    const SkeletonPose quarter = SkeletonPose::Compute(look, "walking", 0.25f);
    const SkeletonPose threeQuarters = SkeletonPose::Compute(look, "walking", 0.75f);
    EXPECT_EQ(quarter.motion, SkeletonPose::Motion::Walk);
    EXPECT_GT(quarter.frontFoot.x, quarter.backFoot.x);
    EXPECT_LT(threeQuarters.frontFoot.x, threeQuarters.backFoot.x);
    EXPECT_GT(quarter.frontFoot.y, 0.0f);  // the swinging foot lifts
}

TEST(SkeletonPoses, ArchersHoldTheBowOutInFront) {
    SkeletonLook archer;
    archer.weaponKind = SkeletonWeapon::Bow;
    // At 0.5 an attack with the default look has its hand above the head, as the next test shows.
    // With a bow the hand must stay below it, in front of the shoulder.
    for (const char* animation : {"idle", "walking", "attack"}) {
        const SkeletonPose pose = SkeletonPose::Compute(archer, animation, 0.5f);
        EXPECT_GT(pose.frontHand.x - pose.frontShoulder.x, 0.25f) << animation;
        EXPECT_LT(pose.frontHand.y, pose.headCentre.y) << animation;
    }
}

TEST(SkeletonPoses, AttackRaisesTheArmThenStrikesForward) {
    const SkeletonLook look;
    const SkeletonPose start = SkeletonPose::Compute(look, "attack", 0.0f);
    const SkeletonPose windUp = SkeletonPose::Compute(look, "attack", 0.5f);
    const SkeletonPose strike = SkeletonPose::Compute(look, "attack", 0.62f);
    EXPECT_GT(windUp.frontHand.y, windUp.headCentre.y);  // over the head at the hit moment's start
    EXPECT_LT(strike.frontHand.y, windUp.frontHand.y);
    EXPECT_GT(strike.bodyCentre.x, start.bodyCentre.x);  // lunging forward
    // Motions are chosen by more than one exact name: "heavy_attack" counts as an attack and "run"
    // as a walk.
    EXPECT_EQ(SkeletonPose::MotionOf("heavy_attack"), SkeletonPose::Motion::Attack);
    EXPECT_EQ(SkeletonPose::MotionOf("run"), SkeletonPose::Motion::Walk);
    EXPECT_EQ(SkeletonPose::MotionOf("idle"), SkeletonPose::Motion::Idle);
}

}  // namespace
}  // namespace Qor::Platform::World
