#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/rx/Detail/SubscriberListCore.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IObservable.h"

namespace Qor::Platform::Rx {

namespace Detail {

// Everything of a Subject but its value type, compiled once (Subject.cpp): the subscribers, the
// end it reached, the error it failed with.
class SubjectCore {
public:
    void OnNext(const void* value) {
        if (state == State::Running) subscribers.OnNext(value);
    }
    void OnError(std::exception_ptr error);
    void OnCompleted();
    Disposable Subscribe(NodePtr observer);
    void Dispose();

    std::size_t ObserverCount() const noexcept { return subscribers.Count(); }
    bool IsCompleted() const noexcept { return state == State::Completed; }
    bool IsDisposed() const noexcept { return state == State::Disposed; }

private:
    enum class State : unsigned char { Running, Completed, Failed, Disposed };

    SubscriberListCore subscribers;
    State state = State::Running;
    std::exception_ptr error;
};

}  // namespace Detail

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
//
// Shape: everything but the value's type is Detail::SubjectCore, compiled once; this template
// is its typed face. The common value types are instantiated once (CommonInstantiations.cpp).
template <class T>
class Subject final : public IObservable<T>, public IDisposable {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() override { this->EndLifetime(); }

    void OnNext(const T& value) { core.OnNext(&value); }

    // `error` must hold an error (ArgumentNullException "error" otherwise).
    void OnError(std::exception_ptr error) { core.OnError(std::move(error)); }

    void OnCompleted() { core.OnCompleted(); }

    Disposable Subscribe(Observer<T> observer) override {
        return core.Subscribe(std::move(observer).TakeNode());
    }

    void Dispose() override { core.Dispose(); }

    bool HasObservers() const noexcept { return core.ObserverCount() != 0; }
    std::size_t ObserverCount() const noexcept { return core.ObserverCount(); }
    bool IsCompleted() const noexcept { return core.IsCompleted(); }
    bool IsDisposed() const noexcept { return core.IsDisposed(); }

private:
    Detail::SubjectCore core;
};

// The common value types are compiled once (CommonInstantiations.cpp).
extern template class Subject<bool>;
extern template class Subject<std::int32_t>;
extern template class Subject<float>;
extern template class Subject<std::string>;
extern template class Subject<Unit>;

}  // namespace Qor::Platform::Rx
