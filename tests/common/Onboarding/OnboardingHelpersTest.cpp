/*
 * Checks the waits and combinators that onboarding steps are composed of: waits on scenes, flows,
 * streams and pop-ups, and steps run in sequence, as a race or as a join. Tests change the
 * observed source or open a gated step by hand and read the returned task straight away, because
 * completion is expected inside that same call. Only the waits on a flow and on pop-ups advance
 * the engine by a frame. Cancellation is checked both on the resulting task and on the token that
 * a gated step last received.
 */
#include "common/Onboarding/OnboardingHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Onboarding/OnboardingFlowController.h"
#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/PopUpSceneController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/common/Onboarding/OnboardingTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Onboarding::Tests {
namespace {

namespace H = OnboardingHelpers;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::Tasks::CancellationSource;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

// A scene with a flag the test sets.
class FlagScene final : public SceneManagement::IScene {
public:
    // Both members refer to one property: flag is the side a test writes, shown is the view of it
    // that the interface hands out.
    explicit FlagScene(bool wanted)
        : flag(std::make_shared<Platform::Rx::ReactiveProperty<bool>>(wanted)), shown(flag) {}
    const std::string& SceneName() const override { return name; }
    const Flag& ShouldBeLoaded() const override { return shown; }
    const std::shared_ptr<SceneManagement::IScreenTransition>& HideTransition() const override {
        return none;
    }
    const std::shared_ptr<SceneManagement::IScreenTransition>& ShowTransition() const override {
        return none;
    }
    bool NeverFullyUnload() const override { return false; }
    bool HasOwnBackground() const override { return false; }

    // Must stay declared before shown, since members are initialised in declaration order and
    // shown is built from this pointer.
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> flag;

private:
    Flag shown;
    std::string name = "s_Test";
    // Stays null. The transition getters return a reference, so the null pointer has to live in
    // the object and not in a temporary.
    std::shared_ptr<SceneManagement::IScreenTransition> none;
};

class OnboardingHelpersTest : public ::testing::Test {
protected:
    // Each call makes a separate anchor. It holds the node weakly, so the scene keeps the
    // ownership.
    SceneAnchor AnchorOf(Node& node) {
        return std::make_shared<Platform::Rx::ReactiveProperty<WeakRef<Node>>>(WeakRef<Node>(node));
    }
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

TEST_F(OnboardingHelpersTest, AWaitForASceneThatIsAlreadyWantedCompletesInTheCall) {
    // Hides the fixture's engine scene of the same name; the waits below work on the flag alone.
    auto scene = std::make_shared<FlagScene>(true);
    EXPECT_TRUE(H::WaitForSceneLoaded(scene, {}).IsCompletedSuccessfully());
    Task<void> unloaded = H::WaitForSceneUnloaded(scene, {});
    EXPECT_FALSE(unloaded.IsCompleted());
    // The pending unload wait finishes inside Set, without a frame in between.
    scene->flag->Set(false);
    EXPECT_TRUE(unloaded.IsCompletedSuccessfully());
}

TEST_F(OnboardingHelpersTest, AWaitEndsCanceledWithItsToken) {
    auto scene = std::make_shared<FlagScene>(false);
    CancellationSource source;
    Task<void> loaded = H::WaitForSceneLoaded(scene, source.Token());
    source.Cancel();
    EXPECT_TRUE(loaded.IsCanceled());
    // The flag is still false, so an already canceled token must give a canceled task and not one
    // that stays pending.
    EXPECT_TRUE(H::WaitForSceneLoaded(scene, CancellationToken::Canceled()).IsCanceled());
}

TEST_F(OnboardingHelpersTest, WaitingForAFlowCompletesWhenItCompletes) {
    // Built as completed, so it needs neither Initialize nor a frame before the wait succeeds.
    auto done = std::make_shared<OnboardingFlowController>("a", 0, true, nullptr,
                                                           std::vector<OnboardingStep>{});
    EXPECT_TRUE(H::WaitFor(done, {}).IsCompletedSuccessfully());
    GatedStep step;
    auto flow = std::make_shared<OnboardingFlowController>(
        "b", 0, false, nullptr, std::vector<OnboardingStep>{step.Step()});
    // The wait begins before the flow is initialised. It then has to last through the frame that
    // starts the flow and through its gated step, and end only when that step opens.
    Task<void> waiting = H::WaitFor(flow, {});
    flow->Initialize();
    engine.Step(0.1f);
    EXPECT_FALSE(waiting.IsCompleted());
    step.Open();
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

// Without a condition the first value is enough: 3 completes the plain wait but not the even one,
// which needs the 4.
TEST_F(OnboardingHelpersTest, WaitingOnAStreamTakesTheNextMatchingValueOrFailsWhenItEnds) {
    Platform::Rx::Subject<int> values;
    Task<void> even = H::WaitFor(Platform::Rx::Observable<int>(values),
                                 [](int value) { return value % 2 == 0; }, {});
    Task<void> any = H::WaitFor(Platform::Rx::Observable<int>(values), {});
    values.OnNext(3);
    EXPECT_TRUE(any.IsCompletedSuccessfully());
    EXPECT_FALSE(even.IsCompleted());
    values.OnNext(4);
    EXPECT_TRUE(even.IsCompletedSuccessfully());

    Task<void> never = H::WaitFor(Platform::Rx::Observable<int>(values),
                                  [](int value) { return value > 100; }, {});
    // No value above 100 ever came, so the end of the stream turns the pending wait into an error
    // instead of leaving it open.
    values.OnCompleted();
    EXPECT_THROW_MESSAGE(never.Get(), Platform::InvalidOperationException,
                         "Sequence contains no matching element.");
}

TEST_F(OnboardingHelpersTest, CombineWithACanceledTokenRunsNoStep) {
    Task<void> combined =
        H::Combine(std::vector<OnboardingStep>{Logged(log, "a"), Logged(log, "b")},
                   CancellationToken::Canceled());
    EXPECT_TRUE(combined.IsCanceled());
    EXPECT_TRUE(log->empty());
    // The same steps with a default token, to show that the empty log above was due to the
    // cancellation. They run one after the other in list order.
    EXPECT_TRUE(H::Combine(std::vector<OnboardingStep>{Logged(log, "a"), Logged(log, "b")}, {})
                    .IsCompletedSuccessfully());
    EXPECT_EQ(*log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(OnboardingHelpersTest, WaitForAnyCompletesInTheCallAfterStartingEveryWaiterAndStopsTheRest) {
    GatedStep slow;
    GatedStep open;
    // Opened before the race, so this waiter finishes as soon as it is started.
    open.Open();
    GatedStep later;
    Task<void> race =
        H::WaitForAny(std::vector<OnboardingStep>{slow.Step(), open.Step(), later.Step()});
    EXPECT_TRUE(race.IsCompletedSuccessfully());
    EXPECT_EQ(slow.Starts(), 1);
    // The middle waiter had already won, yet the last one was still started: every waiter is
    // started before the race is settled. Both losers then see their tokens canceled.
    EXPECT_EQ(later.Starts(), 1);
    EXPECT_TRUE(slow.lastToken->IsCancellationRequested());
    EXPECT_TRUE(later.lastToken->IsCancellationRequested());
}

TEST_F(OnboardingHelpersTest, RacesAndJoinsUseTheirOwnTokenLinkedToTheCallers) {
    CancellationSource caller;
    GatedStep first;
    GatedStep second;
    Task<void> all =
        H::WaitForAll(std::vector<OnboardingStep>{first.Step(), second.Step()}, caller.Token());
    first.Open();
    EXPECT_FALSE(all.IsCompleted());
    // In a join one finished waiter must not cancel the others; that is what separates it from a
    // race.
    EXPECT_FALSE(second.lastToken->IsCancellationRequested());
    // The waiters hold a linked token, so the caller's cancellation reaches the one still waiting
    // and the join ends canceled.
    caller.Cancel();
    EXPECT_TRUE(second.lastToken->IsCancellationRequested());
    EXPECT_TRUE(all.IsCanceled());

    GatedStep a;
    GatedStep b;
    Task<void> joined = H::WaitForAll(std::vector<OnboardingStep>{a.Step(), b.Step()}, {});
    // Opened in reverse order, because a join must not depend on which waiter finishes first.
    b.Open();
    a.Open();
    EXPECT_TRUE(joined.IsCompletedSuccessfully());
}

TEST_F(OnboardingHelpersTest, ResetOrCompleteRestartsTheCompleteWaiterOnEachReset) {
    // The state is held by shared pointers because the step is copied into the helper, and the
    // test must see the same counter, token and subject.
    auto resets = std::make_shared<Platform::Rx::Subject<Platform::Rx::Unit>>();
    auto resetStarts = std::make_shared<int>(0);
    auto lastResetToken = std::make_shared<CancellationToken>();
    // Counts its starts and keeps a copy of the token before passing it on, so the test can
    // inspect the waiter of the latest round.
    OnboardingStep reset = [resets, resetStarts, lastResetToken](CancellationToken token) {
        ++*resetStarts;
        *lastResetToken = token;
        return H::WaitFor(Platform::Rx::Observable<Platform::Rx::Unit>(resets), std::move(token));
    };
    GatedStep complete;
    Task<void> loop = H::ResetOrCompleteAfterWait(reset, complete.Step());
    for (int i = 0; i < 3; ++i) resets->OnNext(Platform::Rx::Unit{});
    // One initial start plus one restart for each of the three resets makes 4. The reset waiter is
    // restarted equally often, since each value ends its wait.
    EXPECT_EQ(complete.Starts(), 4);
    EXPECT_EQ(*resetStarts, 4);
    EXPECT_FALSE(loop.IsCompleted());
    complete.Open();
    EXPECT_TRUE(loop.IsCompletedSuccessfully());
    // The reset waiter of the final round would otherwise stay subscribed after the loop has
    // ended.
    EXPECT_TRUE(lastResetToken->IsCancellationRequested());
}

TEST_F(OnboardingHelpersTest, SetActiveWhileShowsTheObjectForTheWaitAndAbsorbsItsCancellation) {
    Node& node = scene.CreateRoot("Hint");
    // Hidden at first, so that being active during the wait is the helper's doing.
    node.SetActive(false);
    const SceneAnchor anchor = AnchorOf(node);
    CancellationSource source;
    GatedStep gate;
    // The wait takes no token of its own, so the source's token is bound into it here. The helper
    // sees the cancellation only as the outcome of the wait.
    OnboardingPlainStep wait = [gate, token = source.Token()] { return gate.Step()(token); };
    Task<void> shown = H::SetActiveWhile(anchor, wait);
    EXPECT_TRUE(node.ActiveSelf());
    source.Cancel();
    // The canceled wait ends as a success, so a sequence can go on after it, and the object is
    // hidden again all the same.
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(OnboardingHelpersTest, TrySetActiveOnAnEmptyAnchorDoesNothing) {
    // The anchor itself exists but its weak reference points at no node, as before a scene has
    // filled it.
    const SceneAnchor empty = std::make_shared<Platform::Rx::ReactiveProperty<WeakRef<Node>>>();
    EXPECT_TRUE(H::TrySetActive(empty, true).IsCompletedSuccessfully());
    Node& node = scene.CreateRoot("Hint");
    EXPECT_TRUE(H::TrySetActive(AnchorOf(node), false).IsCompletedSuccessfully());
    EXPECT_FALSE(node.ActiveSelf());
}

// Even with no pop-up open the task is pending at first, because the condition is not checked in
// the call itself.
TEST_F(OnboardingHelpersTest, WaitingForNoPopUpsChecksFromTheNextFramesUpdate) {
    auto popUps = std::make_shared<SceneManagement::PopUpSceneController>(engine.Handle());
    Task<void> waiting = H::WaitForNoPopUps(popUps, {});
    EXPECT_FALSE(waiting.IsCompleted());
    engine.Step(0.1f);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    CancellationSource source;
    Task<void> canceled = H::WaitForNoPopUps(popUps, source.Token());
    // Cancellation does not wait for a frame: the task is canceled before the engine steps again.
    source.Cancel();
    EXPECT_TRUE(canceled.IsCanceled());
}

}  // namespace
}  // namespace Qor::Onboarding::Tests
