// The road of one event through the whole game: a hero's action that defeats an enemy, from the
// damage service's events to the saved game on disk and the enemy's replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/Saving/BinaryPathSerializer.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/Log.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "project/Domain/Game/GameUnitControllerFactory.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Game/IGameUnitLootController.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Inventory/InventorySaveDataController.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Simulation/HeadlessBattle.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/project/Simulation/SimulationTestSupport.h"

namespace Qor::Falvenor::Simulation {
namespace {

using UnitPtr = std::shared_ptr<Game::IGameUnitController>;

// The headless battle with the inventory's save-data controller and the game's save controller
// over a temporary data folder, and a log of the battle's events in the order they happen, each
// unit named by its type and the order in which it first joined the battle ("goblin#3").
struct Road {
    Road() {
        inventorySave = std::make_shared<Inventory::InventorySaveDataController>(
            saved->InventorySaveData, inventory);
        saving = std::make_shared<Saving::GameSaveDataController>(
            serializer, saved,
            std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>>{inventorySave},
            std::make_shared<TimeProviders::FakeTimeProvider>(), nullptr, dataFolder, "0.1.0");
        inventorySave->Initialize();
        saving->Initialize();

        for (const UnitPtr& unit : game->ActiveUnits()) Follow(unit);
        handles.push_back(game->ActiveUnits().ObserveAdd().Subscribe(
            [this](const Platform::Rx::CollectionAddEvent<UnitPtr>& added) {
                Follow(added.value);
                joined.push_back({added.value.get(), battle.Engine().GetClock().Time()});
            }));
        handles.push_back(damage->OnAttackPerformed().Subscribe([this](const Game::IAttack& a) {
            Log("attack " + Name(a.Attacker()) + " > " + Name(a.Target()));
            lastAttacker = a.Attacker();
            experienceAtAttack = HeroExperience();
        }));
        handles.push_back(damage->OnBeforeUnitDefeated().Subscribe([this](const UnitPtr& unit) {
            Log("before " + Name(unit));
            if (lastAttacker == game->PlayerUnit().Value() &&
                unit->Side() == Game::GameUnitSide::Enemy && !fallen) {
                // The hero has its reward already; the enemy's health has not fallen yet.
                candidate = unit;
                rewardSeen = HeroExperience() - experienceAtAttack;
                reward = unit->Stats().ExperienceReward()->Value();
                aliveAtBefore = unit->Health().IsAlive();
            }
        }));
        handles.push_back(damage->OnDamageUnit().Subscribe([this](const Game::IDamage& d) {
            const bool inPlay = game->ActiveUnits().Contains(d.Target());
            Log("damage " + Name(d.Target()) + (inPlay ? "" : " (out of play)"));
            if (d.Target() == candidate)
                leftBeforeDefeat = game->StageController()->UnitsLeftToDefeat().Value();
        }));
        handles.push_back(loot->OnItemDropped().Subscribe(
            [this](const Game::IGameUnitLootController::ItemDrop& drop) {
                Log("drop " + drop.second->UniqueId());
                if (candidate && !fallen) drops.push_back(drop);
            }));
        handles.push_back(damage->OnUnitDefeated().Subscribe([this](const UnitPtr& unit) {
            Log("defeat " + Name(unit));
            if (unit != candidate || fallen) return;
            fallen = unit;
            fallenAt = unit->Position();
            fallenTime = battle.Engine().GetClock().Time();
            leftAfterDefeat = game->StageController()->UnitsLeftToDefeat().Value();
            lastIndex = events.size() - 1;
        }));
    }

    void Follow(const UnitPtr& unit) {
        handles.push_back(unit->OnDeath().Subscribe(
            [this, raw = unit.get()](const Platform::Rx::Unit&) { Log("death " + names[raw]); }));
        names[unit.get()] = unit->Config()->TypeId + "#" + std::to_string(names.size());
    }
    std::string Name(const UnitPtr& unit) {
        if (unit == game->PlayerUnit().Value()) return "hero";
        return names[unit.get()];
    }
    void Log(std::string event) { events.push_back(std::move(event)); }
    BigDouble HeroExperience() const {
        return battle.SelectedHero()->Value()->Level()->CurrentExperience().Value();
    }
    BigDouble Amount(std::string_view id) const { return inventory->GetItemAmount(id).Value(); }

    Platform::Services::Testing::TempFolder folder;
    Platform::Services::Files files;
    Platform::Services::DataFolder dataFolder{files, folder.Path()};
    std::shared_ptr<Qor::Saving::BinaryPathSerializer> serializer =
        std::make_shared<Qor::Saving::BinaryPathSerializer>(files);
    std::shared_ptr<Saving::GameSaveData> saved = [] {
        auto game = std::make_shared<Saving::GameSaveData>();
        game->CreateIfNull();
        return game;
    }();

    HeadlessBattle battle{Testing::GameConfiguration(), 1};
    std::shared_ptr<Game::IGameController> game = battle.Container().Get<Game::IGameController>();
    std::shared_ptr<Game::IGameDamageService> damage =
        battle.Container().Get<Game::IGameDamageService>();
    std::shared_ptr<Game::IGameUnitLootController> loot =
        battle.Container().Get<Game::IGameUnitLootController>();
    std::shared_ptr<Items::IInventory> inventory = battle.Container().Get<Items::IInventory>();
    std::shared_ptr<Inventory::InventorySaveDataController> inventorySave;
    std::shared_ptr<Saving::GameSaveDataController> saving;

    std::map<const Game::IGameUnitController*, std::string> names;
    std::vector<std::pair<const Game::IGameUnitController*, double>> joined;
    std::vector<std::string> events;
    UnitPtr lastAttacker;
    BigDouble experienceAtAttack;
    UnitPtr candidate;  // the enemy the hero is defeating
    BigDouble reward, rewardSeen;
    bool aliveAtBefore = false;
    BigDouble leftBeforeDefeat, leftAfterDefeat;
    std::vector<Game::IGameUnitLootController::ItemDrop> drops;
    UnitPtr fallen;
    Platform::Vector2 fallenAt;
    double fallenTime = 0.0;
    std::size_t lastIndex = 0;
    std::vector<Platform::Rx::Disposable> handles;
};

TEST(OneEventsRoad, AHerosHitThatDefeatsAnEnemyGoesThroughTheWholeGame) {
    Platform::LogCapture log;
    Road road;
    road.battle.Engine().RunUntil([&] { return road.fallen != nullptr; }, HeadlessBattle::FrameTime,
                                  60 * 60);
    const UnitPtr enemy = road.fallen;
    const std::string e = road.names[enemy.get()];
    road.joined.clear();  // from here on: units that join after the defeat

    // The damage service's events, in their order, within the one damage call: the attack; the
    // before-defeat event, when the hero had the enemy's experience and the enemy still lived;
    // the enemy's death, its disposal out of the active units before the damage event; the loot
    // paid by the defeat event (the loot controller hears it before this log does).
    std::size_t first = road.lastIndex;
    while (first > 0 && road.events[first] != "attack hero > " + e) --first;
    const std::vector<std::string> slice(
        road.events.begin() + static_cast<std::ptrdiff_t>(first),
        road.events.begin() + static_cast<std::ptrdiff_t>(road.lastIndex) + 1);
    std::vector<std::string> expected{"attack hero > " + e, "before " + e, "death " + e,
                                      "damage " + e + " (out of play)", "drop soft-currency"};
    if (road.drops.size() == 2) expected.push_back("drop gear-chest-keys");
    expected.push_back("defeat " + e);
    EXPECT_EQ(slice, expected);

    EXPECT_TRUE(road.aliveAtBefore);
    EXPECT_GT(road.reward, BigDouble::Zero);
    EXPECT_EQ(road.rewardSeen, road.reward);
    EXPECT_FALSE(road.game->ActiveUnits().Contains(enemy));

    // The stage counted the kill.
    EXPECT_EQ(road.leftAfterDefeat, road.leftBeforeDefeat - BigDouble::One);

    // The loot: soft currency at the enemy's position, in the inventory.
    ASSERT_FALSE(road.drops.empty());
    EXPECT_EQ(road.drops[0].first, (Platform::Vector3{road.fallenAt.x, road.fallenAt.y, 0.0f}));
    const BigDouble paid = road.drops[0].second->Amount();
    EXPECT_GE(paid, BigDouble(6));
    EXPECT_LE(paid, BigDouble(10));

    // The frame has ended: the saved game on disk holds the inventory's new amounts.
    const auto onDisk = road.serializer->DeserializeFrom<std::shared_ptr<Saving::GameSaveData>>(
        Saving::GameSaveDataController::SavePath(road.dataFolder).string());
    const BigDouble* savedAmount =
        onDisk->InventorySaveData->ItemAmountsPerUniqueId.Find("soft-currency");
    ASSERT_NE(savedAmount, nullptr);
    EXPECT_EQ(*savedAmount, road.Amount("soft-currency"));

    // A hit on the fallen enemy raises the damage event only.
    road.events.clear();
    road.damage->Damage(enemy, BigDouble(5));
    EXPECT_EQ(road.events, (std::vector<std::string>{"damage " + e + " (out of play)"}));

    // The spawner brings in a replacement on its next refill: the stage's target is met again.
    road.battle.RunFrames(1);
    const auto& stage = road.game->StageController()->CurrentStage().Value();
    EXPECT_EQ(road.game->ActiveUnits().Count() - 1, stage->UnitSpawnerConfig.TargetSpawnCount);

    // The unit object goes back to its pool five seconds after it left, and only then is it
    // handed out again.
    road.battle.Engine().RunUntil(
        [&] {
            return std::any_of(road.joined.begin(), road.joined.end(),
                               [&](const auto& j) { return j.first == enemy.get(); });
        },
        HeadlessBattle::FrameTime, 60 * 60);
    for (const auto& [unit, time] : road.joined) {
        if (unit != enemy.get()) continue;
        EXPECT_GE(time - road.fallenTime, 5.0 - 1e-6);
    }

    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
}

TEST(OneEventsRoad, ALevelUpPutsTheNewLevelsStatsAndActionsOnTheHerosUnit) {
    HeadlessBattle battle(Testing::GameConfiguration(), 1);
    const auto hero = battle.SelectedHero()->Value();
    const auto game = battle.Container().Get<Game::IGameController>();
    std::vector<std::string> actionsAtLevelUp;
    double strengthAtLevelUp = 0;
    const auto levelUps = hero->Level()->OnLevelUp().Subscribe([&] {
        if (!actionsAtLevelUp.empty()) return;
        const UnitPtr& unit = game->PlayerUnit().Value();
        for (const auto& action : unit->Actions()) actionsAtLevelUp.push_back(action->Config()->Id);
        strengthAtLevelUp = unit->Stats().Strength()->Value().ToDouble();
    });
    battle.Engine().RunUntil([&] { return !actionsAtLevelUp.empty(); }, HeadlessBattle::FrameTime,
                             60 * 60 * 5);

    const auto& levels = hero->Config()->Levels;
    const auto unitConfig = battle.Container().Get<Game::GameUnitConfig>(hero->Config()->Id);
    double strength = 0;
    for (const auto& stat : unitConfig->Stats)
        if (stat.StatId() == "Strength") strength += stat.Value().ToDouble();
    for (const auto& stat : levels[2]->Stats)
        if (stat.StatId() == "Strength") strength += stat.Value().ToDouble();
    std::vector<std::string> actions = unitConfig->ActionIds;
    actions.insert(actions.end(), levels[2]->Actions.begin(), levels[2]->Actions.end());
    actions.push_back(levels[2]->SupportAction);

    EXPECT_EQ(hero->Level()->CurrentLevel().Value(), 2);
    EXPECT_EQ(actionsAtLevelUp, actions);
    EXPECT_DOUBLE_EQ(strengthAtLevelUp, strength);
}

}  // namespace
}  // namespace Qor::Falvenor::Simulation
