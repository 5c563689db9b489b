#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "tests/platform/physics2d/AllocationCounter.h"

namespace Qor::Platform::Physics2D {
namespace {

using Testing::AllocationCount;

TEST(SteadyState, QueriesAndMovesBackAndForthAllocateNothing) {
    PhysicsWorld2D world;
    std::vector<std::unique_ptr<CircleCollider>> colliders;
    for (int i = 0; i < 2000; ++i)
        colliders.push_back(std::make_unique<CircleCollider>(
            world, Vector2{static_cast<float>(i % 50) * 1.3f, static_cast<float>(i / 50) * 1.3f},
            0.5f));
    std::vector<ColliderRef> results;
    const auto round = [&](float offset) {
        for (int i = 0; i < 100; ++i) {
            colliders[static_cast<std::size_t>(i)]->SetCentre(
                {static_cast<float>(i) * 0.6f + offset, 3.0f + offset});
            world.OverlapCircle(
                {static_cast<float>(i % 10) * 6.0f, static_cast<float>(i / 10) * 5.0f}, 2.5f,
                results);
        }
    };
    round(0.0f);  // warms up the result list, the scratch space and the cells
    round(4.0f);
    const std::size_t before = AllocationCount();
    for (int repeat = 0; repeat < 5; ++repeat) {
        round(0.0f);
        round(4.0f);
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_FALSE(results.empty());
}

}  // namespace
}  // namespace Qor::Platform::Physics2D
