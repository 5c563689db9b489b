#pragma once
#include <cstddef>
#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/SubscriberList.h"

namespace Qor::Platform::Rx {

// An observable that its owner pushes values into. Nothing is replayed: a subscriber is told the
// values pushed after it subscribed. Delivery follows SubscriberList: synchronous, in
// subscription order, over the subscribers present when the value is pushed; an error thrown by
// a subscriber reaches the caller of OnNext and skips the subscribers after it, and the subject
// stays usable.
//
// Ends: OnCompleted or OnError tells every subscriber and detaches them; afterwards OnNext and
// further ends are ignored, and a new subscriber is told the same end at once. Dispose detaches
// every subscriber without telling them anything; afterwards values go nowhere and new
// subscribers are told nothing.
//
// Lifetime: a subscription's handle may outlive the subject; disposing it then does nothing.
// The subject may be destroyed by one of its own subscribers during a delivery: the delivery
// ends when that subscriber returns. The value reference a subscriber is given is the caller's.
template <class T>
class Subject final : public IObservable<T>, public IDisposable {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() override { this->EndLifetime(); }

    void OnNext(const T& value) {
        if (state == State::Running) subscribers.OnNext(value);
    }

    // `error` must hold an error (ArgumentNullException "error" otherwise).
    void OnError(std::exception_ptr error) {
        if (!error) throw ArgumentNullException("error");
        if (state != State::Running) return;
        state = State::Failed;
        this->error = error;
        subscribers.OnError(error);
    }

    void OnCompleted() {
        if (state != State::Running) return;
        state = State::Completed;
        subscribers.OnCompleted();
    }

    Disposable Subscribe(Observer<T> observer) override {
        switch (state) {
            case State::Running:
                return subscribers.Add(std::move(observer));
            case State::Completed:
                observer.OnCompleted();
                return {};
            case State::Failed:
                observer.OnError(error);
                return {};
            case State::Disposed:
                return {};
        }
        return {};
    }

    void Dispose() override {
        if (state == State::Disposed) return;
        state = State::Disposed;
        subscribers.Clear();
    }

    bool HasObservers() const noexcept { return !subscribers.IsEmpty(); }
    std::size_t ObserverCount() const noexcept { return subscribers.Count(); }
    bool IsCompleted() const noexcept { return state == State::Completed; }
    bool IsDisposed() const noexcept { return state == State::Disposed; }

private:
    enum class State : unsigned char { Running, Completed, Failed, Disposed };

    SubscriberList<T> subscribers;
    State state = State::Running;
    std::exception_ptr error;
};

}  // namespace Qor::Platform::Rx
