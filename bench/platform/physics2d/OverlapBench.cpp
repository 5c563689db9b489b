#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace Qor::Platform::Physics2D {
namespace {

// `count` unit-sized colliders (radius 0.5) spread at random over a square of `side` world units,
// and 1,024 query centres over the same square.
struct Field {
    PhysicsWorld2D world;
    std::vector<std::unique_ptr<CircleCollider>> colliders;
    std::vector<Vector2> centres;

    Field(std::size_t count, float side) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(0.0f, side);
        for (std::size_t i = 0; i < count; ++i)
            colliders.push_back(std::make_unique<CircleCollider>(
                world, Vector2{coordinate(random), coordinate(random)}, 0.5f));
        for (int i = 0; i < 1024; ++i) centres.push_back({coordinate(random), coordinate(random)});
    }
};

void RunQueries(benchmark::State& state, Field& field, float radius) {
    std::vector<ColliderRef> results;
    std::size_t next = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        field.world.OverlapCircle(field.centres[next], radius, results);
        found += results.size();
        next = (next + 1) & 1023;
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["found/query"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

// A crowded battlefield: `state.range(0)` colliders on a 40 x 40 square (about 1.25 per square
// unit for 2,000), queried with radius 2 (a tap or an attack area). Target: 2,000 colliders in at
// most 2 us a query.
void BM_OverlapCrowded(benchmark::State& state) {
    Field field(static_cast<std::size_t>(state.range(0)), 40.0f);
    RunQueries(state, field, 2.0f);
}
BENCHMARK(BM_OverlapCrowded)->Arg(2000)->Arg(10000)->Unit(benchmark::kNanosecond);

// Colliders at a constant, looser density (one per 4 square units): the area grows with the
// count, so a query's cost must stay flat from 2,000 to 10,000 colliders.
void BM_OverlapSpread(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Field field(count, std::sqrt(4.0f * static_cast<float>(count)));
    RunQueries(state, field, 2.0f);
}
BENCHMARK(BM_OverlapSpread)->Arg(2000)->Arg(10000)->Unit(benchmark::kNanosecond);

// A query far from every collider: only empty cells are visited.
void BM_OverlapFarFromAll(benchmark::State& state) {
    Field field(static_cast<std::size_t>(state.range(0)), 40.0f);
    std::vector<ColliderRef> results;
    for (auto _ : state) {
        field.world.OverlapCircle({-500.0f, -500.0f}, 2.0f, results);
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(BM_OverlapFarFromAll)->Arg(2000)->Arg(10000)->Unit(benchmark::kNanosecond);

// One frame of movement: every collider steps a little (a few cross a cell boundary).
void BM_MoveAll(benchmark::State& state) {
    Field field(static_cast<std::size_t>(state.range(0)), 40.0f);
    float phase = 0.0f;
    for (auto _ : state) {
        phase = -phase + 0.05f;
        for (auto& collider : field.colliders) {
            const Vector2 at = collider->Centre();
            collider->SetCentre({at.x + phase, at.y - phase});
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveAll)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Qor::Platform::Physics2D
