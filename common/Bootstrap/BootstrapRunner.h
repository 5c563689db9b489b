#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "common/Bootstrap/BootstrapCompletion.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Bootstrap/IBootstrapper.h"
#include "common/Bootstrap/ICrashReporter.h"
#include "common/Initalizables/Object.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Bootstrapping {

// Runs the game's start-up: builds the project container from its holder assets, runs the entry
// bootstrapper (GetEntryBootstrapper) in it and, when that succeeds, installs the tick provider,
// runs the initialisation phases of everything bound and reports the game as bootstrapped. A
// failed attempt, or one that runs longer than the retry timeout, is thrown away and tried again
// after a growing delay, without end.
//
// An attempt:
//   1. Logs "Bootstrapping progress: {0}" for every Progress value, the current one included.
//   2. Raises OnStartRunning, notes the real time, IsBootstrapping ← true.
//   3. Starts the countdown and awaits the entry bootstrapper's Run(container, attempt token).
//   4. Success: the countdown ends; InstallTickProvider, InitializeBoundObjects; IsBootstrapped ←
//      true; IsBootstrapping ← false; OnCompleted(real seconds of this attempt, retries); the
//      progress log ends.
//   5. Failure (of the run or of a step of 4): the progress log and the countdown end; OnRetry
//      (the retry count still the one before this failure); "Retry bootstrap {0}" (count + 1) to
//      the crash reporter's log; from the third failure (count 2 or more) the error goes to the
//      crash reporter's exception report, before that "Bootstrapping failed: <message>" to the
//      warning log; then a retry.
// The countdown: while the tree says it may never time out (NeverTimeout, checked at every
// Update point) it waits; then it waits the retry timeout in scaled time; if the attempt is still
// running it logs "Bootstrapping timed out" (and, from a retry count of 2, an exception
// "Bootstrapping timed out after retrying"), cancels the attempt's token, raises OnRetry and
// starts a retry. A cancelled attempt ends quietly, whatever its outcome, and its progress log
// stays subscribed: it goes on logging every Progress value, beside the log of each later
// attempt, until Reset.
// A retry: IsBootstrapped and IsBootstrapping ← false, RetryCount + 1; delay ← RetryDelay +
// RetryDelayIncreaseByRetryCount × count, at most MaxRetryDelay (5, 6, ... 10, 10 s);
// "Initialization failed. Retrying in {0}. Retry Attempt number {1}" ({0} as 00:00:05); the
// container's objects are disposed, the container cleared and the tree reset; the delay passes in
// scaled time (so a time scale of 0 holds retries); a new container and entry bootstrapper are
// made and an attempt starts. An error in a retry's own steps is logged (Log::Exception) and the
// retry is retried, with the next count and delay.
//
// Reset stops whatever is under way (the attempt's token is cancelled, a countdown or retry
// ends, every progress log ends), clears both flags and the count, disposes and clears the
// container and resets the tree.
//
// Waits need the current frame loop. Make runners with std::make_shared: the attempts refer to
// the runner weakly and stop when it is gone. Without a crash reporter, what would go to its
// exception report is written to the log (Log::Exception) instead.
class BootstrapRunner : public virtual Object,
                        public std::enable_shared_from_this<BootstrapRunner> {
public:
    using AssetList = BootstrappingContainer::AssetList;

    static constexpr Platform::TimeSpan RetryDelay{4 * Platform::TimeSpan::TicksPerSecond};
    static constexpr Platform::TimeSpan RetryDelayIncreaseByRetryCount{
        Platform::TimeSpan::TicksPerSecond};
    static constexpr Platform::TimeSpan MaxRetryDelay{10 * Platform::TimeSpan::TicksPerSecond};

    explicit BootstrapRunner(AssetList reactiveAssets = {});
    BootstrapRunner(const BootstrapRunner&) = delete;
    BootstrapRunner& operator=(const BootstrapRunner&) = delete;
    ~BootstrapRunner() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsBootstrapped() noexcept {
        return isBootstrapped;
    }
    bool IsBootstrapping() const noexcept { return isBootstrapping; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& RetryCount() noexcept {
        return retryCount;
    }
    // The entry bootstrapper's progress; InvalidOperationException before Initialize.
    Platform::Rx::IReadOnlyReactiveProperty<float>& Progress();
    // The error of the latest attempt that failed (an Exception "Bootstrapping timed out" for
    // one that timed out), so that a caller can say why the game has not started; empty before
    // any attempt failed, after a successful attempt and after Reset.
    const std::exception_ptr& LastFailure() const noexcept { return lastFailure; }

    Platform::Rx::Observable<Platform::Rx::Unit> OnRetry() { return onRetry; }
    Platform::Rx::Observable<Platform::Rx::Unit> OnStartRunning() { return onStartRunning; }
    Platform::Rx::Observable<BootstrapCompletion> OnCompleted() { return onCompleted; }

    // Resets, builds the first container (its errors reach the caller, and no attempt starts),
    // takes the entry bootstrapper and starts the first attempt, which goes on by itself.
    void Initialize(Platform::TimeSpan retryTimeout);
    void Reset();

    // The first holder asset of the list with this Id (ordinal comparison) that is an A; null when
    // there is none.
    template <class A>
    std::shared_ptr<A> GetReactiveAsset(std::string_view id) const {
        for (const auto& asset : reactiveAssets)
            if (asset && asset->Id() == id)
                if (auto typed = std::dynamic_pointer_cast<A>(asset)) return typed;
        return nullptr;
    }

    // The current project container (null before the first Initialize). For the framework.
    const std::shared_ptr<BootstrappingContainer>& GetContainer() const noexcept {
        return container;
    }

    void SetCrashReporter(std::shared_ptr<ICrashReporter> reporter) {
        crashReporter = std::move(reporter);
    }

    // A debug hook; it does nothing.
    static void DebugSimulateErrorOnNextStart() {}

protected:
    // The bootstrapper to run; called once per attempt.
    virtual std::shared_ptr<IBootstrapper> GetEntryBootstrapper() = 0;

private:
    static Platform::Tasks::Task<void> RunAttempt(std::weak_ptr<BootstrapRunner> weak,
                                                  Platform::Tasks::Task<void> run,
                                                  Platform::Tasks::CancellationSource attempt,
                                                  Platform::Tasks::CancellationSource countdown,
                                                  Platform::Tasks::CancellationToken generation,
                                                  Platform::TimeSpan retryTimeout,
                                                  double startTime);
    static Platform::Tasks::Task<void> HandleRetryTimeout(
        std::weak_ptr<BootstrapRunner> weak, Platform::Tasks::CancellationSource attempt,
        Platform::TimeSpan retryTimeout, Platform::Tasks::CancellationToken countdown,
        Platform::Tasks::CancellationToken generation);
    static Platform::Tasks::Task<void> RetryInitialize(
        std::weak_ptr<BootstrapRunner> weak, Platform::TimeSpan retryTimeout,
        Platform::Tasks::CancellationToken generation);

    std::weak_ptr<BootstrapRunner> Weak();
    void StartAttempt(Platform::TimeSpan retryTimeout);
    void CompleteAttempt(Platform::Tasks::CancellationSource& countdown, double startTime,
                         const Platform::Tasks::CancellationToken& generation);
    void FailAttempt(const std::exception_ptr& error,
                     Platform::Tasks::CancellationSource& countdown,
                     Platform::TimeSpan retryTimeout);
    void TimeOut(Platform::Tasks::CancellationSource& attempt, Platform::TimeSpan retryTimeout);
    void StartRetry(Platform::TimeSpan retryTimeout);
    Platform::TimeSpan BeginRetry();
    void CleanUpContainer();
    bool IsTimeoutBlocked() const { return entryBootstrapper && entryBootstrapper->NeverTimeout(); }
    void Raise(Platform::Rx::Subject<Platform::Rx::Unit>& event);
    void ReportException(const std::exception_ptr& error);

    AssetList reactiveAssets;
    Platform::Rx::ReactiveProperty<bool> isBootstrapped{false};
    std::shared_ptr<BootstrappingContainer> container;
    std::shared_ptr<IBootstrapper> entryBootstrapper;
    bool isBootstrapping = false;
    Platform::Rx::ReactiveProperty<std::int32_t> retryCount{0};
    Platform::Rx::Subject<Platform::Rx::Unit> onRetry;
    Platform::Rx::Subject<Platform::Rx::Unit> onStartRunning;
    Platform::Rx::Subject<BootstrapCompletion> onCompleted;
    std::shared_ptr<ICrashReporter> crashReporter;
    std::exception_ptr lastFailure;
    Platform::Rx::Disposable progressLog;
    // The progress logs of attempts that timed out; they stay subscribed until Reset.
    Platform::Rx::CompositeDisposable timedOutProgressLogs;
    // Cancelled by Reset: everything that runs on behalf of the runner stops with it.
    Platform::Tasks::CancellationSource generation;
};

}  // namespace Qor::Bootstrapping
