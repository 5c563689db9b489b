/*
 * Checks what PlayerHeroSource answers while parts of the selected hero are missing. The source is
 * made either over an observable that holds a selection or over a holder of the selected hero, and
 * both ways end at the same hero property. Each case builds a hero with some part left out, makes
 * the source, sets the hero afterwards and then asks for the unit type, the required taps and a
 * support action. RecordingLevel stands at the end of that path and keeps the targets it receives.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "project/Domain/Heroes/HeroController.h"
#include "project/Domain/Heroes/HeroSelectionController.h"
#include "project/Domain/Heroes/PlayerHeroSource.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Heroes {
namespace {

using HeroPtr = PlayerHeroSource::HeroPtr;
using UnitPtr = std::shared_ptr<Game::IGameUnitController>;

// A hero level that only records the units its support action is performed against; its current
// level configuration asks for `requiredTaps` taps, or is missing.
class RecordingLevel final : public IHeroLevelController {
public:
    // Without a value the level configuration stays null, which differs from a configuration that
    // asks for 0 taps.
    explicit RecordingLevel(std::optional<std::int32_t> requiredTaps) {
        if (requiredTaps) {
            auto level = std::make_shared<HeroConfig::Level>();
            level->RequiredTapsSupportAction = *requiredTaps;
            levelConfig.Set(level);
        }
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
    // A null unit is recorded like any other, so the number of entries equals the number of calls.
    void PerformSupportActionAgainst(UnitPtr hitUnit) override { targets.push_back(hitUnit); }

    std::vector<UnitPtr> targets;

private:
    std::shared_ptr<HeroConfig> config = std::make_shared<HeroConfig>();
    Platform::Rx::ReactiveProperty<BigDouble> experience;
    Platform::Rx::ReactiveProperty<std::int32_t> level{1};
    Platform::Rx::ReactiveProperty<LevelPtr> levelConfig;
    Platform::Rx::ReactiveProperty<bool> canLevelUp;
    Platform::Rx::ReactiveProperty<ActionPtr> supportAction;
    Platform::Rx::Subject<Platform::Rx::Unit> onLevelUp;
};

// WithoutConfiguration still has a level that asks for 3 taps, and WithoutLevelConfiguration still
// has a level that records. This separates the answers that depend on the configuration from those
// that depend on the level.
enum class Hero { None, WithoutConfiguration, WithoutLevel, WithoutLevelConfiguration, Complete };

struct SourceCase {
    const char* name;
    bool throughSelection;  // else over a selected-hero holder
    bool selection;         // the observable holds a selection (through the selection only)
    Hero hero;
    const char* unitTypeError;  // null: the id "knight"
    std::optional<std::int32_t> requiredTaps;
    bool performs;

    friend void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerHeroSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(PlayerHeroSources, AnswerForTheSelectedHeroAsItIsAtTheCall) {
    const SourceCase& c = GetParam();
    auto config = std::make_shared<HeroConfig>();
    config->Id = "knight";
    std::shared_ptr<RecordingLevel> level;
    // For None and WithoutLevel the pointer stays null, and the count at the end of the test has
    // to allow for that.
    if (c.hero == Hero::WithoutLevelConfiguration)
        level = std::make_shared<RecordingLevel>(std::nullopt);
    if (c.hero == Hero::Complete || c.hero == Hero::WithoutConfiguration)
        level = std::make_shared<RecordingLevel>(3);
    const HeroPtr hero = std::make_shared<HeroController>(
        c.hero == Hero::WithoutConfiguration ? nullptr : config, level, nullptr);

    auto selected = std::make_shared<Platform::Rx::ReactiveProperty<HeroPtr>>();
    auto selection =
        std::make_shared<Platform::Rx::ReactiveProperty<PlayerHeroSource::SelectionPtr>>();
    Platform::OrderedMap<std::string, HeroPtr> heroes;
    heroes.Add("knight", hero);
    // Constructing the selection already writes the hero into the shared property. When this is
    // skipped, the observable holds null, and the source must report the missing selection
    // although the property itself gets a hero below.
    if (c.selection)
        selection->Set(std::make_shared<HeroSelectionController>(heroes, selected, "knight"));
    // The answers are read when asked: the hero is selected after the source is made.
    const auto source = c.throughSelection ? std::make_shared<PlayerHeroSource>(selection)
                                           : std::make_shared<PlayerHeroSource>(selected);
    // For None this also clears the hero that the selection has just written, which leaves a
    // selection without a hero.
    selected->Set(c.hero == Hero::None ? nullptr : hero);

    // Only the unit type is an error when it is missing; the two calls after it must return
    // quietly in the same state, with no taps and no action performed where there is no level.
    if (c.unitTypeError != nullptr) {
        EXPECT_THROW_MESSAGE(static_cast<void>(source->PlayerUnitTypeId()),
                             Platform::InvalidOperationException, c.unitTypeError);
    } else {
        EXPECT_EQ(source->PlayerUnitTypeId(), "knight");
    }
    EXPECT_EQ(source->RequiredTapsForSupportAction(), c.requiredTaps);
    source->PerformSupportActionAgainst(nullptr);
    const std::size_t performed = level ? level->targets.size() : 0u;
    EXPECT_EQ(performed, c.performs ? 1u : 0u);
}

constexpr const char* NoSelection = "There is no hero selection.";
constexpr const char* NoHero = "No hero is selected.";

// A hero without configuration gives the same message as no hero, yet its taps and support action
// still work, as they come from the level. A level without configuration gives no tap count but is
// still asked to perform the action.
INSTANTIATE_TEST_SUITE_P(
    States, PlayerHeroSources,
    ::testing::Values(
        SourceCase{"SelectionMissing", true, false, Hero::Complete, NoSelection, std::nullopt,
                   false},
        SourceCase{"SelectionWithoutAHero", true, true, Hero::None, NoHero, std::nullopt, false},
        SourceCase{"SelectionOfAHeroWithoutConfiguration", true, true, Hero::WithoutConfiguration,
                   NoHero, 3, true},
        SourceCase{"SelectionOfAHeroWithoutLevel", true, true, Hero::WithoutLevel, nullptr,
                   std::nullopt, false},
        SourceCase{"SelectionOfAHeroWithoutLevelConfiguration", true, true,
                   Hero::WithoutLevelConfiguration, nullptr, std::nullopt, true},
        SourceCase{"SelectionOfACompleteHero", true, true, Hero::Complete, nullptr, 3, true},
        SourceCase{"HolderWithoutAHero", false, false, Hero::None, NoHero, std::nullopt, false},
        SourceCase{"HolderOfAHeroWithoutLevel", false, false, Hero::WithoutLevel, nullptr,
                   std::nullopt, false},
        SourceCase{"HolderOfACompleteHero", false, false, Hero::Complete, nullptr, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerHeroSource, NeedsWhatItReads) {
    // The typed null pointers pick the constructor, and the reported argument name shows which of
    // the two refused.
    EXPECT_EQ(NullArgumentOf([] { PlayerHeroSource{PlayerHeroSource::Selection()}; }), "selection");
    EXPECT_EQ(NullArgumentOf([] { PlayerHeroSource{PlayerHeroSource::SelectedHero()}; }),
              "selectedHero");
}

}  // namespace
}  // namespace Qor::Falvenor::Heroes
