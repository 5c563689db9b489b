/*
 * Checks that ending a loop, by Shutdown or by destroying it, cancels the waits still pending and
 * frees the coroutines behind them. Pending starts one coroutine for each kind of wait, counts the
 * live ones in `alive`, and later checks that each ended with the cancellation message. The other
 * tests cover waits requested after shutdown, and a shutdown attempted from inside a phase, which
 * is refused.
 */
#include <gtest/gtest.h>

#include "platform/tasks/Tasks.h"
#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tasks {
namespace {

using Testing::FrameCounter;
using Testing::LoopTest;
using Testing::Outcome;

Task<void> Waits(Task<void> wait, std::shared_ptr<int> alive, std::shared_ptr<Outcome> outcome) {
    // A local of the coroutine, so it lives as long as the coroutine body does and lets `alive`
    // count those still suspended.
    FrameCounter counter(alive);
    try {
        co_await wait;
    } catch (const OperationCanceledException& e) {
        outcome->error = e.what();
    }
    outcome->ended = true;
}

// A coroutine that swallows the first cancellation and waits again.
Task<void> WaitsAgain(std::shared_ptr<int> alive, std::shared_ptr<Outcome> outcome) {
    FrameCounter counter(alive);
    // The second round asks for a new wait while the loop is shutting down. That wait must end
    // canceled too, or the coroutine would stay suspended for good.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            co_await NextFrame();
        } catch (const OperationCanceledException&) {
            ++outcome->resumes;
        }
    }
    outcome->ended = true;
}

Task<void> AwaitsAll(Task<void> all, std::shared_ptr<int> alive, std::shared_ptr<Outcome> outcome) {
    co_await Waits(all, alive, outcome);
}

struct Pending {
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::vector<std::shared_ptr<Outcome>> outcomes;
    std::shared_ptr<Outcome> again = std::make_shared<Outcome>();

    void Start(FrameLoop& loop) {
        auto add = [this](Task<void> wait) {
            outcomes.push_back(std::make_shared<Outcome>());
            (void)Waits(std::move(wait), alive, outcomes.back());
        };
        // Goes away uncanceled when Start returns. The wait holding its token must stay pending
        // after that and be ended by the shutdown.
        CancellationSource never;
        add(loop.WaitForPhase(FramePhase::EarlyUpdate));
        add(loop.WaitForPhase(FramePhase::LastPostLateUpdate, never.Token()));
        add(loop.NextFrame());
        add(loop.Delay(100));
        add(loop.Delay(100, DelayTiming::Real));
        add(loop.WaitUntil([] { return false; }, FramePhase::LateUpdate));
        auto source = CompletionSource<>();
        // Once Start returns, the queued lambda holds the last copy of the source, so the task is
        // canceled only when the dispatcher destroys the lambda.
        loop.Post([source] { (void)source; });  // dropped at shutdown: cancels its task
        add(source.Task());
        outcomes.push_back(std::make_shared<Outcome>());
        (void)AwaitsAll(WhenAll({loop.NextFrame(), loop.Delay(50)}), alive, outcomes.back());
        (void)WaitsAgain(alive, again);
    }

    void ExpectAllCanceledAndFreed() const {
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            EXPECT_TRUE(outcomes[i]->ended) << "wait " << i;
            EXPECT_EQ(outcomes[i]->error, "The operation was canceled.") << "wait " << i;
        }
        EXPECT_TRUE(again->ended);
        EXPECT_EQ(again->resumes, 2);  // the wait after the first cancellation ended at once
        EXPECT_EQ(*alive, 0);          // every coroutine frame is freed
    }
};

TEST_F(LoopTest, ShutdownCancelsEveryPendingWait) {
    Pending pending;
    loop.RunFrame(Dt);
    pending.Start(loop);
    loop.BeginFrame(Dt);  // shut down between two phases of a frame
    // Seven waits through `add`, one inside AwaitsAll and one in WaitsAgain make 9. BeginFrame
    // runs no phase, so none of them has ended yet.
    EXPECT_EQ(*pending.alive, 9);
    loop.Shutdown();
    pending.ExpectAllCanceledAndFreed();
    EXPECT_EQ(loop.PendingWaitCount(), 0u);
    EXPECT_TRUE(loop.IsShutDown());
    EXPECT_TRUE(loop.Dispatcher()->IsClosed());
    // A repeated shutdown must return without throwing.
    loop.Shutdown();
}

TEST(Shutdown, DestroyingTheLoopCancelsEveryPendingWait) {
    // Declared before the loop's block, so the outcomes can still be read once the loop is
    // destroyed.
    Pending pending;
    {
        FrameLoop loop;
        pending.Start(loop);
        EXPECT_EQ(*pending.alive, 9);
    }
    pending.ExpectAllCanceledAndFreed();
}

TEST_F(LoopTest, WaitsAskedForAfterShutdownEndCanceledAtOnce) {
    loop.Shutdown();
    EXPECT_TRUE(loop.NextFrame().IsCanceled());
    // The free functions still find the loop after its shutdown, since it stays current until
    // destroyed. They return canceled tasks and do not throw, even for a condition that already
    // holds.
    EXPECT_TRUE(Delay(1).IsCanceled());
    EXPECT_TRUE(WaitUntil([] { return true; }).IsCanceled());
    EXPECT_FALSE(loop.Post([] {}));
    EXPECT_EQ(loop.PendingWaitCount(), 0u);
}

Task<void> ShutsDownFromInside(Task<void> wait, std::shared_ptr<std::string> error) {
    co_await wait;
    try {
        // Called from a coroutine that the loop is resuming, so the phase is still running.
        // Catching the error here keeps its text for the test.
        FrameLoop::Current().Shutdown();
    } catch (const InvalidOperationException& e) {
        *error = e.what();
    }
}

TEST_F(LoopTest, ShutdownIsRefusedInsideAPhase) {
    auto error = std::make_shared<std::string>();
    auto task = ShutsDownFromInside(loop.NextFrame(), error);
    loop.RunFrame(Dt);
    EXPECT_EQ(*error, "The frame loop cannot shut down while a phase is running");
    EXPECT_FALSE(loop.IsShutDown());
}

}  // namespace
}  // namespace Qor::Platform::Tasks
