#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "common/AsyncObservables/IAsyncObservable.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::AsyncObservables {

// Follows a stream of awaitable sources and behaves as whichever source arrived last: the
// current source's values reach this subject's subscribers, its after-values reach this
// subject's after-subscribers, its IsExecuting is copied (its current value at once), and Block
// registers with the current source. A new source replaces the previous one, whose values,
// after-values and flag are no longer forwarded. Block before any source has arrived is an
// InvalidOperationException "Cannot block while not executing" (nothing is delivering).
//
// When the stream of sources fails, the error is passed to the subscribers, then the subject is
// disposed. When it completes, the subscribers are completed at once; the current source stays
// connected, so its after-values still reach the after-subscribers. Dispose (idempotent) ends the
// subscription to the sources, completes the subscribers, then the after-subscribers, and ends
// the forwarding from the current source.
//
// Main thread only.
template <class T>
class SwitchAwaitableSubject final : public IAsyncObservable<T>, public Platform::Rx::IDisposable {
public:
    using Source = std::shared_ptr<IAsyncObservable<T>>;
    using typename IAsyncObservable<T>::BlockingTask;

    explicit SwitchAwaitableSubject(Platform::Rx::Observable<Source> sources) {
        Platform::Rx::Disposable subscription = sources.Subscribe(Platform::Rx::Observer<Source>(
            [this](const Source& source) { SetCurrentSource(source); },
            [this](const std::exception_ptr& error) { HandleError(error); },
            [this] { subject.OnCompleted(); }));
        if (!disposed) sourcesSubscription = std::move(subscription);
    }
    SwitchAwaitableSubject(const SwitchAwaitableSubject&) = delete;
    SwitchAwaitableSubject& operator=(const SwitchAwaitableSubject&) = delete;
    ~SwitchAwaitableSubject() override { this->EndLifetime(); }

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsExecuting() override { return isExecuting; }

    void Block(BlockingTask blockingTask, std::int32_t order) override {
        if (!currentSource)
            throw Platform::InvalidOperationException("Cannot block while not executing");
        currentSource->Block(std::move(blockingTask), order);
    }

    Platform::Rx::Disposable SubscribeAfter(std::function<void(const T&)> onNext) override {
        return onAfter.Subscribe(Platform::Rx::Observer<T>(std::move(onNext)));
    }

    Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<T> observer) override {
        return subject.Subscribe(std::move(observer));
    }

    void Dispose() override {
        if (disposed) return;
        disposed = true;
        sourcesSubscription.Dispose();
        subject.OnCompleted();
        onAfter.OnCompleted();
        currentSourceDisposables.Dispose();
    }

    const Source& CurrentSource() const noexcept { return currentSource; }

private:
    void SetCurrentSource(const Source& source) {
        if (disposed) return;
        currentSourceDisposables.Clear();
        currentSource = source;
        if (!source) return;
        currentSourceDisposables.Add(source->Subscribe(
            Platform::Rx::Observer<T>([this](const T& value) { subject.OnNext(value); })));
        currentSourceDisposables.Add(
            source->SubscribeAfter([this](const T& value) { onAfter.OnNext(value); }));
        currentSourceDisposables.Add(source->IsExecuting().Subscribe(
            Platform::Rx::Observer<bool>([this](const bool& value) { isExecuting.Set(value); })));
    }

    void HandleError(const std::exception_ptr& error) {
        subject.OnError(error);
        Dispose();
    }

    Platform::Rx::ReactiveProperty<bool> isExecuting{false};
    Platform::Rx::Subject<T> subject;
    Platform::Rx::Subject<T> onAfter;
    Platform::Rx::CompositeDisposable currentSourceDisposables;
    Source currentSource;
    bool disposed = false;
    Platform::Rx::Disposable sourcesSubscription;  // last: ends first on destruction
};

}  // namespace Qor::AsyncObservables
