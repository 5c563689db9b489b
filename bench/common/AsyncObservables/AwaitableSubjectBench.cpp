#include <benchmark/benchmark.h>

#include "common/AsyncObservables/AwaitableSubject.h"

namespace Qor::Benchmarks {
namespace {

// A unit's death event as the battle raises it: one subscriber that does not block, one
// after-subscriber.
void BM_AwaitableSubjectEmitWithoutBlocking(benchmark::State& state) {
    AsyncObservables::AwaitableSubject<int> subject;
    int told = 0;
    int after = 0;
    auto subscription = subject.Subscribe([&](const int& v) { told += v; });
    auto afterSubscription = subject.SubscribeAfter([&](const int& v) { after += v; });
    for (auto _ : state) {
        auto delivery = subject.OnNext(1);
        benchmark::DoNotOptimize(delivery.IsCompleted());
    }
    benchmark::DoNotOptimize(told + after);
}
BENCHMARK(BM_AwaitableSubjectEmitWithoutBlocking);

}  // namespace
}  // namespace Qor::Benchmarks
