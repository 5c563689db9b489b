/*
 * Builds the game's scenes on a null render backend, pushes changes through the domain objects and
 * asset slots, then reads labels, sliders, colours and play counts back from the nodes. The scene
 * tests share a fixture that holds the stage and looks nodes up by name path, while two
 * parameterized suites check amount text and colour mixing without it. Hand-driven doubles for
 * sounds, heroes, hero selection, loot and flying icons are put into asset slots before the test
 * raises an event. Many expectations are read straight after a domain call, so they require the
 * presentation to react inside that call, while others first run a counted number of frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Audio/ISoundFX.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Inventory/InventoryItem.h"
#include "common/SceneManagement/SceneRoot.h"
#include "common/ScreenEffects/ScreenEffect.h"
#include "common/Tooltips/TooltipController.h"
#include "platform/core/Format.h"
#include "platform/engine/Node.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/world/SpriteShape.h"
#include "project/Domain/Game/IGameUnitLootController.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"
#include "project/Domain/Heroes/IHeroSelectionController.h"
#include "project/Presentation/Game/AssignGameUnitWorldPresenters.h"
#include "project/Presentation/Game/GameUnitColorEffects.h"
#include "project/Presentation/Game/GameUnitWorldPresenter.h"
#include "project/Presentation/Inventory/InventoryAmountPresenter.h"
#include "project/Presentation/Scenes/ActionBar.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Game::Presentation::GameUnitColorEffects;
using Game::Presentation::GameUnitWorldPresenter;
using Testing::GameStage;
using Testing::UnitPtr;

// The node at `path` ("Root/Child/...") of a loaded scene.
Platform::Engine::Node& Find(Platform::Engine::Engine& engine, std::string_view scene,
                             const std::vector<std::string>& path) {
    // The path must hold at least a root name. A root with the right name but without the rest of
    // the path does not end the search, so a later root of the same name can still match. Failure
    // throws instead of returning null, which lets callers use the reference unchecked.
    for (Platform::Engine::Node* root : engine.GetScene(scene).RootNodes()) {
        if (root->Name() != path.front()) continue;
        Platform::Engine::Node* at = root;
        // The null check in the condition ends the walk at the first missing child, so FindChild
        // is not called on null.
        for (std::size_t i = 1; i < path.size() && at != nullptr; ++i) at = at->FindChild(path[i]);
        if (at != nullptr) return *at;
    }
    throw Platform::InvalidOperationException("No such node.");
}

// The node at the path must carry a Label, because the component pointer is used without a check.
// The text comes back raw, with its rich-text tags, so expected strings have to spell the tags
// out.
std::string TextAt(Platform::Engine::Engine& engine, std::string_view scene,
                   const std::vector<std::string>& path) {
    return Find(engine, scene, path).GetComponent<Platform::UI::Label>()->Text();
}

class GameScenesTest : public ::testing::Test {
protected:
    // The framework constructs a new fixture for each test, so damage, inventory changes and
    // filled asset slots do not carry over. The stage must stay declared before the engine
    // reference, which is bound from it during member initialization.
    GameStage stage{std::make_shared<Platform::Render::NullRenderBackend>(), 3, 2};
    Platform::Engine::Engine& engine = stage.battle.engine;

    // Returns the first active unit on the enemy side and throws if there is none. The tests that
    // call it run one frame beforehand.
    UnitPtr AnEnemy() const {
        for (const UnitPtr& unit : stage.game->ActiveUnits().Items())
            if (unit->Side() == Game::GameUnitSide::Enemy) return unit;
        throw Platform::InvalidOperationException("No enemy.");
    }
    // Looks the presenter up at the moment of the call through the component on the Battle/Units
    // node. The result is dereferenced, so the unit must have an active presenter at that time.
    GameUnitWorldPresenter& PresenterOf(const UnitPtr& unit) const {
        return *Find(engine, SceneIds::Game, {"Battle", "Units"})
                    .GetComponent<Game::Presentation::AssignGameUnitWorldPresenters>()
                    ->ActivePresenterOf(unit);
    }
};

TEST_F(GameScenesTest, EveryScenesFirstRootTakesInput) {
    for (const std::string_view name : {SceneIds::Game, SceneIds::Pages::Game, SceneIds::TopBar}) {
        const auto roots = engine.GetScene(name).RootNodes();
        // Stops the test on an empty scene, since front() on an empty list would be undefined.
        ASSERT_FALSE(roots.empty()) << name;
        EXPECT_NE(roots.front()->GetComponent<SceneManagement::SceneRoot>(), nullptr) << name;
    }
}

TEST_F(GameScenesTest, TheBannerShowsTheLevelItsStageAndTheEnemiesLeft) {
    const std::vector<std::string> level{"Game Page", "Column", "Level Banner", "Level"};
    const std::vector<std::string> objective{"Game Page", "Column", "Level Banner", "Objective"};
    EXPECT_EQ(TextAt(engine, SceneIds::Pages::Game, level),
              "Whispering Woods  <color=#FFCE40>Stage 1</color>");
    EXPECT_EQ(TextAt(engine, SceneIds::Pages::Game, objective),
              "<color=#FF8A7A>15</color> enemies left");
    stage.battle.engine.RunFrames(1);
    const UnitPtr enemy = AnEnemy();
    // Damage equal to the full maximum health kills the unit, which takes the count from 15 to 14.
    // No frame runs before the label is read again, so the banner has to follow the death within
    // this call.
    stage.battle.damage->Damage(enemy, enemy->Health().MaxHealth().Value());
    EXPECT_EQ(TextAt(engine, SceneIds::Pages::Game, objective),
              "<color=#FF8A7A>14</color> enemies left");
}

TEST_F(GameScenesTest, TheTopBarCountsTheInventorysCurrenciesAndKeys) {
    const auto amount = [this](const char* counter) {
        return TextAt(engine, SceneIds::TopBar, {"Top Bar", "Band", "Column", counter, "Amount"});
    };
    EXPECT_EQ(amount("Soft Currency"), "<mspace=0.56em>1250</mspace>");
    EXPECT_EQ(amount("Hard Currency"), "<mspace=0.56em>40</mspace>");
    EXPECT_EQ(amount("Keys"), "<mspace=0.56em>2</mspace>");
    // The 1250 already held plus 11095 makes 12345, which is displayed as 12.3k. This exercises
    // both the live update of the counter and the switch to the short form.
    stage.inventory->Add(std::string(ItemIds::Currencies::SoftCurrency), BigDouble(11095), "");
    EXPECT_EQ(amount("Soft Currency"), "<mspace=0.56em>12.3k</mspace>");
}

// Pairs a raw amount with the complete label text expected for it, monospace tag included.
struct AmountCase {
    double amount;
    const char* text;
};

class InventoryAmountText : public ::testing::TestWithParam<AmountCase> {};

TEST_P(InventoryAmountText, FloorsAndAbbreviatesInMonospacedDigits) {
    EXPECT_EQ(
        Inventory::Presentation::InventoryAmountPresenter::AmountText(BigDouble(GetParam().amount)),
        GetParam().text);
}

// The cases sit on the edges of the rule: a negative amount shows as 0, 2.9 drops its fraction to
// 2, 9999 is still written in full, and 10000 is the first of these to be abbreviated, as 10k.
INSTANTIATE_TEST_SUITE_P(Amounts, InventoryAmountText,
                         ::testing::Values(AmountCase{0, "<mspace=0.56em>0</mspace>"},
                                           AmountCase{-5, "<mspace=0.56em>0</mspace>"},
                                           AmountCase{2.9, "<mspace=0.56em>2</mspace>"},
                                           AmountCase{9999, "<mspace=0.56em>9999</mspace>"},
                                           AmountCase{10000, "<mspace=0.56em>10k</mspace>"}));

TEST_F(GameScenesTest, AnEnemysHealthBarShowsOnceItIsHurtAndFollowsItsHealth) {
    stage.battle.engine.RunFrames(1);
    const UnitPtr enemy = AnEnemy();
    Platform::Engine::Node& bar =
        *PresenterOf(enemy).GetNode().FindChild("View")->FindChild("Health");
    EXPECT_FALSE(bar.ActiveSelf());
    // A quarter of the maximum health is taken from a full bar, so the fill expected below is 1 -
    // 0.25 = 0.75.
    stage.battle.damage->Damage(enemy, enemy->Health().MaxHealth().Value() * BigDouble(0.25));
    EXPECT_TRUE(bar.ActiveSelf());
    const auto shapes = bar.GetComponents<Platform::World::SpriteShape>();
    // The size is asserted before indexing. The second shape is the one whose fill phase follows
    // health, so the order in which the shapes are added to the node matters here.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_FLOAT_EQ(shapes[1]->FillPhase(), 0.75f);
}

TEST_F(GameScenesTest, AHitFlashesTheUnitWhiteAndFadesBack) {
    stage.battle.engine.RunFrames(1);
    const UnitPtr enemy = AnEnemy();
    auto* effects = PresenterOf(enemy).GetComponent<GameUnitColorEffects>();
    ASSERT_NE(effects, nullptr);
    stage.battle.damage->Damage(enemy, BigDouble(1));
    // Four frames making 1/15 s means a frame lasts 1/60 s. A linear rise would stand at about
    // 0.067 / 0.08 = 0.83 here, well above the 0.5 checked for.
    stage.battle.engine.RunFrames(4);  // 1/15 s into a 0.08 s rise
    EXPECT_GT(effects->HitFlashIntensity(), 0.5f);
    // Reads the renderer as well as the effect, which shows that the intensity is passed on to the
    // skeleton's fill and not just stored.
    EXPECT_GT(PresenterOf(enemy).SkeletonAnimation()->FillPhase(), 0.5f);
    // Brings the total to 16 frames, about 0.27 s. The intensity must then be exactly zero, so a
    // fade that merely comes close would fail.
    stage.battle.engine.RunFrames(12);  // after the 0.16 s flash
    EXPECT_EQ(effects->HitFlashIntensity(), 0.0f);
}

TEST_F(GameScenesTest, TheHeroPanelFollowsThePlayersHealth) {
    stage.battle.engine.RunFrames(1);
    const UnitPtr hero = stage.game->PlayerUnit().Value();
    // Stops here when there is no player unit, because the next line dereferences it.
    ASSERT_TRUE(hero);
    stage.battle.damage->Damage(hero, hero->Health().MaxHealth().Value() * BigDouble(0.5));
    auto* slider =
        Find(engine, SceneIds::Pages::Game, {"Game Page", "Column", "Hero Panel", "Health"})
            .GetComponent<Platform::UI::Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

// The two intensities go in, and the fill colour and fill phase expected on the renderer come out.
struct ColorCase {
    float hit;
    float poison;
    Platform::Color fill;
    float phase;
};

class GameUnitColorEffectsTest : public ::testing::TestWithParam<ColorCase> {};

// Needs just a bare engine with the world services installed. The renderer is registered before
// the intensities are set, and no frame runs afterwards, so both setters must write through to it
// at once.
TEST_P(GameUnitColorEffectsTest, WritesTheFlashAndThePoisonIntoTheRenderersFill) {
    const ColorCase& c = GetParam();
    Platform::Engine::Engine engine;
    Platform::World::WorldServices::Install(engine);
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    Platform::Engine::Node& node = scene.CreateRoot("Unit");
    auto& effects = node.AddComponent<GameUnitColorEffects>();
    Platform::Engine::Node& shapeNode = node.CreateChild("Shape");
    auto& renderer = shapeNode.AddComponent<Platform::World::SpriteShape>();
    // The effect holds the renderer by weak reference, so the shape node's lifetime stays with the
    // scene.
    effects.Renderers().push_back(
        Platform::Engine::WeakRef<Platform::World::WorldRenderer>(renderer));
    effects.SetHitFlash(c.hit);
    effects.SetPoisonIntensity(c.poison);
    EXPECT_EQ(renderer.FillColor(), c.fill);
    EXPECT_FLOAT_EQ(renderer.FillPhase(), c.phase);
}

// In these cases the hit intensity goes into all four channels and 0.8 times the poison is added
// to green and alpha, while the phase equals the larger intensity. With hit 0.3 and poison 0.2,
// green is 0.3 + 0.16 = 0.46 and the phase is 0.3. Inputs are clamped to 0..1 first, so 2 and -1
// act as 1 and 0, but the resulting colour is not, as the 1.4 shows.
INSTANTIATE_TEST_SUITE_P(
    Intensities, GameUnitColorEffectsTest,
    ::testing::Values(ColorCase{1.0f, 0.5f, {1.0f, 1.4f, 1.0f, 1.4f}, 1.0f},
                      ColorCase{0.0f, 1.0f, {0.0f, 0.8f, 0.0f, 0.8f}, 1.0f},
                      ColorCase{
                          0.3f, 0.2f, {0.3f, 0.3f + 0.8f * 0.2f, 0.3f, 0.3f + 0.8f * 0.2f}, 0.3f},
                      ColorCase{2.0f, -1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f}));

// A sound that counts its plays.
class CountingSound final : public Audio::ISoundFX {
public:
    Audio::PlaybackHandle Play() override {
        ++plays;
        return {};
    }
    // Forwards to the plain overload, so a positional play raises the same counter by exactly one.
    Audio::PlaybackHandle Play(const Platform::Vector3&) override { return Play(); }
    int plays = 0;
};

// A hero whose level-ups are raised by hand.
class HandLevels final : public Heroes::IHeroLevelController {
public:
    const std::shared_ptr<Heroes::HeroConfig>& Config() const override { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& CurrentExperience() override {
        return experience;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() override { return level; }
    Platform::Rx::IReadOnlyReactiveProperty<LevelPtr>& CurrentLevelConfig() override {
        return levelConfig;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanLevelUp() override { return canLevelUp; }
    Platform::Rx::IReadOnlyReactiveProperty<ActionPtr>& SupportAction() override { return support; }
    // Hands out the subject itself as the stream. A subject does not replay, so a level-up reaches
    // just those subscribed when it is raised.
    Platform::Rx::Observable<Platform::Rx::Unit> OnLevelUp() override { return levelUps; }
    void PerformSupportActionAgainst(UnitPtr) override {}

    // Left null unless a test assigns it, so Config() then returns a reference to an empty
    // pointer.
    std::shared_ptr<Heroes::HeroConfig> config;
    Platform::Rx::ReactiveProperty<BigDouble> experience{BigDouble::Zero};
    Platform::Rx::ReactiveProperty<std::int32_t> level{1};
    Platform::Rx::ReactiveProperty<LevelPtr> levelConfig{nullptr};
    Platform::Rx::ReactiveProperty<bool> canLevelUp{false};
    Platform::Rx::ReactiveProperty<ActionPtr> support{nullptr};
    Platform::Rx::Subject<Platform::Rx::Unit> levelUps;
};

// A hero with its own level controller, so two heroes have separate level-up streams. Its config
// and gear stay null unless assigned.
class HandHero final : public Heroes::IHeroController {
public:
    const std::shared_ptr<Heroes::HeroConfig>& Config() const override { return config; }
    const std::shared_ptr<Heroes::IHeroLevelController>& Level() const override { return level; }
    const std::shared_ptr<Heroes::IHeroGearEquipmentController>& GearEquipment() const override {
        return gear;
    }
    std::shared_ptr<Heroes::HeroConfig> config;
    // LevelUp() casts this pointer to HandLevels without a check, so whatever replaces it must be
    // of that type.
    std::shared_ptr<Heroes::IHeroLevelController> level = std::make_shared<HandLevels>();
    std::shared_ptr<Heroes::IHeroGearEquipmentController> gear;
};

// A selection switched by setting the property directly. The hero map stays empty and is not kept
// in step with the selected hero, which starts as null.
class HandSelection final : public Heroes::IHeroSelectionController {
public:
    const Platform::OrderedMap<std::string, HeroPtr>& Heroes() const override { return heroes; }
    Platform::Rx::IReadOnlyReactiveProperty<HeroPtr>& SelectedHero() override { return selected; }
    Platform::OrderedMap<std::string, HeroPtr> heroes;
    Platform::Rx::ReactiveProperty<HeroPtr> selected{nullptr};
};

// Raises one level-up for the given hero. The cast is needed because the interface exposes the
// stream as an observable, which cannot be pushed into.
void LevelUp(const std::shared_ptr<HandHero>& hero) {
    static_cast<HandLevels&>(*hero->level).levelUps.OnNext(Platform::Rx::Unit{});
}

TEST_F(GameScenesTest, TheSelectedHerosLevelUpsAndEveryButtonClickPlayTheirSounds) {
    const auto levelUp = std::make_shared<CountingSound>();
    const auto button = std::make_shared<CountingSound>();
    stage.assets->sounds->levelUp->SetValue(levelUp);
    stage.assets->sounds->button->SetValue(button);
    const auto selection = std::make_shared<HandSelection>();
    const auto first = std::make_shared<HandHero>();
    const auto second = std::make_shared<HandHero>();
    // A hero is already selected when the selection reaches its slot, so the listener must pick up
    // the current value and not just later changes.
    selection->selected.Set(first);
    stage.assets->heroSelection->SetValue(selection);

    LevelUp(first);
    EXPECT_EQ(levelUp->plays, 1);
    // Switching must drop the subscription to the first hero. Of the two level-ups that follow,
    // one counts, taking the total from 1 to 2; a leftover subscription would make it 3.
    selection->selected.Set(second);
    LevelUp(first);  // no longer the selected hero
    LevelUp(second);
    EXPECT_EQ(levelUp->plays, 2);

    Platform::Engine::Node& bar = Find(engine, SceneIds::TopBar, {"Top Bar"});
    // The button is created after the scene has loaded, so click sounds must also reach buttons
    // that did not exist when the sound was wired up.
    Platform::Engine::Node& node = bar.CreateChild("Some Button");
    Platform::UI::RectTransform::Of(node).SetSizeDelta({80, 40});
    node.AddComponent<Platform::UI::Image>();
    auto& some = node.AddComponent<Platform::UI::Button>();
    Platform::UI::PointerEventData click;
    some.OnPointerClick(click);
    some.OnPointerClick(click);
    EXPECT_EQ(button->plays, 2);
    // The level-up count is checked again to show that clicks do not play that sound too.
    EXPECT_EQ(levelUp->plays, 2);
}

TEST_F(GameScenesTest, TheTooltipOverlayShowsTheControllersTooltipsAboveTheirAnchors) {
    const auto controller = std::make_shared<Tooltips::TooltipController>();
    stage.assets->tooltips->SetValue(controller);
    Platform::Engine::Node& area = Find(engine, SceneIds::TooltipOverlay, {"Tooltips", "Area"});
    // The anchor is a child of the same area as the tooltip views, which makes its local position
    // directly comparable with theirs.
    Platform::Engine::Node& anchorNode = area.CreateChild("Anchor");
    anchorNode.SetLocalPosition({10.0f, 20.0f, 0.0f});
    const auto anchor = std::make_shared<
        Platform::Rx::ReactiveProperty<Platform::Engine::WeakRef<Platform::Engine::Node>>>(
        Platform::Engine::WeakRef<Platform::Engine::Node>(anchorNode));

    // The offset is added to the anchor's position: (10, 20) plus (0, 50) gives the (10, 70)
    // expected below. The argument "12" fills the {0} placeholder in the text.
    controller->AddTooltip(anchor, {0, 50}, 3.0f, "Costs {0} gold", true, {"12"});
    engine.RunFrames(1);

    // The pool hands out its last view first.
    const Platform::Engine::Node& view =
        Find(engine, SceneIds::TooltipOverlay, {"Tooltips", "Area", "Tooltip 3"});
    EXPECT_TRUE(view.ActiveInHierarchy());
    EXPECT_EQ(TextAt(engine, SceneIds::TooltipOverlay, {"Tooltips", "Area", "Tooltip 3", "Text"}),
              "Costs 12 gold");
    EXPECT_EQ(view.LocalPosition(), (Platform::Vector3{10.0f, 70.0f, 0.0f}));
    // With the earlier frame this makes 181 frames, just over the 3 seconds given to the tooltip
    // at 1/60 s a frame. By then the view must be hidden and the controller's list empty.
    engine.RunFrames(180);
    EXPECT_FALSE(view.ActiveInHierarchy());
    EXPECT_EQ(controller->ActiveTooltips().Count(), 0);
}

TEST_F(GameScenesTest, TheCelebrationEffectFlashesTheScreenAndCompletes) {
    const auto effect = std::make_shared<ScreenEffects::ScreenEffect>();
    stage.assets->celebrationEffect->SetValue(effect);
    const auto& flash =
        *Find(engine, SceneIds::ScreenEffectsOverlay, {"Screen Effects", "Celebration Flash"})
             .GetComponent<Platform::UI::CanvasGroup>();
    EXPECT_EQ(flash.Alpha(), 0.0f);

    // The task is kept so that its completion can be compared with the playing state and the alpha
    // once the flash is over.
    const Platform::Tasks::Task<void> played = effect->Play();
    // Six frames are about 0.1 s, early enough for the flash to be visible while the effect still
    // reports that it is playing.
    engine.RunFrames(6);
    EXPECT_GT(flash.Alpha(), 0.2f);
    EXPECT_TRUE(effect->IsPlaying().Value());
    engine.RunFrames(31);  // past GameScenes::CelebrationFlashSeconds

    EXPECT_TRUE(played.IsCompleted());
    EXPECT_FALSE(effect->IsPlaying().Value());
    EXPECT_NEAR(flash.Alpha(), 0.0f, 1e-4f);
}

TEST_F(GameScenesTest, TheHerosPanelShowsItsActionsFillingUpAsTheyGetReady) {
    stage.battle.engine.RunFrames(1);
    Platform::Engine::Node& actions =
        Find(engine, SceneIds::Pages::Game, {"Game Page", "Column", "Hero Panel", "Actions"});
    std::vector<Platform::Engine::Node*> shown;
    // Counts active children alone, so tiles that exist but are switched off do not affect the
    // expected single action.
    for (Platform::Engine::Node* child : actions.Children())
        if (child->ActiveSelf()) shown.push_back(child);
    ASSERT_EQ(shown.size(), 1u);
    // The bar's grid lays the tile out in its cell.
    EXPECT_EQ(Platform::UI::RectTransform::Of(*shown[0]).Size(), ActionTileSize);
    Platform::Engine::Node& frame = *shown[0]->FindChild("Frame");
    EXPECT_TRUE(frame.ActiveSelf());
    EXPECT_EQ(frame.FindChild("Name")->GetComponent<Platform::UI::Label>()->Text(), "Slash");
    auto* slider = frame.FindChild("Well")->GetComponent<Platform::UI::Slider>();
    const auto& slash = stage.game->PlayerUnit().Value()->Actions().Items()[0];
    // A fresh unit's action waits a second; the bar fills as the wait runs down.
    stage.battle.engine.RunFrames(10);
    const float remaining = slash->CooldownRemaining().Value();
    // The formula below divides by 0.9 and would turn negative for a longer wait, so the remaining
    // time must already be under that value. It must also be above zero, so that the bar is caught
    // while still filling. A remaining 0.45 s, for instance, would give 1 - 0.45 / 0.9 = 0.5.
    ASSERT_LT(remaining, 0.9f);
    ASSERT_GT(remaining, 0.0f);
    EXPECT_NEAR(slider->Value(), 1.0f - remaining / 0.9f, 1e-4f);
    // Many swings later the tile still shows the action.
    stage.battle.engine.RunFrames(600);
    EXPECT_TRUE(frame.ActiveSelf());
    EXPECT_TRUE(shown[0]->ActiveSelf());
}

// Turns each Show call into a line of text instead of animating it. The "key" prefix marks calls
// through the key overload, so a test can tell which one was used. The using declaration keeps
// base overloads visible that the overrides would otherwise hide.
class RecordingFlyingIcons final : public FlyingIcons::IFlyingIconsController {
public:
    using FlyingIcons::IFlyingIconsController::Show;
    void Show(const Platform::Vector3&, const std::string& key, std::int32_t amount,
              const Platform::UI::Sprite&) override {
        shown.push_back(Platform::Format("key {0} {1}", key, amount));
    }
    void Show(const Platform::Vector3& source, const Items::IInventoryItem& item,
              const std::optional<std::string>&, std::optional<std::int32_t>) override {
        shown.push_back(Platform::Format("{0} {1} from {2},{3}", item.TypeId(),
                                         item.Amount().ToDouble(), source.x, source.y));
    }
    // Registration is ignored, since nothing is ever delivered to a consumer here.
    void AddConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}
    void RemoveConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}
    std::vector<std::string> shown;
};

// Loot whose drops are pushed by the test through the subject. Its config stays null unless
// assigned.
class ScriptedLoot final : public Game::IGameUnitLootController {
public:
    const std::shared_ptr<Game::GameUnitLootConfig>& Config() const override { return config; }
    Platform::Rx::Observable<ItemDrop> OnItemDropped() override { return drops; }
    std::shared_ptr<Game::GameUnitLootConfig> config;
    Platform::Rx::Subject<ItemDrop> drops;
};

TEST_F(GameScenesTest, EachDropFliesOnceFromWhereItFellWithItsSound) {
    const auto flying = std::make_shared<RecordingFlyingIcons>();
    const auto coin = std::make_shared<CountingSound>();
    const auto chest = std::make_shared<CountingSound>();
    stage.assets->sounds->coin->SetValue(coin);
    stage.assets->sounds->chest->SetValue(chest);
    stage.assets->flyingIcons->SetValue(flying);
    const auto loot = std::make_shared<ScriptedLoot>();
    stage.assets->loot->SetValue(loot);
    // The sounds, the icon recorder and the loot are all in their slots by now, which matters
    // because a drop raised before anyone subscribed would be lost.
    loot->drops.OnNext({{4, 5, 0},
                        std::make_shared<const Items::InventoryItem>(
                            "soft-currency", "soft-currency", BigDouble(7.6))});
    loot->drops.OnNext({{6, 2, 0},
                        std::make_shared<const Items::InventoryItem>(
                            "gear-chest-keys", "gear-chest-keys", BigDouble(1))});
    // Comparing the whole list fixes both order and number, so a drop flown twice would fail. The
    // amount arrives unrounded as 7.6, unlike in the counters, which floor it.
    EXPECT_EQ(flying->shown, (std::vector<std::string>{"soft-currency 7.6 from 4,5",
                                                       "gear-chest-keys 1 from 6,2"}));
    // Two drops with one play on each sound show that the sound is chosen by item: the currency
    // plays the coin and the keys play the chest.
    EXPECT_EQ(coin->plays, 1);
    EXPECT_EQ(chest->plays, 1);
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
