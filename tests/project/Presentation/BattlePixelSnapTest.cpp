#include "project/Presentation/Game/BattlePixelSnap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "tests/platform/world/WorldTestSupport.h"

namespace Qor::Falvenor::Game::Presentation {
namespace {

using Platform::Vector3;

// A unit's node under the battle camera's snap (96 pixels a unit), its drawing on a view below.
class BattlePixelSnapTest : public Platform::World::Testing::WorldTest {
protected:
    BattlePixelSnapTest() {
        // As a template's copy is made: the snap is set before the view is first enabled.
        view.SetActive(false);
        view.AddComponent<PixelSnappedView>().SetSnap(&snap);
        view.SetActive(true);
        unit.SetLocalPosition({0.3f, -0.2f, 0.0f});
    }

    // The scale the view is drawn at after a frame with the unit at `scale`.
    Vector3 DrawnAt(Vector3 scale) {
        unit.SetLocalScale(scale);
        engine.Step(Frame);
        return view.LossyScale();
    }

    BattlePixelSnap& snap = cameraNode.AddComponent<BattlePixelSnap>();
    Platform::Engine::Node& unit = NewNode("Unit");
    Platform::Engine::Node& view = NewNode("View", &unit);
};

#define EXPECT_SCALE(actual, expectedX, expectedY) \
    do {                                           \
        const Vector3 drawn = (actual);            \
        EXPECT_NEAR(drawn.x, (expectedX), 1e-5f);  \
        EXPECT_NEAR(drawn.y, (expectedY), 1e-5f);  \
    } while (false)

TEST_F(BattlePixelSnapTest, AShrinkingUnitIsDrawnAtItsScaleRoundedUpToAnEighth) {
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(1.0f)), 1.0f, 1.0f);
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(1.0f)), 1.0f, 1.0f);  // held still: the reference
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(0.93f)), 1.0f, 1.0f);
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(0.8f)), 0.875f, 0.875f);
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(0.75f)), 0.75f, 0.75f);
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(0.3f)), 0.375f, 0.375f);
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(0.01f)), 0.125f, 0.125f);
    // Once the scale holds still it is drawn as it is.
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(0.01f)), 0.01f, 0.01f);
}

TEST_F(BattlePixelSnapTest, StepsAreTakenOfTheScaleTheUnitLastHeldOnEachAxis) {
    DrawnAt({1.5f, 0.8f, 1.0f});
    DrawnAt({1.5f, 0.8f, 1.0f});
    // 0.7 of 1.5 and 0.45 of 0.8, up to 6/8 and 4/8 of them.
    EXPECT_SCALE(DrawnAt({1.05f, 0.36f, 1.0f}), 1.125f, 0.4f);
    EXPECT_SCALE(DrawnAt({1.5f, 0.8f, 1.0f}), 1.5f, 0.8f);
}

TEST_F(BattlePixelSnapTest, AUnitThatNeverHeldStillOrHasNoScaleIsDrawnAsItIs) {
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(0.9f)), 0.9f, 0.9f);
    EXPECT_SCALE(DrawnAt(Vector3::Uniform(0.7f)), 0.7f, 0.7f);
    DrawnAt(Vector3::Uniform(0.7f));
    EXPECT_SCALE(DrawnAt({0.0f, 0.5f, 1.0f}), 0.0f, 0.5f);
    // A flipped unit is drawn as it is too.
    DrawnAt(Vector3::Uniform(1.0f));
    DrawnAt(Vector3::Uniform(1.0f));
    EXPECT_SCALE(DrawnAt({-0.6f, 0.6f, 1.0f}), -0.6f, 0.625f);
}

TEST_F(BattlePixelSnapTest, AViewLeftByTheSnapIsDrawnAtItsParentsScaleAndPlace) {
    DrawnAt(Vector3::Uniform(1.0f));
    DrawnAt(Vector3::Uniform(1.0f));
    DrawnAt(Vector3::Uniform(0.6f));
    ASSERT_NE(view.LocalScale(), Vector3::Uniform(1.0f));
    view.GetComponent<PixelSnappedView>()->SetEnabled(false);
    EXPECT_EQ(view.LocalScale(), Vector3::Uniform(1.0f));
    EXPECT_EQ(view.LocalPosition(), Vector3{});
    EXPECT_EQ(snap.ViewCount(), 0u);
}

TEST_F(BattlePixelSnapTest, TheViewIsDrawnOnTheWholePixelNearestItsUnit) {
    DrawnAt(Vector3::Uniform(1.0f));
    const Vector3 place = view.Position();
    EXPECT_FLOAT_EQ(place.x * PixelsPerUnit, std::round(0.3f * PixelsPerUnit));
    EXPECT_FLOAT_EQ(place.y * PixelsPerUnit, std::round(-0.2f * PixelsPerUnit));
    EXPECT_EQ(unit.LocalPosition(), (Vector3{0.3f, -0.2f, 0.0f}));
}

}  // namespace
}  // namespace Qor::Falvenor::Game::Presentation
