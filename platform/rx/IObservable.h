#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/rx/Disposable.h"
#include "platform/rx/FrameTick.h"
#include "platform/rx/Observer.h"

namespace Qor::Platform::Rx {

template <class T>
class Observable;

namespace Detail {

// Whether an observable object still exists. Observable<T> handles that refer to an object (not
// own it) hold this, so that subscribing through them after the object is gone does nothing
// instead of reaching freed memory.
struct Lifetime {
    bool alive = true;
};

class ObservableBase {
public:
    ObservableBase(const ObservableBase&) noexcept {}  // a copy is a new object with its own life
    ObservableBase& operator=(const ObservableBase&) noexcept { return *this; }

protected:
    ObservableBase() = default;
    ~ObservableBase() { EndLifetime(); }

    // Marks the object gone for every Observable<T> that refers to it. Called by the base
    // destructor; an implementation may call it first thing in its own destructor so that
    // nothing subscribes while its members are torn down.
    void EndLifetime() noexcept {
        if (lifetime) lifetime->alive = false;
    }

    const std::shared_ptr<Lifetime>& LifetimeToken() const {
        if (!lifetime) lifetime = std::make_shared<Lifetime>();
        return lifetime;
    }

private:
    template <class T>
    friend class Qor::Platform::Rx::Observable;

    mutable std::shared_ptr<Lifetime> lifetime;
};

}  // namespace Detail

// A source of values that observers subscribe to.
//
// Subscribe returns the subscription's handle; the observer is called until the handle is
// disposed or the stream ends. Unless an implementation says otherwise, delivery is synchronous,
// on the caller's thread, inside the call that produced the value. Everything here is
// single-threaded.
template <class T>
class IObservable : public Detail::ObservableBase {
public:
    using ValueType = T;

    virtual ~IObservable() = default;
    virtual Disposable Subscribe(Observer<T> observer) = 0;

protected:
    IObservable() = default;
    IObservable(const IObservable&) = default;
    IObservable& operator=(const IObservable&) = default;
};

// The common value types are compiled once (CommonInstantiations.cpp).
extern template class IObservable<bool>;
extern template class IObservable<std::int32_t>;
extern template class IObservable<float>;
extern template class IObservable<std::string>;
extern template class IObservable<Unit>;
extern template class IObservable<FrameTick>;

}  // namespace Qor::Platform::Rx
