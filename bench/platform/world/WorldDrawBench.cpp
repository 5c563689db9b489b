/*
 * Times three per-frame costs of a battle's world: a camera recording 500 shapes, the same camera
 * recording 100 skeletons, and a particle system advancing by one step. The two drawing benchmarks
 * fill a BenchWorld through Place and then only clear and render, without stepping the engine, so
 * each iteration records the same still scene. The particle benchmark needs no world and runs its
 * simulation alone.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/services/SeededRandom.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/world/ParticleSimulation.h"
#include "platform/world/SkeletonAnimation.h"
#include "platform/world/SpriteShape.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServices.h"

namespace {

using namespace Qor::Platform;
using namespace Qor::Platform::World;

// A battle-sized world: an engine with its services, a camera, and nodes spread over the screen.
struct BenchWorld {
    // The order of these members matters, since they are initialised as declared: the engine takes
    // the clock, the services and the scene need the engine, and the camera is created in the
    // scene.
    std::shared_ptr<Tasks::ManualRealTimeClock> clock =
        std::make_shared<Tasks::ManualRealTimeClock>();
    Engine::Engine engine{clock};
    WorldServices& world = WorldServices::Install(engine);
    Engine::Scene scene = engine.CreateScene("Battle");
    WorldCamera& camera = scene.CreateRoot("Camera").AddComponent<WorldCamera>(5.0f);

    // Lays units out on a grid of 25 columns, filled row by row from (-2.7, -4.5). Index 57 falls
    // in column 7 of row 2, at x = 7 * 0.22 - 2.7 = -1.16 and y = 2 * 0.45 - 4.5 = -3.6, and is
    // mirrored because 57 divides by 3. The last of 500 lands at (2.58, 4.05).
    Engine::Node& Place(int index) {
        Engine::Node& root = scene.CreateRoot("unit");
        const float x = static_cast<float>(index % 25) * 0.22f - 2.7f;
        const float y = static_cast<float>(index / 25) * 0.45f - 4.5f;
        root.SetLocalPosition({x, y, 0});
        if (index % 3 == 0) root.SetLocalScale({-1, 1, 1});  // some face left
        return root;
    }
};

// 500 shapes of the kinds a battle shows (bodies, heads, health bars, shadows, icons), some
// flipped, under one camera: what WorldCamera::Render costs per frame into a reused list.
void BM_Draw500WorldShapes(benchmark::State& state) {
    BenchWorld bench;
    for (int i = 0; i < 500; ++i) {
        Engine::Node& node = bench.Place(i);
        // Gives 100 shapes of each kind. Place mirrors every third index, and as 3 and 5 share no
        // factor, each kind gets both mirrored and unmirrored shapes.
        switch (i % 5) {
            case 0:
                node.AddComponent<SpriteShape>(ShapeKind::Circle, Vector2{0.3f, 0.3f});
                break;
            case 1:
                node.AddComponent<SpriteShape>(ShapeKind::Capsule, Vector2{0.2f, 0.4f});
                break;
            case 2: {
                auto& bar = node.AddComponent<SpriteShape>(ShapeKind::RoundedBox,
                                                           Vector2{0.4f, 0.06f}, Color::Black);
                bar.SetFillMode(FillMode::Bar);
                bar.SetFillColor(Color::Green);
                // A partly filled bar, so that the black box and the green fill both have
                // something to show.
                bar.SetFillPhase(0.6f);
                break;
            }
            case 3:
                node.AddComponent<SpriteShape>(ShapeKind::Ellipse, Vector2{0.4f, 0.1f});
                break;
            case 4: {
                auto& icon = node.AddComponent<SpriteShape>(ShapeKind::Glyph, Vector2{0.2f, 0.2f});
                icon.SetText("*");
                break;
            }
        }
    }
    Render::DrawList list;
    for (auto _ : state) {
        list.Clear();
        bench.camera.Render(list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_Draw500WorldShapes)->Unit(benchmark::kMicrosecond);

// 100 procedural skeletons (about a dozen primitives each) in mixed animations.
void BM_Draw100Skeletons(benchmark::State& state) {
    BenchWorld bench;
    const char* names[] = {"idle", "walking", "attack"};
    for (int i = 0; i < 100; ++i) {
        // Steps of 5 spread the 100 skeletons over the same area as the 500 shapes: five to a row,
        // 1.1 units apart, in 20 rows.
        auto& skeleton = bench.Place(i * 5).AddComponent<SkeletonAnimation>();
        skeleton.AnimationState().SetAnimation(0, names[i % 3], true);
        // Starts each skeleton 0.037 s further on than the one before, up to 3.663 s for the last,
        // so those sharing an animation hold different poses.
        skeleton.AnimationState().Update(static_cast<float>(i) * 0.037f);
    }
    Render::DrawList list;
    for (auto _ : state) {
        list.Clear();
        bench.camera.Render(list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_Draw100Skeletons)->Unit(benchmark::kMicrosecond);

// One frame of a system holding about 1,000 live particles (rate 500 per second, 2 s lives).
void BM_Simulate1000Particles(benchmark::State& state) {
    ParticleSettings settings;
    settings.rateOverTime = 500;
    settings.startLifetime = MinMaxFloat::Constant(2);
    settings.startSpeed = MinMaxFloat::Between(1, 3);
    settings.gravity = {0, -2};
    // Twice the expected 500 * 2 = 1,000 live particles, so the cap does not hold back emission.
    settings.maxParticles = 2000;
    ParticleSimulation simulation(settings, std::make_shared<Services::SeededRandom>(3));
    simulation.Play();
    // Runs 3 seconds untimed, longer than the 2 second lifetime, so that deaths already balance
    // births; otherwise the first iterations would time a system still filling up.
    for (int i = 0; i < 180; ++i) simulation.Simulate(1.0f / 60.0f);
    for (auto _ : state) {
        simulation.Simulate(1.0f / 60.0f);
        benchmark::DoNotOptimize(simulation.Particles().data());
    }
    state.counters["particles"] = simulation.ParticleCount();
}
BENCHMARK(BM_Simulate1000Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
