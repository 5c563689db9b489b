/*
 * Checks where a node sits: its placement in the world through its parent, what changes when it
 * gets another parent, and its order among its siblings. Two tables cover the placements and the
 * sibling moves, and single tests cover reparenting, a zero scale, cycles and root order. Vectors
 * are compared with a tolerance, while names, indexes and lifecycle calls must match exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Engine {
namespace {

using Testing::EngineTest;
using Testing::Events;

// Sines and cosines of angles such as 90 are not exact in floating point, so each axis gets a
// small tolerance.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A parent's placement, a point in the child's local space, and where it lands in the world.
struct PlacementCase {
    const char* name;
    Vector3 parentPosition;
    // In degrees, turning x towards y and leaving z alone: a 90 turn takes (1, 0, 2) to (0, 1, 2).
    float parentRotation;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 world;
};

class WorldPlacement : public EngineTest, public ::testing::WithParamInterface<PlacementCase> {};

// Tests one row in three directions: from local to world, back through the parent's inverse, and
// by setting the world position and reading the local one.
TEST_P(WorldPlacement, ChainsTheLocalTransformsAndMapsBack) {
    const auto& c = GetParam();
    Node& parent = NewNode("parent");
    parent.SetLocalPosition(c.parentPosition);
    parent.SetLocalRotation(c.parentRotation);
    parent.SetLocalScale(c.parentScale);
    Node& child = NewNode("child", &parent);
    child.SetLocalPosition(c.childLocal);
    ExpectNear(child.Position(), c.world);
    ExpectNear(parent.InverseTransformPoint(c.world), c.childLocal);
    // The child is already there, so a correct setter leaves its local position as it was.
    child.SetPosition(c.world);
    ExpectNear(child.LocalPosition(), c.childLocal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorldPlacement,
    ::testing::Values(PlacementCase{"Identity", {}, 0, {1, 1, 1}, {3, 4, 5}, {3, 4, 5}},
                      PlacementCase{"Translated", {10, -2, 1}, 0, {1, 1, 1}, {3, 4, 5}, {13, 2, 6}},
                      PlacementCase{"RotatedQuarterTurn", {}, 90, {1, 1, 1}, {1, 0, 2}, {0, 1, 2}},
                      PlacementCase{"ScaledPerAxis", {}, 0, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
                      // Scale first, then rotate, then translate: (1,2) scaled to (2,4), turned a
                      // half turn to (-2,-4), moved by (5,5).
                      PlacementCase{"AllThree", {5, 5, 0}, 180, {2, 2, 1}, {1, 2, 0}, {3, 1, 0}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(EngineTest, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
    Node& parent = NewNode("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    Node& kept = NewNode("kept");
    kept.SetLocalPosition({10, 4, 0});
    kept.SetLocalRotation(30);
    kept.SetLocalScale({4, 4, 1});
    // Keeps the world placement by default. The offset from the parent is (0, 4); turned back by
    // 90 it is (4, 0), and divided by the scale 2 it is (2, 0). The local rotation becomes 30 - 90
    // = -60 and the local scale 4 / 2 = 2.
    kept.SetParent(&parent);
    ExpectNear(kept.Position(), {10, 4, 0});
    ExpectNear(kept.LocalPosition(), {2, 0, 0});
    EXPECT_NEAR(kept.LocalRotation(), -60.0f, 1e-4f);
    EXPECT_NEAR(kept.Rotation(), 30.0f, 1e-4f);
    ExpectNear(kept.LocalScale(), {2, 2, 1});
    ExpectNear(kept.LossyScale(), {4, 4, 1});

    Node& local = NewNode("local");
    local.SetLocalPosition({1, 0, 0});
    // With false the local values stay and the node moves in the world: (1, 0) is scaled to (2,
    // 0), turned to (0, 2) and shifted by 10 along x.
    local.SetParent(&parent, false);
    ExpectNear(local.LocalPosition(), {1, 0, 0});
    ExpectNear(local.Position(), {10, 2, 0});

    // Makes the node a root again, whose local position equals its world position.
    kept.SetParent(nullptr);
    ExpectNear(kept.LocalPosition(), {10, 4, 0});
    EXPECT_EQ(kept.Parent(), nullptr);
}

TEST_F(EngineTest, AnAxisScaledByZeroMapsBackToZero) {
    Node& flat = NewNode("flat");
    flat.SetLocalScale({1, 0, 1});
    // Dividing 7 by the zero scale would give infinity; that axis yields 0 instead, and the other
    // two are mapped as usual.
    ExpectNear(flat.InverseTransformPoint({3, 7, 1}), {3, 0, 1});
}

TEST_F(EngineTest, SetParentRefusesACycleAndFollowsTheNewAncestorsActivity) {
    Node& a = NewNode("a");
    Node& b = NewNode("b", &a);
    // Node b already hangs under a, so accepting this would cut both off from the roots in a loop.
    EXPECT_THROW_MESSAGE(a.SetParent(&b), InvalidOperationException,
                         "Node \"a\" cannot be a child of itself or of its descendant \"b\".");
    EXPECT_THROW(a.SetParent(&a), InvalidOperationException);

    Node& off = NewNode("off");
    off.SetActive(false);
    AddProbe(b, "p");
    Take();
    // Moving under an inactive parent disables the probe, but b's own flag stays on. That is why
    // moving it back to a is enough to enable it again, without a second create.
    b.SetParent(&off);
    EXPECT_FALSE(b.ActiveInHierarchy());
    EXPECT_TRUE(b.ActiveSelf());
    b.SetParent(&a);
    EXPECT_EQ(Take(), (Events{"p.disable", "p.enable"}));
}

struct SiblingCase {
    const char* name;
    // Index of the node to move in the starting order a, b, c, d.
    std::size_t moved;
    std::size_t to;  // SIZE_MAX: SetAsLastSibling; 0 with `first`: SetAsFirstSibling
    std::string order;
};

class SiblingOrder : public EngineTest, public ::testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingOrder, MovesOneNodeAndKeepsTheOthersInOrder) {
    const auto& c = GetParam();
    Node& parent = NewNode("parent");
    for (const char* name : {"a", "b", "c", "d"}) NewNode(name, &parent);
    Node& moved = parent.Child(c.moved);
    if (c.to == SIZE_MAX) {
        moved.SetAsLastSibling();
    } else {
        // The index is the node's place once it has been taken out: moving a to 2 leaves b, c, d
        // and gives "bcad". An index past the end, such as 99, puts the node last.
        moved.SetSiblingIndex(c.to);
    }
    std::string order;
    for (Node* child : parent.Children()) order += child->Name();
    EXPECT_EQ(order, c.order);
    // Names are one letter long, so a name's offset in the string equals the node's index.
    EXPECT_EQ(moved.SiblingIndex(), order.find(moved.Name()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SiblingOrder,
    ::testing::Values(SiblingCase{"Forward", 0, 2, "bcad"}, SiblingCase{"Backward", 3, 1, "adbc"},
                      SiblingCase{"PastTheEnd", 1, 99, "acdb"},
                      SiblingCase{"Last", 0, SIZE_MAX, "bcda"}, SiblingCase{"First", 2, 0, "cabd"},
                      SiblingCase{"InPlace", 1, 1, "abcd"}),
    [](const ::testing::TestParamInfo<SiblingCase>& info) { return info.param.name; });

TEST_F(EngineTest, RootsKeepTheirOrderInTheScene) {
    Node& a = NewNode("a");
    Node& b = NewNode("b");
    Node& c = NewNode("c");
    // Moves the last root to the front, which shifts a from index 0 to 1 and keeps it ahead of b.
    c.SetAsFirstSibling();
    EXPECT_EQ(main.RootNodes(), (std::vector<Node*>{&c, &a, &b}));
    EXPECT_EQ(a.SiblingIndex(), 1u);
    // The node has no children, so even index 0 is out of range and throws, whereas a search by
    // name answers with null.
    EXPECT_THROW(a.Child(0), ArgumentOutOfRangeException);
    EXPECT_EQ(a.FindChild("x"), nullptr);
}

}  // namespace
}  // namespace Qor::Platform::Engine
