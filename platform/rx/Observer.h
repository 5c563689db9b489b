#pragma once
#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/rx/Unit.h"

namespace Qor::Platform::Rx {

namespace Detail {

// One subscriber's handlers with the value type erased: what subscriber lists store and call.
// Next is given the address of the value (a `const T*` for a node made by an Observer<T>).
// Unless a node overrides them, Error rethrows the error to whoever reported it and Completed
// does nothing. A node is made once, when its observer is, and stays in place until released.
class ObserverNode {
public:
    ObserverNode() = default;
    ObserverNode(const ObserverNode&) = delete;
    ObserverNode& operator=(const ObserverNode&) = delete;
    virtual ~ObserverNode() = default;

    virtual void Next(const void* value) = 0;
    virtual void Error(const std::exception_ptr& error);
    virtual void Completed();
};

// The node of an observer that was given nothing: ignores values and completion, rethrows
// errors. Subscriber lists store one for an empty Observer so that delivery never tests.
std::unique_ptr<ObserverNode> NodeOrIgnoring(std::unique_ptr<ObserverNode> node);

// Tells `error` to the node, or rethrows it when there is no node.
void TellError(ObserverNode* node, const std::exception_ptr& error);

// A handler left out (given as nullptr).
struct NoHandler {};

template <class F>
using StoredHandler = std::conditional_t<std::is_null_pointer_v<F>, NoHandler, F>;

// Handlers that may be empty at run time: an empty one counts as not given.
template <class F>
inline constexpr bool isNullableHandler = std::is_pointer_v<F> || std::is_member_pointer_v<F>;
template <class R, class... A>
inline constexpr bool isNullableHandler<std::function<R(A...)>> = true;

template <class F>
bool IsGiven(const F& handler) noexcept {
    if constexpr (std::same_as<F, NoHandler>)
        return false;
    else if constexpr (isNullableHandler<F>)
        return static_cast<bool>(handler);
    else
        return true;
}

template <class F, class... A>
concept HandlerOf = std::is_null_pointer_v<F> || std::invocable<F&, A...>;

template <class T, class F>
class NextNode final : public ObserverNode {
public:
    explicit NextNode(F onNext) : onNext(std::move(onNext)) {}
    void Next(const void* value) override { std::invoke(onNext, *static_cast<const T*>(value)); }

private:
    F onNext;
};

template <class F>
class SignalNode final : public ObserverNode {
public:
    explicit SignalNode(F onSignal) : onSignal(std::move(onSignal)) {}
    void Next(const void*) override { std::invoke(onSignal); }

private:
    F onSignal;
};

template <class T, class N, class E, class C>
class HandlersNode final : public ObserverNode {
public:
    HandlersNode(N onNext, E onError, C onCompleted)
        : onNext(std::move(onNext)),
          onError(std::move(onError)),
          onCompleted(std::move(onCompleted)) {}

    void Next(const void* value) override {
        if constexpr (!std::same_as<N, NoHandler>) {
            if (IsGiven(onNext)) std::invoke(onNext, *static_cast<const T*>(value));
        }
    }
    void Error(const std::exception_ptr& error) override {
        if constexpr (!std::same_as<E, NoHandler>) {
            if (IsGiven(onError)) {
                std::invoke(onError, error);
                return;
            }
        }
        ObserverNode::Error(error);
    }
    void Completed() override {
        if constexpr (!std::same_as<C, NoHandler>) {
            if (IsGiven(onCompleted)) std::invoke(onCompleted);
        }
    }

private:
    [[no_unique_address]] N onNext;
    [[no_unique_address]] E onError;
    [[no_unique_address]] C onCompleted;
};

template <class F>
StoredHandler<F> Store(F handler) {
    if constexpr (std::is_null_pointer_v<F>)
        return NoHandler{};
    else
        return handler;
}

}  // namespace Detail

// What a subscriber is told: each value (OnNext), then at most one end, an error (OnError) or
// completion (OnCompleted), after which nothing more.
//
// Any callable taking a `const T&` (or a T) converts to an observer of values alone; an observer
// of Unit also takes a callable without arguments. The three-handler form takes nullptr for a
// handler left out. An observer without an error handler rethrows the error to whoever reported
// it (so errors are never lost silently); one without a completion handler ignores completion.
// An empty std::function or a null function pointer counts as a handler left out.
//
// Shape and cost: the handlers live in one node (Detail::ObserverNode), allocated when the
// observer is made and handed as it is to the subscriber list, which calls it through one
// virtual call per value. An observer is move-only: it owns its node. A default-made or
// moved-from observer holds no node and behaves as one given nothing.
template <class T>
class Observer {
public:
    // Ignores values and completion; rethrows errors.
    Observer() noexcept = default;

    template <class F>
    requires(!std::same_as<F, Observer> && std::invocable<F&, const T&>)
        Observer(F onNext)  // NOLINT(google-explicit-constructor): a callable is an observer
    {
        if (Detail::IsGiven(onNext))
            node = std::make_unique<Detail::NextNode<T, F>>(std::move(onNext));
    }

    template <class F>
    requires(std::same_as<T, Unit> && !std::same_as<F, Observer> && !std::invocable<F&, const T&> &&
             std::invocable<F&>) Observer(F onSignal)  // NOLINT(google-explicit-constructor)
    {
        if (Detail::IsGiven(onSignal))
            node = std::make_unique<Detail::SignalNode<F>>(std::move(onSignal));
    }

    template <class N, class E, class C = std::nullptr_t>
    requires Detail::HandlerOf<N, const T&> && Detail::HandlerOf<E, const std::exception_ptr&> &&
        Detail::HandlerOf<C>
        Observer(N onNext, E onError, C onCompleted = nullptr)
        : node(
              std::make_unique<Detail::HandlersNode<
                  T, Detail::StoredHandler<N>, Detail::StoredHandler<E>, Detail::StoredHandler<C>>>(
                  Detail::Store(std::move(onNext)), Detail::Store(std::move(onError)),
                  Detail::Store(std::move(onCompleted)))) {}

    // An observer over a node made elsewhere (an operator's own node). The node's Next must take
    // a `const T*`.
    static Observer FromNode(std::unique_ptr<Detail::ObserverNode> node) noexcept {
        Observer observer;
        observer.node = std::move(node);
        return observer;
    }

    Observer(Observer&&) noexcept = default;
    Observer& operator=(Observer&&) noexcept = default;
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;
    ~Observer() = default;

    void OnNext(const T& value) const {
        if (node) node->Next(&value);
    }
    void OnError(const std::exception_ptr& error) const { Detail::TellError(node.get(), error); }
    void OnCompleted() const {
        if (node) node->Completed();
    }

    // The node, for a subscriber list to keep; never null (an empty observer gives a node that
    // behaves as it did). The observer is empty afterwards.
    std::unique_ptr<Detail::ObserverNode> TakeNode() && {
        return Detail::NodeOrIgnoring(std::move(node));
    }

private:
    std::unique_ptr<Detail::ObserverNode> node;
};

}  // namespace Qor::Platform::Rx
