// The seeded headless battle of ten minutes of game time: 36,000 frames of 1/60 s through the
// game's container bindings, from the start-up (configuration already loaded) to the last frame.
// Target: at most 1.5 s on one core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "project/Configuration/GameConfigurationLoader.h"
#include "project/Simulation/HeadlessBattle.h"
#include "tests/support/GameConfigFolder.h"

namespace Qor::Falvenor::Simulation {
namespace {

std::filesystem::path ConfigFolder() { return Qor::Testing::GameConfigFolder(); }

void BM_TenMinuteSeededBattle(benchmark::State& state) {
    const auto assets = Configuration::GameConfigurationLoader().Load(ConfigFolder());
    std::int64_t kills = 0;
    for (auto _ : state) {
        HeadlessBattle battle(assets, 7);
        battle.RunFrames(10 * HeadlessBattle::FramesPerMinute);
        kills = battle.Summary().kills;
        benchmark::DoNotOptimize(kills);
    }
    state.counters["kills"] = static_cast<double>(kills);
    state.counters["frames"] = 10.0 * HeadlessBattle::FramesPerMinute;
}
BENCHMARK(BM_TenMinuteSeededBattle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Qor::Falvenor::Simulation
