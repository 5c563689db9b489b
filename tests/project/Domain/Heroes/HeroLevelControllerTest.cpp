/*
 * Checks how a hero's level follows from its experience and what it puts on the player unit. A
 * test makes a level controller, sets a player unit and defeats enemies; the rewards become
 * experience, and the stats and action ids read back from the unit show which level it carries.
 * With the HeroBattle fixture, strength is 1 without a level and 1 plus 10 times the level with
 * one, so a leftover or doubled level is visible. Where the state before Initialize, a refused
 * construction or a moving fight matters, the controller is constructed directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "project/Domain/Heroes/HeroLevelController.h"
#include "tests/project/Domain/Heroes/HeroFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Heroes {
namespace {

using Testing::Hero;
using Testing::HeroBattle;
using Testing::UnitPtr;

// Levels 1 to 5 need 0, 100, 250, 450 and 700 experience.
const std::vector<double> FiveLevels = {0, 100, 250, 450, 700};

struct ChainCase {
    const char* name;
    double reward;
    std::int32_t level;
    std::vector<std::int32_t> levelUps;  // CurrentLevel as each OnLevelUp saw it

    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

class HeroLevelChain : public ::testing::TestWithParam<ChainCase> {};

// One kill may pass several levels; each is applied in turn, and afterwards the unit carries
// exactly the reached level's stats, actions and one support action.
TEST_P(HeroLevelChain, OneKillRaisesThroughEveryLevelItReaches) {
    const ChainCase& c = GetParam();
    HeroBattle b;
    const auto level = b.Level(Hero("knight", FiveLevels));
    const UnitPtr unit = b.Player("knight");
    std::vector<std::int32_t> seen;
    std::vector<double> strengthSeen;
    // Both values are read inside the notification, so the test sees the state between two
    // level-ups of the same kill. A level's stats must already be on the unit when its OnLevelUp
    // arrives.
    auto subscription = level->OnLevelUp().Subscribe([&] {
        seen.push_back(level->CurrentLevel().Value());
        strengthSeen.push_back(HeroBattle::Strength(unit));
    });

    b.Defeat(b.Enemy(c.reward));

    EXPECT_EQ(level->CurrentLevel().Value(), c.level);
    EXPECT_EQ(seen, c.levelUps);
    std::vector<double> strengthExpected;
    // Passing levels 2, 3 and 4 must show strengths 21, 31 and 41: the stats of a level replace
    // those of the one before and do not add up.
    for (std::int32_t reached : c.levelUps) strengthExpected.push_back(1 + 10.0 * reached);
    EXPECT_EQ(strengthSeen, strengthExpected);
    EXPECT_EQ(level->CurrentExperience().Value(), BigDouble(c.reward));
    // False for two reasons: at 99 or 460 the next requirement is not met, and at level 5 there is
    // no next level.
    EXPECT_FALSE(level->CanLevelUp().Value());
    EXPECT_EQ(level->CurrentLevelConfig().Value(), level->Config()->Levels[c.level]);

    const std::string n = std::to_string(c.level);
    EXPECT_EQ(HeroBattle::Strength(unit), 1 + 10.0 * c.level);
    // strike-6 is on the unit with or without a level, so it stays in front. The level's own
    // action follows, then its support action; the comparison includes the order.
    EXPECT_EQ(HeroBattle::ActionIds(unit),
              (std::vector<std::string>{"strike-6", "strike-" + n, "burst-" + n}));
    ASSERT_NE(level->SupportAction().Value(), nullptr);
    EXPECT_EQ(level->SupportAction().Value()->Config()->Id, "burst-" + n);
    EXPECT_FALSE(level->SupportAction().Value()->CanBeUsedAutomatically());
    EXPECT_TRUE(unit->Actions().Items()[1]->CanBeUsedAutomatically());
}

// Requirements are inclusive: 99 stays at level 1, 100 reaches level 2. A reward of 460 passes
// 100, 250 and 450 but not 700, which gives level 4.
INSTANTIATE_TEST_SUITE_P(Rewards, HeroLevelChain,
                         ::testing::Values(ChainCase{"BelowTheNextLevel", 99, 1, {}},
                                           ChainCase{"ExactlyTheNextLevel", 100, 2, {2}},
                                           ChainCase{"ThreeLevelsAtOnce", 460, 4, {2, 3, 4}},
                                           ChainCase{"UpToTheLastLevel", 700, 5, {2, 3, 4, 5}},
                                           ChainCase{"BeyondTheLastLevel", 1e9, 5, {2, 3, 4, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five kills of 60 make 300, past the 250 of level 3 and short of the 450 of level 4. If a
// level-up spent its requirement, the second kill would leave 20 and the total would end at 200,
// still level 2.
TEST(HeroLevel, ExperienceAddsUpOverKillsAndIsNotConsumed) {
    HeroBattle b;
    const auto level = b.Level(Hero("knight", FiveLevels));
    b.Player("knight");
    for (int kill = 0; kill < 5; ++kill) b.Defeat(b.Enemy(60));
    EXPECT_EQ(level->CurrentExperience().Value(), BigDouble(300));
    EXPECT_EQ(level->CurrentLevel().Value(), 3);
}

struct ShareCase {
    const char* name;
    const char* player;  // type of the player unit; "" for none
    bool defeatPlayerSide;
    double knight;
    double mage;

    friend void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }
};

class HeroExperienceShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(HeroExperienceShare, GoesToTheHeroOfThePlayerUnitOnlyForEnemies) {
    const ShareCase& c = GetParam();
    HeroBattle b;
    const auto knight = b.Level(Hero("knight", FiveLevels));
    const auto mage = b.Level(Hero("mage", FiveLevels));
    if (std::string(c.player).empty()) {
        b.PlayerSide("knight");  // in the battle, but not the player unit
    } else {
        b.Player(c.player);
    }

    // The fallen unit is a squire on the player's side or an enemy worth 40. Experience needs both
    // an enemy and a player unit of the hero's type.
    if (c.defeatPlayerSide) {
        b.Defeat(b.PlayerSide("squire"));
    } else {
        b.Defeat(b.Enemy(40));
    }

    EXPECT_EQ(knight->CurrentExperience().Value(), BigDouble(c.knight));
    EXPECT_EQ(mage->CurrentExperience().Value(), BigDouble(c.mage));
}

// The reward of 40 stays under the 100 of level 2, so no case mixes in a level-up.
INSTANTIATE_TEST_SUITE_P(Cases, HeroExperienceShare,
                         ::testing::Values(ShareCase{"KnightPlays", "knight", false, 40, 0},
                                           ShareCase{"MagePlays", "mage", false, 0, 40},
                                           ShareCase{"NoPlayerUnit", "", false, 0, 0},
                                           ShareCase{"AnotherTypePlays", "squire", false, 0, 0},
                                           ShareCase{"APlayerSideUnitFalls", "knight", true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FirstLevelCase {
    const char* name;
    std::vector<double> requirements;  // of levels 1, 2, ...
    bool canLevelUpBeforeInitialize;
    std::int32_t levelAfterInitialize;

    friend void PrintTo(const FirstLevelCase& c, std::ostream* os) { *os << c.name; }
};

class HeroFirstLevel : public ::testing::TestWithParam<FirstLevelCase> {};

// The state between construction and Initialize is part of the check: the constructor already
// publishes level 1 and whether a level-up is due, but the level-up itself waits for Initialize.
// The test sets no player unit, so levels must also rise without one.
TEST_P(HeroFirstLevel, InitializeRaisesTheLevelOnlyWhenTheNextOneNeedsNothing) {
    const FirstLevelCase& c = GetParam();
    HeroBattle b;
    HeroLevelController level(Hero("knight", c.requirements), b.battle.game, b.battle.actions,
                              b.battle.damage, BigDouble::Zero, 1);
    EXPECT_EQ(level.CurrentLevelConfig().Value(), level.Config()->Levels[1]);
    EXPECT_EQ(level.CanLevelUp().Value(), c.canLevelUpBeforeInitialize);

    level.Initialize();

    EXPECT_EQ(level.CurrentLevel().Value(), c.levelAfterInitialize);
}

// Experience at or above the requirement is enough, so 0 meets both 0 and -1. With {0, 0, 0, 5}
// one call passes levels 2 and 3, and the 5 of level 4 stops it there.
INSTANTIATE_TEST_SUITE_P(Cases, HeroFirstLevel,
                         ::testing::Values(FirstLevelCase{"OnlyOneLevel", {0}, false, 1},
                                           FirstLevelCase{"NextNeedsSomething", {0, 1}, false, 1},
                                           FirstLevelCase{"NextNeedsNothing", {0, 0}, true, 2},
                                           FirstLevelCase{
                                               "NextNeedsLessThanNothing", {0, -1}, true, 2},
                                           FirstLevelCase{"TwoNeedNothing", {0, 0, 0, 5}, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeroLevel, AHeroWithOneLevelKeepsGainingExperience) {
    HeroBattle b;
    const auto level = b.Level(Hero("knight", {0}));
    b.Player("knight");
    b.Defeat(b.Enemy(5000));
    EXPECT_EQ(level->CurrentLevel().Value(), 1);
    EXPECT_EQ(level->CurrentExperience().Value(), BigDouble(5000));
    EXPECT_FALSE(level->CanLevelUp().Value());
}

TEST(HeroLevel, ANewPlayerUnitReceivesTheLevelAfreshAndTheOldOneLosesIt) {
    HeroBattle b;
    // Starting with 100 experience puts the hero at level 2, hence the strength of 1 + 10 * 2 =
    // 21.
    const auto level = b.Level(Hero("knight", FiveLevels), 100);
    const UnitPtr first = b.Player("knight");
    ASSERT_EQ(HeroBattle::Strength(first), 21);
    EXPECT_EQ(HeroBattle::OwnerOf(level->SupportAction().Value()), first);

    b.battle.game->player.Set(nullptr);  // between runs

    EXPECT_EQ(HeroBattle::Strength(first), 1);
    EXPECT_EQ(HeroBattle::ActionIds(first), (std::vector<std::string>{"strike-6"}));
    EXPECT_EQ(level->SupportAction().Value(), nullptr);
    EXPECT_EQ(b.battle.actions->PooledCount("strike-2"), 1u);
    EXPECT_EQ(b.battle.actions->PooledCount("burst-2"), 1u);

    const UnitPtr second = b.Player("knight");

    EXPECT_EQ(HeroBattle::Strength(second), 21);
    EXPECT_EQ(HeroBattle::ActionIds(second),
              (std::vector<std::string>{"strike-6", "strike-2", "burst-2"}));
    EXPECT_EQ(HeroBattle::OwnerOf(level->SupportAction().Value()), second);
}

// The property goes from one unit to the next without passing through null, so a single change
// must both strip the old unit and equip the new one. 250 experience is level 3, hence 31.
TEST(HeroLevel, ReplacingThePlayerUnitDirectlyMovesTheLevel) {
    HeroBattle b;
    const auto level = b.Level(Hero("knight", FiveLevels), 250);
    const UnitPtr first = b.Player("knight");
    const UnitPtr second = b.Player("knight");
    EXPECT_EQ(HeroBattle::Strength(first), 1);
    EXPECT_EQ(HeroBattle::Strength(second), 31);
    EXPECT_EQ(HeroBattle::ActionIds(first), (std::vector<std::string>{"strike-6"}));
}

TEST(HeroLevel, DisposeTakesTheLevelOffTheUnitAndEndsTheExperience) {
    HeroBattle b;
    const auto level = b.Level(Hero("knight", FiveLevels));
    const UnitPtr unit = b.Player("knight");

    // Disposing comes before the kill and the second unit, so both would still show an effect if a
    // subscription had survived: 300 experience would mean level 3.
    level->Dispose();
    b.Defeat(b.Enemy(300));
    const UnitPtr next = b.Player("knight");

    EXPECT_EQ(HeroBattle::Strength(unit), 1);
    EXPECT_EQ(HeroBattle::ActionIds(unit), (std::vector<std::string>{"strike-6"}));
    EXPECT_EQ(b.battle.actions->PooledCount("strike-1"), 1u);
    EXPECT_EQ(b.battle.actions->PooledCount("burst-1"), 1u);
    EXPECT_EQ(level->SupportAction().Value(), nullptr);
    EXPECT_EQ(level->CurrentExperience().Value(), BigDouble::Zero);
    EXPECT_EQ(HeroBattle::Strength(next), 1);
}

TEST(HeroLevel, TheSupportActionIsUsedAgainstTheHitUnitOnceReady) {
    HeroBattle b;
    const auto level = b.Level(Hero("knight", FiveLevels));
    b.Player("knight");
    // The enemy is not defeated and is worth 0, so the level stays as it is. The subscription
    // below is on this one action object, which a level-up would replace.
    const UnitPtr enemy = b.Enemy(0);
    std::vector<UnitPtr> targets;
    auto uses = level->SupportAction().Value()->OnUse().Subscribe(
        [&](const UnitPtr& target) { targets.push_back(target); });

    Platform::LogCapture log;
    level->PerformSupportActionAgainst(enemy);  // a new action waits a second first
    EXPECT_TRUE(targets.empty());
    // The refused use is logged as an exception and does not leave PerformSupportActionAgainst, so
    // an early tap does not interrupt the caller.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{"Action is on cooldown."}));

    b.battle.Run(1.0, 0.25f);
    level->PerformSupportActionAgainst(enemy);

    EXPECT_EQ(targets, (std::vector<UnitPtr>{enemy}));
}

// No player unit is set, so there is no support action. Unlike a tap during the cooldown, this one
// must leave no log line at all.
TEST(HeroLevel, WithoutASupportActionATapUsesNothing) {
    HeroBattle b;
    const auto level = b.Level(Hero("knight", FiveLevels));
    Platform::LogCapture log;
    level->PerformSupportActionAgainst(b.Enemy(0));
    EXPECT_TRUE(log.Lines().empty());
}

// The hero's own level action defeats an enemy: the experience arrives inside that hit, the
// level-up takes the action that is hitting off the unit and puts the next level's on, and the
// fight goes on with the new action.
TEST(HeroLevel, AKillByTheHerosLevelActionRaisesTheLevelInTheMiddleOfTheFight) {
    Game::Testing::Battle battle;  // headless presenters: units move and fight
    battle.Bind(Game::Testing::Action("cleave-1", "Attack", 3, 0.25f, {1}));
    battle.Bind(Game::Testing::Action("cleave-2", "Attack", 3, 0.25f, {1}));
    battle.Bind(Game::Testing::Action("burst", "Attack", 100, 5, {1}));
    auto hero = std::make_shared<HeroConfig>();
    hero->Id = "knight";
    // Fills index 0, since Levels is indexed by the level number itself: the loop then puts level
    // k at index k.
    hero->Levels.push_back(std::make_shared<HeroConfig::Level>());
    for (int k = 1; k <= 3; ++k) {
        auto level = std::make_shared<HeroConfig::Level>();
        // Levels 1, 2 and 3 need 0, 100 and 200.
        level->RequiredExperience = BigDouble(k == 1 ? 0.0 : 100.0 * (k - 1));
        // Levels 2 and 3 both use cleave-2, and the three levels share burst, so a level-up also
        // has to take off and put back an action of the same id.
        level->Actions = {"cleave-" + std::to_string(k == 3 ? 2 : k)};
        level->SupportAction = "burst";
        hero->Levels.push_back(std::move(level));
    }
    HeroLevelController level(hero, battle.game, battle.actions, battle.damage, BigDouble::Zero, 1);
    level.Initialize();
    const UnitPtr unit =
        battle.Spawn(Testing::Battle::Unit(
                         "knight", {Testing::Stat("MaxHealth", 1000), Testing::Stat("Damage", 50)}),
                     {15, 25}, Game::GameUnitSide::Player);
    battle.game->player.Set(unit);
    // The goblins stand on either side of the unit at x 15, at distances 1 and 1.5. Each is worth
    // 100, so the first kill gives level 2 and the second level 3.
    for (float x : {16.0f, 13.5f})
        battle.Spawn(Testing::Battle::Unit("goblin", {Testing::Stat("MaxHealth", 10),
                                                      Testing::Stat("ExperienceReward", 100)}),
                     {x, 25}, Game::GameUnitSide::Enemy);
    Game::Testing::EventLog log(*battle.damage);

    battle.Run(4.0);

    EXPECT_EQ(level.CurrentLevel().Value(), 3);
    EXPECT_EQ(level.CurrentExperience().Value(), BigDouble(200));
    EXPECT_EQ(HeroBattle::ActionIds(unit), (std::vector<std::string>{"cleave-2", "burst"}));
    std::vector<std::string> defeats;
    for (const std::string& event : log.events)
        if (event.rfind("before:", 0) == 0 || event.rfind("defeat:", 0) == 0)
            defeats.push_back(event);
    // Each goblin falls once and its two events form a pair, so a level-up inside a hit neither
    // repeats nor nests a defeat.
    EXPECT_EQ(defeats, (std::vector<std::string>{"before:goblin", "defeat:goblin", "before:goblin",
                                                 "defeat:goblin"}));
}

struct BadLevelCase {
    const char* name;
    std::size_t levels;      // entries after the placeholder
    std::int32_t level;      // given to the constructor
    std::size_t emptyEntry;  // 0: none
    bool outOfRange;         // ArgumentOutOfRangeException, else ArgumentException
    const char* message;

    friend void PrintTo(const BadLevelCase& c, std::ostream* os) { *os << c.name; }
};

class HeroLevelConfiguration : public ::testing::TestWithParam<BadLevelCase> {};

TEST_P(HeroLevelConfiguration, AMissingLevelIsRefusedAtConstruction) {
    const BadLevelCase& c = GetParam();
    HeroBattle b;
    auto hero = Hero("knight", std::vector<double>(c.levels, 0.0));
    if (c.emptyEntry != 0) hero->Levels[c.emptyEntry] = nullptr;
    const auto make = [&] {
        HeroLevelController level(hero, b.battle.game, b.battle.actions, b.battle.damage,
                                  BigDouble::Zero, c.level);
    };
    if (c.outOfRange) {
        EXPECT_THROW_MESSAGE(make(), Platform::ArgumentOutOfRangeException, c.message);
    } else {
        EXPECT_THROW_MESSAGE(make(), Platform::ArgumentException, c.message);
    }
}

// EmptyLaterEntry starts at level 1, which is present, and still fails: the constructor checks
// later entries too, so a gap does not wait for a level-up to surface.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroLevelConfiguration,
    ::testing::Values(
        BadLevelCase{"NoFirstLevel", 0, 1, 0, true, "Hero 'knight' has no level 1."},
        BadLevelCase{"LevelBeyondTheList", 3, 4, 0, true, "Hero 'knight' has no level 4."},
        BadLevelCase{"NegativeLevel", 3, -1, 0, true, "Hero 'knight' has no level -1."},
        BadLevelCase{"EmptyLaterEntry", 3, 1, 2, false, "Hero 'knight' has no level 2."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Falvenor::Heroes
