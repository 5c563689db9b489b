#include <benchmark/benchmark.h>

#include "common/FlyingIcons/Presentation/FlyingIconFlight.h"

namespace {

using Qor::FlyingIcons::Presentation::FlyingIconFlight;

// 500 icons in flight, stepped one 60 Hz frame at a time; landed icons are replaced at once so
// that the count stays at 500. Target: at most 100 us a frame.
void BM_FiveHundredFlyingIconsStepped(benchmark::State& state) {
    FlyingIconFlight flight;
    flight.Reserve(600);
    flight.Emit(500, {300.0f, -400.0f});
    for (auto _ : state) {
        const int landed = flight.Step(1.0f / 60.0f);
        if (landed > 0) flight.Emit(landed, {300.0f, -400.0f});
        float sum = 0.0f;
        for (const auto& particle : flight.Particles()) sum += flight.PositionOf(particle).x;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["icons"] = static_cast<double>(flight.LiveCount());
}
BENCHMARK(BM_FiveHundredFlyingIconsStepped);

}  // namespace
