/*
 * Loads the game's page and pop-up scenes over a shared game stage and checks what they show and
 * which controller calls their buttons make. A PagesStage puts fakes for the hero's level, the
 * worn gear, the pop-up and the page loaders into the stage's assets; a test then loads a scene,
 * finds nodes by their path of names and reads or clicks them. Values that a scene reads while
 * loading must be set before that load. The screenshot tests use the same stage with a hidden
 * software-rendered window as its backend and compare each frame with a golden image.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/NotificationBadges/NotificationBadgeController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/engine/Node.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "project/Domain/Gear/IGearChestPopUpController.h"
#include "project/Domain/Heroes/HeroController.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::Engine::Node;
using Testing::GameStage;

// A non-empty QOR_SOURCE_DIR wins over the path built into the test, so the goldens can be found
// when the source tree lies elsewhere. An empty variable counts as unset.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// Stands in for a page's loader and counts requests without loading anything, so a click can be
// checked without the target scene. Scene() returns a null pointer throughout, as nothing assigns
// it.
class RecordingLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override {}
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    int loads = 0;

private:
    std::shared_ptr<SceneManagement::IScene> scene;
};

// A hero at level 1 of three levels (R = 0, 0, 100, 300) with 25 experience and a support skill
// that needs five hits.
class ShownLevel final : public Heroes::IHeroLevelController {
public:
    ShownLevel() {
        // The list is indexed by level number, so entry 0 has to exist for Levels[1] to be level
        // 1. With 25 experience and 100 required for level 2, the progress is 25 / 100 = 0.25.
        for (double required : {0.0, 0.0, 100.0, 300.0}) {
            auto entry = std::make_shared<Heroes::HeroConfig::Level>();
            entry->RequiredExperience = BigDouble(required);
            entry->RequiredTapsSupportAction = 5;
            config->Levels.push_back(entry);
        }
        // Has to agree with the level property, which starts at 1: the two are separate properties
        // and nothing here keeps them in step.
        levelConfig.Set(config->Levels[1]);
        experience.Set(BigDouble(25.0));
    }
    const std::shared_ptr<Heroes::HeroConfig>& Config() const override { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& CurrentExperience() override {
        return experience;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() override { return level; }
    Platform::Rx::IReadOnlyReactiveProperty<LevelPtr>& CurrentLevelConfig() override {
        return levelConfig;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanLevelUp() override { return canLevelUp; }
    Platform::Rx::IReadOnlyReactiveProperty<ActionPtr>& SupportAction() override {
        return supportAction;
    }
    Platform::Rx::Observable<Platform::Rx::Unit> OnLevelUp() override { return onLevelUp; }
    void PerformSupportActionAgainst(UnitPtr) override {}

    std::shared_ptr<Heroes::HeroConfig> config = std::make_shared<Heroes::HeroConfig>();
    Platform::Rx::ReactiveProperty<BigDouble> experience;
    Platform::Rx::ReactiveProperty<std::int32_t> level{1};
    Platform::Rx::ReactiveProperty<LevelPtr> levelConfig;
    Platform::Rx::ReactiveProperty<bool> canLevelUp;
    // Starts out empty, so the hero has no support action until a test sets one.
    Platform::Rx::ReactiveProperty<ActionPtr> supportAction;
    Platform::Rx::Subject<Platform::Rx::Unit> onLevelUp;
};

class FixedStatChange final : public Gear::IGearStatChange {
public:
    FixedStatChange(std::string id, double value) : id(std::move(id)), value(value) {}
    const std::string& StatId() const override { return id; }
    const BigDouble& Value() const override { return value; }
    ProcessingPipelines::IProcessingPipelineStat<>::Mode Mode() const override {
        return ProcessingPipelines::IProcessingPipelineStat<>::Mode::Add;
    }

private:
    std::string id;
    BigDouble value;
};

// A piece with a fixed name, slot and additive stat changes. The slot config must be present
// because WornGear::EquipGear looks the slot up through it.
class FixedGear final : public Gear::IGearController {
public:
    FixedGear(std::string name, Gear::GearSlot slot,
              std::vector<std::pair<std::string, double>> changes) {
        config->Name = std::move(name);
        config->SlotConfig = std::make_shared<Gear::GearSlotConfig>(Gear::GearSlotConfig{slot});
        for (auto& [id, value] : changes)
            stats.push_back(std::make_shared<FixedStatChange>(id, value));
    }
    const std::shared_ptr<Gear::GearConfig>& Config() const override { return config; }
    const std::vector<std::shared_ptr<Gear::IGearStatChange>>& StatChanges() const override {
        return stats;
    }
    void Dispose() override {}

private:
    std::shared_ptr<Gear::GearConfig> config = std::make_shared<Gear::GearConfig>();
    std::vector<std::shared_ptr<Gear::IGearStatChange>> stats;
};

// Files a piece under its slot and does nothing to the unit's stats, so wearing the cap leaves the
// knight's Damage as it was.
class WornGear final : public Heroes::IHeroGearEquipmentController {
public:
    using GearPtr = std::shared_ptr<Gear::IGearController>;
    Platform::Rx::IReadOnlyReactiveDictionary<Gear::GearSlot, GearPtr>& EquippedGear() override {
        return equipped;
    }
    void EquipGear(GearPtr gear) override { equipped.Set(gear->Config()->SlotConfig->Slot, gear); }
    Platform::Rx::ReactiveDictionary<Gear::GearSlot, GearPtr> equipped;
};

// Counts the answers and keeps the current piece, so both buttons can be tried one after the other
// in the same opening.
class AnsweredPopUp final : public Gear::IGearChestPopUpController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<GearPtr>& CurrentGear() override { return current; }
    void DismissGear() override { ++dismissed; }
    void EquipGear() override { ++equipped; }
    Platform::Tasks::Task<bool> OpenPopUp(GearPtr) override { co_return false; }
    Platform::Rx::ReactiveProperty<GearPtr> current;
    int dismissed = 0;
    int equipped = 0;
};

// The game stage with a selected hero (ShownLevel, a worn helmet adding 4 to Damage) and page
// loaders that count their loads; Load(name) loads a scene over it.
struct PagesStage {
    explicit PagesStage(std::shared_ptr<Platform::Render::IRenderBackend> backend)
        : stage(std::move(backend), 0, 2) {
        // The members declared after stage already exist when this body runs, so level, worn and
        // popUp can be handed over here.
        stage.assets->selectedHero->SetValue(
            std::make_shared<Heroes::HeroController>(level->config, level, worn));
        stage.assets->gearChestPopUp->SetValue(popUp);
        // The loaders are stored in the order of NavigationPages, so loaders[i] belongs to page i.
        // The navigation test relies on that.
        for (const auto& page : GameScenes::NavigationPages()) {
            auto loader = std::make_shared<RecordingLoader>();
            loaders.push_back(loader);
            stage.assets->pageLoaders.At(std::string(page.sceneId))->SetValue(loader);
        }
        // Goes through the same equipment object the hero controller was given, so the hero wears
        // the cap in every test that uses this stage.
        worn->EquipGear(std::make_shared<FixedGear>(
            "Leather Cap", Gear::GearSlot::Head,
            std::vector<std::pair<std::string, double>>{{"Damage", 4}}));
    }

    // The load's task is not awaited. The zero-length step gives the engine its turn to carry it
    // out, so Find can be used straight after this call without game time passing.
    void Load(std::string_view scene) {
        Platform::Tasks::Forget(stage.battle.engine.LoadAdditive(std::string(scene)));
        stage.battle.engine.Step(0.0f);
    }

    // Follows names from a root downwards, as in Game Page, Column, Navigation, Gear. If the path
    // breaks off under one root, the next root of the same name is tried. The path must not be
    // empty, and a miss throws with the last name only, so callers need no null check.
    Node& Find(std::string_view scene, const std::vector<std::string>& path) {
        for (Node* root : stage.battle.engine.GetScene(scene).RootNodes()) {
            if (root->Name() != path.front()) continue;
            Node* at = root;
            for (std::size_t i = 1; i < path.size() && at != nullptr; ++i)
                at = at->FindChild(path[i]);
            if (at != nullptr) return *at;
        }
        throw Platform::InvalidOperationException("No such node: " + path.back());
    }
    // The node itself must carry the Label, since neither its children nor a missing component are
    // considered.
    std::string TextOf(Node& node) { return node.GetComponent<Platform::UI::Label>()->Text(); }

    GameStage stage;
    std::shared_ptr<ShownLevel> level = std::make_shared<ShownLevel>();
    std::shared_ptr<WornGear> worn = std::make_shared<WornGear>();
    std::shared_ptr<AnsweredPopUp> popUp = std::make_shared<AnsweredPopUp>();
    std::vector<std::shared_ptr<RecordingLoader>> loaders;
};

// The page is an index into both NavigationPages and the stage's loaders, and the label is the
// name of the button's node.
struct PageButton {
    std::string label;
    std::size_t page;
};

class GamePageNavigation : public ::testing::TestWithParam<PageButton> {};

TEST_P(GamePageNavigation, EachPageButtonOpensItsPage) {
    PagesStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    const PageButton& button = GetParam();
    // Stops the test if the pages were reordered or renamed, as the index would then point at
    // another page's loader.
    ASSERT_EQ(GameScenes::NavigationPages().at(button.page).label, button.label);
    s.Find(SceneIds::Pages::Game, {"Game Page", "Column", "Navigation", button.label})
        .GetComponent<Platform::UI::Button>()
        ->InvokeClick();
    // Every loader is checked, not just the expected one, so a button that opens a second page or
    // loads its own page twice fails as well.
    for (std::size_t i = 0; i < s.loaders.size(); ++i)
        EXPECT_EQ(s.loaders[i]->loads, i == button.page ? 1 : 0) << i;
}

TEST(GamePageNavigation, OnlyTheGearButtonCarriesAHiddenBadgeMarkerForTheKeys) {
    PagesStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    for (const auto& page : GameScenes::NavigationPages()) {
        Node* badge = s.Find(SceneIds::Pages::Game,
                             {"Game Page", "Column", "Navigation", std::string(page.label)})
                          .FindChild("Badge");
        // An equivalence that works both ways: Gear must have the marker, and the other buttons
        // must not.
        EXPECT_EQ(badge != nullptr, page.label == "Gear") << page.label;
        if (badge != nullptr) {
            EXPECT_FALSE(badge->ActiveSelf());
        }
    }
    // Index 1 is the Gear page. The key has to match the string under which the badge tests set
    // their amount.
    EXPECT_EQ(GameScenes::NavigationPages().at(1).badgeKey, "GearKeysAvailable");
}

// The generator names each case after its label, so a run lists Shop, Gear and Hero instead of
// numbers. Test names allow only letters, digits and underscores, so a label with a space would
// not work here.
INSTANTIATE_TEST_SUITE_P(Buttons, GamePageNavigation,
                         ::testing::Values(PageButton{"Shop", 0}, PageButton{"Gear", 1},
                                           PageButton{"Hero", 2}),
                         [](const auto& info) { return info.param.label; });

TEST(GamePageNavigation, TheGearButtonsBadgeShowsTheKeysWhileItsKeyIsActive) {
    PagesStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    auto badges = std::make_shared<NotificationBadges::NotificationBadgeController>();
    s.stage.assets->notificationBadges->SetValue(badges);
    badges->SetAmount("GearKeysAvailable", 3);
    badges->SetActive("GearKeysAvailable");
    // The marker reads the badges' holder when the page loads: load the game page again.
    Platform::Tasks::Forget(s.stage.battle.engine.Unload(std::string(SceneIds::Pages::Game)));
    // Carries out the unload before the page is loaded again, so that Find below meets the new
    // page and not the old one.
    s.stage.battle.engine.Step(0.0f);
    s.Load(SceneIds::Pages::Game);
    Node& badge = *s.Find(SceneIds::Pages::Game, {"Game Page", "Column", "Navigation", "Gear"})
                       .FindChild("Badge");
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(s.TextOf(*badge.FindChild("Amount")), "3");
    // Unlike the holder, the key's state is followed while the page is loaded: switching it off
    // hides the marker after one step, without another load.
    badges->SetInactive("GearKeysAvailable");
    s.stage.battle.engine.Step(0.0f);
    EXPECT_FALSE(badge.ActiveSelf());
}

TEST(HeroPage, ShowsTheSelectedHerosLevelExperienceAndCharge) {
    PagesStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load(SceneIds::Pages::Hero);
    Node& card = s.Find(SceneIds::Pages::Hero, {"Hero Page", "Column", "Hero", "Face"});
    EXPECT_EQ(s.TextOf(*card.FindChild("Level")), "Level 1");
    // The bar shows 25 of the 100 experience that level 2 requires. The support skill's bar stands
    // at 0 because no hit has been counted.
    EXPECT_FLOAT_EQ(card.FindChild("Experience")->GetComponent<Platform::UI::Slider>()->Value(),
                    0.25f);
    EXPECT_FLOAT_EQ(card.FindChild("Support Skill")->GetComponent<Platform::UI::Slider>()->Value(),
                    0.0f);
}

TEST(HeroPage, NamesTheSupportSkillWhileTheLevelHasOne) {
    PagesStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    s.Load(SceneIds::Pages::Hero);
    Node& tile =
        *s.Find(SceneIds::Pages::Hero, {"Hero Page", "Column", "Hero", "Face", "Support Action"})
             .FindChild("Frame");
    EXPECT_FALSE(tile.ActiveSelf());  // level 1 has no support action
    s.stage.battle.engine.RunFrames(1);
    // Borrows a real action from the stage's player unit, the first in its list, because the tile
    // takes its name from the action. The list must not be empty.
    const auto action = s.stage.game->PlayerUnit().Value()->Actions().Items()[0];
    s.level->supportAction.Set(action);
    // Checked without an engine step in between, so the tile has to react to the property's change
    // itself, both here and when the action is taken away again.
    EXPECT_TRUE(tile.ActiveSelf());
    EXPECT_EQ(s.TextOf(*tile.FindChild("Name")), "Slash");
    s.level->supportAction.Set(nullptr);
    EXPECT_FALSE(tile.ActiveSelf());
}

TEST(GearChestPopUp, ShowsTheNewPieceAgainstTheWornOneAndAnswersThePopUp) {
    PagesStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    // The new piece is in place before the scene is loaded, so the pop-up finds it on binding.
    s.popUp->current.Set(std::make_shared<FixedGear>(
        "Iron Helm", Gear::GearSlot::Head,
        std::vector<std::pair<std::string, double>>{{"Damage", 10}, {"MaxHealth", 40}}));
    s.Load(SceneIds::PopUps::GearChestPopUp);
    Node& face = s.Find(SceneIds::PopUps::GearChestPopUp, {"Gear Chest Pop-Up", "Panel", "Face"});
    EXPECT_EQ(s.TextOf(*face.FindChild("New")->FindChild("Name")), "Iron Helm");
    EXPECT_EQ(s.TextOf(*face.FindChild("Worn")->FindChild("Name")), "Leather Cap");
    Node& lines = *face.FindChild("Stat Changes");
    // The knight's Damage is 6 (the worn cap's 4 is not on the stage's unit): 6 - 4 + 10.
    EXPECT_EQ(s.TextOf(*lines.FindChild("Line 1")), "Damage   6 \xe2\x86\x92 12");
    // The cap changes no MaxHealth, so nothing is taken out first: 400 + 40 = 440. With two
    // differing stats the third line stays hidden.
    EXPECT_EQ(s.TextOf(*lines.FindChild("Line 2")), "MaxHealth   400 \xe2\x86\x92 440");
    EXPECT_FALSE(lines.FindChild("Line 3")->ActiveSelf());
    face.FindChild("Equip")->GetComponent<Platform::UI::Button>()->InvokeClick();
    EXPECT_EQ(s.popUp->equipped, 1);
    // Still works after Equip because the fake controller only counts and does not end the
    // opening.
    face.FindChild("Discard")->GetComponent<Platform::UI::Button>()->InvokeClick();
    EXPECT_EQ(s.popUp->dismissed, 1);
}

// The hero page and the gear chest pop-up as drawn by the software renderer of a hidden window
// (SDL's dummy driver); QOR_SHOTS_DIR, when set, keeps a copy of each frame there.
class HeroAndGearScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the window is created, since SDL picks its drivers when it initializes. The
        // last argument overwrites values from the environment, so a developer's own setting
        // cannot open a real display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Platform::Sdl::WindowOptions options;
        options.visible = false;
        // Software rendering keeps the pixels independent of the graphics hardware, without which
        // a small tolerance against stored images would not hold.
        options.renderer = Platform::Sdl::RendererKind::Software;
        options.vsync = false;
        window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
        // A fatal failure in SetUp keeps the test body from running, so no frame from another
        // renderer is compared with the goldens.
        ASSERT_TRUE(window->IsSoftwareRenderer());
    }
    void Check(PagesStage& s, const std::string& name) {
        // The goldens show the state after these ten frames, so another count could change the
        // picture wherever something is still moving.
        s.stage.battle.engine.RunFrames(10);
        const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
        // Saved before the comparison, so the copy exists whether the frame matches, differs or
        // rewrites the golden.
        if (const char* dir = std::getenv("QOR_SHOTS_DIR"); dir && *dir)
            Platform::Sdl::SavePng(actual, (std::filesystem::path(dir) / (name + ".png")).string());
        // Kept as the last step: when the golden is rewritten, the skip inside returns only from
        // that helper, and code added after this call would still run.
        ExpectMatchesGolden(actual, SourceDir(), name, 8);
    }
    // Handed to the PagesStage as its render backend and used again by Check to draw the frame, so
    // both have to be the same window.
    std::shared_ptr<Platform::Sdl::DesktopWindow> window;
};

TEST_F(HeroAndGearScreenshots, TheHeroPageLooksAsItsGolden) {
    PagesStage s(window);
    // Fills the experience bar to 60 of 100, a different picture from the 0.25 checked in the text
    // test.
    s.level->experience.Set(BigDouble(60.0));
    s.Load(SceneIds::Pages::Hero);
    // Scenes are loaded on top of each other, so the game page is switched off to keep it out of
    // the picture.
    s.Find(SceneIds::Pages::Game, {"Game Page"}).SetActive(false);
    Check(s, "hero-page");
}

TEST_F(HeroAndGearScreenshots, TheGamePagesButtonsWithTheKeysBadgeLookAsTheirGolden) {
    PagesStage s(window);
    auto badges = std::make_shared<NotificationBadges::NotificationBadgeController>();
    s.stage.assets->notificationBadges->SetValue(badges);
    badges->SetAmount("GearKeysAvailable", 2);
    badges->SetActive("GearKeysAvailable");
    // The badges are set first and the page is loaded anew afterwards, because the marker looks up
    // their holder only while loading. The game page stays active here, being the one pictured.
    Platform::Tasks::Forget(s.stage.battle.engine.Unload(std::string(SceneIds::Pages::Game)));
    s.stage.battle.engine.Step(0.0f);
    s.Load(SceneIds::Pages::Game);
    Check(s, "game-page-badge");
}

TEST_F(HeroAndGearScreenshots, TheGearPageLooksAsItsGolden) {
    PagesStage s(window);
    s.Load(SceneIds::Pages::Gear);
    s.Find(SceneIds::Pages::Game, {"Game Page"}).SetActive(false);
    Check(s, "gear-page");
}

TEST_F(HeroAndGearScreenshots, TheGearChestPopUpLooksAsItsGolden) {
    PagesStage s(window);
    // One stat rises and one falls, so the picture covers both kinds of line: Damage 6 - 4 + 10 =
    // 12 and MaxHealth 400 - 40 = 360. The game page is left active beneath the pop-up.
    s.popUp->current.Set(std::make_shared<FixedGear>(
        "Iron Helm", Gear::GearSlot::Head,
        std::vector<std::pair<std::string, double>>{{"Damage", 10}, {"MaxHealth", -40}}));
    s.Load(SceneIds::PopUps::GearChestPopUp);
    Check(s, "gear-chest-pop-up");
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
