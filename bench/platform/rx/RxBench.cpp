/*
 * Measures what it costs to push integers through the reactive types: setting a property, emitting
 * from a subject directly or through operators, and subscribing and disposing. Observers that have
 * work to do update a local total by reference, and DoNotOptimize on it keeps the deliveries from
 * being optimised away. Each total is declared before the subscription that refers to it and so
 * outlives it.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::Platform::Rx {
namespace {

// Target: at most 10 ns per Set of a new value with one subscriber.
void ReactivePropertySetOneSubscriber(benchmark::State& state) {
    ReactiveProperty<int> property(0);
    std::int64_t sum = 0;
    Disposable subscription = property.Subscribe([&sum](const int& value) { sum += value; });
    int next = 0;
    for (auto _ : state) {
        // Incrementing first makes the value differ from the one held, 1 against the initial 0,
        // then 2 against 1, so no Set ends at the equality check.
        property.Set(++next);
        benchmark::DoNotOptimize(sum);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(ReactivePropertySetOneSubscriber);

// An equal value: compared, nobody told.
void ReactivePropertySetEqualValue(benchmark::State& state) {
    ReactiveProperty<int> property(7);
    std::int64_t calls = 0;
    Disposable subscription = property.Subscribe([&calls](const int&) { ++calls; });
    for (auto _ : state) {
        property.Set(7);
        benchmark::DoNotOptimize(calls);
    }
}
BENCHMARK(ReactivePropertySetEqualValue);

// Target: at most 40 ns per value delivered to 8 subscribers.
void SubjectEmitEightSubscribers(benchmark::State& state) {
    Subject<int> subject;
    std::int64_t sum = 0;
    std::vector<Disposable> subscriptions;
    for (int i = 0; i < 8; ++i)
        subscriptions.push_back(subject.Subscribe([&sum](const int& value) { sum += value; }));
    int next = 0;
    for (auto _ : state) {
        subject.OnNext(++next);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(SubjectEmitEightSubscribers);

void SubjectEmitNoSubscribers(benchmark::State& state) {
    Subject<int> subject;
    int next = 0;
    for (auto _ : state) {
        subject.OnNext(++next);
        // There is no observer and so no total to pass on; the memory barrier stands in for it.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SubjectEmitNoSubscribers);

// A value through Where and Select to one subscriber.
void OperatorChainEmit(benchmark::State& state) {
    Subject<int> subject;
    std::int64_t sum = 0;
    Disposable subscription =
        Select(Where(subject, [](int value) { return value % 2 == 0; }), [](int value) {
            return value * 3;
        }).Subscribe([&sum](const int& value) { sum += value; });
    int next = 0;
    for (auto _ : state) {
        // Odd values stop at Where, while 2 arrives as 6, so the reported time is an average over
        // dropped and delivered values.
        subject.OnNext(++next);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(OperatorChainEmit);

// Subscribing and disposing (allocates; not on a per-value path).
void SubscribeAndDispose(benchmark::State& state) {
    Subject<int> subject;
    // Stays subscribed throughout, so the timed subscription joins and leaves a subject that
    // already has an observer.
    Disposable other = subject.Subscribe([](const int&) {});
    for (auto _ : state) {
        Disposable subscription = subject.Subscribe([](const int&) {});
        subscription.Dispose();
    }
}
BENCHMARK(SubscribeAndDispose);

}  // namespace
}  // namespace Qor::Platform::Rx
