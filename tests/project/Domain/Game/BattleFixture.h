#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "platform/engine/Engine.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/IRandom.h"
#include "platform/services/SeededRandom.h"
#include "project/Domain/Game/DamageService.h"
#include "project/Domain/Game/FallbackGameUnitWorldPresenter.h"
#include "project/Domain/Game/GameProjectileService.h"
#include "project/Domain/Game/GameUnitActionConfig.h"
#include "project/Domain/Game/GameUnitActionFactory.h"
#include "project/Domain/Game/GameUnitConfig.h"
#include "project/Domain/Game/GameUnitControllerFactory.h"
#include "project/Domain/Game/GameUnitEnemyAIConfig.h"
#include "project/Domain/Game/GameUnitStatsConfig.h"
#include "project/Domain/Game/HeadlessGameUnitWorldPresenters.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameUnitSpawner.h"

namespace Qor::Falvenor::Game::Testing {

using UnitPtr = std::shared_ptr<IGameUnitController>;

// The game controller as units see it, for tests below the battle flow: the factory's active units
// and a player unit the test sets. StartLevel only counts its calls.
class FakeGameController final : public IGameController {
public:
    explicit FakeGameController(Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& units)
        : units(units) {}

    const std::shared_ptr<IGameUnitSpawner>& UnitSpawner() const override { return spawner; }
    const std::shared_ptr<IGameStageController>& StageController() const override { return stages; }
    const std::shared_ptr<IGameOverController>& GameOverController() const override {
        return gameOver;
    }
    Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& ActiveUnits() override { return units; }
    Platform::Rx::IReadOnlyReactiveProperty<UnitPtr>& PlayerUnit() override { return player; }
    void StartLevel(std::shared_ptr<GameLevelConfig>, std::int32_t) override { ++startLevelCalls; }

    Platform::Rx::ReactiveProperty<UnitPtr> player;
    int startLevelCalls = 0;

private:
    Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& units;
    std::shared_ptr<IGameUnitSpawner> spawner;
    std::shared_ptr<IGameStageController> stages;
    std::shared_ptr<IGameOverController> gameOver;
};

// What the tests' spawners share: the units in play are the factory's, the player's unit is
// `player`, and Disable disposes every unit in play and clears the player's unit, as the game's
// spawner does. Subclasses make the units in Enable.
class FactorySpawner : public IGameUnitSpawner {
public:
    Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& ActiveUnits() override {
        return factory->ActiveControllers();
    }
    Platform::Rx::IReadOnlyReactiveProperty<UnitPtr>& PlayerUnit() override { return player; }
    void Disable() override {
        const std::vector<UnitPtr> inPlay = factory->ActiveControllers().Items();
        for (const UnitPtr& unit : inPlay)
            std::dynamic_pointer_cast<Platform::Rx::IDisposable>(unit)->Dispose();
        player.Set(nullptr);
    }

protected:
    explicit FactorySpawner(std::shared_ptr<GameUnitControllerFactory> factory)
        : factory(std::move(factory)) {}

    std::shared_ptr<GameUnitControllerFactory> factory;
    Platform::Rx::ReactiveProperty<UnitPtr> player;
};

// A stat change of mode Add, as the configuration tables give them.
inline ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<BigDouble> Stat(std::string id,
                                                                                     double value) {
    return {std::move(id), BigDouble(value),
            ProcessingPipelines::IProcessingPipelineStat<>::Mode::Add};
}

inline GameUnitActionConfig::Value Plain(double amount) {
    return GameUnitActionConfig::Value{BigDouble(amount), false, GameUnitAttribute::Strength};
}

// An action configuration of `type` with plain values.
inline GameUnitActionConfig Action(std::string id, std::string type, float range, float cooldown,
                                   std::vector<double> values) {
    GameUnitActionConfig config;
    config.Id = std::move(id);
    config.TypeId = std::move(type);
    config.MaximumRange = range;
    config.Cooldown = cooldown;
    for (double value : values) config.Values.push_back(Plain(value));
    return config;
}

// The services a battle's units need, wired through a container as the install step wires them,
// on a headless engine with its 2D world and the headless world presenters. Projectiles are ticked
// at every frame update. The player unit of the fake game controller is whatever the test sets.
struct Battle {
    // Units keep their fallback presenters, which tests move by hand.
    struct NoPresenters {};

    explicit Battle(NoPresenters) : random(std::make_shared<Platform::Services::SeededRandom>(7)) {
        Wire(DefaultEnemyAI());
        BindFakeGame();
    }

    // Neither a game controller nor presenters: the test binds its own IGameController.
    struct WithoutGame {};

    explicit Battle(WithoutGame) : random(std::make_shared<Platform::Services::SeededRandom>(7)) {
        Wire(DefaultEnemyAI());
    }

    explicit Battle(HeadlessWorldPresenterSettings settings = {},
                    std::shared_ptr<Platform::Services::IRandom> randomSource =
                        std::make_shared<Platform::Services::SeededRandom>(7),
                    GameUnitEnemyAIConfig enemyAI = DefaultEnemyAI())
        : random(std::move(randomSource)) {
        Wire(enemyAI);
        BindFakeGame();
        presenters = std::make_unique<HeadlessGameUnitWorldPresenters>(
            units->ActiveControllers(), *world, engine.Handle(), settings);
    }

    void Wire(const GameUnitEnemyAIConfig& enemyAI) {
        container->Bind<GameUnitStatsConfig>(std::make_shared<GameUnitStatsConfig>());
        container->Bind<GameUnitEnemyAIConfig>(std::make_shared<GameUnitEnemyAIConfig>(enemyAI));
        container->Bind<Platform::Services::IRandom>(random);
        container->Bind<Platform::Physics2D::PhysicsWorld2D>(world);
        container->Bind<IGameDamageService>(damage);
        container->Bind<IGameProjectileService>(projectiles);
        container->Bind<GameUnitActionFactory>(actions);
        container->Bind<GameUnitControllerFactory>(units);
        projectileTicks = engine.EveryUpdate().Subscribe(
            [this](const Platform::Rx::FrameTick& tick) { projectiles->Tick(tick.deltaTime); });
    }

    void BindFakeGame() {
        game = std::make_shared<FakeGameController>(units->ActiveControllers());
        container->Bind<IGameController>(game);
    }

    // Moves a unit that keeps its fallback presenter.
    static void Place(const UnitPtr& unit, Platform::Vector2 at) {
        auto* fallback = dynamic_cast<FallbackGameUnitWorldPresenter*>(unit->World().Value().get());
        if (fallback == nullptr)
            throw Platform::InvalidOperationException("The unit has a presenter.");
        fallback->SetPosition(at);
    }

    ~Battle() {
        presenters.reset();
        projectileTicks.Dispose();
    }

    static GameUnitEnemyAIConfig DefaultEnemyAI() {
        GameUnitEnemyAIConfig config;
        config.WanderRadiusRange = {1.0f, 2.0f};
        config.ChaseRadius = 12.0f;
        config.WanderCooldownRange = {1.0f, 2.0f};
        return config;
    }

    void Bind(const GameUnitActionConfig& action) {
        container->Bind<GameUnitActionConfig>(std::make_shared<GameUnitActionConfig>(action),
                                              action.Id);
    }

    static std::shared_ptr<GameUnitConfig> Unit(
        std::string typeId,
        std::vector<ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<BigDouble>> stats,
        std::vector<std::string> actionIds = {}) {
        auto config = std::make_shared<GameUnitConfig>();
        config->TypeId = std::move(typeId);
        config->Stats = std::move(stats);
        config->ActionIds = std::move(actionIds);
        return config;
    }

    UnitPtr Spawn(const std::shared_ptr<GameUnitConfig>& config, Platform::Vector2 at,
                  GameUnitSide side, BigDouble difficulty = BigDouble::One) {
        return units->Create(config, at, side, difficulty);
    }

    // Frames of `deltaTime` until `seconds` of game time have passed (rounded to whole frames).
    void Run(double seconds, float deltaTime = 0.1f) {
        const int frames = static_cast<int>(seconds / deltaTime + 0.5);
        engine.RunFrames(frames, deltaTime);
    }

    // Declared first: everything below subscribes to it, and it ends the last waits.
    Platform::Engine::Engine engine;
    std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world =
        std::make_shared<Platform::Physics2D::PhysicsWorld2D>();
    std::shared_ptr<Platform::Services::IRandom> random;
    std::shared_ptr<Bootstrapping::BootstrappingContainer> container =
        std::make_shared<Bootstrapping::BootstrappingContainer>();
    std::shared_ptr<DamageService> damage = std::make_shared<DamageService>();
    std::shared_ptr<GameProjectileService> projectiles = std::make_shared<GameProjectileService>();
    std::shared_ptr<GameUnitActionFactory> actions =
        std::make_shared<GameUnitActionFactory>(engine.Handle());
    std::shared_ptr<GameUnitControllerFactory> units =
        std::make_shared<GameUnitControllerFactory>(engine.Handle());
    std::shared_ptr<FakeGameController> game;
    Platform::Rx::Disposable projectileTicks;
    std::unique_ptr<HeadlessGameUnitWorldPresenters> presenters;
};

// Records the damage service's events as short texts: "attack:<target type>", "before:<type>",
// "damage:<type>:<amount>", "defeat:<type>".
class EventLog {
public:
    explicit EventLog(IGameDamageService& service) {
        handles.push_back(service.OnAttackPerformed().Subscribe([this](const IAttack& attack) {
            events.push_back("attack:" + TypeOf(attack.Target()));
        }));
        handles.push_back(service.OnBeforeUnitDefeated().Subscribe(
            [this](const UnitPtr& unit) { events.push_back("before:" + TypeOf(unit)); }));
        handles.push_back(service.OnDamageUnit().Subscribe([this](const IDamage& damage) {
            events.push_back("damage:" + TypeOf(damage.Target()) + ":" +
                             std::to_string(static_cast<long long>(damage.Damage().ToDouble())));
        }));
        handles.push_back(service.OnUnitDefeated().Subscribe(
            [this](const UnitPtr& unit) { events.push_back("defeat:" + TypeOf(unit)); }));
    }

    std::vector<std::string> events;

private:
    static std::string TypeOf(const UnitPtr& unit) {
        return unit && unit->Config() ? unit->Config()->TypeId : std::string("?");
    }

    std::vector<Platform::Rx::Disposable> handles;
};

}  // namespace Qor::Falvenor::Game::Testing
