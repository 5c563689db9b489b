/*
 * Checks the queue that carries work from other threads to the thread that runs the frame loop.
 * Post only stores a callable; the loop runs the stored work at the start of EarlyUpdate, before
 * resuming the waits of that phase. Closing the dispatcher destroys pending work and makes later
 * posts return false. Destroying a loop closes its dispatcher, but holders of the shared pointer
 * can still call it.
 */
#include "platform/tasks/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Log.h"
#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tasks {
namespace {

using Testing::LoopTest;
using Testing::Outcome;
using Testing::Record;

TEST_F(LoopTest, WorkPostedFromThreadsRunsAtTheNextFrameInPostOrder) {
    constexpr int Threads = 4;
    constexpr int PerThread = 500;
    std::vector<std::pair<int, int>> ran;  // (thread, sequence), touched on this thread only
    std::vector<std::thread> threads;
    auto dispatcher = loop.Dispatcher();
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([dispatcher, t, &ran] {
            for (int i = 0; i < PerThread; ++i) {
                EXPECT_TRUE(dispatcher->Post([&ran, t, i] { ran.emplace_back(t, i); }));
            }
        });
    }
    // Joining first means that all 2000 posts (4 threads of 500) are queued before the frame runs,
    // and that an empty `ran` proves Post did not run them itself.
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(ran.empty());  // nothing runs inside Post
    loop.RunFrame(Dt);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(Threads * PerThread));
    // Holds the sequence number expected next from each thread. Order is checked within a thread
    // only, because how the threads interleave is up to the scheduler.
    std::vector<int> next(Threads, 0);
    for (const auto& [thread, sequence] : ran) {
        EXPECT_EQ(sequence, next[static_cast<std::size_t>(thread)]);
        next[static_cast<std::size_t>(thread)] = sequence + 1;
    }
    EXPECT_EQ(loop.Dispatcher()->PendingCount(), 0u);
}

Task<void> Note(Task<void> wait, std::shared_ptr<std::vector<std::string>> events,
                std::string text) {
    co_await wait;
    events->push_back(text);
}

TEST_F(LoopTest, PostedWorkRunsAtTheStartOfEarlyUpdateBeforeItsWaits) {
    auto events = std::make_shared<std::vector<std::string>>();
    auto wait = Note(loop.WaitForPhase(FramePhase::EarlyUpdate), events, "early wait");
    loop.Post([events] { events->push_back("first post"); });
    loop.Post([events, this] {
        events->push_back("second post");
        // Queued while the queue is being run, so it is left for frame 2 and is missing from the
        // list compared after this phase.
        loop.Post([events] { events->push_back("posted while running"); });
    });
    loop.BeginFrame(Dt);
    EXPECT_TRUE(events->empty());
    loop.RunPhase(FramePhase::EarlyUpdate);
    EXPECT_EQ(*events, (std::vector<std::string>{"first post", "second post", "early wait"}));
    loop.RunFrame(Dt);
    EXPECT_EQ(events->back(), "posted while running");
}

TEST_F(LoopTest, FailingWorkIsLoggedAndTheRestStillRuns) {
    LogCapture log;
    int ran = 0;
    // The failing item comes first, so the count of 1 shows that the exception did not stop the
    // queue.
    loop.Post([] { throw InvalidOperationException("posted failure"); });
    loop.Post([&ran] { ++ran; });
    loop.RunFrame(Dt);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"exception: posted failure"});
}

TEST(Dispatcher, RefusesWorkOnceClosedAndDropsWhatWasPending) {
    auto dispatcher = std::make_shared<MainThreadDispatcher>();
    int ran = 0;
    // The lambda's copy raises the use count to 2, which makes the lifetime of the queued callable
    // visible without running it.
    auto counted = std::make_shared<int>(0);
    EXPECT_TRUE(dispatcher->Post([&ran, counted] { ++ran; }));
    EXPECT_EQ(counted.use_count(), 2);
    dispatcher->Close();
    EXPECT_EQ(counted.use_count(), 1);  // the dropped work is destroyed
    EXPECT_FALSE(dispatcher->Post([&ran] { ++ran; }));
    EXPECT_EQ(dispatcher->RunPending(), 0u);
    EXPECT_EQ(ran, 0);
    EXPECT_THROW_MESSAGE(dispatcher->Post(nullptr), ArgumentNullException, "Value cannot be null.");
}

TEST(Dispatcher, OutlivesItsLoop) {
    std::shared_ptr<MainThreadDispatcher> dispatcher;
    {
        FrameLoop loop;
        dispatcher = loop.Dispatcher();
    }
    EXPECT_TRUE(dispatcher->IsClosed());
    EXPECT_FALSE(dispatcher->Post([] {}));
}

}  // namespace
}  // namespace Qor::Platform::Tasks
