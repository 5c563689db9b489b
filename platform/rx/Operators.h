#pragma once
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/DefaultEqual.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/FrameTick.h"
#include "platform/rx/IFrameTickSource.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Pair.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/Unit.h"

// Stream operators. Each takes its sources as stream sources (an Observable<T>, an observable
// object as an lvalue, or a std::shared_ptr to one; see AsObservable) and returns a new
// Observable. Nothing happens until that is subscribed; every subscription is independent
// (its own state, its own subscriptions to the sources) and ends when its handle is disposed.
//
// Rules shared by all of them:
//  - Values pass through synchronously, inside the call that produced them, in order.
//  - A function given to an operator (selector, predicate) that throws, like an observer that
//    throws, sends the error up to whoever produced the value; it is not turned into OnError.
//  - A source's error reaches the observer's OnError at once and ends the subscription (the
//    other sources are unsubscribed). Completion is per operator, as documented.
//  - An observer may dispose its own subscription from inside its handler.
namespace Qor::Platform::Rx {

namespace Detail {

// The part of a relaying observer that does not depend on the value types: the observer
// downstream, to which errors and completion pass straight on. Compiled once (Operators.cpp).
class RelayBase : public ObserverNode {
public:
    explicit RelayBase(std::unique_ptr<ObserverNode> down) noexcept : down(std::move(down)) {}
    void Error(const std::exception_ptr& error) override;
    void Completed() override;

protected:
    std::unique_ptr<ObserverNode> down;  // never null
};

// The observer downstream as a relay's function sees it: values of R.
template <class R>
class Downstream {
public:
    explicit Downstream(ObserverNode& node) noexcept : node(node) {}
    void OnNext(const R& value) const { node.Next(&value); }

private:
    ObserverNode& node;
};

template <class T, class R, class F>
class RelayNode final : public RelayBase {
public:
    RelayNode(std::unique_ptr<ObserverNode> down, F onNext)
        : RelayBase(std::move(down)), onNext(std::move(onNext)) {}
    void Next(const void* value) override {
        onNext(Downstream<R>(*down), *static_cast<const T*>(value));
    }

private:
    F onNext;
};

// An observer of T that hands each value to `onNext(down, value)` (down a Downstream<R>) and
// passes errors and completion straight on to `down`. One node: the downstream observer lives
// in it.
template <class T, class R, class F>
Observer<T> Relay(Observer<R> down, F onNext) {
    return Observer<T>::FromNode(
        std::make_unique<RelayNode<T, R, F>>(std::move(down).TakeNode(), std::move(onNext)));
}

// The predicate of First without one.
struct AnyValue {
    template <class T>
    bool operator()(const T&) const noexcept {
        return true;
    }
};

template <class T, class... Rest>
std::vector<Observable<T>> CollectSources(Rest&&... sources) {
    static_assert((std::same_as<ValueTypeOf<Rest>, T> && ...),
                  "every source must have the same value type");
    std::vector<Observable<T>> list;
    list.reserve(sizeof...(Rest));
    (list.push_back(AsObservable(std::forward<Rest>(sources))), ...);
    return list;
}

// What an operator over several sources keeps per subscription: the observer downstream, the
// subscriptions to its sources, whether it has ended. The downstream observer lives as long as
// this state (it is never moved or destroyed while one of its handlers may run). Compiled once
// (Operators.cpp).
class MultiSourceState {
public:
    explicit MultiSourceState(std::unique_ptr<ObserverNode> down) noexcept
        : down(std::move(down)) {}
    MultiSourceState(const MultiSourceState&) = delete;
    MultiSourceState& operator=(const MultiSourceState&) = delete;
    virtual ~MultiSourceState();

    void Stop() noexcept;
    void Fail(const std::exception_ptr& error);
    void Complete();
    // Keeps the subscription to a source; false (and the subscription ends) once stopped.
    bool Keep(Disposable subscription);
    // The handle of the whole subscription: it stops this state.
    static Disposable StopOnDispose(std::shared_ptr<MultiSourceState> state);

    std::unique_ptr<ObserverNode> down;  // never null
    std::vector<Disposable> subscriptions;
    bool stopped = false;
};

// The observer of one source of Merge: values pass on while the merge runs; the last source to
// complete completes it. Needs no value type (Operators.cpp).
class MergeSourceObserver final : public ObserverNode {
public:
    struct State final : MultiSourceState {
        using MultiSourceState::MultiSourceState;
        std::size_t active = 0;
    };

    explicit MergeSourceObserver(std::shared_ptr<State> state) noexcept : state(std::move(state)) {}
    void Next(const void* value) override;
    void Error(const std::exception_ptr& error) override;
    void Completed() override;

private:
    std::shared_ptr<State> state;
};

// Merge without its value type: subscribes `subscribe(sources, index, observer)` for each of the
// `count` sources in order, until the merge stops; completes at once for none.
using SubscribeSource = Disposable (*)(const void* sources, std::size_t index,
                                       std::unique_ptr<ObserverNode> observer);
Disposable MergeSources(std::unique_ptr<ObserverNode> down, const void* sources, std::size_t count,
                        SubscribeSource subscribe);

// What First keeps per subscription apart from its value type and predicate (Operators.cpp):
// the ends of the source and the handle of the subscription.
class FirstState {
public:
    explicit FirstState(std::unique_ptr<ObserverNode> down, bool withPredicate) noexcept
        : down(std::move(down)), withPredicate(withPredicate) {}
    // Tells the first value and completes, once.
    void Take(const void* value);
    void Fail(const std::exception_ptr& error);
    void SourceCompleted();
    // Keeps the subscription to the source unless the first value came during Subscribe.
    static Disposable Start(const std::shared_ptr<FirstState>& state, Disposable upstream);

    bool done = false;

private:
    std::unique_ptr<ObserverNode> down;
    Disposable upstream;
    bool withPredicate;
};

class FirstObserverBase : public ObserverNode {
public:
    explicit FirstObserverBase(std::shared_ptr<FirstState> state) noexcept
        : state(std::move(state)) {}
    void Error(const std::exception_ptr& error) override;
    void Completed() override;

protected:
    std::shared_ptr<FirstState> state;
};

template <class T, class F>
class FirstObserver final : public FirstObserverBase {
public:
    FirstObserver(std::shared_ptr<FirstState> state, F predicate)
        : FirstObserverBase(std::move(state)), predicate(std::move(predicate)) {}
    void Next(const void* value) override {
        if (state->done || !predicate(*static_cast<const T*>(value))) return;
        state->Take(value);
    }

private:
    F predicate;
};

// What Switch keeps per subscription, apart from the value type (Operators.cpp).
class SwitchState {
public:
    explicit SwitchState(std::unique_ptr<ObserverNode> down) noexcept : down(std::move(down)) {}
    void Stop();
    void Fail(const std::exception_ptr& error);
    void Complete();
    void OuterCompleted();
    // Ends the current inner stream and returns the generation of the next one.
    std::uint64_t BeginInner();
    // Keeps the subscription to the inner stream of `generation` if it is still current.
    void KeepInner(std::uint64_t generation, Disposable subscription);
    // The observer of the inner stream of `generation`.
    static std::unique_ptr<ObserverNode> InnerObserver(std::shared_ptr<SwitchState> state,
                                                       std::uint64_t generation);
    static Disposable Start(const std::shared_ptr<SwitchState>& state, Disposable outer);

    bool stopped = false;

private:
    friend class SwitchInnerObserver;

    std::unique_ptr<ObserverNode> down;
    Disposable outerSubscription;
    SerialDisposable inner;
    std::uint64_t generation = 0;  // which inner stream is current
    bool innerActive = false;
    bool outerDone = false;
};

class SwitchOuterObserverBase : public ObserverNode {
public:
    explicit SwitchOuterObserverBase(std::shared_ptr<SwitchState> state) noexcept
        : state(std::move(state)) {}
    void Error(const std::exception_ptr& error) override;
    void Completed() override;

protected:
    std::shared_ptr<SwitchState> state;
};

template <class T>
class SwitchOuterObserver final : public SwitchOuterObserverBase {
public:
    using SwitchOuterObserverBase::SwitchOuterObserverBase;
    void Next(const void* value) override {
        if (state->stopped) return;
        const Observable<T>& next = *static_cast<const Observable<T>*>(value);
        const std::uint64_t generation = state->BeginInner();
        state->KeepInner(
            generation,
            next.Subscribe(Observer<T>::FromNode(SwitchState::InnerObserver(state, generation))));
    }
};

}  // namespace Detail

// ---- creation -------------------------------------------------------------------------------

// A stream that never delivers anything (and never ends).
template <class T>
Observable<T> Never() {
    return Observable<T>();
}

// A stream that completes at once on subscription.
template <class T>
Observable<T> Empty() {
    return Observable<T>::Create([](Observer<T> observer) {
        observer.OnCompleted();
        return Disposable();
    });
}

// A stream that delivers `value`, then completes, at once on subscription.
template <class T>
Observable<T> Return(T value) {
    return Observable<T>::Create([value = std::move(value)](Observer<T> observer) {
        observer.OnNext(value);
        observer.OnCompleted();
        return Disposable();
    });
}

// ---- one source ------------------------------------------------------------------------------

// Each value turned into selector(value). Ends with the source.
template <class S, class F>
requires ObservableSource<S> && std::invocable < F&, const ValueTypeOf<S>
& > auto Select(S&& source, F selector) {
    using T = ValueTypeOf<S>;
    using R = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
    return Observable<R>::Create([source = AsObservable(std::forward<S>(source)),
                                  selector = std::move(selector)](Observer<R> down) {
        return source.Subscribe(Detail::Relay<T>(
            std::move(down), [selector](const Detail::Downstream<R>& to, const T& value) mutable {
                to.OnNext(selector(value));
            }));
    });
}

// The values for which predicate(value) is true. Ends with the source.
template <class S, class F>
requires ObservableSource<S> && std::predicate < F&, const ValueTypeOf<S>
& > Observable<ValueTypeOf<S>> Where(S&& source, F predicate) {
    using T = ValueTypeOf<S>;
    return Observable<T>::Create([source = AsObservable(std::forward<S>(source)),
                                  predicate = std::move(predicate)](Observer<T> down) {
        return source.Subscribe(Detail::Relay<T>(
            std::move(down), [predicate](const Detail::Downstream<T>& to, const T& value) mutable {
                if (predicate(value)) to.OnNext(value);
            }));
    });
}

// One Unit per value of the source ("something changed"). Ends with the source.
template <class S>
requires ObservableSource<S> Observable<Unit> AsUnitObservable(S&& source) {
    return Select(std::forward<S>(source), [](const ValueTypeOf<S>&) { return Unit{}; });
}

// The values after the first `count` ones. Ends with the source.
template <class S>
requires ObservableSource<S> Observable<ValueTypeOf<S>> Skip(S&& source, std::size_t count) {
    using T = ValueTypeOf<S>;
    return Observable<T>::Create(
        [source = AsObservable(std::forward<S>(source)), count](Observer<T> down) {
            return source.Subscribe(Detail::Relay<T>(
                std::move(down),
                [remaining = count](const Detail::Downstream<T>& to, const T& value) mutable {
                    if (remaining > 0) {
                        --remaining;
                        return;
                    }
                    to.OnNext(value);
                }));
        });
}

// The values that differ (DefaultEqual) from the one delivered before them; the first value
// always passes. Ends with the source.
template <class S>
requires ObservableSource<S> Observable<ValueTypeOf<S>> DistinctUntilChanged(S&& source) {
    using T = ValueTypeOf<S>;
    return Observable<T>::Create([source =
                                      AsObservable(std::forward<S>(source))](Observer<T> down) {
        return source.Subscribe(Detail::Relay<T>(
            std::move(down),
            [last = std::optional<T>()](const Detail::Downstream<T>& to, const T& value) mutable {
                if (last && DefaultEqual<T>{}(*last, value)) return;
                last = value;
                to.OnNext(value);
            }));
    });
}

// Each value with the one before it, from the second value on: {previous, current}. Ends with
// the source.
template <class S>
requires ObservableSource<S> Observable<Pair<ValueTypeOf<S>>> Pairwise(S&& source) {
    using T = ValueTypeOf<S>;
    return Observable<Pair<T>>::Create([source = AsObservable(std::forward<S>(source))](
                                           Observer<Pair<T>> down) {
        return source.Subscribe(Detail::Relay<T>(
            std::move(down), [previous = std::optional<T>()](const Detail::Downstream<Pair<T>>& to,
                                                             const T& value) mutable {
                if (!previous) {
                    previous = value;
                    return;
                }
                Pair<T> pair{std::move(*previous), value};
                previous = value;  // before delivering: a re-entrant value pairs with this one
                to.OnNext(pair);
            }));
    });
}

// `values`, in order, to each new subscriber at once, then the source's values. Ends with the
// source.
template <class S, class... V>
requires ObservableSource<S> &&(std::convertible_to<V, ValueTypeOf<S>>&&...)
    Observable<ValueTypeOf<S>> StartWith(S&& source, V&&... values) {
    using T = ValueTypeOf<S>;
    std::vector<T> first;
    first.reserve(sizeof...(V));
    (first.emplace_back(std::forward<V>(values)), ...);
    return Observable<T>::Create([source = AsObservable(std::forward<S>(source)),
                                  first = std::move(first)](Observer<T> down) {
        for (const T& value : first) down.OnNext(value);
        return source.Subscribe(std::move(down));
    });
}

// The first value for which predicate(value) is true, then completion; the source is
// unsubscribed as soon as that value arrives. A source that ends without such a value fails
// the stream with InvalidOperationException "Sequence contains no matching element." (or its
// error, if it failed).
template <class S, class F>
requires ObservableSource<S> && std::predicate < F&, const ValueTypeOf<S>
& > Observable<ValueTypeOf<S>> First(S&& source, F predicate) {
    using T = ValueTypeOf<S>;
    return Observable<T>::Create([source = AsObservable(std::forward<S>(source)),
                                  predicate = std::move(predicate)](Observer<T> down) {
        auto state = std::make_shared<Detail::FirstState>(std::move(down).TakeNode(),
                                                          !std::is_same_v<F, Detail::AnyValue>);
        Disposable upstream = source.Subscribe(
            Observer<T>::FromNode(std::make_unique<Detail::FirstObserver<T, F>>(state, predicate)));
        return Detail::FirstState::Start(state, std::move(upstream));
    });
}

// The first value, then completion (see First with a predicate). A source that ends without a
// value fails the stream with InvalidOperationException "Sequence contains no elements.".
template <class S>
requires ObservableSource<S> Observable<ValueTypeOf<S>> First(S&& source) {
    return First(std::forward<S>(source), Detail::AnyValue{});
}

// ---- several sources ----------------------------------------------------------------------

// The values of every source as they come, subscribed in the order given. Completes when every
// source has completed (at once for none).
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>::Create([sources = std::move(sources)](Observer<T> down) {
        return Detail::MergeSources(
            std::move(down).TakeNode(), &sources, sources.size(),
            [](const void* list, std::size_t index,
               std::unique_ptr<Detail::ObserverNode> observer) {
                return (*static_cast<const std::vector<Observable<T>>*>(list))[index].Subscribe(
                    Observer<T>::FromNode(std::move(observer)));
            });
    });
}

template <class S, class... Rest>
requires ObservableSource<S> &&
    (ObservableSource<Rest>&&...)Observable<ValueTypeOf<S>> Merge(S&& first, Rest&&... rest) {
    return Merge(Detail::CollectSources<ValueTypeOf<S>>(std::forward<S>(first),
                                                        std::forward<Rest>(rest)...));
}

// combine(latestA, latestB) each time either source delivers, once both have delivered at
// least once. Completes when both have completed, or as soon as one completes without ever
// having delivered (no pair can come any more).
template <class A, class B, class F>
requires ObservableSource<A> && ObservableSource<B> && std::invocable < F&, const ValueTypeOf<A>
&, const ValueTypeOf<B>& > auto CombineLatest(A&& first, B&& second, F combine) {
    using TA = ValueTypeOf<A>;
    using TB = ValueTypeOf<B>;
    using R = std::remove_cvref_t<std::invoke_result_t<F&, const TA&, const TB&>>;
    return Observable<R>::Create([a = AsObservable(std::forward<A>(first)),
                                  b = AsObservable(std::forward<B>(second)),
                                  combine = std::move(combine)](Observer<R> down) {
        struct State final : Detail::MultiSourceState {
            State(Observer<R> down, F combine)
                : Detail::MultiSourceState(std::move(down).TakeNode()),
                  combine(std::move(combine)) {}
            void Emit() {
                if (stopped || !latestA || !latestB) return;
                const R value = combine(*latestA, *latestB);
                this->down->Next(&value);
            }
            void CompleteOne(bool hasValue) {
                if (stopped) return;
                if (!hasValue || ++completed == 2) Complete();
            }
            F combine;
            std::optional<TA> latestA;
            std::optional<TB> latestB;
            int completed = 0;
        };
        auto state = std::make_shared<State>(std::move(down), combine);
        Disposable subscriptionA = a.Subscribe(Observer<TA>(
            [state](const TA& value) {
                if (state->stopped) return;
                state->latestA = value;
                state->Emit();
            },
            [state](const std::exception_ptr& error) { state->Fail(error); },
            [state] { state->CompleteOne(state->latestA.has_value()); }));
        if (!state->Keep(std::move(subscriptionA))) return Disposable();
        Disposable subscriptionB = b.Subscribe(Observer<TB>(
            [state](const TB& value) {
                if (state->stopped) return;
                state->latestB = value;
                state->Emit();
            },
            [state](const std::exception_ptr& error) { state->Fail(error); },
            [state] { state->CompleteOne(state->latestB.has_value()); }));
        if (!state->Keep(std::move(subscriptionB))) return Disposable();
        return Detail::MultiSourceState::StopOnDispose(std::move(state));
    });
}

// The latest value of every source, in the order given, each time any source delivers, once
// every source has delivered at least once. Completes when every source has completed, or as
// soon as one completes without ever having delivered; at once for no sources.
template <class T>
Observable<std::vector<T>> CombineLatest(std::vector<Observable<T>> sources) {
    return Observable<std::vector<T>>::Create(
        [sources = std::move(sources)](Observer<std::vector<T>> down) {
            struct State final : Detail::MultiSourceState {
                using Detail::MultiSourceState::MultiSourceState;
                std::vector<std::optional<T>> latest;
                std::size_t missing = 0;
                std::size_t completed = 0;
            };
            auto state = std::make_shared<State>(std::move(down).TakeNode());
            state->latest.resize(sources.size());
            state->missing = sources.size();
            if (sources.empty()) {
                state->Complete();
                return Disposable();
            }
            for (std::size_t index = 0; index < sources.size(); ++index) {
                Disposable subscription = sources[index].Subscribe(Observer<T>(
                    [state, index](const T& value) {
                        if (state->stopped) return;
                        if (!state->latest[index]) --state->missing;
                        state->latest[index] = value;
                        if (state->missing != 0) return;
                        std::vector<T> values;
                        values.reserve(state->latest.size());
                        for (const std::optional<T>& each : state->latest) values.push_back(*each);
                        state->down->Next(&values);
                    },
                    [state](const std::exception_ptr& error) { state->Fail(error); },
                    [state, index] {
                        if (state->stopped) return;
                        if (!state->latest[index] || ++state->completed == state->latest.size())
                            state->Complete();
                    }));
                if (!state->Keep(std::move(subscription))) return Disposable();
            }
            return Detail::MultiSourceState::StopOnDispose(std::move(state));
        });
}

template <class S, class... Rest>
requires ObservableSource<S> &&(ObservableSource<Rest>&&...) &&
    (sizeof...(Rest) >= 1) Observable<std::vector<ValueTypeOf<S>>> CombineLatest(S&& first,
                                                                                 Rest&&... rest) {
    return CombineLatest(Detail::CollectSources<ValueTypeOf<S>>(std::forward<S>(first),
                                                                std::forward<Rest>(rest)...));
}

// The values of the latest stream the outer source delivered: each new inner stream replaces the
// one before, which is unsubscribed before the new one is subscribed, so nothing of an older
// inner stream arrives afterwards. Completes when the outer source has completed and the inner
// stream followed then (if any) has completed. An error of either fails the stream.
template <class S>
requires ObservableSource<S> && requires {
    typename ValueTypeOf<S>::ValueType;
} && std::same_as<ValueTypeOf<S>, Observable<typename ValueTypeOf<S>::ValueType>>
auto Switch(S&& sources) {
    using T = typename ValueTypeOf<S>::ValueType;
    return Observable<T>::Create(
        [outer = AsObservable(std::forward<S>(sources))](Observer<T> down) {
            auto state = std::make_shared<Detail::SwitchState>(std::move(down).TakeNode());
            Disposable outerSubscription = outer.Subscribe(Observer<Observable<T>>::FromNode(
                std::make_unique<Detail::SwitchOuterObserver<T>>(state)));
            return Detail::SwitchState::Start(state, std::move(outerSubscription));
        });
}

// The latest value of `source` each time `sampler` delivers, if the source delivered since the
// previous sample (a value is sampled once). When the source completes, a value still pending
// is delivered at the next sample, then the stream completes; when the sampler completes, the
// stream completes.
template <class S, class P>
requires ObservableSource<S> && ObservableSource<P> Observable<ValueTypeOf<S>> Sample(S&& source,
                                                                                      P&& sampler) {
    using T = ValueTypeOf<S>;
    using Tick = ValueTypeOf<P>;
    return Observable<T>::Create(
        [source = AsObservable(std::forward<S>(source)),
         sampler = AsObservable(std::forward<P>(sampler))](Observer<T> down) {
            struct State final : Detail::MultiSourceState {
                using Detail::MultiSourceState::MultiSourceState;
                std::optional<T> latest;
                bool pending = false;
                bool sourceDone = false;
            };
            auto state = std::make_shared<State>(std::move(down).TakeNode());
            Disposable sourceSubscription = source.Subscribe(Observer<T>(
                [state](const T& value) {
                    state->latest = value;
                    state->pending = true;
                },
                [state](const std::exception_ptr& error) { state->Fail(error); },
                [state] { state->sourceDone = true; }));
            if (!state->Keep(std::move(sourceSubscription))) return Disposable();
            Disposable samplerSubscription = sampler.Subscribe(Observer<Tick>(
                [state](const Tick&) {
                    if (state->stopped) return;
                    if (state->pending) {
                        state->pending = false;
                        const T value = *state->latest;
                        state->down->Next(&value);
                    }
                    if (state->sourceDone) state->Complete();
                },
                [state](const std::exception_ptr& error) { state->Fail(error); },
                [state] { state->Complete(); }));
            if (!state->Keep(std::move(samplerSubscription))) return Disposable();
            return Detail::MultiSourceState::StopOnDispose(std::move(state));
        });
}

// ---- frame time ---------------------------------------------------------------------------

// A Unit each time `seconds` of frame time (scaled or unscaled) have passed since the
// subscription, counted from the ticks of `ticks`: time adds up tick by tick, and the tick at
// which it reaches the interval delivers once and keeps the remainder. At most one Unit per
// tick. `seconds` must be positive (ArgumentOutOfRangeException "seconds" otherwise).
Observable<Unit> Interval(IFrameTickSource& ticks, float seconds,
                          FrameTime time = FrameTime::Scaled);

// Sample(source, Interval(ticks, seconds, time)): the latest new value every `seconds`.
template <class S>
requires ObservableSource<S> Observable<ValueTypeOf<S>> Sample(S&& source, float seconds,
                                                               IFrameTickSource& ticks,
                                                               FrameTime time = FrameTime::Scaled) {
    return Sample(std::forward<S>(source), Interval(ticks, seconds, time));
}

}  // namespace Qor::Platform::Rx
