/*
 * Puts the domain's test battle on a real battle scene, so that presentation tests can spawn units
 * and look at what their presenters show. The constructor wires the battle's services into shared
 * asset holders and registers a scene builder, but builds no scene yet. A test then calls Load,
 * spawns units and asks for their presenters, which can be found only while the scene is loaded.
 * The free functions supply animation timings and scripted enemy walks for such tests.
 */
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManager.h"
#include "platform/engine/Node.h"
#include "platform/rx/IDisposable.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/tasks/Forget.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/Game/AssignGameUnitWorldPresenters.h"
#include "project/Presentation/Game/GameUnitWorldPresenter.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Presentation::Testing {

using Game::GameUnitSide;
using Game::Presentation::AssignGameUnitWorldPresenters;
using Game::Presentation::GameUnitLook;
using Game::Presentation::GameUnitWorldPresenter;
using Game::Testing::Battle;
using Game::Testing::Stat;
using Game::Testing::UnitPtr;

// A look whose animations last `attack` seconds ("attack") and one second otherwise.
inline GameUnitLook LookWithAttack(float attack, float fraction = 0.5f) {
    GameUnitLook look;
    look.idleDuration = 1.0f;
    look.walkDuration = 1.0f;
    look.world.attackDuration = attack;
    look.world.attackRecoverTimeFraction = fraction;
    return look;
}

// The battle's units on the battle scene "s_Game": the domain's test battle (its units, damage,
// projectiles and a fake game controller) without the headless presenters, the world services,
// and the presentation's holders filled with the battle's objects. Load() loads the scene in one
// frame of zero time.
class ShownBattle {
public:
    using Looks = std::vector<std::pair<std::string, GameUnitLook>>;

    // By default a hero and an orc have looks with one-second attacks, and the random source has a
    // fixed seed, so that runs repeat. A test that needs exact enemy walks passes a scripted
    // source and a matching AI config instead.
    explicit ShownBattle(Looks looks = {{"hero", LookWithAttack(1.0f)},
                                        {"orc", LookWithAttack(1.0f)}},
                         std::shared_ptr<Platform::Services::IRandom> random =
                             std::make_shared<Platform::Services::SeededRandom>(7),
                         Game::GameUnitEnemyAIConfig enemyAI = Battle::DefaultEnemyAI())
        : battle(Game::HeadlessWorldPresenterSettings{}, std::move(random), enemyAI) {
        battle.presenters.reset();
        Platform::World::WorldServices::Install(battle.engine);
        // The holders are filled before the scene can be built, so the builder finds the battle's
        // objects in them on the first load.
        assets->gameController->SetValue(battle.game);
        assets->damageService->SetValue(battle.damage);
        assets->physicsWorld->SetValue(battle.world);
        assets->pooledComponents->SetValue(
            std::make_shared<ReactiveAssets::PooledReactiveAssetReferenceComponentsManager>());
        settings.assets = assets;
        settings.unitLooks = std::move(looks);
        // The builder keeps its own copy of the settings, taken after the assets and looks are in
        // place. Later changes to the settings member do not reach the registered scene, while a
        // new value in one of the shared holders does.
        const GameSceneSettings copy = settings;
        battle.engine.RegisterScene(std::string(SceneIds::Game),
                                    [copy](Platform::Engine::Scene scene) {
                                        GameScenes::BuildGame(std::move(scene), copy);
                                    });
    }

    void Load() {
        Platform::Tasks::Forget(battle.engine.LoadAdditive(std::string(SceneIds::Game)));
        battle.engine.Step(0.0f);
    }
    // The unload is started without waiting for it, and the zero-time frame lets it proceed
    // without advancing the battle's clock.
    void Unload() {
        Platform::Tasks::Forget(battle.engine.Unload(std::string(SceneIds::Game)));
        battle.engine.Step(0.0f);
    }

    // Takes the first match among the scene's roots and their descendants. The reference belongs
    // to the loaded scene, so it should be fetched again after an unload and a new load.
    AssignGameUnitWorldPresenters& Assign() const {
        for (Platform::Engine::Node* root : battle.engine.GetScene(SceneIds::Game).RootNodes())
            if (auto* found = root->GetComponentInChildren<AssignGameUnitWorldPresenters>())
                return *found;
        throw Platform::InvalidOperationException("The battle scene is not loaded.");
    }
    // A unit without an active presenter raises an exception here, so tests can use the result
    // without a null check.
    GameUnitWorldPresenter& PresenterOf(const UnitPtr& unit) const {
        GameUnitWorldPresenter* presenter = Assign().ActivePresenterOf(unit);
        if (presenter == nullptr) throw Platform::InvalidOperationException("No presenter.");
        return *presenter;
    }
    // Reads the entry on track 0 and gives an empty string when nothing plays there.
    static std::string Animation(const GameUnitWorldPresenter& presenter) {
        const auto* entry = presenter.SkeletonAnimation()->AnimationState().GetCurrent(0);
        return entry != nullptr ? entry->Name() : std::string();
    }
    // The sign of the skeleton's horizontal scale tells the direction: a mirrored skeleton has a
    // negative value.
    static float Facing(const GameUnitWorldPresenter& presenter) {
        return presenter.SkeletonAnimation()->Skeleton().ScaleX();
    }

    // Each unit gets 10 health and 3 damage, so a hit for the full damage value leaves 7. The
    // default speed is 0, so a test about movement has to pass its own.
    UnitPtr Spawn(std::string type, Platform::Vector2 at, GameUnitSide side, double speed = 0,
                  std::vector<std::string> actions = {}) {
        return battle.Spawn(
            Battle::Unit(std::move(type),
                         {Stat("MaxHealth", 10), Stat("Damage", 3), Stat("MovementSpeed", speed)},
                         std::move(actions)),
            at, side);
    }
    // The unit is held through its own interface, so it is cast to the disposable one first. The
    // unit's class must implement both.
    static void Dispose(const UnitPtr& unit) {
        std::dynamic_pointer_cast<Platform::Rx::IDisposable>(unit)->Dispose();
    }

    // Declared before the assets and the settings, so it is built first and destroyed last.
    Battle battle;
    std::shared_ptr<GamePresentationAssets> assets = GamePresentationAssets::Create();
    GameSceneSettings settings;
};

// Enemy AI answers for a walk: a wander target `distance` away in `direction` (normalised by the
// AI), then a wait of 100 s before the next.
inline std::shared_ptr<Platform::Services::ScriptedRandom> WanderTo(Platform::Vector2 direction,
                                                                    float distance) {
    auto scripted = std::make_shared<Platform::Services::ScriptedRandom>();
    // The answers are used in the order in which they are queued, so this order must match the
    // AI's draws: direction, distance, wait. With {1, 0} and 3 the target lies 3 units along
    // positive x.
    scripted->Enqueue(direction).Enqueue(distance).Enqueue(100.0f);
    return scripted;
}

inline Game::GameUnitEnemyAIConfig LongWanders() {
    Game::GameUnitEnemyAIConfig config = Battle::DefaultEnemyAI();
    // The ranges are wide enough for scripted walks: distances from 1 to 5, and a cooldown range
    // that reaches the 100 s wait queued by WanderTo.
    config.WanderRadiusRange = {1, 5};
    config.WanderCooldownRange = {1, 100};
    return config;
}

}  // namespace Qor::Falvenor::Presentation::Testing
