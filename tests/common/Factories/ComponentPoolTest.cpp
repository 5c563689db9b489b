/*
 * Runs a component pool against an engine that is stepped by hand, and judges it by its node tree,
 * its instance count and the active state of its instances. The pool tests share one template and
 * one fixture, and run frames where copies, destruction or task completion need them. The
 * parameterised pre-warm test measures how many copies a frame adds. The last test needs no pool:
 * it checks factories, a factory asset and a despawn notification through their interfaces.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Factories/ComponentPool.h"
#include "common/Factories/FactoryAsset.h"
#include "common/Factories/IDespawnable.h"
#include "common/Factories/IFactory.h"
#include "platform/engine/Engine.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Factories::ComponentPool;
using Platform::Vector3;
using Platform::Engine::ComponentTemplate;
using Platform::Engine::Node;

// Counts its enable calls, so a test can tell an instance that stayed active from one that was
// switched off and on again.
class Source final : public Platform::Engine::Component {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

ComponentTemplate<Source> SourceTemplate() {
    ComponentTemplate<Source> made(
        Platform::Engine::Template("AudioSource", [](Node& root) { root.AddComponent<Source>(); }));
    // A position away from the origin, so that a fresh instance can be shown to take the
    // template's place.
    made.SetLocalPosition({1.0f, 2.0f, 0.0f});
    return made;
}

class ComponentPoolTest : public ::testing::Test {
protected:
    // The idle or handed-out instances under the pool's parent.
    std::size_t Children(const ComponentPool<Source>& pool) const {
        return pool.PoolParent()->ChildCount();
    }

    // Must stay above the scene: members initialise in declaration order and the scene is created
    // from the engine.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
};

TEST_F(ComponentPoolTest, KeepsItsInstancesUnderAPersistentParentNamedAfterTheTemplate) {
    ComponentPool<Source> pool(engine, SourceTemplate(), 3);
    ASSERT_NE(pool.PoolParent(), nullptr);
    EXPECT_EQ(pool.PoolParent()->Name(), "AudioSource Pool");
    EXPECT_TRUE(pool.PoolParent()->GetScene().IsPersistent());
    // The size of 3 is a target for pre-warming; constructing the pool makes no copy.
    EXPECT_EQ(pool.InstantiatedCount(), 0);
    EXPECT_FALSE(pool.HasPooledInstances());
}

struct PrewarmCase {
    int defaultSize;
    int frames;
    std::vector<int> madePerFrame;  // in the calling frame, then one entry a frame
    int framesUntilDone;            // frames after the call until the task has completed
};

class Prewarm : public ComponentPoolTest, public ::testing::WithParamInterface<PrewarmCase> {};

TEST_P(Prewarm, SpreadsTheCopiesOverFrames) {
    const PrewarmCase& c = GetParam();
    ComponentPool<Source> pool(engine, SourceTemplate(), c.defaultSize);
    auto task = pool.InitializePool(c.frames);
    // Read before any frame runs, so the batch made inside the call is entry 0, even when it is 0.
    std::vector<int> made{pool.InstantiatedCount()};
    int frames = 0;
    // The bound of 100 ends the loop if the task never completes; the frame count below then fails
    // instead of the test hanging.
    while (!task.IsCompleted() && frames < 100) {
        engine.RunFrames(1);
        ++frames;
        const int total = pool.InstantiatedCount();
        int before = 0;
        for (int n : made) before += n;
        // A frame that adds nothing leaves no entry. With 20 copies over 5 frames the call makes
        // 4, four frames make 4 each and the fifth frame just completes the task: five entries and
        // five frames.
        if (total != before) made.push_back(total - before);
    }
    EXPECT_EQ(made, c.madePerFrame);
    EXPECT_EQ(frames, c.framesUntilDone);
    EXPECT_EQ(pool.InstantiatedCount(), c.defaultSize);
    for (Node* child : pool.PoolParent()->Children()) EXPECT_FALSE(child->ActiveSelf());
}

// The batch is the size divided by the frames, rounded down, and a remainder takes one more frame:
// 10 over 3 gives 3, 3, 3 and then 1. A size of 0 completes within the call.
INSTANTIATE_TEST_SUITE_P(
    Batches, Prewarm,
    ::testing::Values(PrewarmCase{20, 5, {4, 4, 4, 4, 4}, 5}, PrewarmCase{10, 3, {3, 3, 3, 1}, 4},
                      PrewarmCase{3, 50, {1, 1, 1}, 3},  // frames lowered to the size
                      PrewarmCase{0, 5, {0}, 0}));

// The target is the number of idle instances, not the number ever made. The two taken after the
// first batch are therefore replaced, and the total ends at 6 instead of 4.
TEST_F(ComponentPoolTest, PrewarmMakesUpForInstancesTakenMeanwhile) {
    ComponentPool<Source> pool(engine, SourceTemplate(), 4);
    auto task = pool.InitializePool(2);  // 2 now
    (void)pool.Create();
    (void)pool.Create();
    engine.RunFrames(1);  // 2 more: the stack holds 2
    engine.RunFrames(1);  // 2 more: 4
    // Makes nothing more; the task completes in the frame after the last batch.
    engine.RunFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(pool.InstantiatedCount(), 6);
}

TEST_F(ComponentPoolTest, PrewarmRefusesFewerThanOneFrame) {
    ComponentPool<Source> pool(engine, SourceTemplate(), 4);
    // The exception leaves the call itself, not the task, and comes before the first copy is made.
    EXPECT_THROW((void)pool.InitializePool(0), Platform::ArgumentOutOfRangeException);
    EXPECT_EQ(pool.InstantiatedCount(), 0);
}

// Returned instances form a stack: first and then second go back, so second comes out before
// first. A fresh instance is active at the template's position, while a reused one is handed over
// as it was left.
TEST_F(ComponentPoolTest, CreateGivesTheLastReturnedInstanceUnchanged) {
    ComponentPool<Source> pool(engine, SourceTemplate(), 2);
    Source& first = pool.Create();
    EXPECT_EQ(pool.InstantiatedCount(), 1);
    EXPECT_TRUE(first.GetNode().ActiveInHierarchy());
    EXPECT_EQ(first.GetNode().Position(), (Vector3{1.0f, 2.0f, 0.0f}));
    Source& second = pool.Create();
    pool.Return(first);
    pool.Return(second);
    EXPECT_TRUE(pool.HasPooledInstances());
    EXPECT_FALSE(second.GetNode().ActiveSelf());
    EXPECT_EQ(&pool.Create(), &second);
    EXPECT_FALSE(second.GetNode().ActiveSelf());  // the caller activates it
    EXPECT_EQ(&pool.Create(), &first);
    EXPECT_FALSE(pool.HasPooledInstances());
    EXPECT_EQ(pool.InstantiatedCount(), 2);
}

TEST_F(ComponentPoolTest, WithADespawnPositionReturnedInstancesStayActiveThere) {
    ComponentPool<Source> pool(engine, SourceTemplate(), 1, Vector3{0.0f, -100.0f, 0.0f});
    Source& source = pool.Create();
    pool.Return(source);
    EXPECT_TRUE(source.GetNode().ActiveSelf());
    EXPECT_EQ(source.GetNode().Position(), (Vector3{0.0f, -100.0f, 0.0f}));
    // Still the one enable from its creation: the return moved the instance without switching it
    // off and on.
    EXPECT_EQ(source.enables, 1);
}

TEST_F(ComponentPoolTest, DisposeDestroysTheParentWithItsInstances) {
    ComponentPool<Source> pool(engine, SourceTemplate(), 2);
    auto task = pool.InitializePool(1);
    // This instance has been handed out, yet it goes with the parent all the same, because it
    // still hangs under it.
    Platform::Engine::WeakRef<Source> idle(pool.Create());
    pool.Dispose();
    engine.RunFrames(1);
    EXPECT_FALSE(idle.IsAlive());
    EXPECT_EQ(pool.PoolParent(), nullptr);
    EXPECT_TRUE(task.IsCompleted());  // the pre-warm stops with the pool
    EXPECT_THROW_MESSAGE((void)pool.Create(), Platform::InvalidOperationException,
                         "The component pool has been disposed.");
}

TEST_F(ComponentPoolTest, AnInstanceDestroyedWhileIdleIsDropped) {
    ComponentPool<Source> pool(engine, SourceTemplate(), 2);
    Source& doomed = pool.Create();
    pool.Return(doomed);
    doomed.GetNode().Destroy();
    engine.RunFrames(1);
    Source& fresh = pool.Create();
    // The count covers instances ever made, so the destroyed one is still in it beside its
    // replacement.
    EXPECT_EQ(pool.InstantiatedCount(), 2);
    // Reused instances come back inactive here, so an active one must be new.
    EXPECT_TRUE(fresh.GetNode().ActiveSelf());
}

// The factory vocabulary: forms by argument count, several forms on one class.
struct Unit {
    std::string name;
    int level = 0;
};

// The last template argument is the product and those before it are the parameters, so the two
// bases differ by argument count and one class can implement both.
class UnitFactory final : public Factories::IFactory<std::string, Unit>,
                          public Factories::IFactory<std::string, int, Unit> {
public:
    Unit Create(std::string name) override { return {std::move(name), 1}; }
    Unit Create(std::string name, int level) override { return {std::move(name), level}; }
};

class CounterAsset final : public Factories::FactoryAsset<int> {
public:
    int Create() override { return ++made; }
    // Hands back no disposable and draws on the same counter as the plain form, so mixed calls
    // continue one sequence: 1, then 2.
    int Create(std::shared_ptr<Platform::Rx::IDisposable>& disposable) override {
        disposable = nullptr;
        return Create();
    }
    int made = 0;
};

class Despawning final : public Factories::IDespawnable<int> {
public:
    Platform::Rx::Observable<int> OnDespawn() override { return despawned; }
    Platform::Rx::Subject<int> despawned;
};

TEST(Factories, EachFormCreatesFromItsArguments) {
    UnitFactory factory;
    Factories::IFactory<std::string, Unit>& one = factory;
    Factories::IFactory<std::string, int, Unit>& two = factory;
    EXPECT_EQ(one.Create("hero").level, 1);
    EXPECT_EQ(two.Create("orc", 7).level, 7);
    CounterAsset asset;
    Factories::IFactory<int>& zero = asset;
    std::shared_ptr<Platform::Rx::IDisposable> handle;
    EXPECT_EQ(zero.Create(), 1);
    EXPECT_EQ(asset.Create(handle), 2);
    // Checked at compile time: eight parameters plus the product are still a valid form.
    static_assert(
        std::is_base_of_v<
            Factories::IFactory<int, int, int, int, int, int, int, int, int>,
            Factories::Detail::FactoryInterface<int, int, int, int, int, int, int, int, int>>);
    Despawning despawning;
    std::vector<int> seen;
    auto handler = despawning.OnDespawn().Subscribe([&](int value) { seen.push_back(value); });
    despawning.despawned.OnNext(3);
    // Ends the subscription, so the 4 sent next must not reach the list.
    handler.Dispose();
    despawning.despawned.OnNext(4);
    EXPECT_EQ(seen, std::vector<int>{3});
}

}  // namespace
}  // namespace Qor::Tests
