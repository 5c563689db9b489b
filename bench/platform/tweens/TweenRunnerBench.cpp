#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/tweens/TweenRunner.h"

namespace Qor::Platform::Tweens {
namespace {

// One frame of the runner with `state.range(0)` live float tweens (endless yo-yos, so the count
// stays constant). Target: 1,000 tweens in at most 100 us a frame.
void BM_StepFloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    TweenRunner runner;
    for (std::size_t i = 0; i < count; ++i) {
        runner
            .FromTo(0.0f, 1.0f, 0.5f + 0.001f * static_cast<float>(i),
                    [&values, i](float v) { values[i] = v; })
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        runner.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_StepFloatTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with Vector3 position tweens, each inside its own endless sequence with a callback,
// as the game's looping pulses are built.
void BM_StepSequencedVectorTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Vector3> positions(count);
    int callbacks = 0;
    TweenRunner runner;
    for (std::size_t i = 0; i < count; ++i) {
        runner.CreateSequence()
            .Append(runner
                        .FromTo(Vector3{}, Vector3{1.0f, 2.0f, 0.0f}, 0.4f,
                                [&positions, i](Vector3 v) { positions[i] = v; })
                        .SetEase(Ease::OutBack))
            .AppendCallback([&callbacks] { ++callbacks; })
            .AppendInterval(0.1f)
            .SetLoops(-1);
    }
    for (auto _ : state) {
        runner.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(positions.data());
    }
    benchmark::DoNotOptimize(callbacks);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_StepSequencedVectorTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Qor::Platform::Tweens
