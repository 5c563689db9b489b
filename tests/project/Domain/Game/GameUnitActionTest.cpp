/*
 * Exercises the unit actions one kind at a time: plain and projectile attacks, blades, poison,
 * healing and roots, along with their cooldowns and the factory that pools them. The usual path is
 * to create an action for an owner, let its first cooldown run out, attach an event log, use the
 * action against a target and compare the logged events in order. Actions with a flight time
 * finish in later frames, so their tests step the battle and check before and after arrival. The
 * last tests follow a disposed action object into the hands of its next owner, where nothing of
 * the earlier use may show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/GameUnitController.h"
#include "project/Domain/Game/RootAuraAction.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Action;
using Testing::Battle;
using Testing::EventLog;
using Testing::Stat;
using Testing::UnitPtr;

// A battle of units that do not move (no Agility) and whose own actions the AI never uses: each
// test makes the action it uses by hand.
struct Arena {
    Battle battle;
    std::shared_ptr<GameUnitConfig> sturdy = Battle::Unit("orc", {Stat("MaxHealth", 1000)});
    std::shared_ptr<GameUnitConfig> hero =
        Battle::Unit("hero", {Stat("MaxHealth", 1000), Stat("Damage", 12)});

    // Binds a config once per id. A second call with the same id uses the config bound first, so
    // one test cannot give two different configs under one id. The action is created as not usable
    // automatically, which keeps the AI from using it and starting its cooldown.
    std::shared_ptr<IGameUnitActionController> Give(const UnitPtr& owner,
                                                    const GameUnitActionConfig& config) {
        if (!battle.container->HasValue<GameUnitActionConfig>(config.Id)) battle.Bind(config);
        return battle.actions->Create(config.Id, false, owner);
    }

    // Makes the action ready: one second of frames of 0.25 s.
    void WaitForCooldown() { battle.Run(1.0, 0.25f); }

    static void Use(const std::shared_ptr<IGameUnitActionController>& action,
                    const UnitPtr& target) {
        auto use = action->UseAgainst(target);
        use.Get();  // rethrows a failure of a use that completed at once
    }
};

// Keeps the events that start with the prefix, in their original order, so a test can check one
// kind without depending on how kinds interleave.
std::vector<std::string> Only(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> kept;
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) kept.push_back(e);
    return kept;
}

// The first wait is one second whatever the config says, here a cooldown of 3.
TEST(UnitActions, ANewActionWaitsOneSecondBeforeItsFirstUse) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto action = a.Give(owner, Action("slash", "Attack", 2, 3, {1}));
    EXPECT_EQ(action->CooldownRemaining().Value(), 1.0f);
    a.battle.Run(0.75, 0.25f);
    EXPECT_EQ(action->CooldownRemaining().Value(), 0.25f);
    a.battle.Run(0.25, 0.25f);
    EXPECT_EQ(action->CooldownRemaining().Value(), 0.0f);
    // Running on past the end shows that the countdown stops at 0 and does not go negative.
    a.battle.Run(0.5, 0.25f);
    EXPECT_EQ(action->CooldownRemaining().Value(), 0.0f);
}

// The refusal comes before any effect: no use is announced and nothing is logged. After a real use
// the configured 3 seconds apply, and they refuse the next use in the same way.
TEST(UnitActions, AUseDuringTheCooldownIsRefusedAndDoesNothing) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto target = a.battle.Spawn(a.sturdy, {1, 0}, GameUnitSide::Enemy);
    const auto action = a.Give(owner, Action("slash", "Attack", 2, 3, {1}));
    EventLog log(*a.battle.damage);
    int uses = 0;
    const auto onUse = action->OnUse().Subscribe([&](const UnitPtr&) { ++uses; });
    EXPECT_THROW_MESSAGE(Arena::Use(action, target), Platform::InvalidOperationException,
                         "Action is on cooldown.");
    EXPECT_EQ(uses, 0);
    EXPECT_TRUE(log.events.empty());
    a.WaitForCooldown();
    Arena::Use(action, target);
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(action->CooldownRemaining().Value(), 3.0f);
    EXPECT_THROW_MESSAGE(Arena::Use(action, target), Platform::InvalidOperationException,
                         "Action is on cooldown.");
}

TEST(UnitActions, ValuesScaleWithTheOwnersAttributeAtTheMomentOfReading) {
    Arena a;
    const auto owner =
        a.battle.Spawn(Battle::Unit("hero", {Stat("Strength", 50)}), {0, 0}, GameUnitSide::Player);
    // Both values are 10 but only the first scales, so the second serves as a control.
    auto config = Action("slash", "Attack", 2, 3, {10, 10});
    config.Values[0].ScaleWithAttribute = true;
    config.Values[0].ScalingAttribute = GameUnitAttribute::Strength;
    const auto action = a.Give(owner, config);
    // An attribute point adds one percent: 10 times 1.5 is 15 at 50 Strength.
    EXPECT_EQ(action->GetValue(0), BigDouble(15));
    EXPECT_EQ(action->GetValue(1), BigDouble(10));
    const auto more = owner->Stats().Strength()->GenericPipeline()->Add(BigDouble(50));
    // Strength is now 100, so the same action reads 10 times 2. The value is worked out at each
    // reading and not stored when the action is made.
    EXPECT_EQ(action->GetValue(0), BigDouble(20));
    // Two values exist, so index 2 is the first one out of range.
    EXPECT_THROW_MESSAGE(action->GetValue(2), Platform::ArgumentOutOfRangeException,
                         "Index was out of range. Must be non-negative and less than the size of "
                         "the collection.");
}

// The circle of 1.5 lies around the target at (0, 0). The attacker, 1 away, is inside it and is
// spared as the owner, while the two orcs are hit although they are on its own side. The 9 is the
// owner's Damage; the action's single value is the radius.
TEST(UnitActions, AnAttackHitsEveryUnitInItsCircleButTheOwnerWhateverTheirSide) {
    Arena a;
    const auto attacker =
        a.battle.Spawn(Battle::Unit("brute", {Stat("MaxHealth", 1000), Stat("Damage", 9)}), {1, 0},
                       GameUnitSide::Enemy);
    const auto player = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    a.battle.Spawn(a.sturdy, {0, 1.5f}, GameUnitSide::Enemy);
    a.battle.Spawn(a.sturdy, {-1.5f, 0}, GameUnitSide::Enemy);
    a.battle.Spawn(Battle::Unit("far", {Stat("MaxHealth", 1000)}), {10, 0}, GameUnitSide::Enemy);
    const auto action = a.Give(attacker, Action("smash", "Attack", 2, 1, {1.5}));
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    Arena::Use(action, player);
    EXPECT_EQ(Only(log.events, "attack:"),
              (std::vector<std::string>{"attack:hero", "attack:orc", "attack:orc"}));
    EXPECT_EQ(Only(log.events, "damage:"),
              (std::vector<std::string>{"damage:hero:9", "damage:orc:9", "damage:orc:9"}));
}

// Each frail unit has 5 health against a hit of 12, so the first defeat takes a unit out of the
// active ones while the attack still has another to hit. The loop over the hit units must
// withstand that change.
TEST(UnitActions, AnAttackThatDefeatsOneUnitGoesOnWithTheRest) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto frail = Battle::Unit("frail", {Stat("MaxHealth", 5)});
    a.battle.Spawn(frail, {1, 0}, GameUnitSide::Enemy);
    a.battle.Spawn(frail, {0, 1}, GameUnitSide::Enemy);
    const auto action = a.Give(owner, Action("slash", "Attack", 2, 1, {2}));
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    Arena::Use(action, owner);  // centred on the owner: only the two others
    EXPECT_EQ(Only(log.events, "defeat:"),
              (std::vector<std::string>{"defeat:frail", "defeat:frail"}));
    // Only the owner is left, and without a frame having run: defeated units leave the active list
    // at once.
    EXPECT_EQ(a.battle.units->ActiveControllers().Count(), 1);
}

// The bolt covers 5 units at speed 10 in half a second, two frames of 0.25. The splash radius of
// 1.5 also reaches the second orc, 1 away from the target.
TEST(UnitActions, AProjectileAttackSplashesAtTheHitAndOnlyThenStartsItsCooldown) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto target = a.battle.Spawn(a.sturdy, {5, 0}, GameUnitSide::Enemy);
    a.battle.Spawn(a.sturdy, {5, 1}, GameUnitSide::Enemy);
    const auto action = a.Give(owner, Action("bolt", "ProjectileAttack", 6, 2, {1.5, 10}));
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    auto use = action->UseAgainst(target);
    ASSERT_EQ(a.battle.projectiles->ActiveProjectiles().Count(), 1);
    EXPECT_EQ(a.battle.projectiles->ActiveProjectiles().At(0)->Type(), "ProjectileAttack");
    a.battle.Run(0.25, 0.25f);
    // Halfway there, the use is still open, nothing has been hit and no cooldown has begun.
    EXPECT_FALSE(use.IsCompleted());
    EXPECT_EQ(action->CooldownRemaining().Value(), 0.0f);
    EXPECT_TRUE(log.events.empty());
    a.battle.Run(0.25, 0.25f);
    EXPECT_TRUE(use.IsCompletedSuccessfully());
    // The hit comes at the frame's projectile tick; the countdown of that same frame follows.
    EXPECT_EQ(action->CooldownRemaining().Value(), 2.0f - 0.25f);
    EXPECT_EQ(Only(log.events, "damage:"),
              (std::vector<std::string>{"damage:orc:12", "damage:orc:12"}));
}

TEST(UnitActions, DancingBladesSeekOnlyUnitsOfTheOtherSide) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto target = a.battle.Spawn(a.sturdy, {4, 0}, GameUnitSide::Enemy);
    a.battle.Spawn(a.sturdy, {4, 1}, GameUnitSide::Enemy);
    a.battle.Spawn(Battle::Unit("ally", {Stat("MaxHealth", 1000)}), {4, -1}, GameUnitSide::Player);
    // 3 blades of 6 damage, no bounce, speed 40, seek range 3.
    const auto action = a.Give(owner, Action("blades", "DancingBlade", 6, 4, {6, 3, 0, 40, 3}));
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    auto use = action->UseAgainst(target);
    EXPECT_TRUE(use.IsCompletedSuccessfully());  // at once: the blades fly on
    EXPECT_EQ(action->CooldownRemaining().Value(), 4.0f);
    // Each blade takes a different enemy. There are two within seeking range, so the third blade
    // has nobody to fly at and is not launched; the ally is not considered.
    EXPECT_EQ(a.battle.projectiles->ActiveProjectiles().Count(), 2);
    // At speed 40 a frame covers 10 units, enough for both targets at about 4.
    a.battle.Run(0.25, 0.25f);
    // The whole log is compared, so this also shows that blades raise no attack event, unlike a
    // plain attack.
    EXPECT_EQ(log.events, (std::vector<std::string>{"damage:orc:6", "damage:orc:6"}));
}

// One blade with two bounces gives three hits. A bounce skips the unit just hit but may return to
// an earlier one, which is how the orc is hit twice.
TEST(UnitActions, ABladeBouncesFromItsUnitToTheFirstOtherEnemyNearTheOwner) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto first = a.battle.Spawn(a.sturdy, {2, 0}, GameUnitSide::Enemy);
    a.battle.Spawn(Battle::Unit("ogre", {Stat("MaxHealth", 1000)}), {0, 2}, GameUnitSide::Enemy);
    // 1 blade, 2 bounces, speed 100, seek range 3: orc, then ogre, then back to the orc.
    const auto action = a.Give(owner, Action("blades", "DancingBlade", 6, 4, {5, 1, 2, 100, 3}));
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    Arena::Use(action, first);
    // At speed 100 the blade covers 25 units a frame, so one second leaves ample time for its
    // three short flights.
    a.battle.Run(1.0, 0.25f);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"damage:orc:5", "damage:ogre:5", "damage:orc:5"}));
}

// The values are the radius, the damage per second and the duration. The cloud lies around the
// target, and the owner, 3 away, would be inside the radius of 4 but is left out.
TEST(UnitActions, APoisonCloudPoisonsTheCircleButDealsNothingNow) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto target = a.battle.Spawn(a.sturdy, {3, 0}, GameUnitSide::Enemy);
    const auto near = a.battle.Spawn(a.sturdy, {3, 1}, GameUnitSide::Enemy);
    const auto action = a.Give(owner, Action("cloud", "PoisonCloud", 5, 4, {4, 7, 2}));
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    Arena::Use(action, target);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(owner->StatusEffects().DamageOverTimeEffects().Count(), 0);  // within 4 but the owner
    for (const auto& unit : {target, near}) {
        ASSERT_EQ(unit->StatusEffects().DamageOverTimeEffects().Count(), 1);
        const auto& effect = unit->StatusEffects().DamageOverTimeEffects().At(0);
        EXPECT_EQ(effect->Type(), DamageOverTimeEffectType::Poison);
        EXPECT_EQ(effect->DamagePerSecond(), BigDouble(7));
        EXPECT_EQ(effect->Duration(), 2.0f);
    }
}

// The ray flies 4 units at speed 8, so it arrives after half a second. It strikes its target
// alone: the orc half a unit beside it gets neither damage nor poison.
TEST(UnitActions, APoisonRayHitsAndPoisonsItsTargetWhenItArrives) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto target = a.battle.Spawn(a.sturdy, {4, 0}, GameUnitSide::Enemy);
    const auto near = a.battle.Spawn(a.sturdy, {4, 0.5f}, GameUnitSide::Enemy);
    const auto action = a.Give(owner, Action("ray", "PoisonRay", 6, 3, {20, 2, 3, 8}));
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    auto use = action->UseAgainst(target);
    a.battle.Run(0.25, 0.25f);
    EXPECT_TRUE(log.events.empty());
    a.battle.Run(0.25, 0.25f);
    EXPECT_TRUE(use.IsCompletedSuccessfully());
    EXPECT_EQ(log.events, (std::vector<std::string>{"attack:orc", "damage:orc:20"}));
    EXPECT_EQ(target->StatusEffects().DamageOverTimeEffects().Count(), 1);
    EXPECT_EQ(near->StatusEffects().DamageOverTimeEffects().Count(), 0);
    // The cooldown of 3 starts on arrival and has already lost that frame's 0.25.
    EXPECT_EQ(action->CooldownRemaining().Value(), 3.0f - 0.25f);
}

TEST(UnitActions, RasBlessingHealsTheOwnerByWhatItDealt) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    // Places the three orcs at (1, 0), (-1, 0) and (0, 1), all within the radius of 2.
    for (float x : {1.0f, -1.0f, 0.0f})
        a.battle.Spawn(a.sturdy, {x, x == 0.0f ? 1.0f : 0.0f}, GameUnitSide::Enemy);
    a.battle.Spawn(Battle::Unit("ally", {Stat("MaxHealth", 1000)}), {0, -1}, GameUnitSide::Player);
    // Lowers the owner to 500 first, since healing at full health could not be seen.
    a.battle.damage->Damage(owner, BigDouble(500));
    const auto action = a.Give(owner, Action("bless", "RasBlessing", 3, 5, {2, 10, 0.5}));
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    Arena::Use(action, owner);
    EXPECT_EQ(Only(log.events, "attack:").size(), 4u);  // the ally too
    // Four units take 10 each, which is 40 dealt; half of that is 20, so 500 becomes 520.
    EXPECT_NEAR(owner->Health().CurrentHealth().Value().ToDouble(), 520.0, 1e-3);
}

// The blessing can be used with nobody around. The healing is a share of the damage dealt, so it
// is 0 and the owner stays at 900.
TEST(UnitActions, RasBlessingWithNothingInReachHealsNothing) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    a.battle.damage->Damage(owner, BigDouble(100));
    const auto action = a.Give(owner, Action("bless", "RasBlessing", 3, 5, {2, 10, 0.5}));
    a.WaitForCooldown();
    Arena::Use(action, owner);
    EXPECT_NEAR(owner->Health().CurrentHealth().Value().ToDouble(), 900.0, 1e-3);
}

// The roots last 2 seconds and the cooldown is half a second, so a second use fits in while the
// first still holds. Each use adds a root and starts its own wait, and the first wait to finish
// clears them all.
TEST(UnitActions, AllRootsOfARootAuraEndWhenTheEarliestWaitEnds) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto walker =
        a.battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 1000), Stat("MovementSpeed", 4)}),
                       {1, 0}, GameUnitSide::Enemy);
    auto config = Action("roots", "RootAura", 3, 0.5f, {2, 1, 2});
    const auto action = a.Give(owner, config);
    // The number of roots is not part of the action interface, so the concrete type is needed to
    // read it.
    const auto* aura = dynamic_cast<RootAuraAction*>(action.get());
    ASSERT_NE(aura, nullptr);
    a.WaitForCooldown();
    // Read from the unit rather than written as 4, because an enemy's AI scales its speed while it
    // wanders.
    const BigDouble speed = walker->Stats().MovementSpeed()->Value();
    Arena::Use(action, walker);
    EXPECT_EQ(walker->Stats().MovementSpeed()->Value(), BigDouble::Zero);
    a.battle.Run(1.0, 0.25f);
    Arena::Use(action, walker);  // a second use one second later
    EXPECT_EQ(aura->RootCount(), 2u);
    a.battle.Run(0.75, 0.25f);
    EXPECT_EQ(walker->Stats().MovementSpeed()->Value(), BigDouble::Zero);
    a.battle.Run(0.25, 0.25f);  // two seconds after the first use: every root ends
    // By its own time the second root would have lasted another second, but it ends here with the
    // first.
    EXPECT_EQ(aura->RootCount(), 0u);
    EXPECT_EQ(walker->Stats().MovementSpeed()->Value(), speed);
}

// The walker is on the player's side, so no wandering halves its speed and a plain 4 can be
// expected once it is free.
TEST(UnitActions, ARootEndsWhenItsActionIsDisposedAndAnEarlierWaitNeverEndsALaterOwnersRoots) {
    Arena a;
    const auto first = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto walker =
        a.battle.Spawn(Battle::Unit("ally", {Stat("MaxHealth", 1000), Stat("MovementSpeed", 4)}),
                       {1, 0}, GameUnitSide::Player);
    const auto config = Action("roots", "RootAura", 3, 0.5f, {2, 1, 3});
    auto action = a.Give(first, config);
    a.WaitForCooldown();
    Arena::Use(action, walker);
    // Ends the roots at once and sends the action object to the pool, while the wait begun by the
    // use is still running.
    std::dynamic_pointer_cast<Platform::Rx::IDisposable>(action)->Dispose();
    EXPECT_EQ(walker->Stats().MovementSpeed()->Value(), BigDouble(4));

    const auto second = a.battle.Spawn(a.hero, {1, 1}, GameUnitSide::Player);
    const auto again = a.Give(second, config);
    ASSERT_EQ(again, action);  // the pooled object, now serving another owner
    a.WaitForCooldown();
    Arena::Use(again, walker);
    // The second use came 1 second after the first, so this is 3.25 seconds after the first and
    // 2.25 after the second. The old wait has run out, yet the new roots hold until their own 3
    // seconds are over.
    a.battle.Run(2.25, 0.25f);  // the first owner's wait (3 s) has ended by now
    EXPECT_EQ(walker->Stats().MovementSpeed()->Value(), BigDouble::Zero);
    a.battle.Run(0.75, 0.25f);
    EXPECT_EQ(walker->Stats().MovementSpeed()->Value(), BigDouble(4));
}

// The bolt needs half a second to arrive, and by then the action object belongs to another unit.
// The old use must still complete, so that whoever waits on it is released, but without a splash
// and without touching the cooldown.
TEST(UnitActions, AUseWhoseActionWasDisposedInFlightNeverActsForTheNextOwner) {
    Arena a;
    const auto first = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto target = a.battle.Spawn(a.sturdy, {5, 0}, GameUnitSide::Enemy);
    const auto config = Action("bolt", "ProjectileAttack", 6, 2, {1, 10});
    auto action = a.Give(first, config);
    a.WaitForCooldown();
    EventLog log(*a.battle.damage);
    auto use = action->UseAgainst(target);
    std::dynamic_pointer_cast<Platform::Rx::IDisposable>(action)->Dispose();
    const auto second = a.battle.Spawn(a.hero, {9, 9}, GameUnitSide::Player);
    const auto again = a.Give(second, config);
    ASSERT_EQ(again, action);
    a.battle.Run(0.5, 0.25f);
    EXPECT_TRUE(use.IsCompletedSuccessfully());
    EXPECT_TRUE(log.events.empty());                      // no splash for anybody
    EXPECT_GT(again->CooldownRemaining().Value(), 0.0f);  // its own first second, untouched
    // Half of the first second is left. Had the old use started its cooldown of 2, the value would
    // be above 1.
    EXPECT_LT(again->CooldownRemaining().Value(), 1.0f);
}

// Disposing clears the config and puts the object under its id. The next request for that id gets
// the same object with the new owner's settings and a fresh first second.
TEST(UnitActions, TheFactoryPoolsActionsPerIdAndRefusesUnknownKinds) {
    Arena a;
    const auto owner = a.battle.Spawn(a.hero, {0, 0}, GameUnitSide::Player);
    const auto action = a.Give(owner, Action("slash", "Attack", 2, 3, {1}));
    EXPECT_EQ(action->Config()->Id, "slash");
    EXPECT_FALSE(action->CanBeUsedAutomatically());
    std::dynamic_pointer_cast<Platform::Rx::IDisposable>(action)->Dispose();
    EXPECT_EQ(action->Config(), nullptr);
    EXPECT_EQ(a.battle.actions->PooledCount("slash"), 1u);
    const auto again = a.battle.actions->Create("slash", true, owner);
    EXPECT_EQ(again, action);
    EXPECT_TRUE(again->CanBeUsedAutomatically());
    EXPECT_EQ(again->CooldownRemaining().Value(), 1.0f);

    // This config is bound, so its lookup succeeds and the refusal comes from its type, which the
    // message names.
    a.battle.Bind(Action("dance", "Dance", 2, 3, {}));
    EXPECT_THROW_MESSAGE(a.battle.actions->Create("dance", true, owner),
                         Platform::ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values. Actual value "
                         "was Dance.");
    // Nothing is bound under this id, so it fails earlier, at the lookup, with a different
    // exception.
    EXPECT_THROW_MESSAGE(a.battle.actions->Create("missing", true, owner),
                         Platform::KeyNotFoundException,
                         "No value found for type Qor.Falvenor.Game.GameUnitActionConfig and key "
                         "missing");
}

}  // namespace
}  // namespace Qor::Falvenor::Game
