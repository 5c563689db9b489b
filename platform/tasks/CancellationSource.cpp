/*
 * Ties sources, tokens, links and timers to the shared CancellationState that holds the flag and
 * the callbacks. Copies of a source share one core, while tokens hold only the state, so the core
 * ends with the last source copy even when tokens live on. Linked parents and timers reach the
 * state through weak pointers and do not keep it alive. A pending CancelAfter is stopped through a
 * second state, timerStop, whose token its delay waits with.
 */
#include "platform/tasks/CancellationSource.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Detail/CancellationState.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::Platform::Tasks {

namespace Detail {

// Shared by the copies of one CancellationSource; its end is the end of the source.
class CancellationSourceCore {
public:
    CancellationSourceCore() : state(std::make_shared<CancellationState>()) {}
    CancellationSourceCore(const CancellationSourceCore&) = delete;
    CancellationSourceCore& operator=(const CancellationSourceCore&) = delete;
    ~CancellationSourceCore() {
        // Tokens may still hold the state, so its links to parents must be dropped here; otherwise
        // a parent's Cancel would go on reaching tokens of a source that is gone.
        state->Unlink();
        StopTimer();
    }

    void StopTimer() noexcept {
        if (!timerStop) return;
        // Taken out of the member first, because Cancel runs callbacks inline and a nested
        // StopTimer must find nothing left to stop. Errors are logged, since this also runs in the
        // destructor.
        auto stop = std::move(timerStop);
        try {
            stop->Cancel();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }

    std::shared_ptr<CancellationState> state;
    std::shared_ptr<CancellationState> timerStop;
};

}  // namespace Detail

CancellationToken::CancellationToken(std::shared_ptr<Detail::CancellationState> state)
    : state(std::move(state)) {}

CancellationToken CancellationToken::Canceled() {
    auto state = std::make_shared<Detail::CancellationState>();
    state->Cancel();
    return CancellationToken(std::move(state));
}

bool CancellationToken::IsCancellationRequested() const noexcept {
    return state && state->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!callback) throw ArgumentNullException("callback");
    if (!state) return {};
    return state->Register(std::move(callback));
}

CancellationSource::CancellationSource()
    : core(std::make_shared<Detail::CancellationSourceCore>()) {}

CancellationSource CancellationSource::CreateLinked(std::vector<CancellationToken> tokens) {
    CancellationSource linked;
    // The child state owns the registrations made below, and they own their callbacks. A shared
    // pointer captured there would close a cycle and the state would never be freed.
    std::weak_ptr<Detail::CancellationState> child = linked.core->state;
    for (const auto& token : tokens) {
        if (!token.CanBeCanceled()) continue;
        if (token.IsCancellationRequested()) {
            // This also drops the links already made to earlier tokens, so the remaining ones need
            // no look.
            linked.Cancel();
            break;
        }
        linked.core->state->AddLink(token.State()->Register([child] {
            if (auto alive = child.lock()) alive->Cancel();
        }));
    }
    return linked;
}

CancellationToken CancellationSource::Token() const { return CancellationToken(core->state); }

bool CancellationSource::IsCancellationRequested() const noexcept {
    return core->state->IsCanceled();
}

void CancellationSource::Cancel() {
    if (core->state->IsCanceled()) return;
    // Comes before the callbacks run, as one of them may destroy this source and its core.
    core->StopTimer();
    core->state->Cancel();
}

namespace {

Task<void> CancelAfterTimer(std::weak_ptr<Detail::CancellationState> target, double seconds,
                            DelayTiming timing, CancellationToken stop) {
    // If stop is canceled, the wait ends with an exception and the line below is not reached.
    co_await FrameLoop::Current().Delay(seconds, timing, stop);
    if (auto alive = target.lock()) alive->Cancel();
}

}  // namespace

void CancellationSource::CancelAfter(double seconds, DelayTiming timing) {
    // The negated test catches NaN as well as negative values; 0 is accepted.
    if (!(seconds >= 0)) throw ArgumentOutOfRangeException("seconds");
    FrameLoop::Current();  // fails here, to the caller, when there is no loop
    if (core->state->IsCanceled()) return;
    // The old timer must be stopped before timerStop is overwritten. With 5 seconds pending, a new
    // call for 10 would otherwise still cancel at 5.
    core->StopTimer();
    core->timerStop = std::make_shared<Detail::CancellationState>();
    Forget(CancelAfterTimer(core->state, seconds, timing, CancellationToken(core->timerStop)));
}

}  // namespace Qor::Platform::Tasks
