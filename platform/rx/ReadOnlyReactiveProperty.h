#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/rx/DefaultEqual.h"
#include "platform/rx/Detail/SubscriberListCore.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"

namespace Qor::Platform::Rx {

namespace Detail {

// Everything of a ReadOnlyReactiveProperty but its value, compiled once
// (ReadOnlyReactiveProperty.cpp): the subscribers, the end the source reached, and the ends of
// the source's observer. Values are passed as the address of the stored value.
class DerivedPropertyCore {
public:
    // The observer of the source: its ends come here, its values go to the typed property.
    class SourceObserver : public ObserverNode {
    public:
        explicit SourceObserver(DerivedPropertyCore& core) noexcept : core(core) {}
        void Error(const std::exception_ptr& error) override;
        void Completed() override;

    private:
        DerivedPropertyCore& core;
    };

    bool IsRunning() const noexcept { return state == State::Running; }
    void Tell(const void* value) { subscribers.OnNextLatest(value); }

    // `current` is the address of the value, or null while there is none.
    Disposable Subscribe(NodePtr observer, const void* current);
    // Keeps the subscription to the source unless the source ended during Subscribe.
    void Keep(Disposable& kept, Disposable subscription);
    void Dispose(Disposable& sourceSubscription);

    bool IsDisposed() const noexcept { return state == State::Disposed; }
    std::size_t ObserverCount() const noexcept { return subscribers.Count(); }

private:
    enum class State : unsigned char { Running, Completed, Failed, Disposed };

    void End(State end, const std::exception_ptr& failure);

    State state = State::Running;
    std::exception_ptr error;
    SubscriberListCore subscribers;
};

}  // namespace Detail

// A read-only property that follows a stream: it subscribes to the source at construction and
// takes each value the source delivers as its own, until it is disposed or destroyed. A value
// equal to the current one (DefaultEqual) is dropped; a different one is stored, then delivered
// to the subscribers by the rules of ReactiveProperty (a re-entrant change supersedes the
// delivery in progress). Each new subscriber receives the current value at once.
//
// Without an initial value the property has no value (HasValue false, Value a default T) until
// the source delivers its first one; a subscriber made before that is told nothing at once.
// A source that delivers at once on subscription (a property) gives it its value during
// construction.
//
// Ends: when the source completes or fails, the subscribers are told so and detached; the value
// stays; a later subscriber is told the value (if any), then the same end. Dispose ends the
// subscription to the source and completes the subscribers; later subscribers are told only
// OnCompleted.
//
// Lifetime: the property owns its subscription to the source, and shares ownership of a source
// given as a std::shared_ptr. A source it only refers to may be destroyed first: the property
// then keeps its last value.
//
// Shape: the subscribers, the end and the ends of the source's observer are
// Detail::DerivedPropertyCore, compiled once; this template keeps the value, its equality and
// the source. The common value types are instantiated once (CommonInstantiations.cpp).
template <class T>
class ReadOnlyReactiveProperty final : public IReadOnlyReactiveProperty<T>, public IDisposable {
public:
    template <class S>
    requires ObservableSource<S> && std::same_as<ValueTypeOf<S>, T> && std::default_initializable<T>
    explicit ReadOnlyReactiveProperty(S&& source) : value(), hasValue(false) {
        Connect(AsObservable(std::forward<S>(source)));
    }

    template <class S>
    requires ObservableSource<S> && std::same_as<ValueTypeOf<S>, T> ReadOnlyReactiveProperty(
        S&& source, T initial)
        : value(std::move(initial)), hasValue(true) {
        Connect(AsObservable(std::forward<S>(source)));
    }

    ReadOnlyReactiveProperty(const ReadOnlyReactiveProperty&) = delete;
    ReadOnlyReactiveProperty& operator=(const ReadOnlyReactiveProperty&) = delete;
    ~ReadOnlyReactiveProperty() override { this->EndLifetime(); }

    const T& Value() const override { return value; }
    bool HasValue() const override { return hasValue; }

    Disposable Subscribe(Observer<T> observer) override {
        return core.Subscribe(std::move(observer).TakeNode(), hasValue ? &value : nullptr);
    }

    void Dispose() override { core.Dispose(sourceSubscription); }

    bool IsDisposed() const noexcept { return core.IsDisposed(); }
    bool HasObservers() const noexcept { return core.ObserverCount() != 0; }
    std::size_t ObserverCount() const noexcept { return core.ObserverCount(); }

private:
    class SourceObserver final : public Detail::DerivedPropertyCore::SourceObserver {
    public:
        explicit SourceObserver(ReadOnlyReactiveProperty& owner) noexcept
            : Detail::DerivedPropertyCore::SourceObserver(owner.core), owner(owner) {}
        void Next(const void* next) override { owner.Take(*static_cast<const T*>(next)); }

    private:
        ReadOnlyReactiveProperty& owner;
    };

    void Connect(Observable<T> stream) {
        source = std::move(stream);
        core.Keep(sourceSubscription,
                  source.Subscribe(Observer<T>::FromNode(std::make_unique<SourceObserver>(*this))));
    }

    void Take(const T& next) {
        if (!core.IsRunning()) return;
        if (hasValue && DefaultEqual<T>{}(value, next)) return;
        value = next;
        hasValue = true;
        core.Tell(&value);
    }

    T value;
    bool hasValue;
    Detail::DerivedPropertyCore core;
    Observable<T> source;           // kept: a shared source lives as long as the property
    Disposable sourceSubscription;  // last: ends first when the property is destroyed
};

// A read-only property over the source (see ReadOnlyReactiveProperty), shared so that it can be
// handed on and kept by whoever reads it.
template <class S>
requires ObservableSource<S> std::shared_ptr<ReadOnlyReactiveProperty<ValueTypeOf<S>>>
ToReadOnlyReactiveProperty(S&& source) {
    return std::make_shared<ReadOnlyReactiveProperty<ValueTypeOf<S>>>(std::forward<S>(source));
}

template <class S>
requires ObservableSource<S> std::shared_ptr<ReadOnlyReactiveProperty<ValueTypeOf<S>>>
ToReadOnlyReactiveProperty(S&& source, ValueTypeOf<S> initial) {
    return std::make_shared<ReadOnlyReactiveProperty<ValueTypeOf<S>>>(std::forward<S>(source),
                                                                      std::move(initial));
}

// The common value types are compiled once (CommonInstantiations.cpp).
extern template class ReadOnlyReactiveProperty<bool>;
extern template class ReadOnlyReactiveProperty<std::int32_t>;
extern template class ReadOnlyReactiveProperty<float>;
extern template class ReadOnlyReactiveProperty<std::string>;

}  // namespace Qor::Platform::Rx
