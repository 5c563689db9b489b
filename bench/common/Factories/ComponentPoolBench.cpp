#include <benchmark/benchmark.h>

#include <memory>

#include "common/Factories/ComponentPool.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/AllocationCounter.h"

namespace Qor::Benchmarks {
namespace {

class Source final : public Platform::Engine::Component {};

// A get/return pair on a pool that holds idle instances: the figure to reach is at most 100 ns,
// with no allocation ("allocations" per pair, after the first pass has grown the stack).
// Returned instances move to a despawn position, as a pool of sound sources does, so the pair
// measures the pool itself rather than the engine's deactivation.
void BM_ComponentPoolCreateReturn(benchmark::State& state) {
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    engine.CreateScene("Main");
    Factories::ComponentPool<Source> pool(
        engine,
        Platform::Engine::ComponentTemplate<Source>(Platform::Engine::Template(
            "Source", [](Platform::Engine::Node& root) { root.AddComponent<Source>(); })),
        8, Platform::Vector3{0.0f, -100.0f, 0.0f});
    pool.Return(pool.Create());
    const std::size_t before = Testing::AllocationCount();
    for (auto _ : state) {
        Source& source = pool.Create();
        benchmark::DoNotOptimize(&source);
        pool.Return(source);
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComponentPoolCreateReturn);

// The same pair when returning deactivates the instance (and taking it out is followed by its
// activation, as every user of a pool without despawn position does).
void BM_ComponentPoolCreateActivateReturn(benchmark::State& state) {
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    engine.CreateScene("Main");
    Factories::ComponentPool<Source> pool(
        engine,
        Platform::Engine::ComponentTemplate<Source>(Platform::Engine::Template(
            "Source", [](Platform::Engine::Node& root) { root.AddComponent<Source>(); })),
        8);
    pool.Return(pool.Create());
    for (auto _ : state) {
        Source& source = pool.Create();
        source.GetNode().SetActive(true);
        pool.Return(source);
    }
}
BENCHMARK(BM_ComponentPoolCreateActivateReturn);

}  // namespace
}  // namespace Qor::Benchmarks
