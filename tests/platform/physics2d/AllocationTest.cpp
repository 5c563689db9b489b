#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "tests/support/AllocationCounter.h"

namespace Qor::Platform::Physics2D {
namespace {

using Qor::Testing::AllocationCount;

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

// Colliders that wander over ground far larger than they can cover at once: most walk alone
// across a 400 x 400 square, and a crowd follows a leader that crosses it, so cells are made on
// new ground, left empty, released and made again, full ones among them, all the time.
class RandomWalk {
public:
    RandomWalk() {
        for (int i = 0; i < WalkerCount + CrowdCount; ++i) {
            const Vector2 at{Uniform(0, Side), Uniform(0, Side)};
            colliders.push_back(std::make_unique<CircleCollider>(world, at, 0.5f));
            headings.push_back(Uniform(0, 6.2831853f));
        }
    }

    // One frame: every collider moves, then a few queries run.
    void Step() {
        leader = Walk(leader, leaderHeading, 0.3f);
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            CircleCollider& collider = *colliders[i];
            if (i < WalkerCount) {
                collider.SetCentre(Walk(collider.Centre(), headings[i], 0.4f));
            } else {
                // A crowd member keeps to a spot 1 to 4 units from the leader.
                const float angle = headings[i];
                const float reach = 1.0f + 0.5f * static_cast<float>(i % 7);
                collider.SetCentre({leader.x + reach * std::cos(angle) + Uniform(-0.3f, 0.3f),
                                    leader.y + reach * std::sin(angle) + Uniform(-0.3f, 0.3f)});
            }
        }
        for (std::size_t q = 0; q < 8; ++q)
            world.OverlapCircle(colliders[q * colliders.size() / 8]->Centre(), 2.0f, results);
        world.OverlapCircle(leader, 3.0f, results);
        found += results.size();
    }

    PhysicsWorld2D world;
    std::size_t found = 0;  // colliders the leader's queries found

private:
    static constexpr int WalkerCount = 400;
    static constexpr int CrowdCount = 100;
    static constexpr float Side = 400.0f;

    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    }

    // A step along `heading`, which drifts a little each step and turns back at the square's edge.
    Vector2 Walk(Vector2 at, float& heading, float stride) {
        heading += Uniform(-0.3f, 0.3f);
        Vector2 next{at.x + stride * std::cos(heading), at.y + stride * std::sin(heading)};
        if (next.x < 0 || next.x > Side || next.y < 0 || next.y > Side) {
            heading += 3.1415927f;
            next = {std::clamp(next.x, 0.0f, Side), std::clamp(next.y, 0.0f, Side)};
        }
        return next;
    }

    std::mt19937 random{41};
    std::vector<std::unique_ptr<CircleCollider>> colliders;
    std::vector<float> headings;
    Vector2 leader{200, 200};
    float leaderHeading = 0.7f;
    std::vector<ColliderRef> results;
};

TEST(SteadyState, ARandomWalkOverNewGroundAllocatesNothingOnceWarm) {
    RandomWalk walk;
    for (int step = 0; step < 1000; ++step) walk.Step();  // the result list and scratch space grow
    std::size_t releases = 0;
    std::size_t cellCount = walk.world.CellCount();
    const std::size_t before = AllocationCount();
    for (int step = 0; step < 10000; ++step) {
        walk.Step();
        if (walk.world.CellCount() < cellCount) ++releases;
        cellCount = walk.world.CellCount();
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_GE(releases, 10u);          // the walk kept leaving cells behind and making new ones
    EXPECT_GE(walk.found, 10u * 100);  // and the crowd went with the leader
}

// Moves allocate nothing from the first one on: registering made room for every cell and cell
// list the colliders can need, however they gather.
TEST(SteadyState, GatheringAndScatteringOverNewGroundAllocateNothing) {
    PhysicsWorld2D world;
    std::vector<std::unique_ptr<CircleCollider>> colliders;
    for (int i = 0; i < 300; ++i)
        colliders.push_back(
            std::make_unique<CircleCollider>(world, Vector2{static_cast<float>(i) * 3, 0}, 0.5f));
    const std::size_t before = AllocationCount();
    for (int round = 0; round < 4; ++round) {
        const float far = static_cast<float>(round) * 10000.0f;
        for (auto& collider : colliders) collider->SetCentre({far + 0.5f, 0.5f});  // one cell
        for (std::size_t i = 0; i < colliders.size(); ++i)  // one cell each, on new ground
            colliders[i]->SetCentre({far + 100.0f, static_cast<float>(i) * 5});
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    std::vector<ColliderRef> results;
    world.OverlapCircle({30100, 0}, 0.5f, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], colliders[0]->Ref());
    for (auto& collider : colliders) collider->SetCentre({-7.5f, 7.5f});
    world.OverlapCircle({-7.5f, 7.5f}, 0, results);
    EXPECT_EQ(results.size(), colliders.size());
}

}  // namespace
}  // namespace Qor::Platform::Physics2D
