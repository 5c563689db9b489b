#pragma once
#include <cstddef>
#include <utility>

#include "platform/rx/DefaultEqual.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReactiveProperty.h"
#include "platform/rx/SubscriberList.h"

namespace Qor::Platform::Rx {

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
        if (DefaultEqual<T>{}(value, next)) return;
        value = std::move(next);
        if (!disposed) subscribers.OnNextLatest(value);
    }

    // Stores the value and delivers it even when it equals the current one.
    void SetValueAndForceNotify(T next) {
        value = std::move(next);
        if (!disposed) subscribers.OnNextLatest(value);
    }

    Disposable Subscribe(Observer<T> observer) override {
        if (disposed) {
            observer.OnCompleted();
            return {};
        }
        return subscribers.AddAndSend(std::move(observer), value);
    }

    void Dispose() override {
        if (disposed) return;
        disposed = true;
        subscribers.OnCompleted();
    }

    bool IsDisposed() const noexcept { return disposed; }
    bool HasObservers() const noexcept { return !subscribers.IsEmpty(); }
    std::size_t ObserverCount() const noexcept { return subscribers.Count(); }

private:
    T value;
    bool disposed = false;
    SubscriberList<T> subscribers;
};

}  // namespace Qor::Platform::Rx
