/*
 * Pins down how a composite tickable walks its members in a pre, a main and a post phase, and what
 * happens when a member changes the set from inside a tick. Members write their name and phase
 * into one shared log, and scripted actions add, remove, clear or throw at a chosen point of the
 * walk. A removal counts at once for the rest of the tick, while an addition waits until the tick
 * has completed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Ticks/CompositeTickable.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Ticks::CompositeTickable;

// A tickable of all three phases that writes "<name>.<phase>" and runs a scripted action.
class Probe final : public Ticks::ITickable,
                    public Ticks::IPreTickable,
                    public Ticks::IPostTickable {
public:
    Probe(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void PreTick(float) override { Record("pre", onPre); }
    void Tick(float dt) override {
        last = dt;
        Record("tick", onTick);
    }
    void PostTick(float) override { Record("post", onPost); }

    std::function<void()> onPre, onTick, onPost;
    // Negative until the first main phase, so a probe that was never ticked cannot pass for one
    // that received a real frame time.
    float last = -1.0f;

private:
    // The entry is logged before the action runs, so it is there even if the action throws. The
    // exchange empties the member first, which makes an action run once and leaves later ticks
    // plain.
    void Record(const char* phase, std::function<void()>& action) {
        log.push_back(name + "." + phase);
        if (action) std::exchange(action, nullptr)();
    }

    std::vector<std::string>& log;
    std::string name;
};

// A tickable with the main phase alone.
class Plain final : public Ticks::ITickable {
public:
    explicit Plain(std::vector<std::string>& log) : log(log) {}
    void Tick(float) override { log.push_back("plain.tick"); }

private:
    std::vector<std::string>& log;
};

class CompositeTickableTest : public ::testing::Test {
protected:
    std::shared_ptr<Probe> Make(std::string name) {
        return std::make_shared<Probe>(log, std::move(name));
    }
    // Clearing first means the result holds this tick's entries alone, and the returned copy is
    // not changed by later ticks.
    std::vector<std::string> TickOnce() {
        log.clear();
        composite.Tick(0.5f);
        return log;
    }

    // Declared before the composite and so destroyed after it, because the probes held by the
    // composite refer to this log.
    std::vector<std::string> log;
    CompositeTickable composite;
};

using Log = std::vector<std::string>;

// A phase runs through the members before the next phase begins, and a member without a pre or
// post phase is passed over there. If the second Add of the same member counted, its entries would
// appear twice.
TEST_F(CompositeTickableTest, TicksThreePhasesInAdditionOrder) {
    auto a = Make("a");
    composite.Add(a);
    composite.Add(std::make_shared<Plain>(log));
    composite.Add(a);  // a member is held once
    EXPECT_EQ(composite.Count(), 2u);
    EXPECT_EQ(TickOnce(), (Log{"a.pre", "a.tick", "plain.tick", "a.post"}));
    EXPECT_EQ(a->last, 0.5f);
}

// The walk reaches a before b, so b is gone before its own turn in the pre phase and leaves no
// entry at all.
TEST_F(CompositeTickableTest, AMemberRemovedInThePrePhaseIsSkippedInTheLaterPhases) {
    auto a = Make("a");
    auto b = Make("b");
    composite.Add(a);
    composite.Add(b);
    a->onPre = [&] { composite.Remove(b); };
    EXPECT_EQ(TickOnce(), (Log{"a.pre", "a.tick", "a.post"}));
    EXPECT_FALSE(composite.Contains(b));
}

// Joining midway would give b a main and a post phase without the pre phase before them. In the
// second tick it takes part in all three, after a.
TEST_F(CompositeTickableTest, AddingDuringATickWaitsForTheNextTick) {
    auto a = Make("a");
    auto b = Make("b");
    composite.Add(a);
    a->onTick = [&] {
        composite.Add(b);
        EXPECT_FALSE(composite.Contains(b));  // pending changes are not counted
        EXPECT_EQ(composite.Count(), 1u);
    };
    EXPECT_EQ(TickOnce(), (Log{"a.pre", "a.tick", "a.post"}));
    EXPECT_EQ(TickOnce(), (Log{"a.pre", "b.pre", "a.tick", "b.tick", "a.post", "b.post"}));
}

// The removal cancels the pending addition. Comparing the whole member list would reveal both a
// leftover b and a lost a.
TEST_F(CompositeTickableTest, AddingThenRemovingANewTickableInOneTickChangesNothing) {
    auto a = Make("a");
    auto b = Make("b");
    composite.Add(a);
    a->onTick = [&] {
        composite.Add(b);
        composite.Remove(b);
    };
    TickOnce();
    EXPECT_EQ(composite.Members(), (std::vector<CompositeTickable::Member>{a}));
}

// Within one tick the two calls cancel out: b keeps its place and loses no phase. The second half
// removes b in the main phase, after b.pre was logged, so b.tick and b.post are missing.
TEST_F(CompositeTickableTest, RemovingThenAddingAMemberKeepsItTickingInTheLaterPhases) {
    auto a = Make("a");
    auto b = Make("b");
    composite.Add(a);
    composite.Add(b);
    a->onPre = [&] {
        composite.Remove(b);
        composite.Add(b);
    };
    EXPECT_EQ(TickOnce(), (Log{"a.pre", "b.pre", "a.tick", "b.tick", "a.post", "b.post"}));
    a->onTick = [&] { composite.Remove(b); };
    b->onPost = [&] { FAIL() << "removed"; };
    EXPECT_EQ(TickOnce(), (Log{"a.pre", "b.pre", "a.tick", "a.post"}));
    EXPECT_EQ(composite.Count(), 1u);
}

// The set is cleared in a's main phase, so b's main phase and both post phases no longer run.
TEST_F(CompositeTickableTest, AMemberThatClearsTheSetEndsTheWalkSafely) {
    auto a = Make("a");
    composite.Add(a);
    composite.Add(Make("b"));
    a->onTick = [&] { composite.Clear(); };
    a.reset();  // the set holds the only reference to the member that clears it
    EXPECT_EQ(TickOnce(), (Log{"a.pre", "b.pre", "a.tick"}));
    EXPECT_EQ(composite.Count(), 0u);
}

// The throw skips the end of the tick, so the composite still counts as ticking and treats the Add
// of b as a pending change. The action was used up by the throw, so the next tick runs to its end
// and lets b in.
TEST_F(CompositeTickableTest, AnErrorEscapesTheTickAndTheSetDefersChangesUntilATickCompletes) {
    auto a = Make("a");
    auto b = Make("b");
    composite.Add(a);
    a->onTick = [] { throw Platform::InvalidOperationException("boom"); };
    EXPECT_THROW_MESSAGE(composite.Tick(0.1f), Platform::InvalidOperationException, "boom");
    EXPECT_TRUE(composite.IsTicking());
    composite.Add(b);
    EXPECT_FALSE(composite.Contains(b));
    TickOnce();
    EXPECT_FALSE(composite.IsTicking());
    EXPECT_TRUE(composite.Contains(b));
}

// The result of Remove does not tell whether the tickable was a member. CopyTo writes from the
// given index on: the single member fits at index 1 of two slots, while index 2 leaves no room for
// it.
TEST_F(CompositeTickableTest, RemoveAlwaysAnswersTrueAndRefusesNothing) {
    EXPECT_TRUE(composite.Remove(Make("never added")));
    EXPECT_THROW(composite.Add(nullptr), Platform::ArgumentNullException);
    std::vector<CompositeTickable::Member> array(2);
    composite.Add(Make("a"));
    composite.CopyTo(array, 1);
    EXPECT_NE(array[1], nullptr);
    EXPECT_THROW(composite.CopyTo(array, 2), Platform::ArgumentOutOfRangeException);
    EXPECT_FALSE(composite.IsReadOnly());
}

}  // namespace
}  // namespace Qor::Tests
