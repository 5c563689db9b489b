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

// An observer of T that hands each value to `onNext(down, value)` and passes errors and
// completion straight on to `down`.
template <class T, class R, class F>
Observer<T> Relay(std::shared_ptr<Observer<R>> down, F onNext) {
    return Observer<T>(
        [down, onNext = std::move(onNext)](const T& value) mutable { onNext(*down, value); },
        [down](const std::exception_ptr& error) { down->OnError(error); },
        [down] { down->OnCompleted(); });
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
// this state (it is never moved or destroyed while one of its handlers may run).
template <class T>
struct MultiSourceState {
    explicit MultiSourceState(Observer<T> down) : down(std::move(down)) {}

    void Stop() noexcept {
        stopped = true;
        std::vector<Disposable> taken = std::exchange(subscriptions, {});
        for (Disposable& subscription : taken) subscription.Dispose();
    }
    void Fail(const std::exception_ptr& error) {
        if (stopped) return;
        Stop();
        down.OnError(error);
    }
    void Complete() {
        if (stopped) return;
        Stop();
        down.OnCompleted();
    }

    Observer<T> down;
    std::vector<Disposable> subscriptions;
    bool stopped = false;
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
        return source.Subscribe(
            Detail::Relay<T>(std::make_shared<Observer<R>>(std::move(down)),
                             [selector](const Observer<R>& to, const T& value) mutable {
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
        return source.Subscribe(
            Detail::Relay<T>(std::make_shared<Observer<T>>(std::move(down)),
                             [predicate](const Observer<T>& to, const T& value) mutable {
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
                std::make_shared<Observer<T>>(std::move(down)),
                [remaining = count](const Observer<T>& to, const T& value) mutable {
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
    return Observable<T>::Create(
        [source = AsObservable(std::forward<S>(source))](Observer<T> down) {
            return source.Subscribe(Detail::Relay<T>(
                std::make_shared<Observer<T>>(std::move(down)),
                [last = std::optional<T>()](const Observer<T>& to, const T& value) mutable {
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
            std::make_shared<Observer<Pair<T>>>(std::move(down)),
            [previous = std::optional<T>()](const Observer<Pair<T>>& to, const T& value) mutable {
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
        struct State {
            explicit State(Observer<T> down) : down(std::move(down)) {}
            Observer<T> down;
            Disposable upstream;
            bool done = false;
        };
        auto state = std::make_shared<State>(std::move(down));
        Disposable upstream = source.Subscribe(Observer<T>(
            [state, predicate](const T& value) mutable {
                if (state->done || !predicate(value)) return;
                state->done = true;
                state->upstream.Dispose();
                state->down.OnNext(value);
                state->down.OnCompleted();
            },
            [state](const std::exception_ptr& error) {
                if (state->done) return;
                state->done = true;
                state->down.OnError(error);
            },
            [state] {
                if (state->done) return;
                state->done = true;
                state->down.OnError(std::make_exception_ptr(
                    InvalidOperationException(std::is_same_v<F, Detail::AnyValue>
                                                  ? "Sequence contains no elements."
                                                  : "Sequence contains no matching element.")));
            }));
        if (!state->done) state->upstream = std::move(upstream);
        return Disposable::Create([state] {
            state->done = true;
            state->upstream.Dispose();
        });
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
        struct State : Detail::MultiSourceState<T> {
            using Detail::MultiSourceState<T>::MultiSourceState;
            std::size_t active = 0;
        };
        auto state = std::make_shared<State>(std::move(down));
        state->active = sources.size();
        if (sources.empty()) {
            state->Complete();
            return Disposable();
        }
        for (const Observable<T>& source : sources) {
            Disposable subscription = source.Subscribe(Observer<T>(
                [state](const T& value) {
                    if (!state->stopped) state->down.OnNext(value);
                },
                [state](const std::exception_ptr& error) { state->Fail(error); },
                [state] {
                    if (state->stopped) return;
                    if (--state->active == 0) state->Complete();
                }));
            if (state->stopped) break;
            state->subscriptions.push_back(std::move(subscription));
        }
        return Disposable::Create([state] { state->Stop(); });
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
        struct State : Detail::MultiSourceState<R> {
            State(Observer<R> down, F combine)
                : Detail::MultiSourceState<R>(std::move(down)), combine(std::move(combine)) {}
            void Emit() {
                if (!this->stopped && latestA && latestB)
                    this->down.OnNext(combine(*latestA, *latestB));
            }
            void CompleteOne(bool hasValue) {
                if (this->stopped) return;
                if (!hasValue || ++completed == 2) this->Complete();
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
        if (state->stopped) return Disposable();
        state->subscriptions.push_back(std::move(subscriptionA));
        Disposable subscriptionB = b.Subscribe(Observer<TB>(
            [state](const TB& value) {
                if (state->stopped) return;
                state->latestB = value;
                state->Emit();
            },
            [state](const std::exception_ptr& error) { state->Fail(error); },
            [state] { state->CompleteOne(state->latestB.has_value()); }));
        if (state->stopped) return Disposable();
        state->subscriptions.push_back(std::move(subscriptionB));
        return Disposable::Create([state] { state->Stop(); });
    });
}

// The latest value of every source, in the order given, each time any source delivers, once
// every source has delivered at least once. Completes when every source has completed, or as
// soon as one completes without ever having delivered; at once for no sources.
template <class T>
Observable<std::vector<T>> CombineLatest(std::vector<Observable<T>> sources) {
    return Observable<std::vector<T>>::Create(
        [sources = std::move(sources)](Observer<std::vector<T>> down) {
            struct State : Detail::MultiSourceState<std::vector<T>> {
                using Detail::MultiSourceState<std::vector<T>>::MultiSourceState;
                std::vector<std::optional<T>> latest;
                std::size_t missing = 0;
                std::size_t completed = 0;
            };
            auto state = std::make_shared<State>(std::move(down));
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
                        state->down.OnNext(values);
                    },
                    [state](const std::exception_ptr& error) { state->Fail(error); },
                    [state, index] {
                        if (state->stopped) return;
                        if (!state->latest[index] || ++state->completed == state->latest.size())
                            state->Complete();
                    }));
                if (state->stopped) return Disposable();
                state->subscriptions.push_back(std::move(subscription));
            }
            return Disposable::Create([state] { state->Stop(); });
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
            struct State {
                explicit State(Observer<T> down) : down(std::move(down)) {}
                void Stop() {
                    stopped = true;
                    outerSubscription.Dispose();
                    inner.Dispose();
                }
                void Fail(const std::exception_ptr& error) {
                    if (stopped) return;
                    Stop();
                    down.OnError(error);
                }
                void Complete() {
                    if (stopped) return;
                    Stop();
                    down.OnCompleted();
                }
                Observer<T> down;
                Disposable outerSubscription;
                SerialDisposable inner;
                std::uint64_t generation = 0;  // which inner stream is current
                bool innerActive = false;
                bool outerDone = false;
                bool stopped = false;
            };
            auto state = std::make_shared<State>(std::move(down));
            Disposable outerSubscription = outer.Subscribe(Observer<Observable<T>>(
                [state](const Observable<T>& next) {
                    if (state->stopped) return;
                    const std::uint64_t generation = ++state->generation;
                    state->innerActive = true;
                    state->inner.Set(Disposable());  // the previous inner stream ends first
                    Disposable subscription = next.Subscribe(Observer<T>(
                        [state, generation](const T& value) {
                            if (!state->stopped && state->generation == generation)
                                state->down.OnNext(value);
                        },
                        [state, generation](const std::exception_ptr& error) {
                            if (state->generation == generation) state->Fail(error);
                        },
                        [state, generation] {
                            if (state->stopped || state->generation != generation) return;
                            state->innerActive = false;
                            if (state->outerDone) state->Complete();
                        }));
                    if (!state->stopped && state->generation == generation)
                        state->inner.Set(std::move(subscription));
                },
                [state](const std::exception_ptr& error) { state->Fail(error); },
                [state] {
                    if (state->stopped) return;
                    state->outerDone = true;
                    if (!state->innerActive) state->Complete();
                }));
            if (state->stopped) return Disposable();
            state->outerSubscription = std::move(outerSubscription);
            return Disposable::Create([state] { state->Stop(); });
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
            struct State : Detail::MultiSourceState<T> {
                using Detail::MultiSourceState<T>::MultiSourceState;
                std::optional<T> latest;
                bool pending = false;
                bool sourceDone = false;
            };
            auto state = std::make_shared<State>(std::move(down));
            Disposable sourceSubscription = source.Subscribe(Observer<T>(
                [state](const T& value) {
                    state->latest = value;
                    state->pending = true;
                },
                [state](const std::exception_ptr& error) { state->Fail(error); },
                [state] { state->sourceDone = true; }));
            if (state->stopped) return Disposable();
            state->subscriptions.push_back(std::move(sourceSubscription));
            Disposable samplerSubscription = sampler.Subscribe(Observer<Tick>(
                [state](const Tick&) {
                    if (state->stopped) return;
                    if (state->pending) {
                        state->pending = false;
                        const T value = *state->latest;
                        state->down.OnNext(value);
                    }
                    if (state->sourceDone) state->Complete();
                },
                [state](const std::exception_ptr& error) { state->Fail(error); },
                [state] { state->Complete(); }));
            if (state->stopped) return Disposable();
            state->subscriptions.push_back(std::move(samplerSubscription));
            return Disposable::Create([state] { state->Stop(); });
        });
}

// ---- frame time ---------------------------------------------------------------------------

// A Unit each time `seconds` of frame time (scaled or unscaled) have passed since the
// subscription, counted from the ticks of `ticks`: time adds up tick by tick, and the tick at
// which it reaches the interval delivers once and keeps the remainder. At most one Unit per
// tick. `seconds` must be positive (ArgumentOutOfRangeException "seconds" otherwise).
inline Observable<Unit> Interval(IFrameTickSource& ticks, float seconds,
                                 FrameTime time = FrameTime::Scaled) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("seconds",
                                          "The interval must be a positive number of seconds.");
    return Observable<Unit>::Create(
        [frames = ticks.EveryFrame(), seconds, time](Observer<Unit> down) {
            return frames.Subscribe(Detail::Relay<FrameTick>(
                std::make_shared<Observer<Unit>>(std::move(down)),
                [elapsed = 0.0, seconds, time](const Observer<Unit>& to,
                                               const FrameTick& tick) mutable {
                    elapsed += time == FrameTime::Scaled ? tick.deltaTime : tick.unscaledDeltaTime;
                    if (elapsed < seconds) return;
                    elapsed = std::fmod(elapsed, static_cast<double>(seconds));
                    to.OnNext(Unit{});
                }));
        });
}

// Sample(source, Interval(ticks, seconds, time)): the latest new value every `seconds`.
template <class S>
requires ObservableSource<S> Observable<ValueTypeOf<S>> Sample(S&& source, float seconds,
                                                               IFrameTickSource& ticks,
                                                               FrameTime time = FrameTime::Scaled) {
    return Sample(std::forward<S>(source), Interval(ticks, seconds, time));
}

}  // namespace Qor::Platform::Rx
