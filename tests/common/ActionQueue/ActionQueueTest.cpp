/*
 * Puts the sequential and the parallel action queue through the same tests on a frame loop stepped
 * by hand. Enqueued work gathers in a batch that is taken up at the post-late-update point of a
 * frame, lower priority numbers first and equal ones by arrival. The work writes to a shared log,
 * and held work stays open until the test completes its source, so the order of the log shows what
 * ran alone, together or not yet. The queues are not handed the loop, so each test has one in
 * place before it enqueues. Two parameterized order suites cover where the kinds differ; the rest
 * covers results, failures, blocking and destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ActionQueue/ActionQueueReactiveAsset.h"
#include "common/ActionQueue/ParallelActionQueue.h"
#include "common/ActionQueue/SequentialActionQueue.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/FrameLoop.h"
#include "platform/tasks/Waits.h"
#include "tests/support/Assertions.h"

namespace Qor::ActionQueues {
namespace {

using Platform::Tasks::CompletionSource;
using Platform::Tasks::FrameLoop;
using Platform::Tasks::Task;
using Log = std::vector<std::string>;

enum class Kind { Sequential, Parallel };

// Returns the common base, so that a test body runs unchanged for both kinds. The two optional
// arguments are the ways to hold a queue back: other queues that go first, and an outside flag
// that blocks while it is true.
std::shared_ptr<ActionQueueBase> MakeQueue(
    Kind kind, std::vector<std::shared_ptr<IActionQueue>> prioritized = {},
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> external = nullptr) {
    if (kind == Kind::Sequential)
        return std::make_shared<SequentialActionQueue>(std::move(prioritized), std::move(external));
    return std::make_shared<ParallelActionQueue>(std::move(prioritized), std::move(external));
}

// Asynchronous work that notes its start and its end, and ends when `release` is completed.
Task<void> Held(std::shared_ptr<Log> log, std::string name, CompletionSource<> release) {
    // The parameters are taken by value, so the coroutine owns copies that last across the wait;
    // references could outlive the lambda that called it.
    log->push_back(name + "+");
    co_await release.Task();
    log->push_back(name + "-");
}

class ActionQueueTest : public ::testing::TestWithParam<Kind> {
protected:
    FrameLoop loop;
    std::shared_ptr<Log> log = std::make_shared<Log>();

    // Adds work that ends as soon as it runs. The lambda shares ownership of the log and does not
    // reach through the fixture.
    void Note(IActionQueue& queue, const std::string& name, int priority) {
        Platform::Tasks::Forget(
            queue.Enqueue([log = log, name] { log->push_back(name); }, priority));
    }
    // Returns a copy of the source that the work waits on. Copies share one state, so completing
    // the returned one ends the held work.
    CompletionSource<> Hold(IActionQueue& queue, const std::string& name, int priority) {
        CompletionSource<> release;
        Platform::Tasks::Forget(queue.Enqueue(
            [log = log, name, release] { return Held(log, name, release); }, priority));
        return release;
    }
};

// ---- order ------------------------------------------------------------------------------------

struct OrderCase {
    Kind kind;
    Log order;  // "+"/"-" mark the start and end of held work
};

// Has the same members as ActionQueueTest but a different parameter type, so it can't be derived
// from it.
class QueueOrder : public ::testing::TestWithParam<OrderCase> {
protected:
    FrameLoop loop;
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_P(QueueOrder, RunsABatchByPriorityThenArrival) {
    auto queue = MakeQueue(GetParam().kind);
    // Each element is constructed on its own. Filling the vector with copies of one source would
    // release all three entries at once.
    std::vector<CompletionSource<>> releases(3);
    const std::vector<std::pair<std::string, int>> entries{{"5a", 5}, {"1", 1}, {"5b", 5}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Platform::Tasks::Forget(
            queue->Enqueue([log = log, name = entries[i].first,
                            release = releases[i]] { return Held(log, name, release); },
                           entries[i].second));
    }
    // All three entries are in one batch, and this frame starts just "1", although "5a" was
    // enqueued before it.
    loop.RunFrame(0.1f);
    releases[1].SetResult();  // "1"
    loop.RunFrame(0.1f);
    releases[0].SetResult();  // "5a"
    // In the sequential queue "5b" has not started yet. Its source is already complete when its
    // turn comes, so it logs "5b+" and "5b-" without a pause; in the parallel queue it has been
    // open beside "5a".
    releases[2].SetResult();  // "5b"
    loop.RunFrame(0.1f);
    EXPECT_EQ(*log, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Kinds, QueueOrder,
                         ::testing::Values(
                             // One at a time: the 5s wait for each other.
                             OrderCase{Kind::Sequential, {"1+", "1-", "5a+", "5a-", "5b+", "5b-"}},
                             // The 1 alone, then both 5s together.
                             OrderCase{Kind::Parallel, {"1+", "1-", "5a+", "5b+", "5a-", "5b-"}}));

struct FrameOrderCase {
    Kind kind;
    Log order;
};

class QueueFrameOrder : public ::testing::TestWithParam<FrameOrderCase> {
protected:
    FrameLoop loop;
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

// The kinds differ in how a later batch meets entries that still wait. The sequential queue
// finishes the earlier batch first, so y1000 runs before c0 in spite of its priority. The parallel
// queue sorts the new entry in among the waiting ones, so c0 goes first.
TEST_P(QueueFrameOrder, LaterFramesQueueBehindOrByPriority) {
    auto queue = MakeQueue(GetParam().kind);
    CompletionSource<> blocker;
    Platform::Tasks::Forget(
        queue->Enqueue([log = log, blocker] { return Held(log, "x", blocker); }, 0));
    Platform::Tasks::Forget(queue->Enqueue([log = log] { log->push_back("y1000"); }, 1000));
    loop.RunFrame(0.1f);  // frame 1: x runs, y waits
    Platform::Tasks::Forget(queue->Enqueue([log = log] { log->push_back("c0"); }, 0));
    loop.RunFrame(0.1f);  // frame 2: c joins the waiting entries
    blocker.SetResult();
    loop.RunFrame(0.1f);
    EXPECT_EQ(*log, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QueueFrameOrder,
    ::testing::Values(FrameOrderCase{Kind::Sequential, {"x+", "x-", "y1000", "c0"}},
                      FrameOrderCase{Kind::Parallel, {"x+", "x-", "c0", "y1000"}}));

TEST_P(ActionQueueTest, ManyEqualPrioritiesKeepTheirOrderAndStayBeforeTheNextPriority) {
    auto queue = MakeQueue(GetParam());
    // Enqueued first but with the higher number, so it has to come out behind all 1500 entries of
    // priority 0.
    Note(*queue, "next", 1);
    for (int i = 0; i < 1500; ++i) Note(*queue, std::to_string(i), 0);
    loop.RunFrame(0.1f);
    // Checked with ASSERT, since the loop below indexes up to 1499. One frame is enough for all
    // 1501 entries because none of them waits.
    ASSERT_EQ(log->size(), 1501u);
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ((*log)[static_cast<std::size_t>(i)], std::to_string(i));
    EXPECT_EQ(log->back(), "next");
}

// Arrival is a, b, c, first. Sorting by number puts 99999 in front and 100001 at the end, and the
// two entries at 100000 keep their order.
TEST_P(ActionQueueTest, LargePrioritiesKeepArrivalOrder) {
    auto queue = MakeQueue(GetParam());
    Note(*queue, "a", 100000);
    Note(*queue, "b", 100000);
    Note(*queue, "c", 100001);
    Note(*queue, "first", 99999);
    loop.RunFrame(0.1f);
    EXPECT_EQ(*log, (Log{"first", "a", "b", "c"}));
}

TEST_P(ActionQueueTest, NothingRunsBeforeThePostLateUpdatePoint) {
    auto queue = MakeQueue(GetParam());
    Note(*queue, "a", 0);
    // Runs the frame by hand, phase by phase, so that the log can be looked at just before the
    // last phase.
    loop.BeginFrame(0.1f);
    loop.RunPhase(Platform::Tasks::FramePhase::EarlyUpdate);
    loop.RunPhase(Platform::Tasks::FramePhase::Update);
    loop.RunPhase(Platform::Tasks::FramePhase::LateUpdate);
    EXPECT_TRUE(log->empty());
    loop.RunPhase(Platform::Tasks::FramePhase::PostLateUpdate);
    EXPECT_EQ(*log, (Log{"a"}));
}

TEST_P(ActionQueueTest, ABatchOpenedAtThePostLateUpdatePointIsResolvedThereNextFrame) {
    auto queue = MakeQueue(GetParam());
    // The lambda captures nothing and takes parameters instead: a coroutine copies its parameters
    // into its own frame, while captures stay in the lambda object.
    auto enqueueLate = [](std::shared_ptr<ActionQueueBase> target,
                          std::shared_ptr<Log> notes) -> Task<void> {
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::PostLateUpdate);
        Platform::Tasks::Forget(target->Enqueue([notes] { notes->push_back("late"); }, 0));
    };
    Platform::Tasks::Forget(enqueueLate(queue, log));
    loop.RunFrame(0.1f);
    // The entry came in during the phase in which batches are taken up, so it was too late for
    // this frame. It counts as gathered, hence the queue is not empty, and it runs a frame later.
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(queue->IsEmpty().Value());
    loop.RunFrame(0.1f);
    EXPECT_EQ(*log, (Log{"late"}));
}

// ---- results and failures ---------------------------------------------------------------------

Task<std::string> Greeting(CompletionSource<> release) {
    co_await release.Task();
    co_return std::string("hello");
}

TEST_P(ActionQueueTest, EveryFormHandsBackItsResult) {
    auto queue = MakeQueue(GetParam());
    CompletionSource<> release;
    Task<int> number = queue->Enqueue([] { return 42; }, 0);
    // Work that itself returns a task gives back a task of the final value, not a task inside a
    // task.
    Task<std::string> text = queue->Enqueue([release] { return Greeting(release); }, 1);
    Task<void> plain = queue->Enqueue([] {}, 2);
    loop.RunFrame(0.1f);
    EXPECT_EQ(number.Result(), 42);
    EXPECT_FALSE(text.IsCompleted());
    release.SetResult();
    // The result is there as soon as the source is completed, with no frame in between.
    EXPECT_EQ(text.Result(), "hello");
    loop.RunFrame(0.1f);
    EXPECT_TRUE(plain.IsCompletedSuccessfully());
}

Task<void> FailLater(CompletionSource<> release) {
    co_await release.Task();
    throw Platform::InvalidOperationException("late failure");
}

// Four entries fail in different ways: in a plain action, in the call that should return a task,
// after a wait, and in work with a result. Each exception must come out of that entry's own task
// with its type and message kept, and the last entry must still run.
TEST_P(ActionQueueTest, AFailingEntryFaultsItsOwnTaskAndTheQueueGoesOn) {
    auto queue = MakeQueue(GetParam());
    CompletionSource<> release;
    Task<void> throwsAtOnce =
        queue->Enqueue([]() -> void { throw std::runtime_error("at once"); }, 0);
    // The lambda has no co_await, so it is an ordinary function and throws while it is being
    // called, before there is a task that could carry the error.
    Task<void> throwsWhenCalled = queue->EnqueueTask(
        []() -> Task<void> { throw Platform::ArgumentException("before any task"); }, 1);
    Task<void> faultsLater = queue->Enqueue([release] { return FailLater(release); }, 2);
    Task<int> resultFails =
        queue->Enqueue([]() -> int { throw std::runtime_error("no result"); }, 3);
    Note(*queue, "after", 4);
    loop.RunFrame(0.1f);
    // These two have ended within the first frame, while the third entry is still held.
    EXPECT_THROW_MESSAGE(throwsAtOnce.Get(), std::runtime_error, "at once");
    EXPECT_THROW_MESSAGE(throwsWhenCalled.Get(), Platform::ArgumentException, "before any task");
    release.SetResult();
    loop.RunFrame(0.1f);
    EXPECT_THROW_MESSAGE(faultsLater.Get(), Platform::InvalidOperationException, "late failure");
    EXPECT_THROW_MESSAGE(resultFails.Result(), std::runtime_error, "no result");
    EXPECT_EQ(*log, (Log{"after"}));
    // A failure must not leave the queue marked as running, or queues that wait for it would stay
    // blocked.
    EXPECT_FALSE(queue->IsRunning().Value());
    EXPECT_TRUE(queue->IsEmpty().Value());
}

TEST_P(ActionQueueTest, EmptyWorkIsRefused) {
    auto queue = MakeQueue(GetParam());
    // The exception comes out of the enqueue call itself; no frame runs and no task is handed
    // back.
    EXPECT_THROW_MESSAGE(static_cast<void>(queue->EnqueueAction({}, 0)),
                         Platform::ArgumentNullException, "Value cannot be null.");
}

// Enqueues b after a has ended, so that an entry object used for a could be used again. The task
// of b must stay open until its own source is completed, whatever became of a.
TEST_P(ActionQueueTest, ASpawnedEntryAgainNeverCompletesTheTaskOfItsEarlierUse) {
    auto queue = MakeQueue(GetParam());
    CompletionSource<> first, second;
    Task<void> a = queue->Enqueue([log = log, first] { return Held(log, "a", first); }, 0);
    loop.RunFrame(0.1f);
    first.SetResult();
    EXPECT_TRUE(a.IsCompletedSuccessfully());
    Task<void> b = queue->Enqueue([log = log, second] { return Held(log, "b", second); }, 0);
    loop.RunFrame(0.1f);
    EXPECT_FALSE(b.IsCompleted());
    second.SetResult();
    EXPECT_TRUE(b.IsCompletedSuccessfully());
}

// ---- flags and blocking -------------------------------------------------------------------------

TEST_P(ActionQueueTest, RunningAndEmptyFollowTheBatchesAndTheRunner) {
    auto queue = MakeQueue(GetParam());
    EXPECT_TRUE(queue->IsEmpty().Value());
    CompletionSource<> release = Hold(*queue, "a", 0);
    // Enqueuing alone makes the queue non-empty; it counts as running only once a frame has taken
    // up the batch.
    EXPECT_FALSE(queue->IsEmpty().Value());
    EXPECT_FALSE(queue->IsRunning().Value());
    loop.RunFrame(0.1f);
    EXPECT_TRUE(queue->IsRunning().Value());
    Note(*queue, "b", 0);  // a new batch gathers while "a" runs
    release.SetResult();
    EXPECT_FALSE(queue->IsRunning().Value());
    EXPECT_FALSE(queue->IsEmpty().Value());  // "b" still gathers
    loop.RunFrame(0.1f);
    EXPECT_EQ(*log, (Log{"a+", "a-", "b"}));
    EXPECT_FALSE(queue->IsRunning().Value());
    EXPECT_TRUE(queue->IsEmpty().Value());
}

// Both queues get work before the same frame, and the second names the first as prioritized. The
// three extra frames show that passing time does not lift the block; the end of the first queue's
// run does.
TEST_P(ActionQueueTest, APrioritizedQueueThatRunsHoldsTheQueueBack) {
    auto first = MakeQueue(GetParam());
    auto second = MakeQueue(GetParam(), {first});
    CompletionSource<> release = Hold(*first, "first", 0);
    Note(*second, "second", 0);
    loop.RunFrame(0.1f);
    EXPECT_TRUE(second->IsQueueBlocked().Value());
    loop.RunFrames(3, 0.1f);
    EXPECT_EQ(*log, (Log{"first+"}));
    release.SetResult();  // "first" stops running: "second" starts at once
    EXPECT_EQ(*log, (Log{"first+", "first-", "second"}));
}

TEST_P(ActionQueueTest, AnOutsideFlagHoldsTheQueueBack) {
    auto blocked = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    auto queue = MakeQueue(GetParam(), {}, blocked);
    Note(*queue, "a", 0);
    loop.RunFrames(2, 0.1f);
    EXPECT_TRUE(log->empty());
    // A queue held back by the flag counts as running, since the frame has taken up its batch.
    // Clearing the flag runs the entry inside Set, without another frame.
    EXPECT_TRUE(queue->IsRunning().Value());
    blocked->Set(false);
    EXPECT_EQ(*log, (Log{"a"}));
    EXPECT_FALSE(queue->IsRunning().Value());
}

TEST_P(ActionQueueTest, DestroyingTheQueueCancelsTheEntriesThatWait) {
    auto queue = MakeQueue(GetParam());
    CompletionSource<> release = Hold(*queue, "a", 0);
    // Priority 1 keeps this entry behind the held one in both kinds, so it has been taken up but
    // not started when the queue goes.
    Task<void> waiting = queue->Enqueue([] {}, 1);
    Task<void> gathering;
    loop.RunFrame(0.1f);
    // Enqueued after the frame, so it belongs to a batch not yet taken up. Destruction has to
    // cancel both kinds of pending entry, or whoever awaits them would wait forever.
    gathering = queue->Enqueue([] {}, 0);
    queue.reset();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_TRUE(gathering.IsCanceled());
    release.SetResult();  // the running work ends; nobody touches the queue
    loop.RunFrame(0.1f);
    EXPECT_EQ(*log, (Log{"a+", "a-"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionQueueTest,
                         ::testing::Values(Kind::Sequential, Kind::Parallel), [](const auto& info) {
                             // Names the instances by kind, so that a failure reads "Sequential"
                             // or "Parallel" and not an index. GoogleTest accepts only letters,
                             // digits and underscores here.
                             return info.param == Kind::Sequential ? "Sequential" : "Parallel";
                         });

// ---- the parallel queue's groups
// ------------------------------------------------------------------

TEST(ParallelActionQueue, APriorityThatAlreadyWaitsTakesTheNewEntriesIntoItsGroup) {
    FrameLoop loop;
    auto log = std::make_shared<Log>();
    ParallelActionQueue queue;
    CompletionSource<> blocker, y, z;
    Platform::Tasks::Forget(queue.Enqueue([log, blocker] { return Held(log, "x", blocker); }, 0));
    Platform::Tasks::Forget(queue.Enqueue([log, y] { return Held(log, "y", y); }, 5));
    loop.RunFrame(0.1f);
    Platform::Tasks::Forget(queue.Enqueue([log, z] { return Held(log, "z", z); }, 5));
    loop.RunFrame(0.1f);
    // x has started and no longer counts as waiting; y and z came in different frames but share
    // priority 5, so they form one group.
    EXPECT_EQ(queue.WaitingGroupCount(), 1u);
    blocker.SetResult();
    // Both start as soon as x ends. If z had a group of its own, "z+" would be absent, because y
    // is still held.
    EXPECT_EQ(*log, (Log{"x+", "x-", "y+", "z+"}));
    y.SetResult();
    z.SetResult();
    EXPECT_FALSE(queue.IsRunning().Value());
}

TEST(ActionQueueReactiveAsset, HoldsTheQueueUnderItsInterface) {
    // The asset is typed by the interface and not by one of the queue classes, so that either kind
    // can be put in it.
    EXPECT_EQ(ActionQueueReactiveAsset().GetValueType(), Type::Of<IActionQueue>());
}

}  // namespace
}  // namespace Qor::ActionQueues
