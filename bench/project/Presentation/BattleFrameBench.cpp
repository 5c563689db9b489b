// A frame of the windowed game with 200 units (the knight and 199 enemies around it): the engine's
// step, in which the battle runs, the world and the canvases are recorded and the frame is drawn
// by SDL's software renderer into a hidden window on the dummy video driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/render/NullRenderBackend.h"
#include "platform/sdl/DesktopWindow.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Qor::Falvenor::Presentation::Testing::GameStage;

// One measured frame, kept out of line so a profiler can count the frames apart from the warm-up
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredStep*').
[[gnu::noinline]] void MeasuredStep(Qor::Platform::Engine::Engine& engine) {
    engine.Step(1.0f / 60.0f);
}

void SoftwareFrame(benchmark::State& state, int enemies, bool effects = false) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Qor::Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Qor::Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Qor::Platform::Sdl::DesktopWindow>(options);
    GameStage stage(window, enemies, 5);
    if (effects) stage.EnableEffects();
    // Until every enemy is in play and the pools are warm.
    stage.battle.engine.RunFrames(120);
    const std::size_t before = Qor::Testing::AllocationCount();
    for (auto _ : state) MeasuredStep(stage.battle.engine);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Qor::Testing::AllocationCount() - before),
                           benchmark::Counter::kAvgIterations);
    state.counters["units"] = static_cast<double>(stage.game->ActiveUnits().Count());
}
void BM_BattleFrameWith200UnitsOnTheSoftwareRenderer(benchmark::State& state) {
    SoftwareFrame(state, 199);
}
BENCHMARK(BM_BattleFrameWith200UnitsOnTheSoftwareRenderer)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The same frame with the effects on: loot flying to the top bar's counters, the counters
// counting up, the sounds on the audio model. Target: at most 4 ms CPU a frame.
void BM_BattleFrameWith200UnitsAndEffectsOnTheSoftwareRenderer(benchmark::State& state) {
    SoftwareFrame(state, 199, true);
}
BENCHMARK(BM_BattleFrameWith200UnitsAndEffectsOnTheSoftwareRenderer)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The same frame with 100 projectiles in flight from the knight to the enemies, each followed by a
// pooled copy, and a damage number rising over the enemy for every projectile that lands (the
// frame tops the projectiles up to 100 again). Target: at most 4 ms CPU a frame.
void BM_BattleFrameWith200Units100ProjectilesAndDamageNumbersOnTheSoftwareRenderer(
    benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Qor::Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Qor::Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Qor::Platform::Sdl::DesktopWindow>(options);
    GameStage stage(window, 199, 5);
    stage.EnableEffects();
    auto& projectiles = *stage.battle.projectiles;
    std::size_t next = 0;
    const auto topUp = [&] {
        const auto hero = stage.game->PlayerUnit().Value();
        const auto& units = stage.game->ActiveUnits().Items();
        if (!hero || units.size() < 2) return;
        for (int count = projectiles.ActiveProjectiles().Count(); count < 100; ++count) {
            const auto& target = units[1 + next++ % (units.size() - 1)];
            if (target == hero) continue;
            stage.battle.damage->Damage(target, Qor::BigDouble(0.001));
            projectiles.Spawn("ProjectileAttack", hero, target, 6.0f, std::nullopt);
        }
    };
    // Until every enemy is in play and the pools are warm.
    for (int frame = 0; frame < 240; ++frame) {
        topUp();
        stage.battle.engine.Step(1.0f / 60.0f);
    }
    const std::size_t before = Qor::Testing::AllocationCount();
    for (auto _ : state) {
        topUp();
        MeasuredStep(stage.battle.engine);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Qor::Testing::AllocationCount() - before),
                           benchmark::Counter::kAvgIterations);
    state.counters["units"] = static_cast<double>(stage.game->ActiveUnits().Count());
    state.counters["projectiles"] = static_cast<double>(projectiles.ActiveProjectiles().Count());
}
BENCHMARK(BM_BattleFrameWith200Units100ProjectilesAndDamageNumbersOnTheSoftwareRenderer)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The scene alone (the knight and no enemy), for what the units cost on top.
void BM_BattleFrameWithTheHeroAloneOnTheSoftwareRenderer(benchmark::State& state) {
    SoftwareFrame(state, 0);
}
BENCHMARK(BM_BattleFrameWithTheHeroAloneOnTheSoftwareRenderer)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// With QOR_BENCH_FRAMES=n in the environment, the software frames once more, each measured over
// exactly n frames after its warm-up: the same frames on every run, for comparing profiles
// (valgrind's own pace would otherwise pick how many frames are measured).
const bool fixedFrames = [] {
    const char* frames = std::getenv("QOR_BENCH_FRAMES");
    const int count = frames ? std::atoi(frames) : 0;
    if (count <= 0) return false;
    benchmark::RegisterBenchmark("BM_BattleFrameWith200UnitsAndEffectsOnTheSoftwareRenderer/fixed",
                                 BM_BattleFrameWith200UnitsAndEffectsOnTheSoftwareRenderer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(count);
    benchmark::RegisterBenchmark(
        "BM_BattleFrameWith200Units100ProjectilesAndDamageNumbersOnTheSoftwareRenderer/fixed",
        BM_BattleFrameWith200Units100ProjectilesAndDamageNumbersOnTheSoftwareRenderer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(count);
    return true;
}();

}  // namespace

namespace {

// The same frame without drawing: the battle, the presenters, the world's and the canvases'
// draw lists, handed to the null backend.
void BM_BattleFrameWith200UnitsRecordedOnly(benchmark::State& state) {
    GameStage stage(std::make_shared<Qor::Platform::Render::NullRenderBackend>(), 199, 5);
    stage.battle.engine.RunFrames(120);
    for (auto _ : state) stage.battle.engine.Step(1.0f / 60.0f);
    state.counters["units"] = static_cast<double>(stage.game->ActiveUnits().Count());
}
BENCHMARK(BM_BattleFrameWith200UnitsRecordedOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
