#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Detail/PhaseStream.h"
#include "platform/engine/Engine.h"

namespace Qor::Platform::Engine {
namespace {

constexpr int Count = 1000;
constexpr float Dt = 1.0f / 60.0f;

// One call of a per-frame subscription: a phase's stream delivering one frame to 1,000
// subscribers; the figure is the time per subscriber call.
void PerFrameSubscriptionCall(benchmark::State& state) {
    Detail::PhaseStream stream;
    std::vector<Rx::Disposable> subscriptions;
    long total = 0;
    for (int i = 0; i < Count; ++i)
        subscriptions.push_back(
            stream.Subscribe([&total](const Rx::FrameTick& tick) { total += tick.deltaTime > 0; }));
    const Rx::FrameTick tick{Dt, Dt};
    for (auto _ : state) {
        stream.Deliver(tick);
        benchmark::DoNotOptimize(total);
    }
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PerFrameSubscriptionCall);

class Spinner final : public Component {
public:
    float angle = 0;

protected:
    void OnUpdate() override { angle += 1.0f; }
};

// One whole frame of an engine whose scene holds 1,000 nodes with one updating component each.
void StepOverThousandUpdatingComponents(benchmark::State& state) {
    Engine engine;
    Scene scene = engine.CreateScene("Bench");
    for (int i = 0; i < Count; ++i) scene.CreateRoot("n").AddComponent<Spinner>();
    engine.Step(Dt);  // starts them
    for (auto _ : state) engine.Step(Dt);
}
BENCHMARK(StepOverThousandUpdatingComponents)->Unit(benchmark::kMicrosecond);

// The same frame with 1,000 per-frame subscriptions on the Update stream instead.
void StepWithThousandUpdateSubscriptions(benchmark::State& state) {
    Engine engine;
    std::vector<Rx::Disposable> subscriptions;
    long total = 0;
    for (int i = 0; i < Count; ++i)
        subscriptions.push_back(
            engine.EveryUpdate().Subscribe([&total](const Rx::FrameTick&) { ++total; }));
    for (auto _ : state) engine.Step(Dt);
    benchmark::DoNotOptimize(total);
}
BENCHMARK(StepWithThousandUpdateSubscriptions)->Unit(benchmark::kMicrosecond);

// An empty frame: the fixed cost of Step.
void EmptyStep(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Step(Dt);
}
BENCHMARK(EmptyStep);

}  // namespace
}  // namespace Qor::Platform::Engine
