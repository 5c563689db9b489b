// The battle's hot paths. Targets: a Damage call with the game's subscribers within 2 us; a
// battle frame of one player and 200 enemies within 300 us, and of 1,000 units within 2 ms, with
// no heap allocation per frame once the pools are warm (allocs/frame counts every allocation
// made during the measured frames, and only those).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "platform/services/SeededRandom.h"
#include "project/Domain/Game/GameStageController.h"
#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Action;
using Testing::Battle;
using Testing::Stat;
using Testing::UnitPtr;

// The subscribers the game hangs on the damage service: the stage countdown, the loot payment
// (reads the defeated unit's position), the hero's experience (reads the reward), the damage
// numbers and the hit effect (read the target's position and the amount).
struct GameSubscribers {
    explicit GameSubscribers(Battle& battle) : stages(battle.damage) {
        auto level = std::make_shared<GameStageConfig>();
        level->TargetEnemyKillCount = BigDouble(1e300);
        stages.Enable({std::make_shared<GameStageConfig>(), level}, 1, run);
        handles.push_back(battle.damage->OnUnitDefeated().Subscribe([this](const UnitPtr& unit) {
            if (unit->Side() != GameUnitSide::Enemy) return;
            loot += BigDouble(unit->Position().x + 20.0f);
        }));
        handles.push_back(
            battle.damage->OnBeforeUnitDefeated().Subscribe([this](const UnitPtr& unit) {
                experience += unit->Stats().ExperienceReward()->Value();
            }));
        handles.push_back(battle.damage->OnDamageUnit().Subscribe([this](const IDamage& damage) {
            shown += damage.Damage();
            lastPosition = damage.Target()->Position();
        }));
        handles.push_back(battle.damage->OnDamageUnit().Subscribe(
            [this](const IDamage& damage) { lastPosition += damage.Target()->Position(); }));
    }

    GameStageController stages;
    Platform::Rx::CompositeDisposable run;
    std::vector<Platform::Rx::Disposable> handles;
    BigDouble loot, experience, shown;
    Platform::Vector2 lastPosition;
};

void BM_DamageThatDoesNotDefeat(benchmark::State& state) {
    Battle battle;
    GameSubscribers game(battle);
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 1e6)}), {5, 5}, GameUnitSide::Enemy);
    const BigDouble hit(1);
    long hits = 0;
    for (auto _ : state) {
        battle.damage->Damage(enemy, hit);
        if (++hits == 500000) {
            enemy->Health().Reset();
            hits = 0;
        }
    }
    benchmark::DoNotOptimize(game.shown);
}
BENCHMARK(BM_DamageThatDoesNotDefeat);

// Each measured call defeats an enemy: the before-defeat, death, disposal (out of the active
// units and the presenters, its life's subscriptions and modifiers ended), damage and defeat
// events. The calls are made at the frame update, where the battle's damage happens (actions,
// projectiles and damage over time all run there). Spawning and returning to the pools are
// outside the measurement.
void BM_DamageThatDefeats(benchmark::State& state) {
    Battle battle;
    GameSubscribers game(battle);
    battle.Bind(Action("bite", "Attack", 1.2f, 1, {0.6}));
    const auto orc = Battle::Unit(
        "orc", {Stat("MaxHealth", 10), Stat("ExperienceReward", 3), Stat("Agility", 10)}, {"bite"});
    std::vector<UnitPtr> enemies;
    const BigDouble lethal(10);
    double seconds = 0;
    bool measure = false;
    const auto atUpdate =
        battle.engine.EveryUpdate().Subscribe([&](const Platform::Rx::FrameTick&) {
            if (!measure) return;
            measure = false;
            const auto start = std::chrono::steady_clock::now();
            for (const UnitPtr& enemy : enemies) battle.damage->Damage(enemy, lethal);
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    for (auto _ : state) {
        enemies.clear();
        for (int i = 0; i < 200; ++i)
            enemies.push_back(battle.Spawn(orc,
                                           {static_cast<float>(i % 20), static_cast<float>(i / 20)},
                                           GameUnitSide::Enemy));
        measure = true;
        battle.engine.Step(1.0f / 60.0f);
        state.SetIterationTime(seconds / 200.0);
        battle.Run(5.25, 0.25f);  // back to the pools
    }
    benchmark::DoNotOptimize(game.loot);
}
BENCHMARK(BM_DamageThatDefeats)->UseManualTime()->Iterations(50);

// What one life of a pooled enemy costs in allocations: taking it from the warm pools, its
// subscriptions, stats and action, and its defeat. (A life subscribes to the frame streams and
// its stats, which allocates; frames between lives allocate nothing, see BM_BattleFrame.)
void BM_EnemyLifeFromWarmPools(benchmark::State& state) {
    Battle battle;
    GameSubscribers game(battle);
    battle.Bind(Action("bite", "Attack", 1.2f, 1, {0.6}));
    const auto orc = Battle::Unit(
        "orc", {Stat("MaxHealth", 10), Stat("ExperienceReward", 3), Stat("Agility", 10)}, {"bite"});
    std::vector<UnitPtr> enemies;
    enemies.reserve(200);
    std::size_t allocations = 0;
    std::size_t lives = 0;
    const auto oneRound = [&] {
        enemies.clear();
        const std::size_t before = Qor::Testing::AllocationCount();
        for (int i = 0; i < 200; ++i)
            enemies.push_back(battle.Spawn(orc,
                                           {static_cast<float>(i % 20), static_cast<float>(i / 20)},
                                           GameUnitSide::Enemy));
        for (const UnitPtr& enemy : enemies) battle.damage->Damage(enemy, BigDouble(10));
        const std::size_t made = Qor::Testing::AllocationCount() - before;
        enemies.clear();
        battle.Run(5.25, 0.25f);
        return made;
    };
    oneRound();  // fills the pools
    for (auto _ : state) {
        allocations += oneRound();
        lives += 200;
    }
    state.counters["allocs/life"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(lives));
}
BENCHMARK(BM_EnemyLifeFromWarmPools)->Iterations(5);

// One player and `enemies` enemies spread over the 30 x 50 battle area: the enemies wander and,
// near the player, chase and bite; the player picks its target, walks to it and uses a melee
// attack and a projectile. Nobody dies (the healths are large), so the frame is the steady state
// of a running battle. A minute of play comes before the measurement: the pools fill, the
// enemies near the player take up the chase, the area searches' lists grow to the crowds they
// meet, and the wanderers, whose walk has no bound, have spread over new ground.
struct SteadyBattle {
    static constexpr int WarmUpFrames = 3600;

    static GameUnitEnemyAIConfig EnemyAI(bool brawl) {
        GameUnitEnemyAIConfig config;
        config.WanderRadiusRange = {1.0f, 4.0f};
        config.ChaseRadius = brawl ? 1000.0f : 12.0f;
        config.WanderCooldownRange = {1.0f, 3.0f};
        return config;
    }

    SteadyBattle(int enemies, bool projectiles, bool brawl = false)
        : battle(HeadlessWorldPresenterSettings{},
                 std::make_shared<Platform::Services::SeededRandom>(5), EnemyAI(brawl)) {
        battle.Bind(Action("slash", "Attack", 1.5f, 0.8f, {1.0}));
        battle.Bind(Action("bolt", "ProjectileAttack", 6, 2, {1.0, 12}));
        battle.Bind(Action("bite", "Attack", 1.2f, 1, {0.6}));
        std::vector<std::string> heroActions = {"slash"};
        if (projectiles) heroActions.push_back("bolt");
        const auto hero = Battle::Unit("hero",
                                       {Stat("MaxHealth", 1e12), Stat("Strength", 10),
                                        Stat("Agility", 50), Stat("HealthRegen", 5)},
                                       heroActions);
        const auto orc = Battle::Unit("orc",
                                      {Stat("MaxHealth", 1e12), Stat("Strength", 2),
                                       Stat("Agility", 30), Stat("HealthRegen", 1)},
                                      {"bite"});
        player = battle.Spawn(hero, {15, 25}, GameUnitSide::Player);
        battle.game->player.Set(player);
        Platform::Services::SeededRandom place(11);
        for (int i = 0; i < enemies; ++i)
            battle.Spawn(orc, {place.Range(0.0f, 30.0f), place.Range(0.0f, 50.0f)},
                         GameUnitSide::Enemy);
        battle.engine.RunFrames(WarmUpFrames);
    }

    Battle battle;
    UnitPtr player;
};

// Measures frames of the warm battle, 10,000 of them (close to three minutes of play), and
// counts the allocations made during those frames alone: allocs/frame is their mean, allocs
// their number.
void RunFrames(benchmark::State& state, SteadyBattle& steady) {
    const std::size_t before = Qor::Testing::AllocationCount();
    for (auto _ : state) steady.battle.engine.Step(1.0f / 60.0f);
    const auto made = static_cast<double>(Qor::Testing::AllocationCount() - before);
    state.counters["allocs/frame"] =
        benchmark::Counter(made / static_cast<double>(state.iterations()));
    state.counters["allocs"] = benchmark::Counter(made);
    state.counters["units"] =
        benchmark::Counter(static_cast<double>(steady.battle.units->ActiveControllers().Count()));
    state.counters["projectiles"] = benchmark::Counter(
        static_cast<double>(steady.battle.projectiles->ActiveProjectiles().Count()));
}

constexpr int MeasuredFrames = 10000;

void BM_BattleFrame(benchmark::State& state) {
    SteadyBattle steady(static_cast<int>(state.range(0)), false);
    RunFrames(state, steady);
}
BENCHMARK(BM_BattleFrame)
    ->Arg(200)
    ->Arg(999)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// Every enemy chases the player from the start: a crowd that presses in and bites.
void BM_BattleFrameBrawl(benchmark::State& state) {
    SteadyBattle steady(static_cast<int>(state.range(0)), false, true);
    RunFrames(state, steady);
}
BENCHMARK(BM_BattleFrameBrawl)
    ->Arg(200)
    ->Arg(999)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// The same with the player's projectile attack: a flight awaits its hit, which costs about eight
// allocations per launch (the wait's completion, and the frames and tasks of the suspended steps),
// one launch every two seconds.
void BM_BattleFrameWithProjectiles(benchmark::State& state) {
    SteadyBattle steady(static_cast<int>(state.range(0)), true);
    RunFrames(state, steady);
}
BENCHMARK(BM_BattleFrameWithProjectiles)
    ->Arg(200)
    ->Arg(999)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Qor::Falvenor::Game
