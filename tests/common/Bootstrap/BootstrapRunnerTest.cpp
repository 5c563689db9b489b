/*
 * Drives a runner through start-up, failure, timeout, retry and reset while the tests move time by
 * hand. The work function of a scripted bootstrapper decides how an attempt ends; Initialize
 * starts the first attempt, and engine frames carry the timeout and the wait before a retry. The
 * fixture records start times, retry counts and completions through subscriptions, while the log,
 * journal and crash reporter collect the other effects. A finished task takes effect inside the
 * call that finishes it, so tests can check results right after Initialize or SetResult without
 * stepping a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrapRunner.h"
#include "common/ReactiveAssets/BasicTypes/IntReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/StringReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Bootstrapping::BootstrapCompletion;
using BootstrapTesting::Controller;
using BootstrapTesting::Failed;
using BootstrapTesting::IService;
using BootstrapTesting::Journal;
using BootstrapTesting::RecordingCrashReporter;
using BootstrapTesting::ScriptedBootstrapper;
using BootstrapTesting::TestRunner;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::TimeSpan;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;
using Lines = std::vector<std::string>;

class BootstrapRunnerTest : public ::testing::Test {
protected:
    // Everything is connected before a test calls Initialize, because the first attempt starts
    // inside that call and may also fail or finish there. A later subscription would miss those
    // events.
    BootstrapRunnerTest() {
        entry->frameSource = engine.Handle();
        subscriptions.push_back(runner->OnStartRunning().Subscribe(
            [this] { starts.push_back(engine.GetClock().Time()); }));
        // The count is read while OnRetry is being raised, when it does not yet include this
        // retry: the first retry records 0, the second 1.
        subscriptions.push_back(runner->OnRetry().Subscribe(
            [this] { retryCountsAtRetry.push_back(runner->RetryCount().Value()); }));
        subscriptions.push_back(runner->OnCompleted().Subscribe(
            [this](const BootstrapCompletion& c) { completions.push_back(c); }));
        runner->SetCrashReporter(crash);
    }

    // Fails every attempt with "store offline".
    void FailEveryAttempt() {
        entry->work = [](ScriptedBootstrapper&, CancellationToken) {
            return Failed(Platform::InvalidOperationException("store offline"));
        };
    }

    // Steps frames of half a second, a value that binary floating point holds exactly, so tests
    // can compare start gaps for equality. A remainder below half a second is dropped; 11.5
    // seconds give 23 frames.
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds / 0.5), 0.5f); }

    // A gap runs from start to start, so it holds the attempt's own running time as well as the
    // wait after it. With fewer than two starts the result is empty.
    std::vector<double> StartGaps() const {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < starts.size(); ++i) gaps.push_back(starts[i] - starts[i - 1]);
        return gaps;
    }

    // Members are initialised in the order of declaration, so the clock must stand before the
    // engine that is built from it, and entry before the runner.
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    LogCapture log;
    Journal journal;
    std::shared_ptr<ScriptedBootstrapper> entry = std::make_shared<ScriptedBootstrapper>();
    std::shared_ptr<RecordingCrashReporter> crash = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<TestRunner> runner =
        std::make_shared<TestRunner>(TestRunner::AssetList{}, entry);
    std::vector<Platform::Rx::Disposable> subscriptions;
    std::vector<double> starts;
    std::vector<int> retryCountsAtRetry;
    std::vector<BootstrapCompletion> completions;
    TimeSpan timeout = TimeSpan::FromSeconds(30);
};

// No frame is stepped before the first checks: binding, the three phases and the completion report
// all happen within Initialize. The controller ticks only from the later steps, once for each.
TEST_F(BootstrapRunnerTest, ASuccessfulStartInstallsTicksRunsThePhasesAndReportsCompletion) {
    auto controller = std::make_shared<Controller>(journal, "c");
    entry->work = [&](ScriptedBootstrapper& self, CancellationToken) {
        self.Bind<IService>(controller);
        return Platform::Tasks::CompletedTask();
    };
    runner->Initialize(timeout);
    EXPECT_TRUE(runner->IsBootstrapped().Value());
    EXPECT_FALSE(runner->IsBootstrapping());
    EXPECT_EQ(journal.Take(), (Lines{"c.early", "c.init", "c.late"}));
    // The manual clock has not moved and nothing was retried, hence 0 seconds and 0 retries.
    EXPECT_EQ(completions, (std::vector<BootstrapCompletion>{{0.0f, 0}}));
    EXPECT_EQ(log.Messages(LogLevel::Information),
              (Lines{"Bootstrapping progress: 0", "Bootstrapper ScriptedBootstrapper starting",
                     "Bootstrapping progress: 1",
                     "Bootstrapper ScriptedBootstrapper completed in 0 seconds"}));
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"c.tick", "c.tick"}));
    EXPECT_TRUE(crash->lines.empty());
}

// Attempts fail at once here, so a gap equals the wait: 5 seconds, one more for each retry, and 10
// from the sixth on. The first eight gaps add up to 65 seconds, so 70 seconds must give at least
// nine starts. Gaps after the eighth are cut off before the comparison.
TEST_F(BootstrapRunnerTest, RetriesWaitFiveToTenSecondsOfScaledTimeWithoutEnd) {
    FailEveryAttempt();
    runner->Initialize(timeout);
    RunSeconds(70);
    ASSERT_GE(starts.size(), 9u);
    std::vector<double> gaps = StartGaps();
    gaps.resize(8);
    EXPECT_EQ(gaps, (std::vector<double>{5, 6, 7, 8, 9, 10, 10, 10}));
    const Lines info = log.Messages(LogLevel::Information);
    EXPECT_NE(std::find(info.begin(), info.end(),
                        "Initialization failed. Retrying in 00:00:05. Retry Attempt number 1"),
              info.end());
    EXPECT_NE(std::find(info.begin(), info.end(),
                        "Initialization failed. Retrying in 00:00:10. Retry Attempt number 7"),
              info.end());
}

// The failures fall at 0, 5 and 11 seconds, with retry counts 0, 1 and 2. The first two are logged
// as warnings and the third goes to the crash reporter as an exception report, while the "Retry
// bootstrap" line is written for all three.
TEST_F(BootstrapRunnerTest, FailuresGoToTheCrashLogWarningsFirstThenExceptionReports) {
    FailEveryAttempt();
    runner->Initialize(timeout);
    RunSeconds(5 + 6 + 0.5);  // three failures
    EXPECT_EQ(crash->lines, (Lines{"Retry bootstrap 1", "Retry bootstrap 2", "Retry bootstrap 3"}));
    EXPECT_EQ(log.Messages(LogLevel::Warning), (Lines{"Bootstrapping failed: store offline",
                                                      "Bootstrapping failed: store offline"}));
    EXPECT_EQ(crash->reports, (Lines{"store offline"}));
    EXPECT_EQ(retryCountsAtRetry, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(runner->RetryCount().Value(), 3);
    EXPECT_FALSE(runner->IsBootstrapped().Value());
}

TEST_F(BootstrapRunnerTest, ACompletionAfterRetriesReportsTheLastAttemptsSecondsAndTheRetries) {
    int attempts = 0;
    CompletionSource<> slow;
    entry->work = [&](ScriptedBootstrapper&, CancellationToken) {
        if (++attempts < 3) return Failed(Platform::InvalidOperationException("not yet"));
        return slow.Task();
    };
    runner->Initialize(timeout);
    RunSeconds(11);
    ASSERT_EQ(attempts, 3);
    clock->Advance(2.5);
    slow.SetResult();
    EXPECT_EQ(completions, (std::vector<BootstrapCompletion>{{2.5f, 2}}));
    EXPECT_TRUE(runner->IsBootstrapped().Value());
}

// The attempts start at 0, 5 and 11 seconds, so the two runs of 5.5 and 6.5 seconds stop just
// after the second and the third. A failure replaces the one before it; success clears it, and so
// does Reset.
TEST_F(BootstrapRunnerTest, TheLastFailureSaysWhyTheGameHasNotStartedUntilAnAttemptSucceeds) {
    int attempts = 0;
    entry->work = [&](ScriptedBootstrapper&, CancellationToken) {
        ++attempts;
        if (attempts == 1) return Failed(Platform::InvalidOperationException("store offline"));
        if (attempts == 2) return Failed(Platform::InvalidOperationException("disk gone"));
        return Platform::Tasks::CompletedTask();
    };
    EXPECT_FALSE(runner->LastFailure());
    runner->Initialize(timeout);
    EXPECT_EQ(Platform::MessageOf(runner->LastFailure()), "store offline");
    RunSeconds(5.5);
    EXPECT_EQ(Platform::MessageOf(runner->LastFailure()), "disk gone");
    RunSeconds(6.5);
    ASSERT_TRUE(runner->IsBootstrapped().Value());
    EXPECT_FALSE(runner->LastFailure());

    FailEveryAttempt();
    runner->Initialize(timeout);
    EXPECT_TRUE(runner->LastFailure());
    runner->Reset();
    EXPECT_FALSE(runner->LastFailure());
}

// The attempt times out at 3 seconds and the next starts after a wait of 5, which gives the single
// gap of 8. Work that ends after its timeout must be ignored, or the late cancellation would count
// as another failure and start a second chain of retries.
TEST_F(BootstrapRunnerTest, ARunLongerThanTheTimeoutIsCancelledAndRetriedOnce) {
    std::vector<CompletionSource<>> runs;
    entry->work = [&](ScriptedBootstrapper&, CancellationToken) {
        runs.emplace_back();
        return runs.back().Task();
    };
    runner->Initialize(TimeSpan::FromSeconds(3));
    RunSeconds(3);
    const Lines info = log.Messages(LogLevel::Information);
    ASSERT_GE(info.size(), 2u);
    EXPECT_EQ(info[info.size() - 2], "Bootstrapping timed out");
    EXPECT_EQ(info.back(), "Initialization failed. Retrying in 00:00:05. Retry Attempt number 1");
    EXPECT_EQ(Platform::MessageOf(runner->LastFailure()), "Bootstrapping timed out");
    EXPECT_EQ(retryCountsAtRetry, (std::vector<int>{0}));
    ASSERT_EQ(runs.size(), 1u);
    // The cancelled attempt now fails: it does not start a second retry.
    runs[0].SetException(std::make_exception_ptr(Platform::OperationCanceledException()));
    RunSeconds(5);
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_EQ(StartGaps(), (std::vector<double>{8}));
    EXPECT_EQ(runner->RetryCount().Value(), 1);
    EXPECT_TRUE(crash->lines.empty());  // timeouts never go to the crash reporter
    runs[1].SetResult();
    EXPECT_TRUE(runner->IsBootstrapped().Value());
}

// An attempt's progress log writes the current value when it subscribes, so two starts give two
// lines with 0. A change of progress is then written once for each log still subscribed, which is
// how the doubled line shows that the first log is alive.
TEST_F(BootstrapRunnerTest, ATimedOutAttemptsProgressLogStaysSubscribedUntilReset) {
    std::vector<CompletionSource<>> runs;
    entry->work = [&](ScriptedBootstrapper&, CancellationToken) {
        runs.emplace_back();
        return runs.back().Task();
    };
    const auto progressLines = [this] {
        Lines lines;
        for (const std::string& line : log.Messages(LogLevel::Information))
            if (line.rfind("Bootstrapping progress: ", 0) == 0) lines.push_back(line);
        return lines;
    };
    runner->Initialize(TimeSpan::FromSeconds(3));
    RunSeconds(3 + 5);  // the first attempt times out; after the retry delay the second starts
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(progressLines(), (Lines{"Bootstrapping progress: 0", "Bootstrapping progress: 0"}));

    log.Clear();
    runs[1].SetResult();  // both logs write the new progress; the second attempt's log ends
    ASSERT_TRUE(runner->IsBootstrapped().Value());
    EXPECT_EQ(progressLines(), (Lines{"Bootstrapping progress: 1", "Bootstrapping progress: 1"}));

    log.Clear();
    runner->Reset();  // ends the timed-out attempt's log before the tree's progress falls to 0
    EXPECT_TRUE(progressLines().empty());
}

TEST_F(BootstrapRunnerTest, TheAttemptsTokenIsCancelledByTheTimeout) {
    CompletionSource<> never;
    entry->work = [&](ScriptedBootstrapper&, CancellationToken) { return never.Task(); };
    runner->Initialize(TimeSpan::FromSeconds(1));
    // The token is kept from before the timeout, to show that the one handed to the work itself
    // becomes cancelled.
    const CancellationToken token = entry->lastToken;
    EXPECT_FALSE(token.IsCancellationRequested());
    RunSeconds(1);
    EXPECT_TRUE(token.IsCancellationRequested());
}

// Timeouts fall at 1 second and at 1 + 5 + 1 = 7. After a wait of 6 the third attempt starts at
// 13, so at 13.5 it is still running and no exception is logged; the last half second brings its
// timeout at 14, with the count at 2.
TEST_F(BootstrapRunnerTest, TimeoutsFromTheThirdRetryAlsoLogAnException) {
    std::vector<CompletionSource<>> runs;
    entry->work = [&](ScriptedBootstrapper&, CancellationToken) {
        runs.emplace_back();
        return runs.back().Task();
    };
    runner->Initialize(TimeSpan::FromSeconds(1));
    RunSeconds(1 + 5 + 1 + 6 + 0.5);  // timeouts at counts 0 and 1
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());
    EXPECT_EQ(runner->RetryCount().Value(), 2);
    RunSeconds(0.5);  // a timeout at count 2
    EXPECT_EQ(log.Messages(LogLevel::Exception), (Lines{"Bootstrapping timed out after retrying"}));
}

// The attempt outlives its timeout of 1 second by far, yet no retry begins. The number of queries
// shows whether the countdown still runs: once the attempt has succeeded, it must stay the same
// over further frames.
TEST_F(BootstrapRunnerTest, ATreeThatMayNeverTimeOutWaitsAndTheCountdownEndsWithTheAttempt) {
    entry->neverTimeout = true;
    CompletionSource<> slow;
    entry->work = [&](ScriptedBootstrapper&, CancellationToken) { return slow.Task(); };
    runner->Initialize(TimeSpan::FromSeconds(1));
    RunSeconds(60);
    EXPECT_TRUE(retryCountsAtRetry.empty());
    EXPECT_TRUE(runner->IsBootstrapping());
    slow.SetResult();
    EXPECT_TRUE(runner->IsBootstrapped().Value());
    const int queries = entry->neverTimeoutQueries;
    RunSeconds(5);
    EXPECT_EQ(entry->neverTimeoutQueries, queries);  // nothing asks any more
}

// The wait counts scaled time. Sixty seconds of frames at scale 0 add nothing to it, so the second
// start comes only after the scale is back at 1 and 5 seconds have passed.
TEST_F(BootstrapRunnerTest, ATimeScaleOfZeroHoldsTheRetries) {
    FailEveryAttempt();
    runner->Initialize(timeout);
    engine.GetClock().SetTimeScale(0.0f);
    RunSeconds(60);
    EXPECT_EQ(starts.size(), 1u);
    engine.GetClock().SetTimeScale(1.0f);
    RunSeconds(5.5);
    EXPECT_EQ(starts.size(), 2u);
}

// Reset comes 2 seconds into the wait of 5. The following 30 seconds would be enough for several
// retries, so a single start proves that the wait was ended. The crash line from the first failure
// stays.
TEST_F(BootstrapRunnerTest, ResetStopsARetryUnderWay) {
    FailEveryAttempt();
    runner->Initialize(timeout);
    RunSeconds(2);
    runner->Reset();
    EXPECT_EQ(runner->RetryCount().Value(), 0);
    RunSeconds(30);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(crash->lines, (Lines{"Retry bootstrap 1"}));
}

// The work finishes only after Reset, and its result must have no effect: no completion, and no
// phase run on the controller bound earlier. The 10 seconds afterwards also pass the timeout of 3,
// which would raise a retry if the countdown were still running.
TEST_F(BootstrapRunnerTest, ResetStopsAnAttemptUnderWay) {
    CompletionSource<> slow;
    auto controller = std::make_shared<Controller>(journal, "c");
    entry->work = [&](ScriptedBootstrapper& self, CancellationToken) {
        self.Bind<IService>(controller);
        return slow.Task();
    };
    runner->Initialize(TimeSpan::FromSeconds(3));
    const CancellationToken token = entry->lastToken;
    runner->Reset();
    EXPECT_TRUE(token.IsCancellationRequested());
    slow.SetResult();
    RunSeconds(10);
    EXPECT_FALSE(runner->IsBootstrapped().Value());
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(retryCountsAtRetry.empty());  // neither the attempt nor its countdown goes on
    EXPECT_TRUE(journal.Take().empty());
}

// The work itself succeeds, but an attempt also covers the controllers' phases, so an error there
// takes the same path of warning and retry. With the flag cleared, the retry after 5 seconds
// passes.
TEST_F(BootstrapRunnerTest, AFailingPhaseIsAFailedAttempt) {
    auto controller = std::make_shared<Controller>(journal, "c");
    controller->failInitialize = true;
    entry->work = [&](ScriptedBootstrapper& self, CancellationToken) {
        self.Bind<IService>(controller);
        return Platform::Tasks::CompletedTask();
    };
    runner->Initialize(timeout);
    EXPECT_FALSE(runner->IsBootstrapped().Value());
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (Lines{"Bootstrapping failed: c cannot initialise"}));
    controller->failInitialize = false;
    RunSeconds(5);
    EXPECT_TRUE(runner->IsBootstrapped().Value());
}

// The null nested bootstrapper makes resetting the tree fail, so these retries end before they
// reach the work. They still raise the count, to 2 after the second error. Once the list is
// cleared, the third retry gets through and runs the work for the second time, which is why
// attempts ends at 2 while the count is 3.
TEST_F(BootstrapRunnerTest, ARetryThatFailsItselfIsLoggedAndRetried) {
    int attempts = 0;
    entry->work = [&](ScriptedBootstrapper& self, CancellationToken) {
        if (++attempts == 1) {
            self.nested = {nullptr};  // the next Reset of the tree fails
            return Failed(Platform::InvalidOperationException("first"));
        }
        return Platform::Tasks::CompletedTask();
    };
    runner->Initialize(timeout);
    EXPECT_EQ(log.Messages(LogLevel::Exception), (Lines{"Nested bootstrapper null! "}));
    RunSeconds(5);  // the next retry, with a longer wait, fails the same way
    EXPECT_EQ(log.Messages(LogLevel::Exception).size(), 2u);
    EXPECT_EQ(runner->RetryCount().Value(), 2);
    entry->nested.clear();
    RunSeconds(6 + 7);
    EXPECT_EQ(runner->RetryCount().Value(), 3);
    EXPECT_TRUE(runner->IsBootstrapped().Value());
    EXPECT_EQ(attempts, 2);
}

// Two assets of the same class share one id, which makes building the container fail. This error
// is thrown out of Initialize instead of leading to a retry, the runner does not stay in the
// bootstrapping state, and the work never runs.
TEST_F(BootstrapRunnerTest, AnErrorBuildingTheFirstContainerReachesTheCaller) {
    auto a = std::make_shared<ReactiveAssets::IntReactiveAsset>("coins");
    auto b = std::make_shared<ReactiveAssets::IntReactiveAsset>("coins");
    auto failing = std::make_shared<TestRunner>(TestRunner::AssetList{a, b}, entry);
    EXPECT_THROW_MESSAGE(failing->Initialize(timeout), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: coins");
    EXPECT_FALSE(failing->IsBootstrapping());
    EXPECT_EQ(entry->runs, 0);
}

// The subscription is made once, after the first failure, and receives the current 0 at once. It
// must also receive the 1 of the successful retry, so a retry may not replace the progress that
// callers are subscribed to.
TEST_F(BootstrapRunnerTest, AProgressSubscriptionFromStartUpKeepsWorkingAcrossRetries) {
    FailEveryAttempt();
    runner->Initialize(timeout);
    std::vector<float> progress;
    auto subscription =
        runner->Progress().Subscribe([&](const float& p) { progress.push_back(p); });
    entry->work = {};
    RunSeconds(5);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f}));
}

// Two assets may share an id when their classes differ, because the lookup uses both. Asking for
// ReadOnlyReactiveAsset<> gives coins, the one listed first. Ids are case-sensitive, and an id
// that is not found gives null.
TEST_F(BootstrapRunnerTest, FindsItsHolderAssetsByIdAndClass) {
    auto coins = std::make_shared<ReactiveAssets::IntReactiveAsset>("coins");
    auto name = std::make_shared<ReactiveAssets::StringReactiveAsset>("coins");
    auto withAssets = std::make_shared<TestRunner>(TestRunner::AssetList{coins, name}, entry);
    EXPECT_EQ(withAssets->GetReactiveAsset<ReactiveAssets::StringReactiveAsset>("coins"), name);
    EXPECT_EQ(withAssets->GetReactiveAsset<ReactiveAssets::ReadOnlyReactiveAsset<>>("coins"),
              coins);
    EXPECT_EQ(withAssets->GetReactiveAsset<ReactiveAssets::IntReactiveAsset>("Coins"), nullptr);
    // Progress cannot be read before Initialize and throws instead of returning an empty value.
    EXPECT_THROW((void)withAssets->Progress(), Platform::InvalidOperationException);
}

}  // namespace
}  // namespace Qor::Tests
