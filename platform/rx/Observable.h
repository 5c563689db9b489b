#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/rx/FrameTick.h"
#include "platform/rx/IObservable.h"

namespace Qor::Platform::Rx {

namespace Detail {

template <class T, class F>
class AnonymousObservable final : public IObservable<T> {
public:
    explicit AnonymousObservable(F subscribe) : subscribe(std::move(subscribe)) {}
    Disposable Subscribe(Observer<T> observer) override { return subscribe(std::move(observer)); }

private:
    F subscribe;
};

}  // namespace Detail

// A stream handle: a cheap, copyable value that stands for an observable. Every operator takes
// and returns these, and every observable object converts to one.
//
// Ownership, by how it was made:
//  - from an observable object (a Subject, a ReactiveProperty, a collection's stream): it refers
//    to the object and does not keep it alive. Once the object is destroyed, Subscribe does
//    nothing and returns an empty handle; subscriptions made before keep their own rules
//    (their handles stay safe to dispose).
//  - from a std::shared_ptr to an observable: it shares ownership and keeps the object alive.
//  - by Create or an operator: it owns the subscribe function.
// A default-made handle is a stream that never delivers anything.
template <class T>
class Observable final : public IObservable<T> {
public:
    Observable() = default;

    Observable(IObservable<T>& source)  // NOLINT(google-explicit-constructor)
        : lifetime(source.LifetimeToken().get()),
          source(std::shared_ptr<IObservable<T>>(source.LifetimeToken(), &source)) {}

    template <class S>
    requires std::derived_from<S, IObservable<T>> Observable(
        std::shared_ptr<S> owned)  // NOLINT(google-explicit-constructor)
        : source(std::move(owned)) {}

    // A stream whose Subscribe(observer) is `subscribe(observer)`, which returns the handle.
    template <class F>
    requires std::is_invocable_r_v<Disposable, F&, Observer<T>>
    static Observable Create(F subscribe) {
        return Observable(
            std::make_shared<Detail::AnonymousObservable<T, F>>(std::move(subscribe)));
    }

    Observable(const Observable&) = default;
    Observable(Observable&&) noexcept = default;
    Observable& operator=(const Observable&) = default;
    Observable& operator=(Observable&&) noexcept = default;

    Disposable Subscribe(Observer<T> observer) const {
        if (!source || (lifetime && !lifetime->alive)) return {};
        return source->Subscribe(std::move(observer));
    }
    Disposable Subscribe(Observer<T> observer) override {
        return static_cast<const Observable&>(*this).Subscribe(std::move(observer));
    }

    // Two handles are equal when they stand for the same stream object (so a property holding
    // the current stream notifies only when it is given another one).
    friend bool operator==(const Observable& a, const Observable& b) noexcept {
        return a.source == b.source;
    }

private:
    const Detail::Lifetime* lifetime = nullptr;  // set when referring; kept alive by `source`
    std::shared_ptr<IObservable<T>> source;
};

}  // namespace Qor::Platform::Rx

namespace Qor::Platform::Rx {

namespace Detail {

template <class S>
struct SourceValue {};

template <class S>
requires requires {
    typename S::ValueType;
} && std::derived_from<S, IObservable<typename S::ValueType>>
struct SourceValue<S> {
    using Type = typename S::ValueType;
};

template <class X>
requires requires {
    typename X::ValueType;
} && std::derived_from<X, IObservable<typename X::ValueType>>
struct SourceValue<std::shared_ptr<X>> {
    using Type = typename X::ValueType;
};

template <class S>
inline constexpr bool isSharedPointer = false;
template <class X>
inline constexpr bool isSharedPointer<std::shared_ptr<X>> = true;

}  // namespace Detail

// The value type of a stream source: an Observable<T>, any observable object (an lvalue), or a
// std::shared_ptr to one.
template <class S>
using ValueTypeOf = typename Detail::SourceValue<std::remove_cvref_t<S>>::Type;

template <class S>
concept ObservableSource = requires {
    typename ValueTypeOf<S>;
};

// The source as a stream handle, hiding what it is (a subject's OnNext, a property's Set). An
// observable object is referred to, not owned (see Observable); a std::shared_ptr is shared.
template <class S>
requires ObservableSource<S> Observable<ValueTypeOf<S>> AsObservable(S&& source) {
    using T = ValueTypeOf<S>;
    using Raw = std::remove_cvref_t<S>;
    if constexpr (std::same_as<Raw, Observable<T>>) {
        return Observable<T>(std::forward<S>(source));
    } else if constexpr (Detail::isSharedPointer<Raw>) {
        return Observable<T>(source);
    } else {
        static_assert(std::is_lvalue_reference_v<S>,
                      "an observable object is referred to, not owned: pass an lvalue, an "
                      "Observable<T> or a std::shared_ptr");
        static_assert(!std::is_const_v<std::remove_reference_t<S>>,
                      "subscribing changes the subscriber list: pass a non-const object");
        return Observable<T>(static_cast<IObservable<T>&>(source));
    }
}

// The common value types are compiled once (CommonInstantiations.cpp).
extern template class Observable<bool>;
extern template class Observable<std::int32_t>;
extern template class Observable<float>;
extern template class Observable<std::string>;
extern template class Observable<Unit>;
extern template class Observable<FrameTick>;

}  // namespace Qor::Platform::Rx
