/*
 * Checks how a unit's presenter moves, turns, animates, attacks and returns to its pool, by
 * stepping a battle and comparing positions, animation names and logs. Most tests spawn units in a
 * shown battle, load the scene and run the clock for a time whose outcome can be worked out by
 * hand. One test plays the same fight with the scene and with a headless presenter and requires
 * equal frames, which ties the two implementations together. The last ones cover the settings both
 * share and the limits of the attack's recovery fraction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "project/Domain/Game/GameUnitColliders.h"
#include "project/Domain/Game/HeadlessGameUnitWorldPresenter.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/project/Presentation/PresentationFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Game::GameUnitSide;
using Game::Presentation::GameUnitWorldPresenter;
using Game::Testing::Action;
using Game::Testing::EventLog;
using Testing::LongWanders;
using Testing::LookWithAttack;
using Testing::ShownBattle;
using Testing::UnitPtr;
using Testing::WanderTo;

// The unit is spawned before the scene loads, so this also covers a presenter that picks up a unit
// already in play.
TEST(GameUnitWorldPresenter, TakesAUnitAtItsSpawnPositionAndRegistersItsCollider) {
    ShownBattle shown;
    const UnitPtr orc = shown.Spawn("orc", {5, 7}, GameUnitSide::Enemy);
    shown.Load();
    auto& presenter = shown.PresenterOf(orc);
    EXPECT_EQ(presenter.GameUnit(), orc);
    EXPECT_EQ(presenter.GetNode().Position(), (Platform::Vector3{5, 7, 0}));
    EXPECT_EQ(orc->Position(), (Platform::Vector2{5, 7}));
    EXPECT_EQ(orc->World().Value()->GameUnit(), orc);
    // The battle's area searches find the unit through the presenter's collider.
    Game::GameUnitAreaSearch area(shown.battle.world);
    std::vector<UnitPtr> found;
    // The search has radius 0 and its centre lies 0.3 beside the unit, so a hit needs the
    // collider's extent and not just its centre.
    area.ForEachUnit({5.3f, 7}, 0.0f, [&](const UnitPtr& unit) { found.push_back(unit); });
    EXPECT_EQ(found, (std::vector<UnitPtr>{orc}));
    // Even the presenter the unit already has is refused: a second call is an error whatever it is
    // given.
    EXPECT_THROW_MESSAGE(orc->SetWorldPresenter(orc->World().Value()),
                         Platform::InvalidOperationException, "World presenter is already set.");
}

TEST(GameUnitWorldPresenter, WalksTowardsTheSteeringTargetAndLandsOnIt) {
    ShownBattle shown({{"orc", LookWithAttack(1.0f)}}, WanderTo({1, 0}, 3.0f), LongWanders());
    const UnitPtr orc = shown.Spawn("orc", {0, 0}, GameUnitSide::Enemy, 4);
    shown.Load();
    auto& presenter = shown.PresenterOf(orc);
    shown.battle.Run(0.5);  // wandering at half speed: 2 a second
    EXPECT_NEAR(orc->Position().x, 1.0f, 1e-4f);
    EXPECT_EQ(orc->Position().y, 0.0f);
    EXPECT_EQ(ShownBattle::Animation(presenter), "walking");
    EXPECT_GT(ShownBattle::Facing(presenter), 0.0f);
    // At 2 a second the unit would cover 3 more in this time and end at x = 4. The target at x = 3
    // stops it, and the exact comparison below demands that it lands on the target without
    // overshooting or stopping short.
    shown.battle.Run(1.5);
    EXPECT_EQ(orc->Position(), (Platform::Vector2{3, 0}));
    EXPECT_EQ(presenter.GetNode().Position(), (Platform::Vector3{3, 0, 0}));
    EXPECT_EQ(ShownBattle::Animation(presenter), "idle");
    // The collider went along.
    std::vector<Platform::Physics2D::ColliderRef> hits;
    // A circle of radius 0 at the new place must give exactly one hit, and the hit must lead back
    // to this presenter.
    shown.battle.world->OverlapCircle({3, 0}, 0.0f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(Game::FindWorldPresenter(*shown.battle.world, hits[0]), &presenter);
}

// One walk direction with the side the unit must face. Units start out facing right, which is why
// the vertical walks expect a positive sign.
struct FacingCase {
    const char* name;
    Platform::Vector2 direction;
    float facing;  // the sign of the skeleton's horizontal scale after the walk began
};

class GameUnitWorldPresenterFacing : public ::testing::TestWithParam<FacingCase> {};

// Only a horizontal difference may turn the unit. A walk straight up or down has none, so the
// facing it had before must stay.
TEST_P(GameUnitWorldPresenterFacing, FacesTheWayItWalksAndKeepsItOnAnEqualX) {
    const FacingCase& c = GetParam();
    ShownBattle shown({{"orc", LookWithAttack(1.0f)}}, WanderTo(c.direction, 3.0f), LongWanders());
    const UnitPtr orc = shown.Spawn("orc", {10, 10}, GameUnitSide::Enemy, 4);
    shown.Load();
    shown.battle.Run(0.5);
    auto& presenter = shown.PresenterOf(orc);
    EXPECT_EQ(ShownBattle::Animation(presenter), "walking");
    // copysign keeps just the sign, so the test does not depend on the size of the skeleton's
    // scale.
    EXPECT_EQ(std::copysign(1.0f, ShownBattle::Facing(presenter)), c.facing);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Directions, GameUnitWorldPresenterFacing,
                         ::testing::Values(FacingCase{"Right", {1, 0}, 1.0f},
                                           FacingCase{"Left", {-1, 0}, -1.0f},
                                           FacingCase{"StraightUpKeepsRight", {0, 1}, 1.0f},
                                           FacingCase{"StraightDownKeepsRight", {0, -1}, 1.0f},
                                           FacingCase{"LeftAndDown", {-0.6f, -0.6f}, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameUnitWorldPresenter, AUnitSlowerThanATenthStandsIdleWhileItCreepsOn) {
    ShownBattle shown({{"orc", LookWithAttack(1.0f)}}, WanderTo({1, 0}, 3.0f), LongWanders());
    // Wandering halves the speed: 0.2 becomes 0.1, which counts as standing.
    const UnitPtr orc = shown.Spawn("orc", {0, 0}, GameUnitSide::Enemy, 0.2);
    shown.Load();
    shown.battle.Run(1.0);
    // At 0.1 a second for one second the unit has moved 0.1. It does move, then, and only the
    // animation treats it as standing.
    EXPECT_NEAR(orc->Position().x, 0.1f, 1e-4f);
    EXPECT_EQ(ShownBattle::Animation(shown.PresenterOf(orc)), "idle");
}

// The attack takes 1 s and half of it is recovery, so the hit comes at 0.5 s and the unit is free
// at 1 s. Steps of 0.25 s put a frame exactly on both moments, and 0.25 is exact in binary, so no
// rounding shifts them.
TEST(GameUnitWorldPresenter, AnAttackLandsAfterItsWindUpAndTheUnitWalksAgainAfterItsRecovery) {
    ShownBattle shown;
    shown.battle.Bind(Action("slash", "Attack", 2, 5, {1}));
    const UnitPtr hero = shown.Spawn("hero", {10, 10}, GameUnitSide::Player, 0, {"slash"});
    const UnitPtr orc = shown.Spawn("orc", {4, 10}, GameUnitSide::Enemy);
    shown.Load();
    auto& presenter = shown.PresenterOf(hero);
    shown.battle.Run(1.0, 0.25f);  // a new action waits a second before its first use
    // The hero must face right beforehand, or the check for a turn to the left below would prove
    // nothing.
    ASSERT_GT(ShownBattle::Facing(presenter), 0.0f);
    EventLog log(*shown.battle.damage);
    // The use goes on over several frames, so its task is let go and the test steps the clock
    // itself. The pose and the turn are checked at once, before any frame has run.
    Platform::Tasks::Forget(hero->Actions().Items().front()->UseAgainst(orc));
    EXPECT_TRUE(presenter.IsPerformingAction());
    EXPECT_EQ(ShownBattle::Animation(presenter), "attack");
    EXPECT_LT(ShownBattle::Facing(presenter), 0.0f);  // turned to the orc on its left
    // 0.25 s into the use: still winding up, so neither an attack nor damage may be logged.
    shown.battle.Run(0.25, 0.25f);
    EXPECT_TRUE(log.events.empty());
    shown.battle.Run(0.25, 0.25f);  // 1 s x (1 - 0.5): the hit lands
    EXPECT_EQ(log.events, (std::vector<std::string>{"attack:orc", "damage:orc:3"}));
    // 0.75 s into the use: the hit is done, but the unit has to hold the attack pose until its
    // recovery ends.
    shown.battle.Run(0.25, 0.25f);
    EXPECT_TRUE(presenter.IsPerformingAction());
    EXPECT_EQ(ShownBattle::Animation(presenter), "attack");
    shown.battle.Run(0.25, 0.25f);  // recovered 1 s after the use began
    EXPECT_FALSE(presenter.IsPerformingAction());
    EXPECT_EQ(ShownBattle::Animation(presenter), "idle");
}

// Hero and orc both stand at x = 10, so there is no side to turn to and the hero keeps facing
// right, as it did at its spawn.
TEST(GameUnitWorldPresenter, AnAttackOnATargetAtTheSameXKeepsTheFacing) {
    ShownBattle shown;
    shown.battle.Bind(Action("slash", "Attack", 2, 5, {1}));
    const UnitPtr hero = shown.Spawn("hero", {10, 10}, GameUnitSide::Player, 0, {"slash"});
    const UnitPtr orc = shown.Spawn("orc", {10, 4}, GameUnitSide::Enemy);
    shown.Load();
    auto& presenter = shown.PresenterOf(hero);
    shown.battle.Run(1.0, 0.25f);
    Platform::Tasks::Forget(hero->Actions().Items().front()->UseAgainst(orc));
    EXPECT_EQ(ShownBattle::Animation(presenter), "attack");
    EXPECT_GT(ShownBattle::Facing(presenter), 0.0f);
}

// Follows one presenter through its whole cycle: taken, released, shrinking, pooled and taken
// again. The pointer is kept because the lookup by unit stops finding it as soon as the unit is
// disposed.
TEST(GameUnitWorldPresenter, AUnitAddedAndRemovedInTheSameFrameShrinksAndReturnsItsPresenter) {
    ShownBattle shown;
    shown.Load();
    const UnitPtr orc = shown.Spawn("orc", {3, 3}, GameUnitSide::Enemy);
    GameUnitWorldPresenter* presenter = &shown.PresenterOf(orc);
    ShownBattle::Dispose(orc);
    // The presenter leaves the active ones at once, although its node stays visible for the
    // shrink.
    EXPECT_EQ(shown.Assign().ActivePresenterOf(orc), nullptr);
    EXPECT_EQ(presenter->GameUnit(), orc);  // it still shows the unit while it shrinks
    // 0.1 s of the 0.25 s shrink has passed, so the scale must be strictly between 0 and 1; the
    // exact curve is left open.
    shown.battle.Run(0.1, 0.1f);
    const float scale = presenter->GetNode().LocalScale().x;
    EXPECT_GT(scale, 0.0f);
    EXPECT_LT(scale, 1.0f);
    EXPECT_TRUE(presenter->GetNode().ActiveSelf());
    shown.battle.Run(0.2, 0.1f);  // 0.3 s: the shrink of 0.25 s is over
    EXPECT_FALSE(presenter->GetNode().ActiveSelf());
    EXPECT_EQ(presenter->GameUnit(), nullptr);
    // The collider has to be gone from the physics world by now, or searches would still hit a
    // unit that is out of play.
    EXPECT_EQ(presenter->Collider()->IsRegistered(), false);
    // Index 1 is the orc's entry in the default looks, so this line depends on their order.
    EXPECT_EQ(shown.Assign().Units()[1].Presenters.PoolSize(), 1);
    // The next orc takes the pooled presenter at full size.
    const UnitPtr next = shown.Spawn("orc", {6, 6}, GameUnitSide::Enemy);
    // The same object must come back with its scale reset; otherwise the second orc would appear
    // at the tiny size the shrink ended with.
    EXPECT_EQ(&shown.PresenterOf(next), presenter);
    EXPECT_EQ(presenter->GetNode().LocalScale(), Platform::Vector3::Uniform(1.0f));
    EXPECT_EQ(next->Position(), (Platform::Vector2{6, 6}));
}

// Only the orc has a look here, so the dragon falls through to the fallback presenters. The error
// is expected once when it arrives and once more when it is removed, which makes two equal
// messages in the end.
TEST(GameUnitWorldPresenter,
     ATypeWithoutPresentersIsShownByTheFallbackAndLoggedOnArrivalAndRemoval) {
    Platform::LogCapture log;
    ShownBattle shown({{"orc", LookWithAttack(1.0f)}});
    shown.Load();
    const UnitPtr dragon = shown.Spawn("dragon", {3, 3}, GameUnitSide::Enemy);
    const std::string message =
        "No presenter found for unit type 'dragon', using fallback presenters.";
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error), (std::vector<std::string>{message}));
    EXPECT_EQ(shown.PresenterOf(dragon).GetNode().Name(), "Unit fallback");
    ShownBattle::Dispose(dragon);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{message, message}));
    // The fallback presenter shrinks like the others, so it reaches its pool only after these 0.3
    // s.
    shown.battle.Run(0.3, 0.1f);
    EXPECT_EQ(shown.Assign().FallbackPresenters().PoolSize(), 1);
}

TEST(GameUnitWorldPresenter, ThePlayersUnitMovesTheCameraTargetsAndEnemiesNever) {
    ShownBattle shown;
    shown.Load();
    Platform::World::WorldCamera* camera = shown.Assign().PlayerCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(shown.assets->battleCamera->Value().Get(), camera);
    shown.Spawn("orc", {3, 3}, GameUnitSide::Enemy);
    // An enemy that arrives before the player must leave the camera without a target.
    EXPECT_EQ(camera->FollowTarget(), nullptr);
    const UnitPtr hero = shown.Spawn("hero", {15, 25}, GameUnitSide::Player);
    EXPECT_EQ(camera->FollowTarget(), &shown.PresenterOf(hero).GetNode());
    EXPECT_EQ(camera->LookAtTarget(), &shown.PresenterOf(hero).GetNode());
    // A later enemy must not take the camera over from the player either.
    shown.Spawn("orc", {5, 3}, GameUnitSide::Enemy);
    EXPECT_EQ(camera->FollowTarget(), &shown.PresenterOf(hero).GetNode());
}

// The unit outlives the scene: its position and its world presenter have to survive an unload and
// a second load.
TEST(GameUnitWorldPresenter, UnitsInPlayWhenTheSceneLoadsAgainKeepTheirPlaces) {
    ShownBattle shown({{"orc", LookWithAttack(1.0f)}}, WanderTo({1, 0}, 3.0f), LongWanders());
    const UnitPtr orc = shown.Spawn("orc", {0, 0}, GameUnitSide::Enemy, 4);
    shown.Load();
    shown.battle.Run(0.5);
    const auto place = orc->World().Value();
    shown.Unload();
    shown.battle.Run(0.5);  // nobody walks it meanwhile
    EXPECT_NEAR(orc->Position().x, 1.0f, 1e-4f);
    shown.Load();
    // The very same object as before the unload, not a new one at an equal place.
    EXPECT_EQ(orc->World().Value(), place);
    EXPECT_EQ(shown.PresenterOf(orc).GetNode().Position().x, orc->Position().x);
    // 1.5 s at 2 a second would carry the unit from x = 1 to x = 4. Stopping at 3 shows that the
    // target from before the unload still holds.
    shown.battle.Run(1.5);
    EXPECT_EQ(orc->Position(), (Platform::Vector2{3, 0}));
}

// What a fight of the hero against a standing orc comes to, frame by frame: whether the hero
// stands in an attack, where it is, and the orc's health.
template <class Performing>
std::vector<std::string> Fight(Game::Testing::Battle& battle, const UnitPtr& hero,
                               const UnitPtr& orc, Performing performing) {
    std::vector<std::string> frames;
    // 60 steps of 0.05 s make 3 s of battle. Each entry is written after its step, so it describes
    // the state that frame ended with.
    for (int i = 0; i < 60; ++i) {
        battle.engine.Step(0.05f);
        // The position is rounded to three decimals and the health to whole numbers, so two runs
        // are compared as text at that precision.
        frames.push_back(Platform::Format(
            "{0} at {1:F3}, orc {2}", performing() ? "attacking" : "walking", hero->Position().x,
            orc->Health().CurrentHealth().Value().ToString("F0")));
    }
    return frames;
}

// The hero and the orc of Fight, in `battle`.
std::pair<UnitPtr, UnitPtr> FightersIn(Game::Testing::Battle& battle) {
    using Game::Testing::Battle;
    using Game::Testing::Stat;
    // Both battles of the comparison get their action and units from here, so they cannot drift
    // apart in their set-up.
    battle.Bind(Action("slash", "Attack", 2, 1.5f, {1}));
    const UnitPtr hero = battle.Spawn(
        Battle::Unit("hero", {Stat("MaxHealth", 10), Stat("Damage", 1), Stat("MovementSpeed", 1)},
                     {"slash"}),
        {10, 10}, GameUnitSide::Player);
    // The orc has health only, no speed and no action, so it stays at x = 13 and every change in
    // the frames comes from the hero. Its 100 health outlasts the fight at 1 damage a hit.
    const UnitPtr orc =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 100)}), {13, 10}, GameUnitSide::Enemy);
    // The units are spawned directly and not by a spawner, so the game has to be told which one is
    // the player.
    battle.game->player.Set(hero);
    return {hero, orc};
}

TEST(GameUnitWorldPresenter, WindsUpAndRecoversOnTheFramesOfAHeadlessPresenterOfItsLook) {
    // 0.9 s of attack, a quarter of it after the hit: the hit 0.675 s after the use began. One
    // engine at a time: the battle's units read the current engine's clock.
    const ShownBattle::Looks looks{{"hero", LookWithAttack(0.9f, 0.25f)},
                                   {"orc", LookWithAttack(1.0f)}};
    std::vector<std::string> window;
    Game::HeadlessWorldPresenterSettings settings;
    {
        ShownBattle shown(looks);
        // Taken from the shown battle's own settings, so the headless presenter gets its timing
        // and sizes from the same looks. The settings live outside this block because the shown
        // battle is gone when they are used.
        settings.units = shown.settings.WorldPresenterConfigs();
        const auto [hero, orc] = FightersIn(shown.battle);
        shown.Load();
        window = Fight(shown.battle, hero, orc, [&shown, hero = hero] {
            return shown.PresenterOf(hero).IsPerformingAction();
        });
    }
    std::vector<std::string> headless;
    {
        Game::Testing::Battle battle{settings};
        const auto [hero, orc] = FightersIn(battle);
        headless = Fight(battle, hero, orc, [hero = hero] {
            // The cast to a reference throws if the unit has any other presenter, so the
            // comparison cannot run against the wrong kind unnoticed.
            return dynamic_cast<Game::HeadlessGameUnitWorldPresenter&>(*hero->World().Value())
                .IsPerformingAction();
        });
    }
    EXPECT_EQ(window, headless);
    // Two fights without a hit would be equal as well. This asks for a frame with the orc at 99,
    // one hit of 1 off its 100, while the hero still attacks, so both the hit and part of the
    // recovery were really compared.
    EXPECT_NE(std::find_if(window.begin(), window.end(),
                           [](const std::string& frame) {
                               return frame.starts_with("attacking") && frame.ends_with("orc 99");
                           }),
              window.end())
        << "the hero hit the orc";
}

// Without looks of their own the settings must list the known looks in the same order, each with
// its world part only.
TEST(GameSceneSettings, GiveTheHeadlessPresentersTheWorldOfTheLooksTheBattleShows) {
    GameSceneSettings settings;
    Game::GameUnitWorldPresenterConfigs known = settings.WorldPresenterConfigs();
    ASSERT_EQ(known.byTypeId.size(), Game::Presentation::GameUnitLooks::Known().size());
    for (std::size_t i = 0; i < known.byTypeId.size(); ++i) {
        EXPECT_EQ(known.byTypeId[i].first, Game::Presentation::GameUnitLooks::Known()[i].first);
        EXPECT_EQ(known.byTypeId[i].second,
                  Game::Presentation::GameUnitLooks::Known()[i].second.world);
    }
    EXPECT_EQ(known.For("knight").attackDuration, 0.6f);
    EXPECT_EQ(known.For("brute").colliderRadius, 0.7f);
    EXPECT_EQ(known.fallback, Game::Presentation::GameUnitLooks::Fallback().world);
    // Given looks replace the known ones and are not merged with them: the knight, known a moment
    // ago, now gets the fallback.
    settings.unitLooks = {{"hero", LookWithAttack(0.9f, 0.25f)}};
    const auto given = settings.WorldPresenterConfigs();
    ASSERT_EQ(given.byTypeId.size(), 1u);
    EXPECT_EQ(given.For("hero"), (Game::GameUnitWorldPresenterConfig{0.9f, 0.25f, 0.5f}));
    EXPECT_EQ(given.For("knight"), Game::Presentation::GameUnitLooks::Fallback().world);
}

// A fraction handed to the presenter, the value it must keep, and whether that takes a warning.
struct FractionCase {
    const char* name;
    float given;
    float kept;
    bool warned;
};

class GameUnitWorldPresenterFraction : public ::testing::TestWithParam<FractionCase> {};

// The setter works on a bare component in an empty scene, without a unit or a battle. The log is
// captured first so that it sees the warning.
TEST_P(GameUnitWorldPresenterFraction, KeepsTheAttackRecoverFractionBelowOne) {
    const FractionCase& c = GetParam();
    Platform::LogCapture log;
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    auto& presenter =
        scene.CreateRoot("Goblin").AddComponent<Game::Presentation::GameUnitWorldPresenter>();
    presenter.SetAttackRecoverTimeFraction(c.given);
    EXPECT_EQ(presenter.AttackRecoverTimeFraction(), c.kept);
    // A corrected value gives exactly one warning, and an accepted one gives none.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning).size(), c.warned ? 1u : 0u);
}

// The accepted range is 0 to 0.95 with both ends included. Values outside go to the nearer end, so
// 1 becomes 0.95 and -0.5 becomes 0. Not-a-number has no nearer end, as it compares false with
// everything, and becomes 0.5.
INSTANTIATE_TEST_SUITE_P(
    Fractions, GameUnitWorldPresenterFraction,
    ::testing::Values(FractionCase{"Half", 0.5f, 0.5f, false},
                      FractionCase{"Zero", 0.0f, 0.0f, false},
                      FractionCase{"TheLargest", 0.95f, 0.95f, false},
                      FractionCase{"OneWouldNeverWalkAgain", 1.0f, 0.95f, true},
                      FractionCase{"Negative", -0.5f, 0.0f, true},
                      FractionCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.5f,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the whole text: the value given, the node's name, the range and the value used instead,
// so that a log line leads to the node concerned.
TEST(GameUnitWorldPresenter, AFractionOfOneIsLoggedWithTheNodesName) {
    Platform::LogCapture log;
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    auto& presenter =
        scene.CreateRoot("Goblin").AddComponent<Game::Presentation::GameUnitWorldPresenter>();
    presenter.SetAttackRecoverTimeFraction(1.0f);
    EXPECT_EQ(
        log.Messages(Platform::LogLevel::Warning),
        (std::vector<std::string>{
            "Attack recover time fraction 1 of \"Goblin\" is outside [0, 0.95]; using 0.95."}));
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
