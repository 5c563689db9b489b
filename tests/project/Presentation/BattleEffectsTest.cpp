/*
 * Checks what the player sees of a battle: unit tints, cooldown bars, action icons, hit effects,
 * projectiles, damage numbers and loot icons. Small rules are tested as plain functions over
 * tables of cases. The rest mostly runs a ShownBattle, where units are spawned, the scene is
 * loaded and time is moved by hand, so that the domain's events reach the presenters as they do in
 * play. Many tests then compare active nodes with pool counts, because effects, projectiles and
 * numbers return their copies instead of destroying them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Inventory/InventoryItem.h"
#include "common/UI/TextView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/world/SpriteShape.h"
#include "project/Domain/Game/IGameUnitLootController.h"
#include "project/Presentation/FloatingNumbers/FloatingTextsPresenter.h"
#include "project/Presentation/Game/GameProjectilePresenters.h"
#include "project/Presentation/Game/GameUnitActionConfigPresenter.h"
#include "project/Presentation/Game/GameUnitActionHitEffectPresenter.h"
#include "project/Presentation/Game/GameUnitActionPresenter.h"
#include "project/Presentation/Game/GameUnitColorEffects.h"
#include "project/Presentation/Game/GameUnitLootPresenter.h"
#include "project/Presentation/Game/GameUnitPresenter.h"
#include "project/Presentation/Game/PooledTimedObjectSpawner.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/project/Presentation/PresentationFixture.h"

namespace Qor::Falvenor::Presentation {
namespace {

using FloatingNumbers::Presentation::FloatingTextsPresenter;
using Game::DamageOverTimeEffectType;
using Game::GameUnitSide;
using Game::Presentation::GameProjectilePresenters;
using Game::Presentation::GameUnitActionHitEffectPresenter;
using Game::Presentation::GameUnitActionPresenter;
using Game::Presentation::GameUnitColorEffects;
using Game::Presentation::GameUnitPresenter;
using Game::Presentation::PooledTimedObjectSpawner;
using Game::Testing::Action;
using Platform::Vector3;
using Platform::Engine::Node;
using Testing::ShownBattle;
using Testing::UnitPtr;

// --- Colour effects ---

struct ColorCase {
    // hit and poison are passed as they stand, out of range or not a number included; fill and
    // phase are what the shape must hold afterwards.
    float hit;
    float poison;
    Platform::Color fill;
    float phase;
};

class GameUnitColorEffectsFill : public ::testing::TestWithParam<ColorCase> {};

TEST_P(GameUnitColorEffectsFill, WritesWhiteByTheFlashPlusGreenByTheTint) {
    const ColorCase& c = GetParam();
    Platform::Engine::Engine engine;
    Platform::World::WorldServices::Install(engine);
    Platform::Engine::Scene scene = engine.CreateScene("Unit");
    Node& node = scene.CreateRoot("Unit");
    auto& shape = node.AddComponent<Platform::World::SpriteShape>();
    auto& effects = node.AddComponent<GameUnitColorEffects>();
    effects.Renderers().emplace_back(shape);
    // No frame runs in this test: the setters themselves must write the new colour to the listed
    // renderers.
    effects.SetHitFlash(c.hit);
    effects.SetPoisonIntensity(c.poison);
    EXPECT_NEAR(shape.FillColor().r, c.fill.r, 1e-6f);
    EXPECT_NEAR(shape.FillColor().g, c.fill.g, 1e-6f);
    EXPECT_NEAR(shape.FillColor().b, c.fill.b, 1e-6f);
    EXPECT_NEAR(shape.FillColor().a, c.fill.a, 1e-6f);
    EXPECT_NEAR(shape.FillPhase(), c.phase, 1e-6f);
}

// Red and blue equal the hit flash; green and alpha add 0.8 times the poison. For 0.3 and 0.2 that
// is 0.3 + 0.16 = 0.46, and the sum may pass 1, as 1.4 does. The phase is the larger of the two
// intensities, not their sum: 0.3, not 0.5. Not a number counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Intensities, GameUnitColorEffectsFill,
    ::testing::Values(ColorCase{1.0f, 0.5f, {1.0f, 1.4f, 1.0f, 1.4f}, 1.0f},
                      ColorCase{0.0f, 1.0f, {0.0f, 0.8f, 0.0f, 0.8f}, 1.0f},
                      ColorCase{0.3f, 0.2f, {0.3f, 0.46f, 0.3f, 0.46f}, 0.3f},
                      ColorCase{0.5f, 0.5f, {0.5f, 0.9f, 0.5f, 0.9f}, 0.5f},
                      // Clamped to [0, 1].
                      ColorCase{2.0f, -1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f},
                      ColorCase{std::nanf(""), 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f}));

// --- Cooldown fraction ---

struct CooldownCase {
    const char* name;
    bool hasConfig;
    float cooldown;
    float remaining;
    float fraction;
};

class GameUnitActionCooldown : public ::testing::TestWithParam<CooldownCase> {};

TEST_P(GameUnitActionCooldown, ShowsOneWhenReadyAndZeroJustAfterAUse) {
    const CooldownCase& c = GetParam();
    Game::GameUnitActionConfig config;
    config.Cooldown = c.cooldown;
    // The function takes a pointer to the config, and null stands for an action that has none.
    EXPECT_FLOAT_EQ(
        GameUnitActionPresenter::CooldownFraction(c.hasConfig ? &config : nullptr, c.remaining),
        c.fraction);
}

// The fraction is 1 - remaining / cooldown: with 1 s left of 4 s it is 0.75. With 6 s left of 4 s
// it would be -0.5 and is held at 0. A missing config gives 0, although no time is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameUnitActionCooldown,
    ::testing::Values(CooldownCase{"Ready", true, 4.0f, 0.0f, 1.0f},
                      CooldownCase{"JustUsed", true, 4.0f, 4.0f, 0.0f},
                      CooldownCase{"AQuarterLeft", true, 4.0f, 1.0f, 0.75f},
                      CooldownCase{"MoreLeftThanTheCooldown", true, 4.0f, 6.0f, 0.0f},
                      // A cooldown of 0 is never divided by: such an action is always ready.
                      CooldownCase{"NoCooldown", true, 0.0f, 0.0f, 1.0f},
                      CooldownCase{"NoCooldownButTimeLeft", true, 0.0f, 2.0f, 1.0f},
                      CooldownCase{"NoConfig", false, 4.0f, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct IconLabelCase {
    const char* icon;
    const char* label;
};

class GameUnitActionIconLabel : public ::testing::TestWithParam<IconLabelCase> {};

TEST_P(GameUnitActionIconLabel, NamesTheIconsWordsWithCapitals) {
    EXPECT_EQ(Game::Presentation::GameUnitActionConfigPresenter::IconLabel(GetParam().icon),
              GetParam().label);
}

// A leading "icon_" is dropped, the rest is split at underscores and empty pieces are skipped. So
// "icon__double__gap_" leaves "_double__gap_", which gives two words and no extra spaces. A name
// without the prefix is used whole.
INSTANTIATE_TEST_SUITE_P(Icons, GameUnitActionIconLabel,
                         ::testing::Values(IconLabelCase{"icon_slash", "Slash"},
                                           IconLabelCase{"icon_cultist_miasma", "Cultist Miasma"},
                                           IconLabelCase{"bolt", "Bolt"},
                                           IconLabelCase{"icon_", ""}, IconLabelCase{"", ""},
                                           IconLabelCase{"icon__double__gap_", "Double Gap"}));

TEST(GameUnitActionConfigPresenter, ShowsTheIconsNameAndItsObjectsWhileItHasAConfig) {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Icon");
    Node& root = scene.CreateRoot("Icon");
    Node& shown = root.CreateChild("Shown");
    shown.AddComponent<Platform::UI::Label>();
    auto& text = shown.AddComponent<Qor::UI::TextView>();
    auto& presenter = root.AddComponent<Game::Presentation::GameUnitActionConfigPresenter>();
    presenter.IconTexts().emplace_back(text);
    presenter.ShownWithConfig().emplace_back(shown);
    auto config =
        std::make_shared<Game::GameUnitActionConfig>(Action("slash", "Attack", 1, 1, {1}));
    config->Icon = "icon_poison_ray";
    presenter.Model().Set(config);
    EXPECT_TRUE(shown.ActiveSelf());
    EXPECT_EQ(shown.GetComponent<Platform::UI::Label>()->Text(), "Poison Ray");
    presenter.Model().Set(nullptr);
    EXPECT_FALSE(shown.ActiveSelf());
    // Clearing the model hides the object but does not touch its text, so the old name stays on
    // the hidden label.
    EXPECT_EQ(shown.GetComponent<Platform::UI::Label>()->Text(), "Poison Ray");
}

// --- The unit's parts ---

TEST(GameUnitPresenter, ShowsTheActionsWithAnIconThatMayBeUsedAutomatically) {
    ShownBattle shown;
    auto withIcon = Action("slash", "Attack", 2, 1, {1});
    withIcon.Icon = "icon_slash";
    shown.battle.Bind(withIcon);
    // Bound without an icon, so the default filter must leave this action out although the unit
    // has it.
    shown.battle.Bind(Action("kick", "Attack", 2, 1, {1}));
    const UnitPtr orc = shown.Spawn("orc", {0, 0}, GameUnitSide::Enemy, 0, {"kick", "slash"});
    shown.Load();
    auto& presenter = *shown.PresenterOf(orc).GetNode().GetComponent<GameUnitPresenter>();
    const auto shownActions = presenter.ShownActions(*orc);
    ASSERT_EQ(shownActions.size(), 1u);
    EXPECT_EQ(shownActions[0]->Config()->Id, "slash");
    // With the filter off, the same unit shows both actions, which proves that the icon alone kept
    // the kick out.
    presenter.filterActionsWithNoIcon = false;
    EXPECT_EQ(presenter.ShownActions(*orc).size(), 2u);
}

TEST(GameUnitPresenter, FillsItsActionListsWhoseSlidersFollowTheCooldown) {
    ShownBattle shown;
    auto slash = Action("slash", "Attack", 2, 4, {1});
    slash.Icon = "icon_slash";
    shown.battle.Bind(slash);
    shown.battle.Bind(Action("kick", "Attack", 2, 1, {1}));
    const UnitPtr hero = shown.Spawn("hero", {10, 10}, GameUnitSide::Player, 0, {"kick", "slash"});
    const UnitPtr orc = shown.Spawn("orc", {4, 10}, GameUnitSide::Enemy);
    Platform::Engine::Scene scene = shown.battle.engine.CreateScene("Action Bar");
    Node& bar = scene.CreateRoot("Action Bar");
    auto& presenter = bar.AddComponent<GameUnitPresenter>();
    // Builds one entry of the action bar. The slider runs from 0 to 1 so that it can take the
    // cooldown fraction unchanged.
    GameUnitPresenter::ActionPresenterList::Template made(
        Platform::Engine::Template("Action", [](Node& root) {
            auto& action = root.AddComponent<GameUnitActionPresenter>();
            auto& slider = root.AddComponent<Platform::UI::Slider>();
            slider.SetMinValue(0.0f);
            slider.SetMaxValue(1.0f);
            action.CooldownSliders().emplace_back(slider);
        }));
    // The list takes its entries from the shared component pools and puts them under the bar node.
    presenter.ActionPresenters().emplace_back(shown.assets->pooledComponents, std::move(made), bar);
    shown.battle.engine.Step(0.0f);
    presenter.Model().Set(hero);
    auto& list = presenter.ActionPresenters()[0];
    ASSERT_EQ(list.FilledCount(), 1u);  // the kick has no icon
    GameUnitActionPresenter* action = list.FilledActiveComponents()[0];
    // The unit lists its actions as spawned, kick first and slash second, while the bar's first
    // entry is the slash. Positions in the bar are therefore not positions in the unit's list.
    const auto& slashAction = hero->Actions().Items()[1];
    EXPECT_EQ(action->Model().Value(), slashAction);
    auto* slider = action->GetNode().GetComponent<Platform::UI::Slider>();
    // A new action has to wait a second before its first use; once that is over the slider stands
    // at 1.
    shown.battle.Run(1.0, 0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    Platform::Tasks::Forget(slashAction->UseAgainst(orc));
    shown.battle.Run(0.5, 0.25f);  // the wind-up; the cooldown starts with the use
    EXPECT_LT(slider->Value(), 1.0f);
    // The slash has a cooldown of 4 s, so the bar must agree with the time the action itself
    // reports. With 3 s left, for example, it would stand at 0.25.
    EXPECT_NEAR(slider->Value(), 1.0f - slashAction->CooldownRemaining().Value() / 4.0f, 1e-5f);
    presenter.Model().Set(nullptr);
    // Clearing the unit empties the list and also the model of the released entry. Otherwise a
    // pooled entry would go on following the old unit's action.
    EXPECT_EQ(list.FilledCount(), 0u);
    EXPECT_EQ(action->Model().Value(), nullptr);
}

TEST(GameUnitStatusEffectPresenter, KeepsThePoisonTintUntilTheLastPoisonEnds) {
    ShownBattle shown;
    const UnitPtr orc = shown.Spawn("orc", {0, 0}, GameUnitSide::Enemy);
    shown.Load();
    // The same component that the status effect presenter writes to, so the tint can be read here
    // without looking at colours.
    auto& colors = *shown.PresenterOf(orc).GetNode().GetComponent<GameUnitColorEffects>();
    orc->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(0.01),
                                                 2.0f);
    shown.battle.Run(0.1);  // half way through the 0.2 s tween
    EXPECT_NEAR(colors.PoisonIntensity(), 0.5f, 1e-4f);
    // The next delivery finishes the running tween at once and tweens on from its end.
    orc->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(0.01),
                                                 2.5f);
    EXPECT_FLOAT_EQ(colors.PoisonIntensity(), 1.0f);
    ASSERT_EQ(orc->StatusEffects().DamageOverTimeEffects().Count(), 2);
    // This brings the time to 2.1 s. The first poison ended at 2.0 s; the second was added at 0.1
    // s for 2.5 s and lasts until 2.6 s, so the tint must not fade yet.
    shown.battle.Run(2.0);  // the first has ended
    EXPECT_EQ(orc->StatusEffects().DamageOverTimeEffects().Count(), 1);
    EXPECT_FLOAT_EQ(colors.PoisonIntensity(), 1.0f);
    shown.battle.Run(1.0);  // the second has ended, and the tint has faded in 0.2 s
    EXPECT_EQ(orc->StatusEffects().DamageOverTimeEffects().Count(), 0);
    EXPECT_FLOAT_EQ(colors.PoisonIntensity(), 0.0f);
    // The skeleton's fill shows the tint: green weighted by 0.8 at its full value.
    colors.SetPoisonIntensity(1.0f);
    // Set directly on the effects component, so this checks the link from there to the skeleton
    // and not the poison itself.
    const auto* skeleton = shown.PresenterOf(orc).SkeletonAnimation();
    EXPECT_NEAR(skeleton->FillColor().g, 0.8f, 1e-6f);
    EXPECT_NEAR(skeleton->FillPhase(), 1.0f, 1e-6f);
}

TEST(GameUnitStatusEffectPresenter, ShowsNothingForBurnAndBleed) {
    ShownBattle shown;
    const UnitPtr orc = shown.Spawn("orc", {0, 0}, GameUnitSide::Enemy);
    shown.Load();
    auto& colors = *shown.PresenterOf(orc).GetNode().GetComponent<GameUnitColorEffects>();
    orc->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Burn, BigDouble(0.01),
                                                 3.0f);
    orc->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Bleed, BigDouble(0.01),
                                                 3.0f);
    // Longer than the 0.2 s a poison tint needs to reach its full value, so a wrongly started tint
    // would be visible by now.
    shown.battle.Run(0.5);
    EXPECT_FLOAT_EQ(colors.PoisonIntensity(), 0.0f);
}

struct ScaleCase {
    // Any index may be asked for, including negative ones and those past the end.
    int index;
    float scale;
};

class GameUnitActionHitEffectScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(GameUnitActionHitEffectScale, IsTheValueAtAnIndexOfTheValuesAndOneOtherwise) {
    ShownBattle shown;
    // The last list gives the action's values; the indexes of the cases count into it.
    shown.battle.Bind(Action("venom", "PoisonRay", 5, 4, {4, 3, 3, 7}));
    const UnitPtr shaman = shown.Spawn("orc", {0, 0}, GameUnitSide::Enemy, 0, {"venom"});
    ASSERT_EQ(shaman->Actions().Count(), 1);
    EXPECT_FLOAT_EQ(GameUnitActionHitEffectPresenter::EffectScale(*shaman->Actions().Items()[0],
                                                                  GetParam().index),
                    GetParam().scale);
}

// The four values 4, 3, 3, 7 have the indexes 0 to 3. 0 gives 4 and 3 gives 7; -1, 4 and -5 lie
// outside and give the neutral scale 1.
INSTANTIATE_TEST_SUITE_P(Indexes, GameUnitActionHitEffectScale,
                         ::testing::Values(ScaleCase{-1, 1.0f}, ScaleCase{0, 4.0f},
                                           ScaleCase{3, 7.0f}, ScaleCase{4, 1.0f},
                                           ScaleCase{-5, 1.0f}));

// --- Pooled effects and projectiles ---

const Platform::Engine::Template& HalfScaleTemplate() {
    // Static, so that each call returns the same template object: the tests pass it to Spawn and
    // later ask the pools about it. Its own scale of 0.5 makes the spawn scale visible in the
    // result.
    static const Platform::Engine::Template effect("Half", [](Node& root) {
        root.SetLocalScale({0.5f, 0.5f, 1.0f});
    });
    return effect;
}

// Returned copies stay in the scene as inactive children, so counting the children would also
// count pooled ones. The result is a snapshot: its nodes may become inactive later.
std::vector<Node*> ActiveChildren(Node& parent) {
    std::vector<Node*> active;
    for (Node* child : parent.Children())
        if (child->ActiveSelf()) active.push_back(child);
    return active;
}

TEST(GameUnitActionHitEffectPresenter, ShowsItsEffectOnTheTargetOnceTheWindUpHasEnded) {
    ShownBattle shown;
    shown.battle.Bind(Action("slash", "Attack", 2, 5, {1}));
    // The aura's type has no effect entry, so it serves as the counterexample at the end of the
    // test.
    shown.battle.Bind(Action("stare", "RootAura", 2, 5, {2.5, 18, 1.5}));
    const UnitPtr hero = shown.Spawn("hero", {10, 10}, GameUnitSide::Player, 0, {"slash", "stare"});
    const UnitPtr orc = shown.Spawn("orc", {4, 10}, GameUnitSide::Enemy);
    shown.Load();
    shown.battle.Run(1.0, 0.25f);  // a new action waits a second before its first use
    PooledTimedObjectSpawner* spawner = shown.assets->timedObjects->Value().Get();
    ASSERT_NE(spawner, nullptr);
    Node& effects = spawner->GetNode();
    Platform::Tasks::Forget(hero->Actions().Items().front()->UseAgainst(orc));
    // Half of the 0.5 s wind-up.
    shown.battle.Run(0.25, 0.25f);
    EXPECT_EQ(spawner->Pools().CopiesMade(), 0u);  // still winding up
    shown.battle.Run(0.25, 0.25f);                 // the blow lands: the spark is on the orc
    ASSERT_EQ(spawner->Pools().CopiesMade(), 1u);
    ASSERT_EQ(effects.Children().size(), 1u);
    // The effect sits at the orc's place, not at the hero's.
    EXPECT_EQ(effects.Children()[0]->Position(), (Vector3{4, 10, 0}));
    shown.battle.Run(0.25, 0.25f);
    // Still visible after a step of 0.25 s, though its time is 0.18 s, because a copy appears in
    // the frame after its spawn.
    EXPECT_EQ(ActiveChildren(effects).size(), 1u);
    shown.battle.Run(0.25, 0.25f);  // shown for 0.18 s
    EXPECT_TRUE(ActiveChildren(effects).empty());
    // An action type without an entry shows nothing.
    Platform::Tasks::Forget(hero->Actions().Items().back()->UseAgainst(orc));
    shown.battle.Run(1.5, 0.25f);
    EXPECT_EQ(spawner->Pools().CopiesMade(), 1u);
}

TEST(PooledTimedObjectSpawner, ShowsEachEffectForItsTimeAndReusesItsCopies) {
    ShownBattle shown;
    shown.Load();
    shown.battle.engine.Step(0.0f);
    PooledTimedObjectSpawner* spawner = shown.assets->timedObjects->Value().Get();
    ASSERT_NE(spawner, nullptr);
    Node& node = spawner->GetNode();
    // The last two arguments are the time in seconds and the scale. Nothing has been returned to
    // the pool yet, so two spawns need two copies.
    spawner->Spawn(HalfScaleTemplate(), {1, 2, 0}, 0.3f, 2.0f);
    spawner->Spawn(HalfScaleTemplate(), {3, 4, 0}, 0.3f, 2.0f);
    EXPECT_EQ(spawner->Pools().CopiesMade(), 2u);
    EXPECT_TRUE(ActiveChildren(node).empty());  // shown from the next frame
    shown.battle.engine.Step(0.1f);
    const auto active = ActiveChildren(node);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->Position(), (Vector3{1, 2, 0}));
    // The scale multiplies the template's own one in all three axes: 0.5 * 2 = 1 for x and y, and
    // 1 * 2 = 2 for z.
    EXPECT_EQ(active[0]->LocalScale(), (Vector3{1, 1, 2}));
    // Past the 0.3 s of both effects, so both copies must be back in the pool.
    shown.battle.Run(0.4);
    EXPECT_TRUE(ActiveChildren(node).empty());
    EXPECT_EQ(spawner->Pools().PooledCount(HalfScaleTemplate()), 2u);
    spawner->Spawn(HalfScaleTemplate(), {0, 0, 0}, 0.3f, 1.0f);
    spawner->Spawn(HalfScaleTemplate(), {0, 0, 0}, 0.3f, 1.0f);
    // The second pair takes both pooled copies: still two made, and none left waiting.
    EXPECT_EQ(spawner->Pools().CopiesMade(), 2u);
    EXPECT_EQ(spawner->Pools().PooledCount(HalfScaleTemplate()), 0u);
}

// The template adds nothing of its own, so position and rotation come from the flight alone. As
// above, it is one shared object for spawning and for asking the pool.
const Platform::Engine::Template& Dart() {
    static const Platform::Engine::Template dart("Dart", [](Node&) {});
    return dart;
}

struct FlightCase {
    const char* name;
    // Given to the projectile itself, while start below is what the presenter gets; the cases keep
    // the two equal, with the hero's place where there is no override.
    std::optional<Platform::Vector3> overrideStart;
    float disableDelay;
    Vector3 start;
    float rotation;
};

class GameProjectileFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(GameProjectileFlight, FollowsTheLineToTheTargetAndReturnsItsCopyAfterTheFlight) {
    const FlightCase& c = GetParam();
    ShownBattle shown;
    const UnitPtr hero = shown.Spawn("hero", {0, 0}, GameUnitSide::Player);
    const UnitPtr orc = shown.Spawn("orc", {10, 0}, GameUnitSide::Enemy);
    shown.Load();
    shown.battle.engine.Step(0.0f);
    GameProjectilePresenters* presenters = shown.assets->projectilePresenters->Value().Get();
    ASSERT_NE(presenters, nullptr);
    Node& node = presenters->GetNode();
    // The test spawns the projectile in the battle and then passes it to the presenters by hand,
    // which lets it choose the template and the delay.
    const auto projectile =
        shown.battle.projectiles->Spawn("dart", hero, orc, 10.0f, c.overrideStart);
    presenters->Spawn(Dart(), projectile, c.start, c.disableDelay);
    // Below the starting x of 0, so the first comparison passes.
    float last = -1.0f;
    int frames = 0;
    // The limit of 100 frames, 5 s in all, ends the loop if the projectile never arrives; the
    // check after the loop then fails instead of the test hanging.
    while (projectile->Progress() < 1.0f && frames < 100) {
        shown.battle.engine.Step(0.05f);
        ++frames;
        const auto active = ActiveChildren(node);
        // On the frame of arrival the copy may already be back in the pool, so its position is
        // checked only during the flight.
        if (projectile->Progress() >= 1.0f) break;
        ASSERT_EQ(active.size(), 1u) << "frame " << frames;
        const Vector3 at = active[0]->Position();
        EXPECT_EQ(at.z, 0.0f);
        EXPECT_GE(at.x, last);  // it only moves towards the target
        last = at.x;
        EXPECT_NEAR(active[0]->Rotation(), c.rotation, 1e-3f);
    }
    ASSERT_GE(projectile->Progress(), 1.0f);
    // One more frame, so that the presenter has seen the finished progress before the copies are
    // counted.
    shown.battle.engine.Step(0.05f);
    if (c.disableDelay > 0.0f) {
        EXPECT_EQ(ActiveChildren(node).size(), 1u);  // it stays where it was last placed
        // The delay plus 0.1 s, enough for the waiting copy to be returned.
        shown.battle.Run(c.disableDelay + 0.1, 0.05f);
    }
    EXPECT_TRUE(ActiveChildren(node).empty());
    EXPECT_EQ(presenters->Pools().PooledCount(Dart()), 1u);
}

// The rotation is the angle of the flight line. From (0, 5) to (10, 0) the direction is (10, -5),
// and atan2(-5, 10) is about -26.565 degrees. The two flights along the x axis have 0.
INSTANTIATE_TEST_SUITE_P(
    Flights, GameProjectileFlight,
    ::testing::Values(FlightCase{"FromTheUnit", std::nullopt, 0.0f, {0, 0, 0}, 0.0f},
                      FlightCase{"StaysHalfASecond", std::nullopt, 0.5f, {0, 0, 0}, 0.0f},
                      // From (0, 5) towards (10, 0): the right axis points down the line.
                      FlightCase{
                          "FromAnOverriddenStart", Vector3{0, 5, 0}, 0.0f, {0, 5, 0}, -26.565052f}),
    [](const auto& info) { return std::string(info.param.name); });

// A projectile whose progress the test sets.
class SetProgress final : public Game::IGameProjectile {
public:
    explicit SetProgress(UnitPtr target) : target(std::move(target)) {}
    const std::string& Type() const override { return type; }
    float Progress() const override { return progress; }
    UnitPtr Owner() const override { return nullptr; }
    UnitPtr Target() const override { return target; }
    float Speed() const override { return 1.0f; }
    std::optional<Platform::Vector2> OverrideStartPosition() const override { return {}; }
    // Finished at once, whatever the progress is. A flight that ended on this task would be over
    // too early, so the test depends on the presenter following Progress.
    Platform::Tasks::Task<void> WaitUntilHit() override { return Platform::Tasks::CompletedTask(); }

    std::string type = "dart";
    float progress = 0.0f;
    UnitPtr target;
};

TEST(GameProjectilePresenters, EndsAFlightWhoseProjectileStartedANewOneAndStopsWhenDisabled) {
    ShownBattle shown;
    const UnitPtr orc = shown.Spawn("orc", {10, 0}, GameUnitSide::Enemy);
    shown.Load();
    shown.battle.engine.Step(0.0f);
    GameProjectilePresenters* presenters = shown.assets->projectilePresenters->Value().Get();
    ASSERT_NE(presenters, nullptr);
    Node& node = presenters->GetNode();
    auto projectile = std::make_shared<SetProgress>(orc);
    presenters->Spawn(Dart(), projectile, {0, 0, 0}, 0.0f);
    projectile->progress = 0.5f;
    shown.battle.engine.Step(0.05f);
    auto active = ActiveChildren(node);
    ASSERT_EQ(active.size(), 1u);
    // Half way from x = 0 to the target at x = 10.
    EXPECT_NEAR(active[0]->Position().x, 5.0f, 1e-4f);
    // The projectile object flies again from the start: this flight is over.
    projectile->progress = 0.1f;
    // The progress has fallen from 0.5 to 0.1. A flight only moves forward, so the presenter takes
    // this as its end and returns the copy instead of moving it back.
    shown.battle.engine.Step(0.05f);
    EXPECT_TRUE(ActiveChildren(node).empty());
    EXPECT_EQ(presenters->Pools().PooledCount(Dart()), 1u);
    EXPECT_EQ(presenters->FlightCount(), 0u);
    // A flight under way when the component is disabled stops there, its copy not returned.
    presenters->Spawn(Dart(), projectile, {0, 0, 0}, 0.0f);
    // The new flight starts with the projectile already at 0.1, so there is no fall in progress
    // and it is shown normally.
    shown.battle.engine.Step(0.05f);
    ASSERT_EQ(ActiveChildren(node).size(), 1u);
    presenters->SetEnabled(false);
    EXPECT_EQ(presenters->FlightCount(), 0u);
    // Runs a frame after disabling, to show that nothing moves on or cleans up: the copy stays
    // active.
    shown.battle.engine.Step(0.05f);
    EXPECT_EQ(ActiveChildren(node).size(), 1u);
    // The copy returned by the first flight was taken again by the second one, and that one never
    // gave it back.
    EXPECT_EQ(presenters->Pools().PooledCount(Dart()), 0u);
}

TEST(GameUnitProjectileSpawner, FliesTheProjectilesItsUnitFiresFromTheirStart) {
    ShownBattle shown;
    // The unit's spawner learns of fired projectiles through this asset. The flight tests above
    // call the presenters themselves and do not set it.
    shown.assets->projectiles->SetValue(shown.battle.projectiles);
    const UnitPtr hero = shown.Spawn("hero", {0, 0}, GameUnitSide::Player);
    const UnitPtr orc = shown.Spawn("orc", {10, 0}, GameUnitSide::Enemy);
    shown.Load();
    shown.battle.engine.Step(0.0f);
    GameProjectilePresenters* presenters = shown.assets->projectilePresenters->Value().Get();
    ASSERT_NE(presenters, nullptr);
    Node& node = presenters->GetNode();
    // One from the hero at an overridden start, one from the orc.
    shown.battle.projectiles->Spawn("ProjectileAttack", hero, orc, 1.0f, Vector3{0, 4, 0});
    shown.battle.projectiles->Spawn("ProjectileAttack", orc, hero, 1.0f, std::nullopt);
    // Both copies exist as soon as the projectiles are fired, before a frame has run. One for each
    // also shows that a unit flies its own projectiles and not the other unit's.
    EXPECT_EQ(presenters->Pools().CopiesMade(), 2u);
    shown.battle.engine.Step(0.05f);
    const auto active = ActiveChildren(node);
    ASSERT_EQ(active.size(), 2u);
    // The first flight goes down from y = 4 to the orc at y = 0, so its height is 4 * (1 -
    // progress). The hero's own place would have kept it at 0.
    EXPECT_NEAR(
        active[0]->Position().y,
        4.0f * (1.0f - shown.battle.projectiles->ActiveProjectiles().Items()[0]->Progress()),
        0.05f);
    // The orc's projectile has no override and starts at the orc, x = 10. After 0.05 s at speed 1
    // it has hardly left it.
    EXPECT_NEAR(active[1]->Position().x, 10.0f, 0.1f);
}

// --- Damage numbers and loot ---

FloatingTextsPresenter& FloatingTexts(ShownBattle& shown) {
    FloatingTextsPresenter* texts = shown.assets->floatingTexts->Value().Get();
    // The value is empty until the scene has loaded. Throwing gives a clear failure where a
    // reference to nothing would crash.
    if (texts == nullptr) throw Platform::InvalidOperationException("No floating texts.");
    return *texts;
}

TEST(GameUnitsDamageNumberPresenter, RisesOverTheEnemyWithinItsOffsetAndNotOverThePlayer) {
    ShownBattle shown;
    const UnitPtr hero = shown.Spawn("hero", {8, 8}, GameUnitSide::Player);
    const UnitPtr orc = shown.Spawn("orc", {3, 4}, GameUnitSide::Enemy);
    shown.Load();
    shown.battle.engine.Step(0.0f);
    FloatingTextsPresenter& texts = FloatingTexts(shown);
    Node& node = texts.GetNode();
    // The hero is hit first and alone, so that no label from the orc can hide one wrongly made for
    // the player.
    shown.battle.damage->Damage(hero, BigDouble(1));
    EXPECT_TRUE(ActiveChildren(node).empty());
    EXPECT_EQ(texts.LabelsMade(), 0u);
    // Two hits in the same frame: two labels, each placed on its own.
    shown.battle.damage->Damage(orc, BigDouble(3));
    shown.battle.damage->Damage(orc, BigDouble(2));
    const auto active = ActiveChildren(node);
    ASSERT_EQ(active.size(), 2u);
    for (Node* label : active) {
        // The orc stands at (3, 4): the label may lie up to 1 to either side, so from 2 to 4, and
        // starts 0.5 above at 4.5.
        EXPECT_GE(label->Position().x, 2.0f);
        EXPECT_LE(label->Position().x, 4.0f);
        EXPECT_FLOAT_EQ(label->Position().y, 4.5f);
        EXPECT_EQ(label->Position().z, 0.0f);
    }
    // Each hit draws its own sideways offset, so two numbers of the same frame do not cover each
    // other.
    EXPECT_NE(active[0]->Position().x, active[1]->Position().x);
    EXPECT_EQ(active[0]->GetComponent<Platform::UI::Label>()->Text(), "3");
    EXPECT_EQ(active[1]->GetComponent<Platform::UI::Label>()->Text(), "2");
    // They rise, fade and go back to the pool; the next number reuses a label.
    shown.battle.Run(0.4);
    EXPECT_GT(active[0]->Position().y, 4.5f);
    // 1.4 s after the hits both labels have finished.
    shown.battle.Run(1.0);
    EXPECT_TRUE(ActiveChildren(node).empty());
    EXPECT_EQ(texts.PooledCount(), 2u);
    shown.battle.damage->Damage(orc, BigDouble(1));
    EXPECT_EQ(texts.LabelsMade(), 2u);
    // The new number took one of the two waiting labels and made no third.
    EXPECT_EQ(texts.PooledCount(), 1u);
}

// Writes each call down as text instead of flying icons. Overriding some overloads of Show would
// hide the others from the base, so the using line brings them back into view.
class RecordingFlyingIcons final : public FlyingIcons::IFlyingIconsController {
public:
    using FlyingIcons::IFlyingIconsController::Show;
    void Show(const Platform::Vector3&, const std::string& key, std::int32_t,
              const Platform::UI::Sprite&) override {
        // Marked with "key", so a drop sent through this overload would not match the expected
        // text.
        shown.push_back("key " + key);
    }
    void Show(const Platform::Vector3& source, const Items::IInventoryItem& item,
              const std::optional<std::string>& overrideKey,
              std::optional<std::int32_t> overrideAmount) override {
        // "-" and -1 stand for overrides that were not given, which lets one string show both the
        // item and the absence of overrides.
        shown.push_back(Platform::Format("{0} at {1},{2} key {3} amount {4}", item.TypeId(),
                                         source.x, source.y, overrideKey.value_or("-"),
                                         overrideAmount ? *overrideAmount : -1));
    }
    void AddConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}
    void RemoveConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}

    std::vector<std::string> shown;
};

class ScriptedLoot final : public Game::IGameUnitLootController {
public:
    // The config stays null, as this test needs the drops alone.
    const std::shared_ptr<Game::GameUnitLootConfig>& Config() const override { return config; }
    Platform::Rx::Observable<ItemDrop> OnItemDropped() override { return drops; }

    std::shared_ptr<Game::GameUnitLootConfig> config;
    Platform::Rx::Subject<ItemDrop> drops;
};

TEST(GameUnitLootPresenter, SendsEveryDropFromItsPlaceWithoutOverrides) {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Loot");
    auto& presenter =
        scene.CreateRoot("Loot").AddComponent<Game::Presentation::GameUnitLootPresenter>();
    auto icons = std::make_shared<RecordingFlyingIcons>();
    auto holder = ReactiveAssets::LoadAsset<FlyingIcons::FlyingIconsControllerReactiveAsset>();
    presenter.SetFlyingIconsController(holder);
    auto loot = std::make_shared<ScriptedLoot>();
    presenter.Model().Set(loot);
    // The item has the id "coins" and the type "SoftCurrency"; the recorded text uses the type.
    // Its amount of 7.8 must not turn up as an override.
    const auto coins =
        std::make_shared<const Items::InventoryItem>("coins", "SoftCurrency", BigDouble(7.8));
    loot->drops.OnNext({{1, 2, 0}, coins});  // no controller yet: nothing
    // The controller arrives after the model was set, so the presenter has to look it up at each
    // drop. The earlier drop is not sent again.
    holder->SetValue(icons);
    loot->drops.OnNext({{3, 4, 0}, coins});
    // A drop without an item must be passed over and not reach the controller.
    loot->drops.OnNext({{3, 4, 0}, nullptr});
    EXPECT_EQ(icons->shown, (std::vector<std::string>{"SoftCurrency at 3,4 key - amount -1"}));
    presenter.Model().Set(nullptr);
    // With the model cleared, the presenter no longer listens to the old loot, so the list keeps
    // its one entry.
    loot->drops.OnNext({{3, 4, 0}, coins});
    EXPECT_EQ(icons->shown.size(), 1u);
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
