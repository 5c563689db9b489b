/*
 * Maps points from a node's own space to the world through chains of moved, turned and scaled
 * nodes, and checks that mirroring is told correctly. Each table row is built into a chain under
 * the fixture's scene, and its last node is then asked for its matrix, its flip, its facing sign
 * and its own point mapping, which must all agree. A separate test on a single node writes the
 * flip and reads back the scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/world/WorldTransform.h"
#include "tests/platform/world/WorldTestSupport.h"

namespace Qor::Platform::World {
namespace {

// One level of a node chain, root first.
struct Level {
    Vector2 position;
    float rotation;
    Vector2 scale;
};

struct TransformCase {
    const char* name;
    std::vector<Level> chain;
    Vector2 local;  // a point of the last node's space
    Vector2 world;  // where it lands
    bool flipped;   // the drawing is mirrored left to right
};

class WorldTransformTable : public Testing::WorldTest,
                            public ::testing::WithParamInterface<TransformCase> {
protected:
    Engine::Node& Build(const std::vector<Level>& chain) {
        Engine::Node* at = nullptr;
        for (const Level& level : chain) {
            // A null parent makes the first level a scene root, and each later level hangs under
            // the one before, so the pointer ends at the deepest node. A chain needs at least one
            // level, because the pointer is dereferenced after the loop.
            at = &NewNode("level", at);
            at->SetLocalPosition({level.position.x, level.position.y, 0.0f});
            at->SetLocalRotation(level.rotation);
            at->SetLocalScale({level.scale.x, level.scale.y, 1.0f});
        }
        return *at;
    }
};

TEST_P(WorldTransformTable, MapsPointsAndTellsTheFlip) {
    const TransformCase& c = GetParam();
    Engine::Node& node = Build(c.chain);
    const Vector2 mapped = WorldMatrix(node).Apply(c.local);
    EXPECT_NEAR(mapped.x, c.world.x, 1e-5f);
    EXPECT_NEAR(mapped.y, c.world.y, 1e-5f);
    EXPECT_EQ(IsFlippedX(node), c.flipped);
    EXPECT_EQ(FacingSign(node), c.flipped ? -1.0f : 1.0f);
    // The same rule as the node's own mapping.
    const Vector3 byNode = node.TransformPoint({c.local.x, c.local.y, 0.0f});
    EXPECT_NEAR(byNode.x, mapped.x, 1e-5f);
    EXPECT_NEAR(byNode.y, mapped.y, 1e-5f);
}

TransformCase Case(const char* name, std::vector<Level> chain, Vector2 local, Vector2 world,
                   bool flipped) {
    return {name, std::move(chain), local, world, flipped};
}

// RotatedScaledParent traced: the child's offset (1, 0) is doubled to (2, 0), turned 90 degrees to
// (0, 2) and moved by (10, 0) to (10, 2). ParentFlipMirrorsChildOffset: offset 1 plus local 1
// gives 2, mirrored to -2, and 5 - 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Chains, WorldTransformTable,
    ::testing::Values(
        Case("Translated", {{{2, 3}, 0, {1, 1}}}, {1, 0}, {3, 3}, false),
        Case("FlippedByNegativeX", {{{2, 3}, 0, {-1, 1}}}, {1, 0}, {1, 3}, true),
        Case("FlipKeepsUp", {{{0, 0}, 0, {-2, 2}}}, {0.5f, 1}, {-1, 2}, true),
        Case("TwoFlipsCancel", {{{0, 0}, 0, {-1, 1}}, {{0, 0}, 0, {-1, 1}}}, {1, 0}, {1, 0}, false),
        Case("ParentFlipMirrorsChildOffset", {{{5, 0}, 0, {-1, 1}}, {{1, 0}, 0, {1, 1}}}, {1, 0},
             {3, 0}, true),
        Case("QuarterTurnIsExact", {{{0, 0}, 90, {1, 1}}}, {1, 0}, {0, 1}, false),
        Case("NegativeYHalfTurnIsAHorizontalFlip", {{{0, 0}, 180, {1, -1}}}, {1, 1}, {-1, 1}, true),
        Case("RotatedScaledParent", {{{10, 0}, 90, {2, 2}}, {{1, 0}, 0, {1, 1}}}, {0, 0}, {10, 2},
             false),
        Case("FlippedParentTurnsChildRotation", {{{0, 0}, 0, {-1, 1}}, {{0, 0}, 90, {1, 1}}},
             {1, 0}, {0, 1}, true),
        Case("ZeroScaleCollapses", {{{4, 4}, 30, {0, 0}}}, {3, 7}, {4, 4}, false)),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return info.param.name; });

using WorldTransformFlip = Testing::WorldTest;

TEST_F(WorldTransformFlip, SetFlipXKeepsTheSizeAndOtherAxes) {
    Engine::Node& node = NewNode("unit");
    node.SetLocalScale({2, 3, 4});
    SetFlipX(node, true);
    EXPECT_EQ(node.LocalScale(), (Vector3{-2, 3, 4}));
    // Asking for the same flip twice must not toggle it: x stays -2 and does not return to 2.
    SetFlipX(node, true);
    EXPECT_EQ(node.LocalScale(), (Vector3{-2, 3, 4}));
    EXPECT_TRUE(IsFlippedX(node));
    SetFlipX(node, false);
    EXPECT_EQ(node.LocalScale(), (Vector3{2, 3, 4}));
    EXPECT_FALSE(IsFlippedX(node));
}

}  // namespace
}  // namespace Qor::Platform::World
