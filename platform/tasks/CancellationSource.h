#pragma once
#include <memory>
#include <vector>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/DelayTiming.h"

namespace Qor::Platform::Tasks {

namespace Detail {
class CancellationSourceCore;
}

// Signals cancellation to the holders of its tokens. Copies share one source (like a reference).
// Main thread only; other threads post a Cancel through the main-thread dispatcher.
//
// Cancel runs the tokens' callbacks inline (waits registered with the token end canceled and
// their coroutines resume before Cancel returns) and happens once; later calls do nothing.
//
// Lifetime: when the last copy of a source is destroyed without Cancel, its tokens stay
// uncanceled for good: the source is unlinked from its parents and its CancelAfter timer stops.
class CancellationSource {
public:
    CancellationSource();

    // A source that is canceled when any of `tokens` is (at once when one already is), or by its
    // own Cancel. Canceling it does not cancel the parents.
    static CancellationSource CreateLinked(std::vector<CancellationToken> tokens);

    CancellationToken Token() const;
    bool IsCancellationRequested() const noexcept;

    // Cancels; when callbacks throw, every callback still runs and an AggregateException of their
    // errors is thrown afterwards.
    void Cancel();

    // Cancels once `seconds` have passed on the given clock, counted like Delay on the current
    // frame loop (so it happens at an Update point). A later call replaces the pending one.
    // Throws InvalidOperationException "No frame loop is running" without a loop, and
    // ArgumentOutOfRangeException for a negative or NaN duration.
    void CancelAfter(double seconds, DelayTiming timing = DelayTiming::Scaled);

private:
    std::shared_ptr<Detail::CancellationSourceCore> core;
};

}  // namespace Qor::Platform::Tasks
