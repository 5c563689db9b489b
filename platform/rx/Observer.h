#pragma once
#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/rx/Unit.h"

namespace Qor::Platform::Rx {

// What a subscriber is told: each value (OnNext), then at most one end, an error (OnError) or
// completion (OnCompleted), after which nothing more.
//
// Any callable taking a `const T&` (or a T) converts to an observer of values alone; an observer
// of Unit also takes a callable without arguments. An observer without an error handler
// rethrows the error to whoever reported it (so errors are never lost silently); one without a
// completion handler ignores completion.
template <class T>
class Observer {
public:
    using OnNextFunction = std::function<void(const T&)>;
    using OnErrorFunction = std::function<void(const std::exception_ptr&)>;
    using OnCompletedFunction = std::function<void()>;

    // Ignores values and completion; rethrows errors.
    Observer() = default;

    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Observer> && std::invocable<F&, const T&>)
        Observer(F onNext)  // NOLINT(google-explicit-constructor): a callable is an observer
        : onNext(std::move(onNext)) {}

    template <class F>
    requires(std::same_as<T, Unit> && !std::same_as<std::remove_cvref_t<F>, Observer> &&
             !std::invocable<F&, const T&> && std::invocable<F&>)
        Observer(F onSignal)  // NOLINT(google-explicit-constructor)
        : onNext([onSignal = std::move(onSignal)](const Unit&) mutable { onSignal(); }) {}

    Observer(OnNextFunction onNext, OnErrorFunction onError, OnCompletedFunction onCompleted = {})
        : onNext(std::move(onNext)),
          onError(std::move(onError)),
          onCompleted(std::move(onCompleted)) {}

    void OnNext(const T& value) const {
        if (onNext) onNext(value);
    }
    void OnError(const std::exception_ptr& error) const {
        if (onError)
            onError(error);
        else if (error)
            std::rethrow_exception(error);
    }
    void OnCompleted() const {
        if (onCompleted) onCompleted();
    }

private:
    OnNextFunction onNext;
    OnErrorFunction onError;
    OnCompletedFunction onCompleted;
};

}  // namespace Qor::Platform::Rx
