/*
 * Drives the hero presenters with scripted models in a small engine scene and checks what reaches
 * the label, the sliders and the action presenter. A test builds a Page, which wires presenters to
 * widgets, then puts a SetLevel into a presenter's Model() and changes its reactive properties.
 * The presenters answer within the same call, so no test steps the engine. Taps arrive by a second
 * path, a CountedTaps held in a reactive asset that the Page fills once. Several tests also clear
 * the model and check that the presenters let go of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/AsyncObservables/AwaitableSubject.h"
#include "common/UI/TextView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "project/Domain/Heroes/HeroController.h"
#include "project/Presentation/Heroes/HeroLevelPresenter.h"
#include "project/Presentation/Heroes/HeroPresenter.h"
#include "project/Presentation/Heroes/HeroSupportSkillPresenter.h"
#include "project/Presentation/ReactiveAssets/GameTapDamageControllerReactiveAsset.h"

namespace Qor::Falvenor::Heroes::Presentation {
namespace {

using ActionPtr = std::shared_ptr<Game::IGameUnitActionController>;

// An action that only exists: the support skill presenter looks at whether there is one.
class StandingAction final : public Game::IGameUnitActionController {
public:
    // The config is never assigned, so this hands out a null pointer; the tests compare actions
    // only by pointer and by presence.
    const std::shared_ptr<Game::GameUnitActionConfig>& Config() const override { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<float>& CooldownRemaining() override {
        return cooldown;
    }
    AsyncObservables::IAsyncObservable<std::shared_ptr<Game::IGameUnitController>>& OnUse()
        override {
        return onUse;
    }
    bool CanBeUsedAutomatically() const override { return false; }
    // Finishes without raising onUse or starting the cooldown.
    Platform::Tasks::Task<void> UseAgainst(std::shared_ptr<Game::IGameUnitController>) override {
        co_return;
    }
    BigDouble GetValue(std::int32_t) const override { return {}; }

private:
    std::shared_ptr<Game::GameUnitActionConfig> config;
    Platform::Rx::ReactiveProperty<float> cooldown;
    AsyncObservables::AwaitableSubject<std::shared_ptr<Game::IGameUnitController>> onUse;
};

// A hero level whose values the test sets; levels given as cumulative experience requirements.
class SetLevel final : public IHeroLevelController {
public:
    // The index in `required` is the level number, so entry 0 is only a filler and level 1 starts
    // at required[1]. At least two entries are needed, because at(1) below throws
    // std::out_of_range otherwise.
    explicit SetLevel(std::vector<double> required, std::int32_t taps = 5) {
        for (double r : required) {
            auto entry = std::make_shared<HeroConfig::Level>();
            entry->RequiredExperience = BigDouble(r);
            // Each level gets the same tap count, so changing the level never changes the charge.
            // With the default of 5, one hit is worth 0.2 of the bar.
            entry->RequiredTapsSupportAction = taps;
            config->Levels.push_back(entry);
        }
        // Matches the initial value 1 of `level`, so the number and its config agree from the
        // start.
        levelConfig.Set(config->Levels.at(1));
    }

    const std::shared_ptr<HeroConfig>& Config() const override { return config; }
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
    // Does nothing: a fired action is imitated by setting the hit count back to 0 by hand.
    void PerformSupportActionAgainst(UnitPtr) override {}

    // The config changes before the number, so an observer of the level already reads the matching
    // config, while an observer of the config still sees the old level. A value outside the table
    // makes at() throw before either has changed; a negative one turns into a huge index and ends
    // the same way.
    void LevelTo(std::int32_t value) {
        levelConfig.Set(config->Levels.at(static_cast<std::size_t>(value)));
        level.Set(value);
    }

    // Public, as tests pass this same object to Progress and to HeroController.
    std::shared_ptr<HeroConfig> config = std::make_shared<HeroConfig>();
    Platform::Rx::ReactiveProperty<BigDouble> experience;
    Platform::Rx::ReactiveProperty<std::int32_t> level{1};
    Platform::Rx::ReactiveProperty<LevelPtr> levelConfig;
    Platform::Rx::ReactiveProperty<bool> canLevelUp;
    Platform::Rx::ReactiveProperty<ActionPtr> supportAction;
    Platform::Rx::Subject<Platform::Rx::Unit> onLevelUp;
};

// A tap count that moves only when a test sets `hits`. Taps themselves are ignored, which lets a
// test jump to any count, such as 9 where 5 are needed.
class CountedTaps final : public Game::IGameTapDamageController {
public:
    void OnTap(Platform::Vector2) override {}
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& HitsSinceLastSupportAttack() override {
        return hits;
    }
    Platform::Rx::ReactiveProperty<std::int32_t> hits;
};

// A presenter of the support action that records the actions it is given.
class RecordingActionPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<ActionPtr> {
public:
    // Grows by one entry per delivery. The tests look only at the last one, so additional
    // deliveries before it do no harm.
    std::vector<ActionPtr> shown;

protected:
    // Lets a null action reach OnModelChanged too. Without it, `shown` would keep the old action
    // as its last entry when the model is cleared, and the test for that would fail.
    bool InvokeOnModelChangedWhenModelIsNull() const override { return true; }
    void OnModelChanged(const ActionPtr& model) override { shown.push_back(model); }
};

// The order of the members matters: the scene, the nodes and the components are built from members
// above them, starting with the engine. The references point into the engine's scene, so they must
// not be used after the Page is gone.
struct Page {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Hero");
    Platform::Engine::Node& root = scene.CreateRoot("Hero");
    Platform::Engine::Node& levelNode = root.CreateChild("Level");
    // The TextView shares its node with this label, and the tests read the formatted text back
    // from the label.
    Platform::UI::Label& levelLabel = levelNode.AddComponent<Platform::UI::Label>();
    Qor::UI::TextView& levelText = levelNode.AddComponent<Qor::UI::TextView>();
    Platform::UI::Slider& experience =
        root.CreateChild("Experience").AddComponent<Platform::UI::Slider>();
    Platform::UI::Slider& charge = root.CreateChild("Charge").AddComponent<Platform::UI::Slider>();
    RecordingActionPresenter& action =
        root.CreateChild("Action").AddComponent<RecordingActionPresenter>();
    HeroLevelPresenter& levelPresenter = root.AddComponent<HeroLevelPresenter>();
    HeroSupportSkillPresenter& skill = root.AddComponent<HeroSupportSkillPresenter>();
    std::shared_ptr<Game::GameTapDamageControllerReactiveAsset> tapsAsset =
        std::make_shared<Game::GameTapDamageControllerReactiveAsset>("taps");
    std::shared_ptr<CountedTaps> taps = std::make_shared<CountedTaps>();

    Page() {
        // The level takes the place of {0}, so level 2 reads "Level 2".
        levelText.SetFormatFromSceneData("Level {0}");
        levelPresenter.LevelTexts().emplace_back(levelText);
        levelPresenter.ExperienceSliders().emplace_back(experience);
        tapsAsset->ResetValue();
        tapsAsset->SetValue(taps);
        // The asset already holds the taps when the presenter receives it, and both are in place
        // before a test sets a model.
        skill.SetTapDamageController(tapsAsset);
        skill.SetActionPresenter(HeroSupportSkillPresenter::ActionPresenter(action));
        skill.SetCooldownSlider(Platform::Engine::WeakRef<Platform::UI::Slider>(charge));
    }
};

TEST(HeroLevelPresenter, ShowsTheLevelAndTheExperienceTowardsTheNextLevel) {
    Page page;
    auto level = std::make_shared<SetLevel>(std::vector<double>{0, 0, 100, 300});
    // Set before the model, so the bar must pick up the present value on binding: 25 of the 100
    // between level 1 and level 2 gives 0.25.
    level->experience.Set(BigDouble(25.0));
    page.levelPresenter.Model().Set(level);
    EXPECT_EQ(page.levelLabel.Text(), "Level 1");
    EXPECT_FLOAT_EQ(page.experience.Value(), 0.25f);

    level->experience.Set(BigDouble(150.0));
    level->LevelTo(2);  // R(2) = 100, R(3) = 300: 50 of 200
    EXPECT_EQ(page.levelLabel.Text(), "Level 2");
    EXPECT_FLOAT_EQ(page.experience.Value(), 0.25f);

    page.levelPresenter.Model().Set(nullptr);
    // If the presenter still listened, the bar would move to (250 - 100) / (300 - 100) = 0.75.
    // Staying at 0.25 also shows that clearing the model leaves the bar as it was.
    level->experience.Set(BigDouble(250.0));  // no longer followed
    EXPECT_FLOAT_EQ(page.experience.Value(), 0.25f);
}

// One row of the table: cumulative requirements indexed by level, the level and experience to
// measure, and the fill expected from 0 to 1.
struct ProgressCase {
    std::vector<double> required;
    std::int32_t level;
    double experience;
    float expected;
};

class HeroLevelProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(HeroLevelProgress, NeverDividesByZero) {
    const ProgressCase& c = GetParam();
    // Only supplies the config table. The level under test is passed separately, so it may lie
    // outside the table, which LevelTo would refuse.
    SetLevel level(c.required);
    EXPECT_FLOAT_EQ(HeroLevelPresenter::Progress(*level.config, c.level, BigDouble(c.experience)),
                    c.expected);
}

// Inside the table the fill is (experience - R(level)) / (R(level + 1) - R(level)): 150 at level 2
// gives (150 - 100) / (300 - 100) = 0.25. With {0, 0, 100, 100} at level 2 that divisor is 100 -
// 100 = 0, and a full bar is expected instead. A negative level has to give an empty bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroLevelProgress,
    ::testing::Values(
        ProgressCase{{0, 0, 100}, 1, 25, 0.25f}, ProgressCase{{0, 0, 100, 300}, 2, 150, 0.25f},
        // The last level has no next one: a full bar.
        ProgressCase{{0, 0, 100, 300}, 3, 300, 1.0f}, ProgressCase{{0, 0, 100, 300}, 3, 1000, 1.0f},
        // A level past the table, and a next level that needs nothing more.
        ProgressCase{{0, 0, 100}, 7, 500, 1.0f}, ProgressCase{{0, 0, 100, 100}, 2, 100, 1.0f},
        ProgressCase{{0, 0, 100}, -1, 10, 0.0f}));

TEST(HeroSupportSkillPresenter, FillsOneStepPerHitAndEmptiesWhenTheActionFires) {
    Page page;
    auto level = std::make_shared<SetLevel>(std::vector<double>{0, 0, 100});
    const ActionPtr support = std::make_shared<StandingAction>();
    // In place before the model, so the presenter has to show the current action on binding and
    // not wait for a change.
    level->supportAction.Set(support);
    page.skill.Model().Set(level);
    // An assertion that stops the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(page.action.shown.empty());
    EXPECT_EQ(page.action.shown.back(), support);
    EXPECT_FLOAT_EQ(page.charge.Value(), 0.0f);

    // Three of five hits: 3 / 5 = 0.6.
    for (int hit = 1; hit <= 3; ++hit) page.taps->hits.Set(hit);
    EXPECT_FLOAT_EQ(page.charge.Value(), 0.6f);
    page.taps->hits.Set(0);  // the fifth hit fired the action and reset the count
    EXPECT_FLOAT_EQ(page.charge.Value(), 0.0f);
    page.taps->hits.Set(9);  // more hits than needed stay a full bar
    EXPECT_FLOAT_EQ(page.charge.Value(), 1.0f);
}

TEST(HeroSupportSkillPresenter, ShowsNoChargeWithoutASupportActionAndEmptiesTheActionWithTheModel) {
    Page page;
    auto level = std::make_shared<SetLevel>(std::vector<double>{0, 0, 100});
    // Four hits are counted before the presenter has a model, yet the bar must stay empty while
    // there is no action to charge.
    page.taps->hits.Set(4);
    page.skill.Model().Set(level);
    EXPECT_FLOAT_EQ(page.charge.Value(), 0.0f);
    // No new hit follows, so the 4 / 5 = 0.8 below shows that the charge is worked out again when
    // the action changes, not only when the hits do.
    level->supportAction.Set(std::make_shared<StandingAction>());
    EXPECT_FLOAT_EQ(page.charge.Value(), 0.8f);
    level->supportAction.Set(nullptr);
    EXPECT_FLOAT_EQ(page.charge.Value(), 0.0f);

    level->supportAction.Set(std::make_shared<StandingAction>());
    // The action presenter gets null, but the bar keeps its last 0.8. If the hits were still
    // followed, the single hit below would bring it to 1 / 5 = 0.2.
    page.skill.Model().Set(nullptr);
    ASSERT_FALSE(page.action.shown.empty());
    EXPECT_EQ(page.action.shown.back(), nullptr);
    page.taps->hits.Set(1);  // no longer followed
    EXPECT_FLOAT_EQ(page.charge.Value(), 0.8f);
}

TEST(HeroSupportSkillPresenter, ALevelThatNeedsNoTapsShowsNoCharge) {
    Page page;
    // Zero taps needed would make the charge 3 / 0, so this case has to end in an empty bar.
    auto level = std::make_shared<SetLevel>(std::vector<double>{0, 0, 100}, 0);
    level->supportAction.Set(std::make_shared<StandingAction>());
    page.taps->hits.Set(3);
    page.skill.Model().Set(level);
    EXPECT_FLOAT_EQ(page.charge.Value(), 0.0f);
    // Calls the calculation directly, with a null pointer in the second place, which must give an
    // empty bar as well.
    EXPECT_FLOAT_EQ(HeroSupportSkillPresenter::Charge(true, nullptr, 3), 0.0f);
}

TEST(HeroPresenter, HandsTheHeroAndItsLevelOnAndEmptiesThemWithTheModel) {
    Page page;
    auto& hero = page.root.AddComponent<HeroPresenter>();
    // Both presenters go into one list, so the hero presenter must hand the same level object to
    // either of them.
    hero.LevelPresenters().emplace_back(page.levelPresenter);
    hero.LevelPresenters().emplace_back(page.skill);
    auto level = std::make_shared<SetLevel>(std::vector<double>{0, 0, 100});
    level->experience.Set(BigDouble(50.0));
    // Shares the level's own config, so the hero and its level cannot disagree about the table.
    auto controller = std::make_shared<HeroController>(level->config, level, nullptr);
    hero.Model().Set(controller);
    EXPECT_EQ(page.levelPresenter.Model().Value(), level);
    EXPECT_EQ(page.skill.Model().Value(), level);
    // 50 of 100 experience: the level was not just stored in the presenter but also bound to its
    // bar.
    EXPECT_FLOAT_EQ(page.experience.Value(), 0.5f);
    hero.Model().Set(nullptr);
    EXPECT_EQ(page.levelPresenter.Model().Value(), nullptr);
    EXPECT_EQ(page.skill.Model().Value(), nullptr);
}

}  // namespace
}  // namespace Qor::Falvenor::Heroes::Presentation
