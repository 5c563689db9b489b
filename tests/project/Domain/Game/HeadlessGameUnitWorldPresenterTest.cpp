/*
 * Checks the presenters that give battle units a position, a collider and attack timing without
 * any graphics. The collection of presenters follows the list of active units: it takes a
 * presenter for a unit that enters play, keeps it for a linger time after the unit has left, then
 * returns it to a pool. The tests step the engine by fixed amounts and look at positions, collider
 * queries in the physics world and the damage log. The last group feeds invalid settings to the
 * constructor and checks the refusal.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ScriptedRandom.h"
#include "project/Domain/Game/GameUnitColliders.h"
#include "project/Domain/Game/HeadlessGameUnitWorldPresenter.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Action;
using Testing::Battle;
using Testing::EventLog;
using Testing::Stat;
using Testing::UnitPtr;

// The unit must already have a presenter. The cast to a reference throws std::bad_cast if it is of
// another type, so a wrong fixture fails instead of giving a bad pointer.
HeadlessGameUnitWorldPresenter& PresenterOf(const UnitPtr& unit) {
    return dynamic_cast<HeadlessGameUnitWorldPresenter&>(*unit->World().Value());
}

// An enemy at (0, 0) walking at 4 (2 while it wanders) towards a wander target at (3, 0).
struct Walk {
    // One wander step is scripted: direction (1, 0) and distance 3 give the target (3, 0), and the
    // cooldown of 100 s keeps a second step, for which nothing is queued, out of these short
    // tests. Declared before battle, whose initializer uses it.
    std::shared_ptr<Platform::Services::ScriptedRandom> random = [] {
        auto scripted = std::make_shared<Platform::Services::ScriptedRandom>();
        scripted->Enqueue(Platform::Vector2{1, 0}).Enqueue(3.0f).Enqueue(100.0f);
        return scripted;
    }();
    // Widens the ranges so that the scripted distance 3 and cooldown 100 lie within them.
    static GameUnitEnemyAIConfig LongSteps() {
        GameUnitEnemyAIConfig config = Battle::DefaultEnemyAI();
        config.WanderRadiusRange = {1, 5};
        config.WanderCooldownRange = {1, 100};
        return config;
    }
    Battle battle{HeadlessWorldPresenterSettings{}, random, LongSteps()};
    UnitPtr walker =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10), Stat("MovementSpeed", 4)}), {0, 0},
                     GameUnitSide::Enemy);
};

TEST(HeadlessWorldPresenter, TakesTheUnitAtItsSpawnPositionWithItsCollider) {
    Walk w;
    auto& presenter = PresenterOf(w.walker);
    EXPECT_EQ(presenter.GameUnit(), w.walker);
    EXPECT_EQ(presenter.Position().Value(), (Platform::Vector2{0, 0}));
    EXPECT_TRUE(presenter.Collider().IsRegistered());
    EXPECT_EQ(presenter.Collider().Radius(), 0.5f);
    std::vector<Platform::Physics2D::ColliderRef> hits;
    // A radius of zero makes this a point query; 0.4 lies inside the collider radius of 0.5.
    w.battle.world->OverlapCircle({0.4f, 0}, 0.0f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(FindWorldPresenter(*w.battle.world, hits[0]), &presenter);
    EXPECT_THROW_MESSAGE(w.walker->SetWorldPresenter(w.walker->World().Value()),
                         Platform::InvalidOperationException, "World presenter is already set.");
}

TEST(HeadlessWorldPresenter, WalksTowardsTheSteeringTargetAtTheUnitsSpeedAndLandsOnIt) {
    Walk w;
    std::vector<float> xs;
    // Each step of 0.5 s covers 1 unit. The fourth would end at 4 but stops at the target, so
    // there is no overshoot.
    for (int i = 0; i < 4; ++i) {
        w.battle.engine.Step(0.5f);
        xs.push_back(w.walker->Position().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 3}));  // 2 units a second while wandering
    std::vector<Platform::Physics2D::ColliderRef> hits;
    // The point is 3 away from the spawn, so a collider left behind there would not be found.
    w.battle.world->OverlapCircle({3, 0}, 0.0f, hits);
    EXPECT_EQ(hits.size(), 1u);  // the collider moved with it
}

TEST(HeadlessWorldPresenter, AUnitThatLeftPlayStopsKeepsItsColliderForItsLingerAndIsLetGo) {
    Walk w;
    auto& presenter = PresenterOf(w.walker);
    // Brings the unit to x = 1 with the target at 3 still ahead, so that a unit that kept walking
    // after its defeat would show.
    w.battle.engine.Step(0.5f);
    w.battle.damage->Damage(w.walker, BigDouble(10));
    EXPECT_EQ(w.battle.presenters->LingeringCount(), 1u);
    EXPECT_TRUE(presenter.Collider().IsRegistered());
    const Platform::Vector2 at = w.walker->Position();
    // Half of the linger time; 0.125 is exact in binary, so two such steps add up to exactly 0.25
    // s.
    w.battle.engine.Step(0.125f);
    EXPECT_EQ(w.walker->Position(), at);  // no longer walks
    EXPECT_TRUE(presenter.Collider().IsRegistered());
    w.battle.engine.Step(0.125f);  // 0.25 s after it left
    EXPECT_FALSE(presenter.Collider().IsRegistered());
    // Letting go removes the collider, clears the unit and puts the presenter into the pool
    // together.
    EXPECT_EQ(presenter.GameUnit(), nullptr);
    EXPECT_EQ(w.battle.presenters->PooledCount(), 1u);
    EXPECT_EQ(w.battle.presenters->ShownCount(), 0u);
}

TEST(HeadlessWorldPresenter, PresentersArePooledAndAZeroLingerLetsGoAtOnce) {
    HeadlessWorldPresenterSettings settings;
    settings.lingerSeconds = 0;
    Battle battle{settings};
    const auto config = Battle::Unit("orc", {Stat("MaxHealth", 10)});
    const auto first = battle.Spawn(config, {0, 0}, GameUnitSide::Enemy);
    auto* presenter = &PresenterOf(first);
    battle.damage->Damage(first, BigDouble(10));
    // No engine step lies between the hit and this check, so the release happens inside the Damage
    // call.
    EXPECT_FALSE(presenter->Collider().IsRegistered());
    const auto second = battle.Spawn(config, {4, 4}, GameUnitSide::Enemy);
    EXPECT_EQ(&PresenterOf(second), presenter);
    // A reused presenter must start at the new spawn position, not where the last unit fell.
    EXPECT_EQ(presenter->Position().Value(), (Platform::Vector2{4, 4}));
}

TEST(HeadlessWorldPresenter, UnitsInPlayBeforeThePresentersAreShownInListOrder) {
    Battle battle{Battle::NoPresenters{}};
    const auto config = Battle::Unit("orc", {Stat("MaxHealth", 10)});
    const auto a = battle.Spawn(config, {0, 0}, GameUnitSide::Enemy);
    const auto b = battle.Spawn(config, {5, 0}, GameUnitSide::Enemy);
    // The units are already listed, so the constructor has to go through the list itself rather
    // than wait for additions.
    battle.presenters = std::make_unique<HeadlessGameUnitWorldPresenters>(
        battle.units->ActiveControllers(), *battle.world, battle.engine.Handle());
    std::vector<Platform::Physics2D::ColliderRef> hits;
    // Both units are 2.5 from the centre, so distance does not decide the order of the hits.
    battle.world->OverlapCircle({2.5f, 0}, 3.0f, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(FindWorldPresenter(*battle.world, hits[0])->GameUnit(), a);
    EXPECT_EQ(FindWorldPresenter(*battle.world, hits[1])->GameUnit(), b);
}

// A unit type whose attack lasts `duration` seconds, `fraction` of them after the hit.
HeadlessWorldPresenterSettings WithAttack(std::string typeId, float duration, float fraction,
                                          float radius = 0.5f) {
    HeadlessWorldPresenterSettings settings;
    // Only the named type gets these values; other types still use the fallback.
    settings.units.byTypeId.emplace_back(std::move(typeId),
                                         GameUnitWorldPresenterConfig{duration, fraction, radius});
    return settings;
}

TEST(HeadlessWorldPresenter, AWindUpDelaysTheEffectAndTheUnitStandsUntilItHasRecovered) {
    Battle battle{WithAttack("hero", 1.0f, 0.5f)};
    battle.Bind(Action("slash", "Attack", 2, 5, {1}));
    const auto player = battle.Spawn(
        Battle::Unit("hero", {Stat("MaxHealth", 10), Stat("Damage", 3), Stat("MovementSpeed", 1)},
                     {"slash"}),
        {0, 0}, GameUnitSide::Player);
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {3, 0}, GameUnitSide::Enemy);
    battle.game->player.Set(player);
    EventLog log(*battle.damage);
    // The player walks in (1 unit a second) and uses its action once it is ready and in reach.
    battle.engine.RunUntil([&] { return PresenterOf(player).IsPerformingAction(); }, 0.25f, 40);
    // Taken at the start of the use and compared after the hit, to show that the wind-up holds the
    // unit in place.
    const Platform::Vector2 stood = player->Position();
    EXPECT_GT(stood.x, 0.0f);
    // A quarter of a second into a wind-up of 1.0 * (1 - 0.5) = 0.5 s nothing has hit yet.
    battle.Run(0.25, 0.25f);
    EXPECT_TRUE(log.events.empty());
    battle.Run(0.25, 0.25f);  // 0.5 s after the use began: the hit lands
    EXPECT_EQ(log.events, (std::vector<std::string>{"attack:orc", "damage:orc:3"}));
    EXPECT_EQ(player->Position(), stood);
    battle.Run(0.25, 0.25f);
    EXPECT_TRUE(PresenterOf(player).IsPerformingAction());
    battle.Run(0.25, 0.25f);  // recovered 1 s after the use began
    EXPECT_FALSE(PresenterOf(player).IsPerformingAction());
    (void)enemy;
}

TEST(HeadlessWorldPresenter, EachUnitTypeHasItsOwnAttackAndCollider) {
    // The hero's attack: 0.8 s, a quarter of it after the hit, so a wind-up of 0.6 s and a
    // recovery of 0.2 s. The orc, not named, has the fallback: no attack animation, radius 0.5.
    Battle battle{WithAttack("hero", 0.8f, 0.25f, 0.7f)};
    battle.Bind(Action("slash", "Attack", 3, 5, {1}));
    const auto player =
        battle.Spawn(Battle::Unit("hero", {Stat("MaxHealth", 10), Stat("Damage", 3)}, {"slash"}),
                     {0, 0}, GameUnitSide::Player);
    const auto orc =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {2, 0}, GameUnitSide::Enemy);
    battle.game->player.Set(player);
    EXPECT_EQ(PresenterOf(player).Collider().Radius(), 0.7f);
    EXPECT_EQ(PresenterOf(orc).Collider().Radius(), 0.5f);
    EventLog log(*battle.damage);
    battle.engine.RunUntil([&] { return PresenterOf(player).IsPerformingAction(); }, 0.2f, 40);
    // Two steps of 0.2 s end at 0.4 s, before the wind-up of 0.6 s is over.
    battle.Run(0.4, 0.2f);
    EXPECT_TRUE(log.events.empty());
    battle.Run(0.2, 0.2f);  // 0.6 s after the use began: the hit lands
    EXPECT_EQ(log.events, (std::vector<std::string>{"attack:orc", "damage:orc:3"}));
    EXPECT_TRUE(PresenterOf(player).IsPerformingAction());
    battle.Run(0.2, 0.2f);  // 0.2 s after the hit: recovered
    EXPECT_FALSE(PresenterOf(player).IsPerformingAction());
}

// A setting the presenters refuse, and the parameter they name.
struct RefusedSetting {
    const char* name;
    HeadlessWorldPresenterSettings settings;
    const char* parameter;
    const char* message;
};

void PrintTo(const RefusedSetting& c, std::ostream* os) { *os << c.name; }

// Starts from valid settings with one named type, so byTypeId[0] exists for change to edit. As
// change is a plain function pointer, the lambdas passed in cannot capture anything.
HeadlessWorldPresenterSettings Refused(void (*change)(HeadlessWorldPresenterSettings&)) {
    HeadlessWorldPresenterSettings settings = WithAttack("hero", 0.8f, 0.5f);
    change(settings);
    return settings;
}

constexpr const char* TimeMessage =
    "The time must be a finite number of seconds that is not negative.";

class HeadlessWorldPresenterRefusal : public ::testing::TestWithParam<RefusedSetting> {};

TEST_P(HeadlessWorldPresenterRefusal, NamesTheSetting) {
    const auto& c = GetParam();
    Platform::Engine::Engine engine;
    Platform::Physics2D::PhysicsWorld2D world;
    // This also covers the case that nothing is thrown, in which the catch block below would not
    // run and its check would pass unnoticed.
    EXPECT_THROW_MESSAGE(HeadlessGameUnitWorldPresenter(world, c.settings),
                         Platform::ArgumentOutOfRangeException, c.message);
    // Constructed a second time to reach the exception object, since the parameter name is not
    // part of the compared message.
    try {
        HeadlessGameUnitWorldPresenter presenter(world, c.settings);
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), c.parameter);
    }
}

// Both the fallback and the entries by type are checked. Infinity is not negative, and NaN
// compares false with any number, so a test for values below zero alone would let both through.
INSTANTIATE_TEST_SUITE_P(
    Settings, HeadlessWorldPresenterRefusal,
    ::testing::Values(RefusedSetting{"NegativeLinger",
                                     Refused([](auto& s) { s.lingerSeconds = -1; }),
                                     "lingerSeconds", TimeMessage},
                      RefusedSetting{"NegativeFallbackAttack", Refused([](auto& s) {
                                         s.units.fallback.attackDuration = -0.1f;
                                     }),
                                     "attackDuration", TimeMessage},
                      RefusedSetting{"InfiniteAttackOfAType", Refused([](auto& s) {
                                         s.units.byTypeId[0].second.attackDuration =
                                             std::numeric_limits<float>::infinity();
                                     }),
                                     "attackDuration", TimeMessage},
                      RefusedSetting{"NotANumberRadius", Refused([](auto& s) {
                                         s.units.byTypeId[0].second.colliderRadius =
                                             std::numeric_limits<float>::quiet_NaN();
                                     }),
                                     "colliderRadius",
                                     "The radius must be a finite number that is not negative."}),
    [](const ::testing::TestParamInfo<RefusedSetting>& info) { return info.param.name; });

}  // namespace
}  // namespace Qor::Falvenor::Game
