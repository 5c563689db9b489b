#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/rx/DefaultEqual.h"
#include "platform/rx/Detail/SubscriberListCore.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReactiveProperty.h"

namespace Qor::Platform::Rx {

namespace Detail {

// Everything of a ReactiveProperty but its value, compiled once (ReactiveProperty.cpp): the
// subscribers and the disposed state. Values are passed as the address of the stored value.
class PropertyCore {
public:
    void Tell(const void* value) {
        if (!disposed) subscribers.OnNextLatest(value);
    }
    Disposable Subscribe(NodePtr observer, const void* current);
    void Dispose();

    bool IsDisposed() const noexcept { return disposed; }
    std::size_t ObserverCount() const noexcept { return subscribers.Count(); }

private:
    bool disposed = false;
    SubscriberListCore subscribers;
};

}  // namespace Detail

// An observable value. Setting a value equal to the current one (DefaultEqual) notifies nobody;
// a new value is stored first, then delivered synchronously to every subscriber, in
// subscription order, before Set returns. A new subscriber receives the current value at once.
// Subscribers added during a delivery do not see that value; subscribers disposed during it are
// skipped. An error thrown by a subscriber reaches the caller of Set (the value stays set) and
// the subscribers after it are not told.
//
// Setting the property from inside one of its deliveries delivers the newer value to every
// subscriber first; the older delivery then stops, so no subscriber is told a value after the
// newer one and each subscriber's last value is the property's value.
//
// Subscribers are given a reference to the stored value, valid until the next change.
//
// Dispose completes every subscriber (OnCompleted) and detaches them; afterwards Set still
// stores values but tells nobody, and a new subscriber is told OnCompleted at once.
//
// Lifetime: a subscription's handle may outlive the property; disposing it afterwards is a
// no-op. A subscriber may destroy the property during a delivery: the delivery ends there.
//
// Shape: the subscribers and the disposed state are Detail::PropertyCore, compiled once; this
// template keeps the value and its equality. The common value types are instantiated once
// (CommonInstantiations.cpp; BigDouble in common/BigNumbers/ReactiveBigDouble.h).
template <class T>
class ReactiveProperty final : public IReactiveProperty<T>, public IDisposable {
public:
    explicit ReactiveProperty(T initial = {}) : value(std::move(initial)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() override { this->EndLifetime(); }

    const T& Value() const override { return value; }
    bool HasValue() const override { return true; }

    void Set(T next) override {
        // An equal value is the short path; the change is laid out off it.
        if (DefaultEqual<T>{}(value, next)) [[likely]]
            return;
        value = std::move(next);
        core.Tell(&value);
    }

    // Stores the value and delivers it even when it equals the current one.
    void SetValueAndForceNotify(T next) {
        value = std::move(next);
        core.Tell(&value);
    }

    Disposable Subscribe(Observer<T> observer) override {
        return core.Subscribe(std::move(observer).TakeNode(), &value);
    }

    void Dispose() override { core.Dispose(); }

    bool IsDisposed() const noexcept { return core.IsDisposed(); }
    bool HasObservers() const noexcept { return core.ObserverCount() != 0; }
    std::size_t ObserverCount() const noexcept { return core.ObserverCount(); }

private:
    T value;
    Detail::PropertyCore core;
};

// The common value types are compiled once (CommonInstantiations.cpp).
extern template class ReactiveProperty<bool>;
extern template class ReactiveProperty<std::int32_t>;
extern template class ReactiveProperty<float>;
extern template class ReactiveProperty<std::string>;

}  // namespace Qor::Platform::Rx
