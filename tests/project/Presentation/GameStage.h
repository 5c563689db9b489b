/*
 * Builds a complete seeded battle in memory and shows it through the game's real scenes, so that a
 * test can step the engine and look at the result. The stage's constructor wires the domain
 * controllers into the battle's container, hands the same objects to the scenes through one shared
 * asset set, and only then loads the scenes and initialises the level selection. Once enabled, the
 * spawner tops up the enemies on every engine update, and taps are ticked by an update
 * subscription of their own. The damage service is the common link: stages, loot and taps are all
 * built on it. Effects are optional and are added by a separate call on a finished stage.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Audio/AudioController.h"
#include "common/Audio/AudioPlayerFactory.h"
#include "common/FlyingIcons/FlyingIconsController.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManager.h"
#include "common/Ticks/CompositeTickable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/FrameStreams.h"
#include "platform/render/IRenderBackend.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/SeededRandom.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Game/GameController.h"
#include "project/Domain/Game/GameLevelSelectionController.h"
#include "project/Domain/Game/GameOverController.h"
#include "project/Domain/Game/GameStageController.h"
#include "project/Domain/Game/GameTapDamageController.h"
#include "project/Domain/Game/GameUnitLootController.h"
#include "project/Domain/Game/GameUnitSpawnerConfig.h"
#include "project/Domain/Game/IGameUnitSpawner.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/PlayerHeroSource.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Presentation::Testing {

using Game::Testing::Action;
using Game::Testing::Battle;
using Game::Testing::Stat;
using Game::Testing::UnitPtr;

// Keeps `count` enemies in play around the player's unit while it lives, 6 to 10 units away
// inside the battle area, cycling through `kinds`; every place is drawn from the seeded random
// source, so the battle is the same on every run.
class RingSpawner final : public Game::Testing::FactorySpawner {
public:
    // The configs are shared, not copied, so units of one kind are all created from the same
    // object. A given seed repeats the same places only while the number and order of the draws in
    // Refill stay the same.
    RingSpawner(std::shared_ptr<Game::GameUnitControllerFactory> factory,
                std::vector<std::shared_ptr<Game::GameUnitConfig>> kinds,
                std::shared_ptr<Game::GameUnitConfig> hero, int count, std::uint64_t seed)
        : FactorySpawner(std::move(factory)),
          kinds(std::move(kinds)),
          hero(std::move(hero)),
          count(count),
          random(seed) {}

    // Puts the player's unit at (15, 25), the middle of the 30 by 50 area that Refill accepts. No
    // enemy is created here: the first ones come with the next update. The subscription holds a
    // bare `this`, so `disposables` has to be disposed before the spawner is destroyed.
    void Enable(Platform::Rx::CompositeDisposable& disposables) override {
        player.Set(factory->Create(hero, {15, 25}, Game::GameUnitSide::Player));
        disposables.Add(Platform::Engine::EveryUpdate().Subscribe(
            [this](const Platform::Rx::FrameTick&) { Refill(); }));
    }
    void Refill() {
        const UnitPtr& unit = player.Value();
        // A missing or dead player stops the refill altogether, since the ring has no centre then;
        // enemies already in play are left as they are.
        if (!unit || !unit->Health().IsAlive()) return;
        const Platform::Vector2 centre = unit->Position();
        // The 1 taken off is the player's own unit, which the factory counts among its active
        // controllers. With `count` 8 and 6 controllers active, 5 are enemies, so up to 3 are
        // added. The 64 attempts bound the work of one update when many places are rejected;
        // whatever is still lacking is tried again on the next update.
        for (int attempt = 0;
             attempt < 64 && static_cast<int>(factory->ActiveControllers().Count()) - 1 < count;
             ++attempt) {
            // A full turn in radians. The angle is drawn before the distance, and swapping the two
            // would give another battle for the same seed.
            const float angle = random.Range(0.0f, 6.2831853f);
            // The distance is drawn evenly, not by area, so enemies stand somewhat denser near the
            // inner edge of the ring.
            const float distance = random.Range(6.0f, 10.0f);
            const Platform::Vector2 at =
                centre + Platform::Vector2{std::cos(angle), std::sin(angle)} * distance;
            // A place outside the area costs an attempt and two random draws but does not advance
            // `spawned`, so the cycle of kinds skips nobody. For a player at (2, 25), a draw
            // straight to the left at distance 6 gives x = -4 and is dropped.
            if (at.x < 0 || at.x > 30 || at.y < 0 || at.y > 50) continue;
            // The remainder needs at least one kind, as an empty list would divide by zero. With
            // nine kinds, spawn number 9 takes index 0 again.
            factory->Create(kinds[spawned % kinds.size()], at, Game::GameUnitSide::Enemy);
            ++spawned;
        }
    }

    // Counts every enemy created so far, not those alive. It only grows, so replacements carry on
    // through the kinds where the last spawn stopped.
    std::size_t spawned = 0;

private:
    std::vector<std::shared_ptr<Game::GameUnitConfig>> kinds;
    std::shared_ptr<Game::GameUnitConfig> hero;
    int count;
    Platform::Services::SeededRandom random;
};

// The game's battle with its presentation, without the start-up: the battle's services and flow
// (stages of one level, the game-over watch, loot into an inventory, tap damage), a ring spawner
// of the game's unit kinds (the knight against goblins, archers, shamans, brutes, wolves,
// skeletons, cultists and trolls), the
// world services and UI system of the engine drawing to `backend`, and the scenes "s_Game",
// "s_GamePage", "s_TopBar", "s_ScreenEffectsOverlay" and "s_TooltipOverlay" loaded over it.
// Everything random is seeded.
class GameStage {
public:
    // `adjust`, when given, changes the scenes' settings before they are registered.
    GameStage(std::shared_ptr<Platform::Render::IRenderBackend> backend, int enemies,
              std::uint64_t seed = 1, const std::function<void(GameSceneSettings&)>& adjust = {})
        : battle(Battle::WithoutGame{}),
          services(Platform::World::WorldServices::Install(battle.engine)),
          ui(battle.engine, std::move(backend)) {
        // The callback returns a pointer into `ui`, so the draw list it hands over is valid only
        // while this stage lives.
        services.DrawEachFrameInto([this] { return &ui.FrameDrawList(); });
        // The unit configs below name their actions by these ids.
        BindActions();
        const auto knight = Battle::Unit("knight",
                                         {Stat("MaxHealth", 400), Stat("Damage", 6),
                                          Stat("MovementSpeed", 2.2), Stat("HealthRegen", 4)},
                                         {"knight-slash"});
        // The order is the spawn order. Goblin is listed twice on purpose of the cycle: two of
        // every nine spawns are goblins. Adding or removing an entry shifts the kind of every
        // later spawn.
        std::vector<std::shared_ptr<Game::GameUnitConfig>> kinds{
            Battle::Unit("goblin",
                         {Stat("MaxHealth", 14), Stat("Damage", 1), Stat("MovementSpeed", 1.6)},
                         {"goblin-stab"}),
            Battle::Unit("archer",
                         {Stat("MaxHealth", 10), Stat("Damage", 1), Stat("MovementSpeed", 1.3)},
                         {"archer-arrow"}),
            Battle::Unit("goblin",
                         {Stat("MaxHealth", 14), Stat("Damage", 1), Stat("MovementSpeed", 1.6)},
                         {"goblin-stab"}),
            Battle::Unit("shaman",
                         {Stat("MaxHealth", 12), Stat("Damage", 1), Stat("MovementSpeed", 1.2)},
                         {"shaman-bolt"}),
            Battle::Unit("brute",
                         {Stat("MaxHealth", 40), Stat("Damage", 3), Stat("MovementSpeed", 1.0)},
                         {"brute-slam"}),
            Battle::Unit("wolf",
                         {Stat("MaxHealth", 10), Stat("Damage", 1), Stat("MovementSpeed", 2.0)},
                         {"goblin-stab"}),
            Battle::Unit("skeleton",
                         {Stat("MaxHealth", 18), Stat("Damage", 1), Stat("MovementSpeed", 1.2)},
                         {"goblin-stab"}),
            Battle::Unit("cultist",
                         {Stat("MaxHealth", 12), Stat("Damage", 1), Stat("MovementSpeed", 1.2)},
                         {"shaman-bolt"}),
            Battle::Unit("troll",
                         {Stat("MaxHealth", 60), Stat("Damage", 3), Stat("MovementSpeed", 0.9)},
                         {"brute-slam"})};
        // Fetched as a reactive property because the selection controller does not exist yet. It
        // needs the game, the game needs the game-over controller, and that one needs the
        // selection; the property breaks this circle, and the binding of `levels` below supplies
        // the controller.
        auto selection =
            battle.container->GetAsReadOnlyReactiveProperty<Game::IGameLevelSelectionController>();
        gameOver = std::make_shared<Game::GameOverController>(selection);
        battle.container->Bind<Game::IGameOverController>(gameOver);
        stages = std::make_shared<Game::GameStageController>(battle.damage);
        battle.container->Bind<Game::IGameStageController>(stages);
        spawner = std::make_shared<RingSpawner>(battle.units, kinds, knight, enemies, seed);
        battle.container->Bind<Game::IGameUnitSpawner>(spawner);
        game = std::make_shared<Game::GameController>(spawner, stages, gameOver);
        battle.container->Bind<Game::IGameController>(game);
        // Index 0 holds null, so the one real level sits at index 1, the same layout as the stages
        // inside Woods.
        levels = std::make_shared<Game::GameLevelSelectionController>(
            game, std::vector<std::shared_ptr<Game::GameLevelConfig>>{nullptr, Woods()});
        battle.container->Bind<Game::IGameLevelSelectionController>(levels);

        inventory =
            std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
                std::make_shared<const Items::InventoryItem>(
                    std::string(ItemIds::Currencies::SoftCurrency), BigDouble(1250)),
                std::make_shared<const Items::InventoryItem>(
                    std::string(ItemIds::Currencies::HardCurrency), BigDouble(40)),
                std::make_shared<const Items::InventoryItem>(std::string(ItemIds::GearChestKeys),
                                                             BigDouble(2))});
        auto lootConfig = std::make_shared<Game::GameUnitLootConfig>();
        lootConfig->KeyDropChance = 0.05f;
        lootConfig->GoldDropMin = BigDouble(4);
        lootConfig->GoldDropMax = BigDouble(12);
        // Loot draws from the battle's own random source, not from `seed`, which goes to the
        // spawner and the scene settings.
        loot = std::make_shared<Game::GameUnitLootController>(lootConfig, battle.damage, inventory,
                                                              battle.random);
        loot->Initialize();

        // The assets are filled before the scenes are registered and loaded, so that the scenes
        // find their services there. The flying icons and the loot stay unset until EnableEffects.
        assets->gameController->SetValue(game);
        assets->damageService->SetValue(battle.damage);
        assets->projectiles->SetValue(battle.projectiles);
        assets->levelSelection->SetValue(levels);
        assets->physicsWorld->SetValue(battle.world);
        assets->pooledComponents->SetValue(
            std::make_shared<ReactiveAssets::PooledReactiveAssetReferenceComponentsManager>());
        assets->inventory->SetValue(inventory);
        auto tapConfig = std::make_shared<Game::GameTapDamageConfig>();
        tapConfig->TapDamage = BigDouble(5);
        tapConfig->TapRadius = 0.8f;
        // The hero source wraps a fresh property that nothing here sets, so taps work without a
        // player hero.
        taps = std::make_shared<Game::GameTapDamageController>(
            battle.damage,
            std::make_shared<Heroes::PlayerHeroSource>(
                std::make_shared<Platform::Rx::ReactiveProperty<HeroPtr>>()),
            assets->battleCamera, tapConfig, battle.world, battle.engine.Handle(),
            Game::GameTapDamageController::UITapReader(battle.engine.Handle()));
        assets->tapDamage->SetValue(taps);
        tapTicks = battle.engine.EveryUpdate().Subscribe(
            [this](const Platform::Rx::FrameTick& tick) { taps->Tick(tick.deltaTime); });

        GameSceneSettings settings;
        settings.assets = assets;
        settings.seed = seed;
        // Runs after the assets and the seed are filled in, so the caller sees the finished
        // settings and can override any of them. Changes made after the registration below would
        // come too late for this call.
        if (adjust) adjust(settings);
        GameScenes::Register(battle.engine, settings);
        for (const std::string_view name :
             {SceneIds::Game, SceneIds::Pages::Game, SceneIds::TopBar,
              SceneIds::ScreenEffectsOverlay, SceneIds::TooltipOverlay})
            Platform::Tasks::Forget(battle.engine.LoadAdditive(std::string(name)));
        // A frame of zero length runs between the load requests and the level selection's start,
        // without moving the battle's clock.
        battle.engine.Step(0.0f);
        levels->Initialize();
    }

    // The two tick subscriptions capture `this`, so they are cut before any member they use is
    // destroyed. Without EnableEffects, `effectTicks` is still the default one.
    ~GameStage() {
        effectTicks.Dispose();
        tapTicks.Dispose();
        loot->Dispose();
    }

    // Turns the battle's effects on, as the start-up does: the loot flies to the top bar's
    // counters through a flying-icons controller and the sounds play on the world's audio model
    // through an audio controller ticked every update.
    void EnableEffects() {
        // The provider gets an empty list, so no item has a presentation config of its own here.
        flyingIcons = std::make_shared<FlyingIcons::FlyingIconsController>(
            std::make_shared<Items::InventoryItemPresentationProvider>(
                std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{}));
        audioTicks = std::make_shared<Ticks::CompositeTickable>();
        // The aliasing constructor with an empty owner gives a pointer that owns nothing: the
        // audio system belongs to the world services, and releasing this pointer must not delete
        // it. Holding the pointer does not prolong the system's life either.
        audio = std::shared_ptr<Platform::Audio::AudioSystem>(
            std::shared_ptr<Platform::Audio::AudioSystem>(), &services.Audio());
        auto pool = std::make_shared<Audio::AudioPlayerFactory>(
            [system = audio] { return system->CreateSource(); }, 20);
        audioController =
            std::make_shared<Audio::AudioController>(audio, pool, audioTicks, nullptr);
        audioController->Initialize();
        // A fixed seed separate from the stage's, so sound choices do not shift the draws of the
        // battle or the spawner.
        auto random = std::make_shared<Platform::Services::SeededRandom>(9);
        // Each sound asset gets its playable effect only now, because the effect needs the
        // initialised audio controller.
        for (const auto& sound : assets->sounds->All())
            sound->SetValue(sound->ToSoundFX(audioController, random, battle.engine.Handle()));
        effectTicks = battle.engine.EveryUpdate().Subscribe(
            [this](const Platform::Rx::FrameTick& tick) { audioTicks->Tick(tick.deltaTime); });
        assets->flyingIcons->SetValue(flyingIcons);
        assets->loot->SetValue(loot);
    }

    // Stage 0 is a null placeholder, so stages count from 1: they ask for 15, 20 and 25 kills, 60
    // for the whole level.
    static std::shared_ptr<Game::GameLevelConfig> Woods() {
        auto level = std::make_shared<Game::GameLevelConfig>();
        level->Id = "whispering-woods";
        level->Name = "Whispering Woods";
        level->Stages.push_back(nullptr);
        for (double target : {15.0, 20.0, 25.0}) {
            auto stage = std::make_shared<Game::GameStageConfig>();
            stage->TargetEnemyKillCount = BigDouble(target);
            level->Stages.push_back(std::move(stage));
        }
        return level;
    }

    // Binds each action the units of the constructor name, and several kinds share one: wolf and
    // skeleton use the goblin's stab, the cultist the shaman's bolt, the troll the brute's slam. A
    // unit with a new action id needs its binding here too.
    void BindActions() {
        // The hero's action carries its icon, as the game's table gives it, for the action bar.
        auto slash = Action("knight-slash", "Attack", 1.6f, 0.9f, {0.9});
        slash.Icon = "icon_slash";
        battle.Bind(slash);
        battle.Bind(Action("goblin-stab", "Attack", 1.2f, 1.5f, {0.4}));
        battle.Bind(Action("archer-arrow", "ProjectileAttack", 6, 2.4f, {0.3, 9}));
        battle.Bind(Action("shaman-bolt", "ProjectileAttack", 5, 3, {0.3, 6}));
        battle.Bind(Action("brute-slam", "Attack", 1.5f, 3, {0.5}));
    }

    using HeroPtr = std::shared_ptr<Heroes::IHeroController>;

    // Declared first because `services` and `ui` are built from its engine. Members are destroyed
    // in reverse, so the engine also outlives everything below.
    Battle battle;
    Platform::World::WorldServices& services;
    Platform::UI::UISystem ui;
    // Created by its initialiser, so it is already there when the constructor's body fills it.
    std::shared_ptr<GamePresentationAssets> assets = GamePresentationAssets::Create();
    std::shared_ptr<Game::GameOverController> gameOver;
    std::shared_ptr<Game::GameStageController> stages;
    std::shared_ptr<RingSpawner> spawner;
    std::shared_ptr<Game::GameController> game;
    std::shared_ptr<Game::GameLevelSelectionController> levels;
    std::shared_ptr<Items::Inventory> inventory;
    std::shared_ptr<Game::GameUnitLootController> loot;
    std::shared_ptr<Game::GameTapDamageController> taps;
    Platform::Rx::Disposable tapTicks;
    std::shared_ptr<FlyingIcons::FlyingIconsController> flyingIcons;
    std::shared_ptr<Ticks::CompositeTickable> audioTicks;
    std::shared_ptr<Platform::Audio::AudioSystem> audio;
    std::shared_ptr<Audio::AudioController> audioController;
    Platform::Rx::Disposable effectTicks;
};

}  // namespace Qor::Falvenor::Presentation::Testing
