/*
 * Checks how components are found on a node, below it and above it, and when weak handles stop
 * reaching an object. The lookup tests share one tree with active, inactive and disabled parts;
 * its markers carry tags, so a result can be compared as a list of strings. Both groups depend on
 * destruction being deferred: an object that was told to go is still found until Step ends the
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/WeakRef.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Engine {
namespace {

using Testing::EngineTest;

// An interface that components implement beside their component class.
class IMarker {
public:
    // IMarker does not derive from Component, so asking a node for it tests matching by interface
    // and not by component class.
    virtual ~IMarker() = default;
    virtual std::string Tag() const = 0;
};

class Marker : public Component, public IMarker {
public:
    explicit Marker(std::string tag) : tag(std::move(tag)) {}
    std::string Tag() const override { return tag; }

private:
    std::string tag;
};

// Does not implement IMarker, so marker lookups have to pass over it.
class Plain : public Component {};

// root [r1 r2]
//   a [a1]
//     a.x [x1]      (inactive)
//       a.x.y [y1]
//   b [b1 b2(disabled)]
//   c (inactive) [c1]
class ComponentLookup : public EngineTest {
protected:
    // Attaches the components while all nodes are still active and switches two nodes off at the
    // end.
    void SetUp() override {
        root = &NewNode("root");
        Node& a = NewNode("a", root);
        Node& x = NewNode("a.x", &a);
        Node& y = NewNode("a.x.y", &x);
        b = &NewNode("b", root);
        Node& c = NewNode("c", root);
        root->AddComponent<Marker>("r1");
        // Sits between the two markers, so a search for IMarker has to skip it and go on to find
        // r2.
        root->AddComponent<Plain>();
        root->AddComponent<Marker>("r2");
        a.AddComponent<Marker>("a1");
        x.AddComponent<Marker>("x1");
        y.AddComponent<Marker>("y1");
        b->AddComponent<Marker>("b1");
        // Switches off the component but not its node; the lookups still return it.
        b->AddComponent<Marker>("b2").SetEnabled(false);
        c.AddComponent<Marker>("c1");
        // The node below keeps its own flag but becomes inactive in the hierarchy, so one call
        // hides both x1 and y1.
        x.SetActive(false);
        c.SetActive(false);
        deepest = &y;
    }

    // Keeps the order of the result, so comparing tags also checks the order of the walk.
    static std::vector<std::string> Tags(const std::vector<IMarker*>& found) {
        std::vector<std::string> tags;
        for (const IMarker* marker : found) tags.push_back(marker->Tag());
        return tags;
    }

    Node* root = nullptr;
    Node* b = nullptr;
    Node* deepest = nullptr;
};

struct LookupCase {
    const char* name;
    bool includeInactive;
    std::vector<std::string> expected;
};

class ComponentsInChildren : public ComponentLookup,
                             public ::testing::WithParamInterface<LookupCase> {};

// The whole subtree of "a" comes before "b". The filter looks at nodes and not at a component's
// enabled flag, so b2 is in both lists.
TEST_P(ComponentsInChildren, WalksDepthFirstInAttachOrder) {
    EXPECT_EQ(Tags(root->GetComponentsInChildren<IMarker>(GetParam().includeInactive)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComponentsInChildren,
    ::testing::Values(
        LookupCase{"ActiveOnly", false, {"r1", "r2", "a1", "b1", "b2"}},
        LookupCase{"InactiveIncluded", true, {"r1", "r2", "a1", "x1", "y1", "b1", "b2", "c1"}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

TEST_F(ComponentLookup, FindsTheFirstMatchOnTheNodeByClassOrInterface) {
    EXPECT_EQ(root->GetComponent<IMarker>()->Tag(), "r1");
    EXPECT_EQ(Tags(root->GetComponents<IMarker>()), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_NE(root->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(b->GetComponent<Plain>(), nullptr);
    // Asking a component gives the same answer as asking its node.
    EXPECT_EQ(root->GetComponent<Marker>()->GetComponent<Plain>(), root->GetComponent<Plain>());
}

TEST_F(ComponentLookup, InChildrenSkipsAnInactiveStartUnlessAsked) {
    Node& x = *root->FindChild("a")->FindChild("a.x");
    // The filter applies to the starting node as well, so x1 is not found although the search
    // begins right on its node.
    EXPECT_EQ(x.GetComponentInChildren<IMarker>(), nullptr);
    EXPECT_EQ(x.GetComponentInChildren<IMarker>(true)->Tag(), "x1");
    EXPECT_EQ(root->GetComponentInChildren<Plain>(), root->GetComponent<Plain>());
}

TEST_F(ComponentLookup, InParentWalksUpFromTheNode) {
    // The search upwards begins with the node itself, so y1 wins over x1 and a1.
    EXPECT_EQ(deepest->GetComponentInParent<IMarker>(true)->Tag(), "y1");
    // The inactive nodes are passed over: the first active match is the root's.
    EXPECT_EQ(deepest->GetComponentInParent<Plain>(), root->GetComponent<Plain>());
    // Without the flag, y1 and x1 are passed over because their nodes are inactive, and "a" is the
    // nearest active match.
    EXPECT_EQ(deepest->GetComponentInParent<IMarker>()->Tag(), "a1");
}

TEST_F(ComponentLookup, AComponentPendingDestructionIsFoundUntilTheFrameEnds) {
    // Picks r1, the first marker on the root. Once the step has removed it, r2 takes its place as
    // the first match.
    root->GetComponent<Marker>()->Destroy();
    EXPECT_EQ(root->GetComponent<IMarker>()->Tag(), "r1");
    Step();
    EXPECT_EQ(root->GetComponent<IMarker>()->Tag(), "r2");
}

// ---- weak handles ----------------------------------------------------------------------------

class WeakHandles : public EngineTest {};

TEST_F(WeakHandles, ReadEmptyOnceTheObjectIsDestroyedAtTheFrameEnd) {
    Node& node = NewNode("n");
    Marker& marker = node.AddComponent<Marker>("m");
    WeakRef<Node> weakNode = node;
    WeakRef<Marker> weakMarker = marker;
    WeakRef<IMarker> weakInterface = marker;
    // A standard weak pointer tied to the node's life, for code that needs to test for it without
    // a WeakRef.
    std::weak_ptr<const void> guard = node.LifetimeGuard();

    node.Destroy();
    EXPECT_TRUE(node.IsDestroying());
    EXPECT_EQ(weakNode.Get(), &node);  // still there for the rest of the frame
    EXPECT_EQ(weakInterface->Tag(), "m");
    Step();
    EXPECT_EQ(weakNode.Get(), nullptr);
    EXPECT_EQ(weakMarker.Get(), nullptr);
    EXPECT_FALSE(weakInterface);
    EXPECT_TRUE(guard.expired());
    // The three ways of reading an empty handle differ: Get returns null, the bool test is false,
    // and the arrow operator throws with the handle's type in the message.
    EXPECT_THROW_MESSAGE(weakMarker->Tag(), NullReferenceException,
                         "The Qor.Platform.Engine.(anonymous namespace).Marker has been destroyed, "
                         "or the handle is empty.");
}

TEST_F(WeakHandles, AComponentReadsEmptyInsideItsOwnOnDestroyOnlyAfterIt) {
    Node& node = NewNode("n");
    auto& probe = AddProbe(node, "p");
    WeakRef<Testing::Probe> weak = probe;
    // Starts false, so the test also fails if onDestroy is never called. The callback holds
    // references to this flag and to the handle, and both outlive the step.
    bool aliveDuringOnDestroy = false;
    probe.onDestroy = [&] { aliveDuringOnDestroy = weak.IsAlive(); };
    probe.Destroy();
    Step();
    EXPECT_TRUE(aliveDuringOnDestroy);
    EXPECT_FALSE(weak.IsAlive());
}

TEST_F(WeakHandles, ReadEmptyAfterTheirSceneUnloads) {
    WeakRef<Node> weak = NewNode("n");
    // Without the step below the unload would not have run yet, and the handle would have to wait
    // for it.
    Tasks::Forget(engine.Unload("Main"));
    Step();
    EXPECT_FALSE(weak.IsAlive());
    // A handle that never pointed at anything reads the same as one whose object is gone.
    EXPECT_EQ(WeakRef<Node>().Get(), nullptr);
}

}  // namespace
}  // namespace Qor::Platform::Engine
