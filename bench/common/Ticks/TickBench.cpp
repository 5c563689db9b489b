/*
 * Times the fan-out of one composite tick to 1,000 small tickables, each advancing its own
 * position by speed times the frame time.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "common/Ticks/CompositeTickable.h"

namespace Qor::Benchmarks {
namespace {

class Mover final : public Ticks::ITickable {
public:
    void Tick(float deltaTimeInSeconds) override { position += speed * deltaTimeInSeconds; }
    float position = 0.0f;
    float speed = 1.0f;
};

void BM_CompositeTickableTick1000(benchmark::State& state) {
    Ticks::CompositeTickable composite;
    for (int i = 0; i < 1000; ++i) composite.Add(std::make_shared<Mover>());
    for (auto _ : state) {
        composite.Tick(1.0f / 60.0f);
        // Makes the compiler treat the positions as read, so their writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CompositeTickableTick1000);

}  // namespace
}  // namespace Qor::Benchmarks
