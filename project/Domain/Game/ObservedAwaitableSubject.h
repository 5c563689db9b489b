#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "common/AsyncObservables/AwaitableSubject.h"
#include "common/AsyncObservables/IAsyncObservable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"
#include "platform/tasks/Task.h"

namespace Qor::Falvenor::Game {

// An AwaitableSubject that knows whether anyone listens. A value raised while nobody is
// subscribed (neither plainly nor after the blocking work) and no delivery runs is dropped: OnNext
// returns an already completed task without touching the inner subject, so an event nobody
// watches (an enemy's death, an action's use in a headless battle) costs nothing, not even the
// task a delivery makes. IsExecuting does not change for such a value. Otherwise every operation
// is the inner AwaitableSubject's, with its rules and errors.
//
// Lifetime: handles may outlive the subject; disposing them then does nothing.
template <class T>
class ObservedAwaitableSubject final : public AsyncObservables::IAsyncObservable<T> {
public:
    using typename AsyncObservables::IAsyncObservable<T>::BlockingTask;

    ObservedAwaitableSubject() : completed(Platform::Tasks::CompletedTask()) {}
    ObservedAwaitableSubject(const ObservedAwaitableSubject&) = delete;
    ObservedAwaitableSubject& operator=(const ObservedAwaitableSubject&) = delete;
    ~ObservedAwaitableSubject() override { this->EndLifetime(); }

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsExecuting() override {
        return inner.IsExecuting();
    }
    void Block(BlockingTask blockingTask, std::int32_t order) override {
        inner.Block(std::move(blockingTask), order);
    }
    Platform::Rx::Disposable SubscribeAfter(std::function<void(const T&)> onNext) override {
        return Counted(inner.SubscribeAfter(std::move(onNext)));
    }
    Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<T> observer) override {
        return Counted(inner.Subscribe(std::move(observer)));
    }

    Platform::Tasks::Task<void> OnNext(T value) {
        if (*listeners == 0 && !inner.IsExecuting().Value()) return completed;
        return inner.OnNext(std::move(value));
    }

    // Subscriptions (plain and after) whose handles are not disposed.
    std::size_t ListenerCount() const noexcept { return *listeners; }

private:
    Platform::Rx::Disposable Counted(Platform::Rx::Disposable handle) {
        ++*listeners;
        return Platform::Rx::Disposable::Create(
            [count = listeners, handle = std::move(handle)]() mutable {
                --*count;
                handle.Dispose();
            });
    }

    AsyncObservables::AwaitableSubject<T> inner;
    std::shared_ptr<std::size_t> listeners = std::make_shared<std::size_t>(0);
    Platform::Tasks::Task<void> completed;
};

}  // namespace Qor::Falvenor::Game
