/*
 * Checks how circle colliders attached to scene nodes enter, follow and leave a physics world. The
 * fixture holds an engine, a scene and a physics system; tests add colliders to nodes and compare
 * the references an overlap query returns, order included, with those expected. Radius, offset,
 * enabling and activation show in the next query, but a node's new position reaches the world only
 * at an engine step or a SyncTransforms call. Destroying a node also needs a step before its
 * collider is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2DSystem.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Physics2D {
namespace {

using Engine::Node;

// What a query result is looked up for: a component of the collider's node, by interface.
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual int Id() const = 0;
};

class Target final : public Engine::Component, public ITarget {
public:
    explicit Target(int id) : id(id) {}
    int Id() const override { return id; }

private:
    int id;
};

// Runs a query during the Update phase, as game logic does.
class Querier final : public Engine::Component {
public:
    std::function<void()> onUpdate;

protected:
    void OnUpdate() override {
        // Calling a std::function that holds nothing throws std::bad_function_call, so a component
        // whose callback was not set is skipped.
        if (onUpdate) onUpdate();
    }
};

class ColliderComponents : public ::testing::Test {
protected:
    using Refs = std::vector<ColliderRef>;

    Refs Query(Vector2 centre, float radius) {
        Refs results;
        physics->World().OverlapCircle(centre, radius, results);
        return results;
    }

    Node& NewNode(const char* name, Vector3 position = {}) {
        Node& node = main.CreateRoot(name);
        node.SetLocalPosition(position);
        return node;
    }

    // Members are built top down and destroyed bottom up, so the physics system, which is made
    // from the engine, goes before it.
    Engine::Engine engine{std::make_shared<Tasks::ManualRealTimeClock>()};
    Engine::Scene main = engine.CreateScene("Main");
    // Held by pointer so that a test can destroy the system while the engine and its nodes live
    // on.
    std::unique_ptr<Physics2DSystem> physics = std::make_unique<Physics2DSystem>(engine);
};

TEST_F(ColliderComponents, AreRegisteredExactlyWhileActiveAndEnabled) {
    Node& node = NewNode("unit", {3, 4, 0});
    auto& collider = node.AddComponent<CircleCollider2D>(*physics, 0.5f);
    EXPECT_EQ(Query({3, 4}, 0), Refs{collider.Ref()});
    collider.SetEnabled(false);
    EXPECT_TRUE(Query({3, 4}, 1).empty());
    collider.SetEnabled(true);
    node.SetActive(false);
    EXPECT_TRUE(Query({3, 4}, 1).empty());
    // The collider itself is still enabled here; an inactive node alone is enough to take it out
    // of the system's count.
    EXPECT_EQ(physics->ComponentCount(), 0u);
    node.SetActive(true);
    EXPECT_EQ(Query({3, 4}, 1), Refs{collider.Ref()});
    node.Destroy();
    engine.Step(1.0f / 60);  // destruction happens at the end of the frame
    EXPECT_TRUE(Query({3, 4}, 1).empty());
    EXPECT_EQ(physics->ComponentCount(), 0u);
}

TEST_F(ColliderComponents, ComeInTheOrderTheyWereEnabled) {
    Node& first = NewNode("first", {0, 0, 0});
    Node& second = NewNode("second", {1, 0, 0});
    auto& a = first.AddComponent<CircleCollider2D>(*physics, 0.5f);
    auto& b = second.AddComponent<CircleCollider2D>(*physics, 0.5f);
    EXPECT_EQ(Query({0.5f, 0}, 1), (Refs{a.Ref(), b.Ref()}));
    // Leaving and coming back makes a new registration, so the collider goes behind b although it
    // was added first.
    first.SetActive(false);
    first.SetActive(true);
    EXPECT_EQ(Query({0.5f, 0}, 1), (Refs{b.Ref(), a.Ref()}));
}

TEST_F(ColliderComponents, FollowTheirNodesBeforeEachUpdate) {
    Node& unit = NewNode("unit", {0, 0, 0});
    auto& collider = unit.AddComponent<CircleCollider2D>(*physics, 0.5f);
    auto& querier = NewNode("logic").AddComponent<Querier>();
    Refs seenInUpdate;
    // Each step overwrites the list, so it holds what the latest Update saw. On the first step the
    // collider is 10 units away and the radii add up to 1, so nothing is found.
    querier.onUpdate = [&] { seenInUpdate = Query({10, 0}, 0.5f); };
    engine.Step(1.0f / 60);
    EXPECT_TRUE(seenInUpdate.empty());

    unit.SetLocalPosition({10, 0, 0});
    EXPECT_EQ(Query({0, 0}, 0.5f), Refs{collider.Ref()});  // not synchronised yet
    engine.Step(1.0f / 60);
    EXPECT_EQ(seenInUpdate, Refs{collider.Ref()});  // synchronised at the early update

    unit.SetLocalPosition({20, 0, 0});
    physics->SyncTransforms();  // by hand, for code that cannot wait
    EXPECT_EQ(Query({20, 0}, 0), Refs{collider.Ref()});
}

TEST_F(ColliderComponents, TakeTheirCircleFromTheNodesWorldTransform) {
    Node& parent = NewNode("parent", {10, 0, 0});
    parent.SetLocalRotation(90);  // the child's +x points up
    parent.SetLocalScale({2, -3, 1});
    Node& child = parent.CreateChild("child");
    child.SetLocalPosition({1, 0, 0});
    auto& collider = child.AddComponent<CircleCollider2D>(*physics, 0.5f, Vector2{1, 0});
    // Offset (1, 0) at local (1, 0): (2, 0) in the parent's space, scaled to (4, 0), turned a
    // quarter to (0, 4), moved to (10, 4). The radius takes the larger scale, |-3|.
    const Vector2 centre = collider.Collider().Centre();
    // The quarter turn can leave small rounding errors in the centre, hence a tolerance here; the
    // radius is just 0.5 times 3.
    EXPECT_NEAR(centre.x, 10.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(collider.Collider().Radius(), 1.5f);

    parent.SetLocalScale(Vector3::Uniform(0));  // shrunk away: a point at the parent's position
    physics->SyncTransforms();
    EXPECT_EQ(collider.Collider().Radius(), 0.0f);
    EXPECT_NEAR(collider.Collider().Centre().x, 10.0f, 1e-5f);
    EXPECT_NEAR(collider.Collider().Centre().y, 0.0f, 1e-5f);
}

TEST_F(ColliderComponents, AnswerForTheComponentsOfTheirNode) {
    Node& enemy = NewNode("enemy", {0, 0, 0});
    enemy.AddComponent<Target>(7);
    enemy.AddComponent<CircleCollider2D>(*physics, 0.5f);
    Node& rock = NewNode("rock", {0.5f, 0, 0});
    rock.AddComponent<CircleCollider2D>(*physics, 0.5f);
    CircleCollider bare(physics->World(), {0.25f, 0}, 0.5f);  // a collider with no component

    // Registration order fixes the indices used below: 0 is the enemy, 1 the rock, 2 the bare
    // collider. All three centres lie within half a unit of the query's.
    const Refs results = Query({0, 0}, 1);
    ASSERT_EQ(results.size(), 3u);
    const ITarget* target = CircleCollider2D::FindComponent<ITarget>(physics->World(), results[0]);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Id(), 7);
    EXPECT_EQ(CircleCollider2D::FindComponent<ITarget>(physics->World(), results[1]), nullptr);
    EXPECT_EQ(CircleCollider2D::FindComponent<ITarget>(physics->World(), results[2]), nullptr);
    // Ends the enemy's registration, so the old reference leads nowhere even though the node and
    // its Target still exist.
    enemy.SetActive(false);
    EXPECT_EQ(CircleCollider2D::FindComponent<ITarget>(physics->World(), results[0]), nullptr);
}

TEST_F(ColliderComponents, ChangeTheirCircleAtOnceWhileRegistered) {
    Node& node = NewNode("unit", {0, 0, 0});
    auto& collider = node.AddComponent<CircleCollider2D>(*physics, 0.5f);
    collider.SetRadius(2);
    EXPECT_EQ(Query({2, 0}, 0), Refs{collider.Ref()});
    // The circle now spans x from 3 to 7: the point at 7 touches its edge, and the point at -1,
    // which the circle covered before the offset, is outside.
    collider.SetOffset({5, 0});
    EXPECT_EQ(Query({7, 0}, 0), Refs{collider.Ref()});
    EXPECT_TRUE(Query({-1, 0}, 0).empty());
}

TEST_F(ColliderComponents, RefuseBadValues) {
    Node& node = NewNode("unit");
    EXPECT_THROW_MESSAGE(node.AddComponent<CircleCollider2D>(*physics, -1.0f),
                         ArgumentOutOfRangeException,
                         "The radius must be a finite number that is not negative");
    // A component whose constructor throws must not stay behind on its node.
    EXPECT_EQ(node.ComponentCount(), 0u);
    auto& collider = node.AddComponent<CircleCollider2D>(*physics, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW_MESSAGE(collider.SetRadius(nan), ArgumentOutOfRangeException,
                         "The radius must be a finite number that is not negative");
    EXPECT_THROW_MESSAGE(collider.SetOffset(Vector2{0, nan}), ArgumentException,
                         "The offset must have finite coordinates");
    // A refused value leaves the earlier one in place, so both properties still read as
    // constructed.
    EXPECT_EQ(collider.Radius(), 1.0f);
    EXPECT_EQ(collider.Offset(), (Vector2{0, 0}));
}

TEST_F(ColliderComponents, OutliveTheirSystemDetached) {
    Node& node = NewNode("unit", {1, 1, 0});
    auto& collider = node.AddComponent<CircleCollider2D>(*physics, 0.5f);
    physics.reset();
    EXPECT_FALSE(collider.Collider().IsRegistered());
    // Turning the node off and on would normally register the collider again; with its system gone
    // it has to stay unregistered without failing.
    node.SetActive(false);
    node.SetActive(true);
    engine.Step(1.0f / 60);  // the synchronisation hook is gone with the system
    EXPECT_FALSE(collider.Collider().IsRegistered());
    // The collider is destroyed after its system here, so its clean-up must not rely on the
    // system.
    node.Destroy();
    engine.Step(1.0f / 60);
}

}  // namespace
}  // namespace Qor::Platform::Physics2D
