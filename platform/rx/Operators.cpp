/*
 * Runs the type-erased half of the merging, first-value and switching operators, and builds a
 * frame-counted interval stream. For the first three, the observers and the returned handle share
 * one state object through shared_ptr, and values pass as untyped addresses straight to the
 * downstream node. A source may deliver or end while it is still being subscribed, so each ending
 * sets a flag before it calls downstream, and handles are stored only after that flag is checked.
 */
#include "platform/rx/Operators.h"

namespace Qor::Platform::Rx {

namespace Detail {

void RelayBase::Error(const std::exception_ptr& error) { down->Error(error); }
void RelayBase::Completed() { down->Completed(); }

// ---- several sources ------------------------------------------------------------------------

MultiSourceState::~MultiSourceState() = default;

void MultiSourceState::Stop() noexcept {
    // The flag goes up first so that signals arriving during disposal are ignored. The list is
    // moved out before the loop, so a nested Stop finds it empty and cannot disturb the iteration.
    stopped = true;
    std::vector<Disposable> taken = std::exchange(subscriptions, {});
    for (Disposable& subscription : taken) subscription.Dispose();
}

void MultiSourceState::Fail(const std::exception_ptr& error) {
    if (stopped) return;
    // Stopping first ends the other sources and makes this the last thing downstream hears, even
    // if its handler throws.
    Stop();
    down->Error(error);
}

void MultiSourceState::Complete() {
    if (stopped) return;
    Stop();
    down->Completed();
}

// Returns false once stopped: Stop has already emptied the list, so a handle added now would be
// missed by it.
bool MultiSourceState::Keep(Disposable subscription) {
    if (stopped) return false;
    subscriptions.push_back(std::move(subscription));
    return true;
}

Disposable MultiSourceState::StopOnDispose(std::shared_ptr<MultiSourceState> state) {
    return Disposable::Create([state = std::move(state)] { state->Stop(); });
}

void MergeSourceObserver::Next(const void* value) {
    if (!state->stopped) state->down->Next(value);
}

void MergeSourceObserver::Error(const std::exception_ptr& error) { state->Fail(error); }

void MergeSourceObserver::Completed() {
    if (state->stopped) return;
    // Completion waits for the last source: with three sources, the first two completions leave
    // active at 2 and then 1, and the third ends the stream.
    if (--state->active == 0) state->Complete();
}

Disposable MergeSources(std::unique_ptr<ObserverNode> down, const void* sources, std::size_t count,
                        SubscribeSource subscribe) {
    auto state = std::make_shared<MergeSourceObserver::State>(std::move(down));
    // The full count is set before subscribing, so a source that completes inside its own
    // subscribe call cannot bring it to zero while others are still waiting.
    state->active = count;
    if (count == 0) {
        state->Complete();
        return Disposable();
    }
    for (std::size_t index = 0; index < count; ++index) {
        Disposable subscription =
            subscribe(sources, index, std::make_unique<MergeSourceObserver>(state));
        // An error during subscribing stops the whole merge, so the remaining sources are not
        // subscribed.
        if (state->stopped) break;
        state->subscriptions.push_back(std::move(subscription));
    }
    return MultiSourceState::StopOnDispose(std::move(state));
}

// ---- First ----------------------------------------------------------------------------------

void FirstState::Take(const void* value) {
    if (done) return;
    // Set before disposing and delivering, so a nested value from either call cannot be taken as a
    // second first one.
    done = true;
    upstream.Dispose();
    down->Next(value);
    down->Completed();
}

void FirstState::Fail(const std::exception_ptr& error) {
    if (done) return;
    done = true;
    down->Error(error);
}

void FirstState::SourceCompleted() {
    if (done) return;
    done = true;
    down->Error(std::make_exception_ptr(
        InvalidOperationException(withPredicate ? "Sequence contains no matching element."
                                                : "Sequence contains no elements.")));
}

Disposable FirstState::Start(const std::shared_ptr<FirstState>& state, Disposable upstream) {
    // A source that delivers or ends during its subscribe call has set done already, and then its
    // handle is not kept.
    if (!state->done) state->upstream = std::move(upstream);
    return Disposable::Create([state] {
        state->done = true;
        state->upstream.Dispose();
    });
}

void FirstObserverBase::Error(const std::exception_ptr& error) { state->Fail(error); }
void FirstObserverBase::Completed() { state->SourceCompleted(); }

// ---- Switch ---------------------------------------------------------------------------------

// The observer of one inner stream: it speaks only while its stream is the current one.
class SwitchInnerObserver final : public ObserverNode {
public:
    SwitchInnerObserver(std::shared_ptr<SwitchState> state, std::uint64_t generation) noexcept
        : state(std::move(state)), generation(generation) {}

    void Next(const void* value) override {
        // Each inner stream carries the generation it began with. After streams 1 and 2 have
        // begun, generation is 2, so a late value from stream 1 is dropped.
        if (!state->stopped && state->generation == generation) state->down->Next(value);
    }
    void Error(const std::exception_ptr& error) override {
        if (state->generation == generation) state->Fail(error);
    }
    void Completed() override {
        if (state->stopped || state->generation != generation) return;
        state->innerActive = false;
        // The result ends only when the outer stream and the current inner one have both
        // completed; OuterCompleted covers the opposite order.
        if (state->outerDone) state->Complete();
    }

private:
    std::shared_ptr<SwitchState> state;
    std::uint64_t generation;
};

void SwitchState::Stop() {
    stopped = true;
    outerSubscription.Dispose();
    inner.Dispose();
}

void SwitchState::Fail(const std::exception_ptr& error) {
    if (stopped) return;
    Stop();
    down->Error(error);
}

void SwitchState::Complete() {
    if (stopped) return;
    Stop();
    down->Completed();
}

void SwitchState::OuterCompleted() {
    if (stopped) return;
    outerDone = true;
    if (!innerActive) Complete();
}

std::uint64_t SwitchState::BeginInner() {
    // The generation moves on before the old stream is disposed, so anything that stream sends
    // while ending is already stale.
    const std::uint64_t next = ++generation;
    innerActive = true;
    inner.Set(Disposable());  // the previous inner stream ends first
    return next;
}

void SwitchState::KeepInner(std::uint64_t of, Disposable subscription) {
    // Subscribing to the inner stream may itself have started a newer one; storing this handle
    // then would replace the newer stream's.
    if (!stopped && generation == of) inner.Set(std::move(subscription));
}

std::unique_ptr<ObserverNode> SwitchState::InnerObserver(std::shared_ptr<SwitchState> state,
                                                         std::uint64_t generation) {
    return std::make_unique<SwitchInnerObserver>(std::move(state), generation);
}

Disposable SwitchState::Start(const std::shared_ptr<SwitchState>& state, Disposable outer) {
    if (state->stopped) return Disposable();
    state->outerSubscription = std::move(outer);
    return Disposable::Create([state] { state->Stop(); });
}

void SwitchOuterObserverBase::Error(const std::exception_ptr& error) { state->Fail(error); }
void SwitchOuterObserverBase::Completed() { state->OuterCompleted(); }

}  // namespace Detail

// ---- frame time -----------------------------------------------------------------------------

Observable<Unit> Interval(IFrameTickSource& ticks, float seconds, FrameTime time) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("seconds",
                                          "The interval must be a positive number of seconds.");
    return Observable<Unit>::Create(
        [frames = ticks.EveryFrame(), seconds, time](Observer<Unit> down) {
            return frames.Subscribe(Detail::Relay<FrameTick>(
                std::move(down), [elapsed = 0.0, seconds, time](const Detail::Downstream<Unit>& to,
                                                                const FrameTick& tick) mutable {
                    elapsed += time == FrameTime::Scaled ? tick.deltaTime : tick.unscaledDeltaTime;
                    if (elapsed < seconds) return;
                    // Keeps the remainder so the interval does not drift, but tells at most once
                    // per tick: at 0.5 seconds, an elapsed 1.7 gives one signal and leaves 0.2.
                    elapsed = std::fmod(elapsed, static_cast<double>(seconds));
                    to.OnNext(Unit{});
                }));
        });
}

}  // namespace Qor::Platform::Rx
