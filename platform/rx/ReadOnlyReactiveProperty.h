#pragma once
#include <concepts>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/DefaultEqual.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SubscriberList.h"

namespace Qor::Platform::Rx {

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
        switch (state) {
            case State::Running:
                if (hasValue) return subscribers.AddAndSend(std::move(observer), value);
                return subscribers.Add(std::move(observer));
            case State::Completed:
                if (hasValue) observer.OnNext(value);
                observer.OnCompleted();
                return {};
            case State::Failed:
                if (hasValue) observer.OnNext(value);
                observer.OnError(error);
                return {};
            case State::Disposed:
                observer.OnCompleted();
                return {};
        }
        return {};
    }

    void Dispose() override {
        if (state == State::Disposed) return;
        const bool running = state == State::Running;
        state = State::Disposed;
        sourceSubscription.Dispose();
        if (running) subscribers.OnCompleted();
    }

    bool IsDisposed() const noexcept { return state == State::Disposed; }
    bool HasObservers() const noexcept { return !subscribers.IsEmpty(); }
    std::size_t ObserverCount() const noexcept { return subscribers.Count(); }

private:
    enum class State : unsigned char { Running, Completed, Failed, Disposed };

    void Connect(Observable<T> stream) {
        source = std::move(stream);
        Disposable subscription = source.Subscribe(
            Observer<T>([this](const T& next) { Take(next); },
                        [this](const std::exception_ptr& failure) { End(State::Failed, failure); },
                        [this] { End(State::Completed, nullptr); }));
        if (state == State::Running) sourceSubscription = std::move(subscription);
    }

    void Take(const T& next) {
        if (state != State::Running) return;
        if (hasValue && DefaultEqual<T>{}(value, next)) return;
        value = next;
        hasValue = true;
        subscribers.OnNextLatest(value);
    }

    void End(State end, const std::exception_ptr& failure) {
        if (state != State::Running) return;
        state = end;
        error = failure;
        if (end == State::Failed)
            subscribers.OnError(failure);
        else
            subscribers.OnCompleted();
    }

    T value;
    bool hasValue;
    State state = State::Running;
    std::exception_ptr error;
    SubscriberList<T> subscribers;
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

}  // namespace Qor::Platform::Rx
