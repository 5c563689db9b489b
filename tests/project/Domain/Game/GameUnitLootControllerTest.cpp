/*
 * Checks what a defeated enemy pays the player, by running the real loot controller on scripted
 * random numbers and reading the inventory afterwards. In LootBattle a spawned unit is hit through
 * the damage service; on an enemy's defeat the controller takes one draw for the gold and one for
 * the key, adds to the inventory and reports each item dropped. Tests therefore queue two numbers
 * per expected payment before the hit, gold first. The configuration tests do without that fixture
 * and check what the constructor accepts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"
#include "platform/services/ScriptedRandom.h"
#include "project/Domain/Game/GameUnitLootController.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Platform::Services::ScriptedRandom;
using Testing::Battle;
using Testing::Stat;
using Testing::UnitPtr;

std::shared_ptr<GameUnitLootConfig> Loot(double min, double max, float keyChance) {
    auto config = std::make_shared<GameUnitLootConfig>();
    config->GoldDropMin = BigDouble(min);
    config->GoldDropMax = BigDouble(max);
    config->KeyDropChance = keyChance;
    return config;
}

// The player's inventory with its three currencies at 0, and the loot controller over the
// battle's damage service with a scripted random source.
struct LootBattle {
    explicit LootBattle(std::shared_ptr<GameUnitLootConfig> config) {
        std::vector<Items::IReadOnlyInventory::ItemPointer> items;
        for (const char* id : {"soft-currency", "hard-currency", "gear-chest-keys"})
            items.push_back(std::make_shared<const Items::InventoryItem>(id, BigDouble::Zero));
        inventory = std::make_shared<Items::Inventory>(items);
        // The controller shares `random` with the fixture, so a test can queue draws after
        // construction and later ask how many are left.
        loot = std::make_shared<GameUnitLootController>(std::move(config), battle.damage, inventory,
                                                        random);
        loot->Initialize();
        // The callback captures `this`, so a LootBattle has to stay where it was built: after a
        // copy or move the subscription would still write to the old object's `seen`.
        drops = loot->OnItemDropped().Subscribe([this](const IGameUnitLootController::ItemDrop& d) {
            // Writes a drop as id:amount@x,y,z with the coordinates cut to whole numbers, so 30
            // gold from an enemy at (7, 9) reads soft-currency:30@7,9,0.
            seen.push_back(d.second->UniqueId() + ":" + d.second->Amount().ToString() + "@" +
                           std::to_string(static_cast<int>(d.first.x)) + "," +
                           std::to_string(static_cast<int>(d.first.y)) + "," +
                           std::to_string(static_cast<int>(d.first.z)));
        });
    }

    UnitPtr Unit(GameUnitSide side, Platform::Vector2 at) {
        UnitPtr unit = battle.Spawn(Battle::Unit("goblin", {Stat("MaxHealth", 10)}), at, side);
        Battle::Place(unit, at);
        return unit;
    }
    void Defeat(const UnitPtr& unit) { battle.damage->Damage(unit, BigDouble(100)); }
    BigDouble Amount(const char* id) { return inventory->GetItemAmount(id).Value(); }

    Battle battle{Battle::NoPresenters{}};
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<Items::Inventory> inventory;
    std::shared_ptr<GameUnitLootController> loot;
    Platform::Rx::Disposable drops;
    std::vector<std::string> seen;
};

struct PaymentCase {
    const char* name;
    double min, max;
    float keyChance;
    float u, keyDraw;
    double gold;
    bool key;

    // googletest looks this function up to print a parameter; without it a failure would show the
    // raw bytes of the struct.
    friend void PrintTo(const PaymentCase& c, std::ostream* os) { *os << c.name; }
};

class GameUnitLootPayment : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(GameUnitLootPayment, PaysSoftCurrencyAndByChanceAKeyAtTheEnemysPosition) {
    const PaymentCase& c = GetParam();
    LootBattle b(Loot(c.min, c.max, c.keyChance));
    b.random->Enqueue(c.u).Enqueue(c.keyDraw);
    const UnitPtr enemy = b.Unit(GameUnitSide::Enemy, {7, 9});

    b.Defeat(enemy);

    // Both draws are used up even when no key is paid, so the next defeat starts on its own pair
    // of numbers.
    EXPECT_EQ(b.random->Remaining(), 0u);
    EXPECT_EQ(b.Amount("soft-currency"), BigDouble(c.gold));
    EXPECT_EQ(b.Amount("gear-chest-keys"), BigDouble(c.key ? 1 : 0));
    std::vector<std::string> expected{"soft-currency:" + BigDouble(c.gold).ToString() + "@7,9,0"};
    if (c.key) expected.push_back("gear-chest-keys:1@7,9,0");
    EXPECT_EQ(b.seen, expected);
}

// Gold is the maximum minus `u` times the minimum, rounded: 30 - 0.5 * 7 = 26.5 becomes 27, and
// with both at 10 a draw of 1 leaves 0. The key is paid when its draw is not above the chance, so
// a chance of 0 still pays on a draw of exactly 0. As a float, 0.2500001f is a distinct value just
// above 0.25f, which pins that comparison to its boundary.
INSTANTIATE_TEST_SUITE_P(
    Draws, GameUnitLootPayment,
    ::testing::Values(
        PaymentCase{"NoSpreadAlwaysPaysTheMaximum", 0, 30, 0.5f, 0.7f, 0.9f, 30, false},
        PaymentCase{"DrawZeroPaysTheMaximum", 10, 30, 0.5f, 0.0f, 0.9f, 30, false},
        PaymentCase{"DrawOnePaysMaximumMinusMinimum", 10, 30, 0.5f, 1.0f, 0.9f, 20, false},
        PaymentCase{"HalvesRoundAwayFromZero", 7, 30, 0.5f, 0.5f, 0.9f, 27, false},
        PaymentCase{"EqualBoundsCanPayNothing", 10, 10, 0.5f, 1.0f, 0.9f, 0, false},
        PaymentCase{"KeyChanceOneAlwaysPaysAKey", 0, 5, 1.0f, 0.3f, 1.0f, 5, true},
        PaymentCase{"KeyChanceZeroPaysOnADrawOfExactlyZero", 0, 5, 0.0f, 0.3f, 0.0f, 5, true},
        PaymentCase{"KeyChanceZeroPaysNoKeyOtherwise", 0, 5, 0.0f, 0.3f, 0.0001f, 5, false},
        PaymentCase{"ADrawEqualToTheChancePaysAKey", 0, 5, 0.25f, 0.3f, 0.25f, 5, true},
        PaymentCase{"ADrawAboveTheChancePaysNoKey", 0, 5, 0.25f, 0.3f, 0.2500001f, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameUnitLoot, EveryDefeatPaysAgainAndTheAmountsAddUp) {
    LootBattle b(Loot(10, 30, 0.5f));
    // Pairs of gold and key draw: 30 - 0 * 10 = 30 with a key, as 0.1 is within 0.5, then 30 - 1 *
    // 10 = 20 without one.
    b.random->Enqueue(0.0f).Enqueue(0.1f).Enqueue(1.0f).Enqueue(0.9f);
    b.Defeat(b.Unit(GameUnitSide::Enemy, {1, 2}));
    b.Defeat(b.Unit(GameUnitSide::Enemy, {3, 4}));

    EXPECT_EQ(b.Amount("soft-currency"), BigDouble(50));
    EXPECT_EQ(b.Amount("gear-chest-keys"), BigDouble(1));
    EXPECT_EQ(b.seen, (std::vector<std::string>{"soft-currency:30@1,2,0", "gear-chest-keys:1@1,2,0",
                                                "soft-currency:20@3,4,0"}));
}

TEST(GameUnitLoot, TheDefeatOfAPlayerSideUnitPaysNothingAndDrawsNothing) {
    LootBattle b(Loot(10, 30, 1.0f));  // the script is empty: a draw would fail the damage call
    b.Defeat(b.Unit(GameUnitSide::Player, {1, 2}));
    EXPECT_EQ(b.Amount("soft-currency"), BigDouble::Zero);
    EXPECT_TRUE(b.seen.empty());
}

TEST(GameUnitLoot, AHitOnAFallenEnemyPaysNothingMore) {
    LootBattle b(Loot(0, 8, 0.0f));
    // One pair, enough for a single payment; the minimum of 0 makes that payment 8 whatever the
    // gold draw is.
    b.random->Enqueue(0.5f).Enqueue(0.5f);
    const UnitPtr enemy = b.Unit(GameUnitSide::Enemy, {1, 2});
    b.Defeat(enemy);
    b.Defeat(enemy);
    EXPECT_EQ(b.Amount("soft-currency"), BigDouble(8));
    EXPECT_EQ(b.seen.size(), 1u);
}

TEST(GameUnitLoot, PaysOnlyFromInitializeUntilDispose) {
    LootBattle b(Loot(0, 8, 0.0f));
    b.random->Enqueue(0.5f).Enqueue(0.5f);
    b.loot->Dispose();
    b.Defeat(b.Unit(GameUnitSide::Enemy, {1, 2}));
    EXPECT_EQ(b.Amount("soft-currency"), BigDouble::Zero);
    b.loot->Initialize();  // a second Initialize does not subscribe again
    b.Defeat(b.Unit(GameUnitSide::Enemy, {1, 2}));
    EXPECT_EQ(b.Amount("soft-currency"), BigDouble::Zero);
    // Both numbers are still queued, so neither defeat got as far as a draw.
    EXPECT_EQ(b.random->Remaining(), 2u);
}

struct ConfigCase {
    double min, max;
    bool accepted;
};

class GameUnitLootConfiguration : public ::testing::TestWithParam<ConfigCase> {};

// The payment runs from the maximum at a draw of 0 to maximum minus minimum at a draw of 1, so
// neither end may be negative. {11, 10} could pay -1 and {-10, -5} could pay -5, while {-5, 10}
// pays between 10 and 15 and is accepted.
TEST_P(GameUnitLootConfiguration, RefusesAConfigurationThatCouldPayANegativeAmount) {
    const ConfigCase& c = GetParam();
    Battle battle{Battle::NoPresenters{}};
    auto inventory = std::make_shared<Items::Inventory>();
    // The controller is built inside the lambda so that the macro below sees the constructor
    // throw; the check does not wait for Initialize.
    auto make = [&] {
        return std::make_shared<GameUnitLootController>(
            Loot(c.min, c.max, 0.1f), battle.damage, inventory, std::make_shared<ScriptedRandom>());
    };
    if (c.accepted) {
        EXPECT_NE(make(), nullptr);
    } else {
        EXPECT_THROW_MESSAGE(make(), Platform::ArgumentException,
                             "A defeat could pay a negative amount: GoldDropMin is " +
                                 BigDouble(c.min).ToString() + " and GoldDropMax " +
                                 BigDouble(c.max).ToString() + ".");
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, GameUnitLootConfiguration,
                         ::testing::Values(ConfigCase{0, 0, true}, ConfigCase{10, 10, true},
                                           ConfigCase{-5, 10, true}, ConfigCase{11, 10, false},
                                           ConfigCase{-10, -5, false}));

TEST(GameUnitLoot, RefusesMissingCollaborators) {
    Battle battle{Battle::NoPresenters{}};
    auto inventory = std::make_shared<Items::Inventory>();
    auto random = std::make_shared<ScriptedRandom>();
    // The exception is caught by hand to read its ParamName. ADD_FAILURE records a failure without
    // leaving the test, so the second check still runs if the first controller gets made.
    try {
        GameUnitLootController loot(nullptr, battle.damage, inventory, random);
        ADD_FAILURE() << "a loot controller without a configuration was made";
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "config");
    }
    try {
        GameUnitLootController loot(Loot(0, 1, 0), battle.damage, nullptr, random);
        ADD_FAILURE() << "a loot controller without an inventory was made";
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "inventory");
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Game
