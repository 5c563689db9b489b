/*
 * Drives start-up through three detached coroutines. StartAttempt launches two rivals: RunAttempt,
 * which awaits the bootstrapper, and HandleRetryTimeout, which counts down; each cancels the
 * other's source when it wins, so that they do not both start a retry. Failure and timeout meet in
 * StartRetry, whose coroutine RetryInitialize waits and calls StartAttempt again. The attempt and
 * countdown sources last for one attempt and are linked to generation, which spans all attempts
 * until Reset replaces it. The coroutines hold the runner weakly and lock it only between waits.
 */
#include "common/Bootstrap/BootstrapRunner.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "common/Bootstrap/RealTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Bootstrapping {

using Platform::Format;
using Platform::TimeSpan;
using Platform::Tasks::CancellationSource;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;
namespace Log = Platform::Log;

BootstrapRunner::BootstrapRunner(AssetList assets) : reactiveAssets(std::move(assets)) {}

BootstrapRunner::~BootstrapRunner() {
    // Cancelling can run code that throws, and an exception leaving a destructor would end the
    // program.
    try {
        generation.Cancel();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

Platform::Rx::IReadOnlyReactiveProperty<float>& BootstrapRunner::Progress() {
    if (!entryBootstrapper)
        throw Platform::InvalidOperationException(
            "The runner has no entry bootstrapper before Initialize.");
    // The reference belongs to the current attempt's bootstrapper. A retry may install another
    // one, so callers should not keep the reference across retries.
    return entryBootstrapper->Progress();
}

std::weak_ptr<BootstrapRunner> BootstrapRunner::Weak() {
    auto weak = weak_from_this();
    if (weak.expired())
        throw Platform::InvalidOperationException(
            "A BootstrapRunner must be owned by a std::shared_ptr.");
    return weak;
}

void BootstrapRunner::Initialize(TimeSpan retryTimeout) {
    // Called only for its check: a runner not owned by a shared_ptr is refused before Reset
    // changes anything.
    Weak();
    Reset();
    container = std::make_shared<BootstrappingContainer>(reactiveAssets);
    entryBootstrapper = GetEntryBootstrapper();
    StartAttempt(retryTimeout);
}

void BootstrapRunner::Reset() {
    // The fresh source is in place before the old one is cancelled, so code that reacts to the
    // cancellation already sees the new generation. Coroutines of the old one hold its token and
    // stop at their next check.
    CancellationSource stopped = std::exchange(generation, CancellationSource());
    try {
        stopped.Cancel();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    progressLog.Dispose();
    timedOutProgressLogs.Clear();
    isBootstrapped.Set(false);
    isBootstrapping = false;
    retryCount.Set(0);
    lastFailure = nullptr;
    if (container) {
        container->DisposeBoundObjects();
        container->Clear();
    }
    if (entryBootstrapper) entryBootstrapper->Reset();
}

void BootstrapRunner::Raise(Platform::Rx::Subject<Platform::Rx::Unit>& event) {
    // A throwing subscriber is logged here, so it cannot keep an attempt or a retry from starting.
    // OnCompleted is not raised this way.
    try {
        event.OnNext({});
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void BootstrapRunner::ReportException(const std::exception_ptr& error) {
    if (crashReporter)
        crashReporter->RecordException(error);
    else
        Log::Exception(error);
}

void BootstrapRunner::StartAttempt(TimeSpan retryTimeout) {
    // On the first attempt this error reaches the caller of Initialize; on a retry,
    // RetryInitialize catches it and tries again.
    if (!entryBootstrapper)
        throw Platform::NullReferenceException("The entry bootstrapper is null.");
    progressLog = entryBootstrapper->Progress().Subscribe(
        Platform::Rx::Observer<float>([](const float& value) {
            Log::Information(Format("Bootstrapping progress: {0}", value));
        }));
    Raise(onStartRunning);
    const double startTime = RealTimeSinceStartup();
    // Set before the countdown starts, because HandleRetryTimeout takes false to mean that there
    // is nothing left to time out.
    isBootstrapping = true;
    const CancellationToken generationToken = generation.Token();
    // Two sources, so that success can end the countdown without cancelling the token that the
    // bootstrapper received. Reset cancels both through the link.
    CancellationSource attempt = CancellationSource::CreateLinked({generationToken});
    CancellationSource countdown = CancellationSource::CreateLinked({generationToken});
    Platform::Tasks::Forget(
        HandleRetryTimeout(Weak(), attempt, retryTimeout, countdown.Token(), generationToken));
    // The run is started here, not inside RunAttempt: the attempt holds only the run's task, so a
    // bootstrapper that owns what its run waits on is not kept alive by the attempt.
    Task<void> run;
    // An exception thrown directly by Run becomes a failed task, so RunAttempt handles it like one
    // thrown later.
    try {
        run = entryBootstrapper->Run(container, attempt.Token());
    } catch (...) {
        run = Platform::Tasks::FromException(std::current_exception());
    }
    Platform::Tasks::Forget(RunAttempt(Weak(), std::move(run), std::move(attempt),
                                       std::move(countdown), generationToken, retryTimeout,
                                       startTime));
}

Task<void> BootstrapRunner::RunAttempt(std::weak_ptr<BootstrapRunner> weak, Task<void> run,
                                       CancellationSource attempt, CancellationSource countdown,
                                       CancellationToken generation, TimeSpan retryTimeout,
                                       double startTime) {
    std::exception_ptr failure;
    try {
        co_await std::move(run);
    } catch (...) {
        failure = std::current_exception();
    }
    // Locked only after the await, so a long run does not keep the runner alive.
    auto self = weak.lock();
    // Reset, the runner gone, or the countdown took over (it has started a retry): stop quietly.
    if (!self || generation.IsCancellationRequested() || attempt.IsCancellationRequested())
        co_return;
    if (!failure) {
        // An exception while completing, such as one from InitializeBoundObjects, fails the
        // attempt just as an error of the run does. A reset during those steps ends it without a
        // retry.
        try {
            self->CompleteAttempt(countdown, startTime, generation);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        if (generation.IsCancellationRequested()) co_return;
    }
    self->FailAttempt(failure, countdown, retryTimeout);
}

void BootstrapRunner::CompleteAttempt(CancellationSource& countdown, double startTime,
                                      const CancellationToken& generationToken) {
    // The countdown goes first, so it cannot time out an attempt whose run has already succeeded.
    countdown.Cancel();
    lastFailure = nullptr;
    container->InstallTickProvider();
    container->InitializeBoundObjects();
    // Subscribers are told while isBootstrapping is still true; by the time of OnCompleted both
    // flags have their final values. The reported seconds include the initialisation above and the
    // work of these subscribers.
    isBootstrapped.Set(true);
    // A subscriber may have reset the runner: then this attempt is over.
    if (generationToken.IsCancellationRequested()) return;
    isBootstrapping = false;
    const float seconds = static_cast<float>(RealTimeSinceStartup() - startTime);
    onCompleted.OnNext(BootstrapCompletion{seconds, retryCount.Value()});
    progressLog.Dispose();
}

void BootstrapRunner::FailAttempt(const std::exception_ptr& error, CancellationSource& countdown,
                                  TimeSpan retryTimeout) {
    // Stored before OnRetry is raised, so its subscribers can read LastFailure.
    lastFailure = error;
    progressLog.Dispose();
    try {
        countdown.Cancel();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    Raise(onRetry);
    // BeginRetry has not yet raised the count. The first failure sees 0, logs "Retry bootstrap 1"
    // and gives a warning; the third sees 2, logs "Retry bootstrap 3" and is reported as an
    // exception.
    const std::int32_t count = retryCount.Value();
    if (crashReporter) crashReporter->Log(Format("Retry bootstrap {0}", count + 1));
    if (count >= 2)
        ReportException(error);
    else
        Log::Warning("Bootstrapping failed: " + Platform::MessageOf(error));
    StartRetry(retryTimeout);
}

Task<void> BootstrapRunner::HandleRetryTimeout(std::weak_ptr<BootstrapRunner> weak,
                                               CancellationSource attempt, TimeSpan retryTimeout,
                                               CancellationToken countdown,
                                               CancellationToken generation) {
    // Named, not a temporary of the co_await expression: g++ 12 destroys a capturing lambda made
    // there twice.
    std::function<bool()> blocked = [weak] {
        // With the runner gone this gives false, which ends the wait instead of polling on; the
        // check after the delay then stops the coroutine.
        const auto self = weak.lock();
        return self && self->IsTimeoutBlocked();
    };
    Task<void> unblocked = Platform::Tasks::WaitWhile(
        std::move(blocked), Platform::Tasks::FramePhase::Update, countdown);
    co_await std::move(unblocked);
    // NeverTimeout is not consulted again once this delay has begun.
    co_await Platform::Tasks::Delay(retryTimeout.TotalSeconds(),
                                    Platform::Tasks::DelayTiming::Scaled, countdown);
    auto self = weak.lock();
    if (!self || generation.IsCancellationRequested() || !self->isBootstrapping) co_return;
    self->TimeOut(attempt, retryTimeout);
}

void BootstrapRunner::TimeOut(CancellationSource& attempt, TimeSpan retryTimeout) {
    Log::Information("Bootstrapping timed out");
    lastFailure = std::make_exception_ptr(Platform::Exception("Bootstrapping timed out"));
    if (retryCount.Value() >= 2)
        Log::Exception(
            std::make_exception_ptr(Platform::Exception("Bootstrapping timed out after retrying")));
    // The timed-out attempt's progress log stays subscribed, beside the next attempt's.
    timedOutProgressLogs.Add(std::move(progressLog));
    // Cancelled before the retry starts: when the old run ends, RunAttempt sees this and returns,
    // where it would otherwise call FailAttempt and start a second retry.
    try {
        attempt.Cancel();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    Raise(onRetry);
    StartRetry(retryTimeout);
}

void BootstrapRunner::StartRetry(TimeSpan retryTimeout) {
    // The token is the generation's and not the attempt's, which is already cancelled after a
    // timeout.
    Platform::Tasks::Forget(RetryInitialize(Weak(), retryTimeout, generation.Token()));
}

TimeSpan BootstrapRunner::BeginRetry() {
    // The flag can already be true here, if a step after its publication in CompleteAttempt threw.
    isBootstrapped.Set(false);
    isBootstrapping = false;
    // Raised before the delay is computed: count 1 gives 4 + 1 * 1 = 5 s, and count 7 would give
    // 11 s but is held at 10 s.
    retryCount.Set(retryCount.Value() + 1);
    const TimeSpan delay =
        std::min(RetryDelay + TimeSpan(RetryDelayIncreaseByRetryCount.Ticks() * retryCount.Value()),
                 MaxRetryDelay);
    Log::Information(Format("Initialization failed. Retrying in {0}. Retry Attempt number {1}",
                            delay.ToString(), retryCount.Value()));
    return delay;
}

void BootstrapRunner::CleanUpContainer() {
    if (container) {
        container->DisposeBoundObjects();
        container->Clear();
    }
    if (entryBootstrapper) entryBootstrapper->Reset();
}

Task<void> BootstrapRunner::RetryInitialize(std::weak_ptr<BootstrapRunner> weak,
                                            TimeSpan retryTimeout, CancellationToken generation) {
    for (;;) {
        TimeSpan delay;
        // Remembers a failed clean-up past the catch block, so the delay still passes before the
        // next round and the loop cannot spin.
        bool cleaned = false;
        {
            // This strong reference ends with the block, so the runner can be destroyed during the
            // delay.
            auto self = weak.lock();
            if (!self || generation.IsCancellationRequested()) co_return;
            delay = self->BeginRetry();
            try {
                self->CleanUpContainer();
                cleaned = true;
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
        co_await Platform::Tasks::Delay(delay.TotalSeconds(), Platform::Tasks::DelayTiming::Scaled,
                                        generation);
        auto self = weak.lock();
        if (!self || generation.IsCancellationRequested()) co_return;
        if (!cleaned) continue;  // the failed retry is retried, with the next count and delay
        try {
            // Both are made anew, so nothing bound by the failed attempt is carried over in the
            // container. An error here or in StartAttempt goes round the loop again; errors of the
            // run itself go to RunAttempt.
            self->container = std::make_shared<BootstrappingContainer>(self->reactiveAssets);
            self->entryBootstrapper = self->GetEntryBootstrapper();
            self->StartAttempt(retryTimeout);
            co_return;
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace Qor::Bootstrapping
