/*
 * Drives the gear chest pop-up and the chest's open button with hand-written fakes in place of
 * real controllers, then checks label texts, colours, active nodes and call counts. For the
 * pop-up, a PopUp builds the scene and the player's unit, Wear puts a piece both in its slot and
 * on the unit's stats, and Open hands over the new piece and rebinds the presenter; tests that
 * wear a piece do so before opening. The button tests click a bound button, advance the engine by
 * hand and answer the pop-up themselves. Two parameterized suites check the comparison of stat
 * values alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/AsyncObservables/AwaitableSubject.h"
#include "common/ColorPalettes/ShadedColorConfig.h"
#include "common/UI/TextView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "project/Domain/Game/GameUnitStatIds.h"
#include "project/Domain/Heroes/HeroController.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"
#include "project/Presentation/Gear/GearChestOpenButton.h"
#include "project/Presentation/Gear/GearChestPopUpPresenter.h"
#include "project/Presentation/Gear/GearConfigPresenter.h"
#include "project/Presentation/Gear/GearControllerPresenter.h"
#include "project/Presentation/ReactiveAssets/GameControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GearChestControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GearChestPopUpControllerReactiveAsset.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Gear::Presentation {
namespace {

using StatMode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;
using GearPtr = std::shared_ptr<IGearController>;

// One stat modifier with a fixed id, value and mode, which Wear applies to the unit's stat of that
// id. The mode defaults to Add, so a Damage change of 4 turns a base of 96 into 100.
class FixedStatChange final : public IGearStatChange {
public:
    FixedStatChange(std::string id, double value, StatMode mode = StatMode::Add)
        : id(std::move(id)), value(value), mode(mode) {}
    const std::string& StatId() const override { return id; }
    const BigDouble& Value() const override { return value; }
    StatMode Mode() const override { return mode; }

private:
    std::string id;
    BigDouble value;
    ProcessingPipelines::IProcessingPipelineStat<>::Mode mode;
};

// A piece whose slot and stat changes are fixed at construction. PopUp::Wear walks stats directly,
// so that member has to stay public.
class FixedGear final : public IGearController {
public:
    FixedGear(std::string name, GearSlot slot,
              std::vector<std::pair<std::string, double>> changes) {
        config->Name = std::move(name);
        // Copied from config->Name because the parameter was moved from on the line before and its
        // content can no longer be relied on.
        config->TypeId = config->Name;
        // WornGear::EquipGear reads the slot through this pointer, so a piece without it could not
        // be worn.
        config->SlotConfig = std::make_shared<GearSlotConfig>(GearSlotConfig{slot});
        for (auto& [id, value] : changes)
            stats.push_back(std::make_shared<FixedStatChange>(id, value));
    }
    const std::shared_ptr<GearConfig>& Config() const override { return config; }
    const std::vector<std::shared_ptr<IGearStatChange>>& StatChanges() const override {
        return stats;
    }
    void Dispose() override {}

    std::shared_ptr<GearConfig> config = std::make_shared<GearConfig>();
    std::vector<std::shared_ptr<IGearStatChange>> stats;
};

// Equipment that only files a piece under the slot named in its config. It leaves the unit's stats
// alone, which is why PopUp::Wear applies the modifiers itself.
class WornGear final : public Heroes::IHeroGearEquipmentController {
public:
    Platform::Rx::IReadOnlyReactiveDictionary<GearSlot, GearPtr>& EquippedGear() override {
        return equipped;
    }
    void EquipGear(GearPtr gear) override { equipped.Set(gear->Config()->SlotConfig->Slot, gear); }
    Platform::Rx::ReactiveDictionary<GearSlot, GearPtr> equipped;
};

// Counts the answers instead of acting on them: neither method clears the current piece, so a test
// can click several times within one opening. OpenPopUp ignores its argument and completes with
// false.
class AnsweredPopUp final : public IGearChestPopUpController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<GearPtr>& CurrentGear() override { return current; }
    void DismissGear() override { ++dismissed; }
    void EquipGear() override { ++equipped; }
    Platform::Tasks::Task<bool> OpenPopUp(GearPtr) override { co_return false; }

    Platform::Rx::ReactiveProperty<GearPtr> current;
    int dismissed = 0;
    int equipped = 0;
};

const std::string DamageId(Game::GameUnitStatIds::Damage);
const std::string HealthId(Game::GameUnitStatIds::MaxHealth);

// The pop-up scene over a battle whose player unit has Damage and MaxHealth stats: a new-item
// panel, a current-item panel, an equip and a dismiss button and `labels` stat lines.
struct PopUp {
    // Declared first because the scene below is created from its engine. Members are built in this
    // order and destroyed in reverse, so the battle outlives the members that use it.
    Game::Testing::Battle battle{Game::Testing::Battle::NoPresenters{}};
    Platform::Engine::Scene scene = battle.engine.CreateScene("Gear Pop-Up");
    Platform::Engine::Node& root = scene.CreateRoot("Pop-Up");
    GearChestPopUpPresenter& presenter = root.AddComponent<GearChestPopUpPresenter>();
    std::shared_ptr<Game::GameControllerReactiveAsset> gameAsset =
        std::make_shared<Game::GameControllerReactiveAsset>("game");
    std::shared_ptr<Heroes::HeroControllerReactiveAsset> heroAsset =
        std::make_shared<Heroes::HeroControllerReactiveAsset>("hero");
    std::shared_ptr<WornGear> worn = std::make_shared<WornGear>();
    std::shared_ptr<AnsweredPopUp> controller = std::make_shared<AnsweredPopUp>();
    Game::Testing::UnitPtr unit;
    // These raw pointers own nothing. The constructor body points them at components of the scene,
    // and they are valid only as long as those components are.
    GearControllerPresenter* current = nullptr;
    GearControllerPresenter* shownNew = nullptr;
    Platform::UI::Label* currentName = nullptr;
    Platform::UI::Label* newName = nullptr;
    Platform::UI::Button* equip = nullptr;
    Platform::UI::Button* dismiss = nullptr;
    std::vector<Platform::UI::Label*> lines;
    Platform::Color up = Platform::Color::FromBytes(40, 200, 60);
    Platform::Color down = Platform::Color::FromBytes(220, 40, 40);

    // The base values, Damage 96 and MaxHealth 50, are the numbers from which the expected lines
    // in the tests are worked out.
    explicit PopUp(int labels = 3) {
        unit = battle.Spawn(
            Game::Testing::Battle::Unit(
                "hero", {Game::Testing::Stat(DamageId, 96), Game::Testing::Stat(HealthId, 50)}),
            {0.0f, 0.0f}, Game::GameUnitSide::Player);
        battle.game->player.Set(unit);
        gameAsset->ResetValue();
        gameAsset->SetValue(battle.game);
        heroAsset->ResetValue();
        // Only the equipment is supplied. The other two arguments are null, so tests built on this
        // struct cannot use what depends on them.
        heroAsset->SetValue(std::make_shared<Heroes::HeroController>(nullptr, nullptr, worn));
        presenter.SetGameController(gameAsset);
        presenter.SetHeroController(heroAsset);
        current = &Panel("Current", currentName);
        shownNew = &Panel("New", newName);
        presenter.SetCurrentItemPresenter(
            Platform::Engine::WeakRef<GearControllerPresenter>(*current));
        presenter.SetNewItemPresenter(
            Platform::Engine::WeakRef<GearControllerPresenter>(*shownNew));
        equip = &root.CreateChild("Equip").AddComponent<Platform::UI::Button>();
        dismiss = &root.CreateChild("Dismiss").AddComponent<Platform::UI::Button>();
        presenter.EquipButtons().emplace_back(*equip);
        presenter.DismissButtons().emplace_back(*dismiss);
        for (int i = 0; i < labels; ++i) {
            auto& node = root.CreateChild("Line " + std::to_string(i));
            // Filled in the same order as StatChangeTexts, so lines[0] is the label behind the
            // presenter's first stat text.
            lines.push_back(&node.AddComponent<Platform::UI::Label>());
            auto& view = node.AddComponent<Qor::UI::TextView>();
            // The three places take the stat's name, its current value and its simulated value,
            // giving for example "Damage, 100, 106".
            view.SetFormatFromSceneData("{0}, {1}, {2}");
            presenter.StatChangeTexts().emplace_back(view);
        }
        // Both colours sit in one palette under different shades, so a label's colour tells which
        // of the two references the presenter used.
        auto palette = std::make_shared<ColorPalettes::ShadedColorConfig>();
        palette->Set(ColorPalettes::ShadeType::Shade500, up);
        palette->Set(ColorPalettes::ShadeType::Shade900, down);
        presenter.SetPositiveStatChangeColor({palette, ColorPalettes::ShadeType::Shade500});
        presenter.SetNegativeStatChangeColor({palette, ColorPalettes::ShadeType::Shade900});
    }

    // Builds a panel with a Name child that holds the label, its text view and the config
    // presenter. The label is handed back through the reference parameter so that tests can read
    // the name shown.
    GearControllerPresenter& Panel(const std::string& name, Platform::UI::Label*& label) {
        auto& node = root.CreateChild(name);
        auto& gear = node.AddComponent<GearControllerPresenter>();
        auto& configNode = node.CreateChild("Name");
        label = &configNode.AddComponent<Platform::UI::Label>();
        auto& view = configNode.AddComponent<Qor::UI::TextView>();
        view.SetFormatFromSceneData("{0}");
        auto& config = configNode.AddComponent<GearConfigPresenter>();
        config.NameTexts().emplace_back(view);
        gear.GearConfigPresenters().emplace_back(config);
        return gear;
    }

    // Wears `gear`, its modifiers on the player's unit as the equipment puts them.
    void Wear(const std::shared_ptr<FixedGear>& gear) {
        worn->EquipGear(gear);
        // Needed besides EquipGear, which changes no stats: the comparison takes the worn piece's
        // changes out of the unit's values, so they must be in there first. A stat id the unit
        // lacks would not work here, since the looked-up property is used unchecked.
        for (const auto& change : gear->stats)
            handles.push_back(unit->Stats()
                                  .GetStatProperty(change->StatId())
                                  ->GenericPipeline()
                                  ->Apply(change->Mode(), change->Value()));
    }

    // The piece is set before the model, so it is already there when the presenter binds. The
    // model passes through null because every opening uses the same controller pointer; setting it
    // again directly would not be a change of value.
    void Open(const std::shared_ptr<FixedGear>& gear) {
        controller->current.Set(gear);
        presenter.Model().Set(nullptr);
        presenter.Model().Set(controller);
    }

    // Hidden labels are left out, so a stale text in an inactive line does not count as shown. The
    // order is that of the labels.
    std::vector<std::string> ShownLines() const {
        std::vector<std::string> shown;
        for (auto* line : lines)
            if (line->GetNode().ActiveSelf()) shown.push_back(line->Text());
        return shown;
    }

    // Keeps what Apply returned for each modifier. Being declared last, the handles are destroyed
    // before the unit and the battle.
    std::vector<Platform::Rx::Disposable> handles;
};

using Changes = std::vector<std::pair<std::string, double>>;

std::shared_ptr<FixedGear> Piece(std::string name, GearSlot slot, Changes changes) {
    return std::make_shared<FixedGear>(std::move(name), slot, std::move(changes));
}

// Both pieces belong to the Head slot, so the cap's 4 comes out before the helm's 10 goes in: 100
// - 4 + 10 = 106, a rise shown in the positive colour.
TEST(GearChestPopUpPresenter, ComparesTheNewPieceWithTheWornOneInItsSlot) {
    PopUp p;
    p.Wear(Piece("Old Cap", GearSlot::Head, {{DamageId, 4}}));
    ASSERT_EQ(p.unit->Stats().Damage()->Value(), BigDouble(100.0));
    p.Open(Piece("Iron Helm", GearSlot::Head, {{DamageId, 10}}));
    EXPECT_EQ(p.ShownLines(), (std::vector<std::string>{"Damage, 100, 106"}));
    EXPECT_EQ(p.lines[0]->GetColor(), p.up);
    EXPECT_EQ(p.newName->Text(), "Iron Helm");
    EXPECT_TRUE(p.current->GetNode().ActiveSelf());
    EXPECT_EQ(p.currentName->Text(), "Old Cap");
    EXPECT_EQ(p.unit->Stats().Damage()->Value(), BigDouble(100.0));  // only simulated

    // The two buttons are clicked a different number of times, so swapped wiring or a double
    // subscription would show in the counts.
    p.equip->InvokeClick();
    p.dismiss->InvokeClick();
    p.dismiss->InvokeClick();
    EXPECT_EQ(p.controller->equipped, 1);
    EXPECT_EQ(p.controller->dismissed, 2);
    p.presenter.Model().Set(nullptr);
    p.equip->InvokeClick();  // the buttons end with the model
    EXPECT_EQ(p.controller->equipped, 1);
}

TEST(GearChestPopUpPresenter, AnUnchangedStatTakesNoLineAndAFallingStatShowsInTheNegativeColour) {
    PopUp p;
    p.Wear(Piece("Old Cap", GearSlot::Head, {{DamageId, 4}, {HealthId, 20}}));
    // Whether a stat gets a line depends on the result, not on whether the pieces touch it: for
    // Damage, taking out 4 and adding 4 gives no difference.
    p.Open(Piece("Iron Helm", GearSlot::Head, {{DamageId, 4}, {HealthId, 5}}));
    // Damage stays 100; MaxHealth drops from 70 to 55 and takes the first label.
    EXPECT_EQ(p.ShownLines(), (std::vector<std::string>{"MaxHealth, 70, 55"}));
    EXPECT_TRUE(p.lines[0]->GetNode().ActiveSelf());
    EXPECT_EQ(p.lines[0]->GetColor(), p.down);
    EXPECT_FALSE(p.lines[1]->GetNode().ActiveSelf());
}

// The vest is worn in another slot, so its 4 stays in both figures: Damage goes from 96 + 4 = 100
// to 110, and MaxHealth from 50 to 51.
TEST(GearChestPopUpPresenter, AnEmptySlotHidesTheWornPanelAndComparesWithoutThePiece) {
    PopUp p;
    p.Wear(Piece("Old Vest", GearSlot::Chest, {{DamageId, 4}}));
    p.Open(Piece("Iron Helm", GearSlot::Head, {{DamageId, 10}, {HealthId, 1}}));
    EXPECT_FALSE(p.current->GetNode().ActiveSelf());
    EXPECT_EQ(p.ShownLines(), (std::vector<std::string>{"Damage, 100, 110", "MaxHealth, 50, 51"}));
}

// Nothing is worn, so the figures start from the bare base and Damage goes from 96 to 106.
// MaxHealth would go from 50 to 51 but finds no label left and is dropped without an error.
TEST(GearChestPopUpPresenter, MoreDifferingStatsThanLabelsShowAsManyAsThereAreLabels) {
    PopUp p(1);
    p.Open(Piece("Iron Helm", GearSlot::Head, {{DamageId, 10}, {HealthId, 1}}));
    EXPECT_EQ(p.ShownLines(), (std::vector<std::string>{"Damage, 96, 106"}));
}

TEST(GearChestPopUpPresenter, LinesOfAPreviousOpeningAreHiddenWhenTheyAreNotNeeded) {
    PopUp p;
    p.Open(Piece("Iron Helm", GearSlot::Head, {{DamageId, 10}, {HealthId, 1}}));
    ASSERT_EQ(p.ShownLines().size(), 2u);
    // The first opening filled two lines. This one needs a single line, so MaxHealth moves up to
    // the first label and the second must be switched off.
    p.Open(Piece("Bronze Helm", GearSlot::Head, {{HealthId, 2}}));
    EXPECT_EQ(p.ShownLines(), (std::vector<std::string>{"MaxHealth, 50, 52"}));
    EXPECT_TRUE(p.current->GetNode().ActiveSelf() == false);
}

TEST(GearChestPopUpPresenter, WithoutAPlayerUnitNoLineShows) {
    PopUp p;
    // Cleared after the constructor has spawned the unit and bound the assets, but before the
    // opening. The comparison then has no stats to read, while the new piece's name still appears.
    p.battle.game->player.Set(nullptr);
    p.Open(Piece("Iron Helm", GearSlot::Head, {{DamageId, 10}}));
    EXPECT_TRUE(p.ShownLines().empty());
    EXPECT_EQ(p.newName->Text(), "Iron Helm");
}

// The expected sign is that of current against simulated: -1 when the simulated value is higher, 1
// when it is lower and 0 when they are equal.
struct StatComparison {
    ProcessingPipelines::BoxedValue current;
    ProcessingPipelines::BoxedValue simulated;
    int expected;
};

class GearStatComparison : public ::testing::TestWithParam<StatComparison> {};

TEST_P(GearStatComparison, ComparesValuesOfTheSameStatType) {
    const StatComparison& c = GetParam();
    EXPECT_EQ(GearChestPopUpPresenter::CompareStatValues(c.current, c.simulated), c.expected);
}

// The boxed type follows from the literal, so the suffix in 1.5f matters: a plain 1.5 would be a
// double, which the refusal suite below expects to throw.
INSTANTIATE_TEST_SUITE_P(Types, GearStatComparison,
                         ::testing::Values(StatComparison{BigDouble(100.0), BigDouble(106.0), -1},
                                           StatComparison{BigDouble(100.0), BigDouble(94.0), 1},
                                           StatComparison{BigDouble(5.0), BigDouble(5.0), 0},
                                           StatComparison{1.5f, 2.5f, -1},
                                           StatComparison{2.5f, 1.5f, 1},
                                           StatComparison{std::int32_t{3}, std::int32_t{3}, 0},
                                           StatComparison{std::int32_t{3}, std::int32_t{1}, 1}));

struct MixedStatTypes {
    ProcessingPipelines::BoxedValue current;
    ProcessingPipelines::BoxedValue simulated;
};

class GearStatComparisonRefusal : public ::testing::TestWithParam<MixedStatTypes> {};

TEST_P(GearStatComparisonRefusal, RefusesValuesOfDifferentOrOtherTypes) {
    EXPECT_THROW_MESSAGE(
        GearChestPopUpPresenter::CompareStatValues(GetParam().current, GetParam().simulated),
        Platform::InvalidOperationException, "Unsupported stat value type");
}

// The first three pairs hold equal numbers in different types, so only the type can cause the
// refusal. The last two have matching types, double and int64, and are refused all the same.
INSTANTIATE_TEST_SUITE_P(Pairs, GearStatComparisonRefusal,
                         ::testing::Values(MixedStatTypes{BigDouble(1.0), 1.0f},
                                           MixedStatTypes{1.0f, std::int32_t{1}},
                                           MixedStatTypes{std::int32_t{1}, BigDouble(1.0)},
                                           MixedStatTypes{1.0, 2.0},
                                           MixedStatTypes{std::int64_t{1}, std::int64_t{2}}));

// A chest whose openings the test drives: OpenChest raises OnChestOpen (held up by its blocking
// subscribers) and then waits for the test to answer the pop-up.
class DrivenChest final : public IGearChestController {
public:
    AsyncObservables::IAsyncObservable<Platform::Rx::Unit>& OnChestOpen() override {
        return onOpen;
    }
    Platform::Tasks::Task<void> OpenChest() override {
        ++opened;
        // Without a key the call ends before the event is raised, so no animation starts and there
        // is no pop-up to answer.
        if (!hasKey) co_return;
        Platform::Tasks::Task<void> open = onOpen.OnNext(Platform::Rx::Unit{});
        // Resumes once the subscribers have let the event go, so rolled stays 0 while the button's
        // animation runs.
        co_await std::move(open);
        ++rolled;
        // Created only at this point, so answer is null until the opening has got past its
        // subscribers. Tests have to check it before setting a result.
        answer = std::make_unique<Platform::Tasks::CompletionSource<bool>>();
        Platform::Tasks::Task<bool> popUp = answer->Task();
        co_await std::move(popUp);
    }

    AsyncObservables::AwaitableSubject<Platform::Rx::Unit> onOpen;
    std::unique_ptr<Platform::Tasks::CompletionSource<bool>> answer;
    bool hasKey = true;
    int opened = 0;
    int rolled = 0;
};

// The engine comes first because the scene, its root and the components referred to below are all
// made from it in turn.
struct ChestButton {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Game Page");
    Platform::Engine::Node& root = scene.CreateRoot("Chest");
    Platform::UI::Button& button = root.AddComponent<Platform::UI::Button>();
    Platform::UI::Image& image = root.AddComponent<Platform::UI::Image>();
    GearChestOpenButton& chestButton = root.AddComponent<GearChestOpenButton>();
    std::shared_ptr<DrivenChest> chest = std::make_shared<DrivenChest>();
    // The sprites differ only in their texture id, which is enough for the image checks to tell
    // them apart.
    Platform::UI::Sprite closed{Platform::Render::TextureId{1}, {}, {8.0f, 8.0f}};
    Platform::UI::Sprite open{Platform::Render::TextureId{2}, {}, {8.0f, 8.0f}};

    ChestButton() {
        chestButton.OpenButtons().emplace_back(button);
        chestButton.ChestImages().emplace_back(image);
        chestButton.SetCloseSprite(closed);
        chestButton.SetOpenSprite(open);
        // The model is set last, when the button, the image and both sprites are in place, so the
        // closed sprite shows without a further step.
        chestButton.Model().Set(chest);
    }
};

TEST(GearChestOpenButton, AnimatesTheOpeningAndClosesWhenThePopUpIsAnswered) {
    ChestButton c;
    EXPECT_EQ(c.image.GetSprite(), c.closed);
    c.button.InvokeClick();
    EXPECT_EQ(c.chest->opened, 1);
    EXPECT_EQ(c.image.GetSprite(), c.open);
    EXPECT_FALSE(c.button.Interactable());
    EXPECT_EQ(c.chest->rolled, 0);  // the animation holds the opening up

    // The animation's length is only bracketed: it must still run after 3 frames of 0.1 s and be
    // over after 6, so somewhere between about 0.3 and 0.6 seconds.
    c.engine.RunFrames(3, 0.1f);
    EXPECT_FALSE(c.button.Interactable());
    c.engine.RunFrames(3, 0.1f);
    EXPECT_TRUE(c.button.Interactable());
    EXPECT_EQ(c.chest->rolled, 1);
    EXPECT_EQ(c.image.GetSprite(), c.open);  // the pop-up is still open

    ASSERT_NE(c.chest->answer, nullptr);
    c.chest->answer->SetResult(true);
    // The step has zero length, so the chest must close because of the answer and not because time
    // has passed.
    c.engine.Step(0.0f);
    EXPECT_EQ(c.image.GetSprite(), c.closed);
}

TEST(GearChestOpenButton, WithoutAKeyTheChestShowsClosedAgainAtOnce) {
    ChestButton c;
    c.chest->hasKey = false;
    // The whole attempt finishes inside the click: no engine step follows, yet the sprite is
    // closed and the button usable again.
    c.button.InvokeClick();
    EXPECT_EQ(c.chest->opened, 1);
    EXPECT_EQ(c.image.GetSprite(), c.closed);
    EXPECT_TRUE(c.button.Interactable());
}

}  // namespace
}  // namespace Qor::Falvenor::Gear::Presentation
