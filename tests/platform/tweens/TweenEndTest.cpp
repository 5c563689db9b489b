/*
 * Checks the ways a tween can end: by reaching its time, by Complete, by Kill, by the loss of its
 * target or by the loss of its runner. The tests make a tween on a TweenRunner, move it with Step
 * and read back what the setter wrote and which hooks ran. Watched and AwaitEnd share one log
 * between the hooks and a waiting coroutine, so the order of its entries shows which ran first.
 * Time passes only through Step, which keeps the results repeatable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Task.h"
#include "platform/tweens/LifetimeToken.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/tweens/TweenRunner.h"

namespace Qor::Platform::Tweens {
namespace {

using Log = std::vector<std::string>;

// Awaits the tween's end and writes down how it ended.
Tasks::Task<void> AwaitEnd(TweenHandle tween, std::shared_ptr<Log> log) {
    // The log is taken by value, so the coroutine keeps it alive for itself. A killed tween
    // reaches this code as an exception thrown from co_await, not as a return value.
    try {
        co_await tween.ToTask();
        log->push_back("awaited: completed");
    } catch (const OperationCanceledException&) {
        log->push_back("awaited: canceled");
    }
}

// Holds a one-second tween that has already played a quarter, so value is 0.25 when a test begins.
// The setter and hooks capture this, so an instance must stay where it was built; a copy or move
// would leave them writing to the old object.
struct Watched {
    TweenRunner runner;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    float value = 0.0f;
    TweenHandle tween;
    Tasks::Task<void> awaiting;

    Watched() {
        tween = runner.FromTo(0.0f, 1.0f, 1.0f, [this](float v) { value = v; })
                    .OnComplete([this] { log->push_back("complete"); })
                    .OnKill([this] { log->push_back("kill"); });
        // The wait begins before the tween ends, so the tests see a pending task being settled
        // rather than one that was finished from the start.
        awaiting = AwaitEnd(tween, log);
        runner.Step(0.25f);
    }
};

TEST(TweenEnd, CompleteAppliesTheEndRunsOnCompleteAndCompletesTheTask) {
    Watched w;
    w.tween.Complete();
    EXPECT_EQ(w.value, 1.0f);
    // The order matters: the OnComplete hook runs first, then the awaiting coroutine resumes, both
    // before Complete returns.
    EXPECT_EQ(*w.log, (Log{"complete", "awaited: completed"}));
    EXPECT_TRUE(w.tween.IsComplete());
    EXPECT_TRUE(w.awaiting.IsCompletedSuccessfully());
    // 5 is a value this tween cannot produce, so a late write by the next step would show.
    w.value = 5.0f;
    w.runner.Step(0.25f);
    EXPECT_EQ(w.value, 5.0f);  // an ended tween writes nothing more
    EXPECT_EQ(w.runner.ActiveCount(), 0);
}

TEST(TweenEnd, KillStopsWhereItStandsWithoutOnComplete) {
    Watched w;
    w.tween.Kill();
    EXPECT_FLOAT_EQ(w.value, 0.25f);
    EXPECT_EQ(*w.log, (Log{"kill", "awaited: canceled"}));
    EXPECT_TRUE(w.tween.IsKilled());
    // A task asked for after the kill is canceled at once, just like the one that was already
    // waiting.
    EXPECT_TRUE(w.tween.ToTask().IsCanceled());
    w.runner.Step(0.25f);
    EXPECT_FLOAT_EQ(w.value, 0.25f);
}

TEST(TweenEnd, TheNaturalEndCompletesOnceAndLaterCallsChangeNothing) {
    Watched w;
    // 0.25 + 0.75 is exactly the duration of 1, so this step ends the tween without help.
    w.runner.Step(0.75f);
    EXPECT_EQ(*w.log, (Log{"complete", "awaited: completed"}));
    w.tween.Complete();
    w.tween.Kill();
    EXPECT_EQ(*w.log, (Log{"complete", "awaited: completed"}));
    EXPECT_TRUE(w.tween.ToTask().IsCompletedSuccessfully());
}

// Two yoyo cycles run 2 to 3 and back to 2, so jumping to the end must write 2, not the target 3.
TEST(TweenEnd, CompleteOfAnEvenYoyoEndsAtTheStartValue) {
    TweenRunner runner;
    float value = -1.0f;
    TweenHandle tween =
        runner.FromTo(2.0f, 3.0f, 1.0f, [&](float v) { value = v; }).SetLoops(2, LoopType::Yoyo);
    tween.Complete();
    EXPECT_EQ(value, 2.0f);
}

// Completing early still reads the start, exactly once, though only the end value 9 is written.
TEST(TweenEnd, CompleteBeforeTheFirstStepReadsTheStartAndWritesTheEnd) {
    TweenRunner runner;
    float value = 7.0f;
    int reads = 0;
    TweenHandle tween = runner.To<float>(
        [&] {
            ++reads;
            return value;
        },
        [&](float v) { value = v; }, 9.0f, 1.0f);
    tween.Complete();
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(reads, 1);
}

TEST(TweenEnd, ASetterThatKillsItsTweenStopsIt) {
    TweenRunner runner;
    std::vector<float> values;
    bool completed = false;
    TweenHandle tween;
    // The handle is declared first because the setter refers to it; the setter first runs in Step,
    // when the assignment is done.
    tween = runner
                .FromTo(0.0f, 1.0f, 0.5f,
                        [&](float v) {
                            values.push_back(v);
                            if (v >= 0.5f) tween.Kill();
                        })
                .OnComplete([&] { completed = true; });
    // Each step covers a quarter of the 0.5 s, so the second writes 0.5 and kills the tween. The
    // three steps left must add nothing.
    for (int i = 0; i < 5; ++i) runner.Step(0.125f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_FALSE(completed);
}

TEST(TweenEnd, AnEmptyHandleDoesNothing) {
    TweenHandle empty;
    empty.Complete();
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_TRUE(empty.ToTask().IsCompletedSuccessfully());
}

TEST(TweenEnd, ADeadTargetStopsItsTweenQuietly) {
    TweenRunner runner;
    auto target = std::make_shared<float>(0.0f);
    std::vector<std::string> log;
    // The weak pointer lets the runner see whether the float still exists before it writes through
    // the reference.
    TweenHandle tween = runner.To<float>(std::weak_ptr<const void>(target), *target, 1.0f, 1.0f)
                            .OnComplete([&] { log.push_back("complete"); })
                            .OnKill([&] { log.push_back("kill"); });
    runner.Step(0.5f);
    EXPECT_FLOAT_EQ(*target, 0.5f);
    target.reset();  // the float the tween wrote to is gone
    runner.Step(0.25f);
    EXPECT_TRUE(tween.IsKilled());
    EXPECT_EQ(log, std::vector<std::string>{"kill"});
    EXPECT_EQ(runner.ActiveCount(), 0);
}

// The same protection for an object that is not held by a shared_ptr: the token is a member, so it
// dies with the panel and its guard expires.
TEST(TweenEnd, ALifetimeTokenGuardsAPlainMember) {
    struct Panel {
        float alpha = 1.0f;
        LifetimeToken alive;
    };
    TweenRunner runner;
    auto panel = std::make_unique<Panel>();
    TweenHandle fade = runner.To<float>(panel->alive.Guard(), panel->alpha, 0.0f, 1.0f);
    runner.Step(0.5f);
    EXPECT_FLOAT_EQ(panel->alpha, 0.5f);
    panel.reset();
    runner.Step(0.25f);  // would write freed memory if the guard were not checked
    EXPECT_TRUE(fade.IsKilled());
}

// The log, the task and the handle live outside the block, so they can be examined after the
// runner is gone. Only the awaiter is told: the log holds no "kill" entry although the tween
// counts as killed.
TEST(TweenEnd, DestroyingTheRunnerCancelsAwaitersWithoutHooks) {
    auto log = std::make_shared<Log>();
    Tasks::Task<void> awaiting;
    TweenHandle tween;
    {
        TweenRunner runner;
        tween = runner.FromTo(0.0f, 1.0f, 1.0f, [](float) {})
                    .OnComplete([log] { log->push_back("complete"); })
                    .OnKill([log] { log->push_back("kill"); });
        awaiting = AwaitEnd(tween, log);
    }
    EXPECT_EQ(*log, Log{"awaited: canceled"});
    EXPECT_TRUE(tween.IsKilled());
}

}  // namespace
}  // namespace Qor::Platform::Tweens
