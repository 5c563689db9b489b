/*
 * Steps a follow rig by hand and reads the result from the orthographic camera it moves. Each step
 * asks a target provider for a position, applies offset, dead zone and damping, moves the shared
 * camera and then raises CameraUpdated. The tests cover the motion itself, targets that are
 * missing, not finite or throwing, snapping, and refused settings. The last ones place parallax
 * layers from the camera's x, first through the rig's event and then from a table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/camera/CameraFollowRig.h"
#include "platform/camera/Parallax.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Camera {
namespace {

struct RigFixture : ::testing::Test {
    // Shared with the rig, which moves it; the tests read the outcome here.
    std::shared_ptr<OrthographicCamera> camera = std::make_shared<OrthographicCamera>();
    std::optional<Vector2> target = Vector2{};

    // Declared after the target, so it is destroyed first: its provider reads that member through
    // `this`.
    std::unique_ptr<CameraFollowRig> madeRig;

    // A rig following `target`.
    CameraFollowRig& MakeRig(CameraFollowSettings settings) {
        madeRig = std::make_unique<CameraFollowRig>(camera, settings);
        // The provider reads the member anew at each call, so a test moves the target just by
        // assigning to it, and std::nullopt stands for no target.
        madeRig->SetTarget([this] { return target; });
        return *madeRig;
    }
};

using FollowRig = RigFixture;

TEST_F(FollowRig, WithoutDampingLooksAtTheTargetPlusOffsetAtOnce) {
    auto& rig = MakeRig({.damping = 0, .offset = {0, 1.5f}});
    target = Vector2{4, -2};
    rig.Step(1.0f / 60);
    // The offset is added to the target: y is -2 + 1.5 = -0.5.
    EXPECT_EQ(camera->Position(), (Vector2{4, -0.5f}));
}

TEST_F(FollowRig, ConvergesOnTheTargetWithoutOvershooting) {
    auto& rig = MakeRig({.damping = 0.25f});
    target = Vector2{10, -5};
    float lastDistance = std::hypot(10.0f, 5.0f);
    // 180 frames are 3 seconds, or 12 damping times of 0.25. What is left of the 11.18 units is
    // 11.18 * e^-12, about 0.00007, well within the final tolerance of 0.001.
    for (int frame = 0; frame < 180; ++frame) {
        rig.Step(1.0f / 60);
        const Vector2 at = camera->Position();
        ASSERT_LE(at.x, 10.0f);
        ASSERT_GE(at.y, -5.0f);
        const float distance = std::hypot(10.0f - at.x, -5.0f - at.y);
        // Strictly less, so a frame that stalls fails as well as one that moves away.
        ASSERT_LT(distance, lastDistance) << "frame " << frame;
        lastDistance = distance;
    }
    EXPECT_NEAR(camera->Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(camera->Position().y, -5.0f, 1e-3f);
}

// One damping time closes the distance by a factor of e, at any frame rate.
class FrameRates : public RigFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FrameRates, DoNotChangeTheMotion) {
    auto& rig = MakeRig({.damping = 0.5f});
    target = Vector2{8, 0};
    const int framesPerSecond = GetParam();
    // Half a second is exactly one damping time, so x should reach 8 * (1 - e^-1), about 5.057, at
    // each rate. The rates have to be even: an odd one would lose half a frame in the integer
    // division.
    for (int frame = 0; frame < framesPerSecond / 2; ++frame)
        rig.Step(1.0f / static_cast<float>(framesPerSecond));
    EXPECT_NEAR(camera->Position().x, 8.0f * (1.0f - std::exp(-1.0f)), 2e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRates, ::testing::Values(20, 30, 60, 144));

TEST_F(FollowRig, KeepsStillWhileTheTargetIsInTheDeadZone) {
    auto& rig = MakeRig({.damping = 0, .deadZone = {2, 1}});
    struct Move {
        Vector2 target;
        Vector2 camera;
    };
    // The moves run in order on one rig, so each expected position builds on the one before. The
    // zone reaches 2 to either side and 1 up and down. In the last move the camera is at x = 1
    // with its left edge at -1; the target at -4 is 3 beyond it, which takes the camera to -2.
    const Move moves[] = {
        {{1.5f, 0.5f}, {0, 0}},  // inside the zone
        {{2, -1}, {0, 0}},       // on its edge
        {{3, 0.5f}, {1, 0}},     // out to the right: the camera brings it back to the edge
        {{3, -2}, {1, -1}},      // and down
        {{0, 0}, {1, -1}},       // back inside the moved zone (on its top edge)
        {{-4, 0}, {-2, -1}},     // out to the left
    };
    for (const Move& move : moves) {
        target = move.target;
        rig.Step(1.0f / 60);
        EXPECT_EQ(camera->Position(), move.camera)
            << "target " << move.target.x << ", " << move.target.y;
    }
}

TEST_F(FollowRig, RaisesCameraUpdatedOnceAStepWithTheCameraInPlace) {
    auto& rig = MakeRig({.damping = 0});
    std::vector<Vector2> seen;
    // Records the camera's position inside the callback, which proves that the camera has already
    // moved when the event is raised.
    auto subscription = rig.CameraUpdated().Subscribe([&] { seen.push_back(camera->Position()); });
    target = Vector2{1, 1};
    rig.Step(0.016f);
    target = Vector2{2, 2};
    rig.Step(0.016f);
    target = std::nullopt;  // the target is gone: the camera stays, the step is still announced
    rig.Step(0.016f);
    rig.ClearTarget();
    // Neither a cleared target nor a step of zero length suppresses the event, hence the fourth
    // entry.
    rig.Step(0.0f);
    EXPECT_EQ(seen, (std::vector<Vector2>{{1, 1}, {2, 2}, {2, 2}, {2, 2}}));
}

TEST_F(FollowRig, IgnoresATargetPositionThatIsNotFinite) {
    auto& rig = MakeRig({.damping = 0});
    target = Vector2{3, 3};
    rig.Step(0.016f);
    target = Vector2{std::numeric_limits<float>::quiet_NaN(), 0};
    rig.Step(0.016f);
    // One bad coordinate discards the whole position: if the finite x were still used, the camera
    // would go to x = 0.
    target = Vector2{0, std::numeric_limits<float>::infinity()};
    rig.Step(0.016f);
    EXPECT_EQ(camera->Position(), (Vector2{3, 3}));
}

// The provider throws before the camera is touched, so the caller sees the original exception and
// the step leaves no trace.
TEST_F(FollowRig, LetsAProviderErrorThroughWithoutMovingOrAnnouncing) {
    CameraFollowRig rig(camera, {.damping = 0});
    int updates = 0;
    auto subscription = rig.CameraUpdated().Subscribe([&] { ++updates; });
    rig.SetTarget([]() -> std::optional<Vector2> { throw std::runtime_error("target broke"); });
    EXPECT_THROW(rig.Step(0.016f), std::runtime_error);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(camera->Position(), (Vector2{0, 0}));
}

TEST_F(FollowRig, SnapsToWhereItWouldSettleWithoutAnnouncing) {
    auto& rig = MakeRig({.damping = 2, .deadZone = {1, 0}, .offset = {0, 2}});
    int updates = 0;
    auto subscription = rig.CameraUpdated().Subscribe([&] { ++updates; });
    target = Vector2{10, 10};
    EXPECT_TRUE(rig.SnapToTarget());
    // Snapping skips the damping of 2 but keeps the dead zone and offset: x stops at the zone's
    // edge, 10 - 1 = 9, and y is 10 + 2 = 12 because the zone has no height.
    EXPECT_EQ(camera->Position(), (Vector2{9, 12}));
    EXPECT_EQ(updates, 0);
    target = std::nullopt;
    // Without a target there is nowhere to snap to, which the return value reports.
    EXPECT_FALSE(rig.SnapToTarget());
}

TEST_F(FollowRig, RefusesBadSettingsAndSteps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW_MESSAGE(CameraFollowRig(nullptr), ArgumentNullException, "Value cannot be null.");
    CameraFollowRig rig(camera);
    EXPECT_THROW_MESSAGE(rig.SetSettings({.damping = -1}), ArgumentOutOfRangeException,
                         "The damping must be a finite number that is not negative");
    EXPECT_THROW_MESSAGE(rig.SetSettings({.damping = nan}), ArgumentOutOfRangeException,
                         "The damping must be a finite number that is not negative");
    EXPECT_THROW_MESSAGE(rig.SetSettings({.deadZone = Vector2{-1, 0}}), ArgumentOutOfRangeException,
                         "The dead zone must have finite sizes that are not negative");
    EXPECT_THROW_MESSAGE(rig.SetSettings({.offset = Vector2{nan, 0}}), ArgumentException,
                         "The offset must have finite coordinates");
    // Still the default damping: a refused call leaves the earlier settings in place.
    EXPECT_EQ(rig.Settings().damping, 0.25f);
    EXPECT_THROW(rig.Step(-0.01f), ArgumentOutOfRangeException);
    EXPECT_THROW(rig.Step(nan), ArgumentOutOfRangeException);
}

// A background layer that follows the rig's announcements, as a parallax presenter does.
TEST_F(FollowRig, DrivesParallaxLayersOnceAFrameAfterMoving) {
    auto& rig = MakeRig({.damping = 0});
    const Vector3 start{10, 5, 7};
    Vector3 layer = start;
    int moves = 0;
    auto subscription = rig.CameraUpdated().Subscribe([&] {
        // The layer covers half of the camera's distance from the layer's start: 10 + (30 - 10) *
        // 0.5 = 20.
        layer = ParallaxLayerPosition(start, camera->Position().x, 0.5f);
        ++moves;
    });
    target = Vector2{30, 3};
    rig.Step(0.016f);
    EXPECT_EQ(layer, (Vector3{20, 5, 7}));
    EXPECT_EQ(moves, 1);
}

// The layer's start is fixed at x = 10 in the test, so a row holds only what varies.
struct ParallaxCase {
    float cameraX;
    float strength;
    float layerX;
};

class ParallaxLayers : public ::testing::TestWithParam<ParallaxCase> {};

TEST_P(ParallaxLayers, MoveOnlyHorizontallyByTheirStrength) {
    const auto& c = GetParam();
    EXPECT_EQ(ParallaxLayerPosition({10, 5, 7}, c.cameraX, c.strength), (Vector3{c.layerX, 5, 7}));
}

// With the camera to the left the shift is negative: 10 + (-10 - 10) * 0.25 = 5. The comparison is
// exact, so at strength 1 the layer must land on the camera's x itself, without the rounding that
// adding a difference back to the start can bring.
INSTANTIATE_TEST_SUITE_P(Strengths, ParallaxLayers,
                         ::testing::Values(ParallaxCase{30, 0.5f, 20},     // halfway behind
                                           ParallaxCase{30, 0, 10},        // fixed in the world
                                           ParallaxCase{30, 1, 30},        // fixed to the camera
                                           ParallaxCase{-10, 0.25f, 5},    // camera to the left
                                           ParallaxCase{10, 0.5f, 10},     // camera at the start
                                           ParallaxCase{0.1f, 1, 0.1f}));  // exact at strength 1

}  // namespace
}  // namespace Qor::Platform::Camera
