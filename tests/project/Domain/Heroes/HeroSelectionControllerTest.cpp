/*
 * Checks which hero is selected at the start and where that choice is written. The constructor of
 * HeroSelectionController does the work: it looks up the given id in an ordered list of heroes,
 * falls back to the first, and sets the result in a holder passed in from outside. The tests
 * therefore construct it and then read the holder, either a plain property or one inside an asset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "project/Domain/Heroes/HeroController.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"
#include "project/Domain/Heroes/HeroSelectionController.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Heroes {
namespace {

using HeroPtr = std::shared_ptr<IHeroController>;

// The two null arguments leave the hero with nothing but its configuration, which is enough
// because the tests compare heroes by id or by pointer.
HeroPtr MakeHero(std::string id) {
    auto config = std::make_shared<HeroConfig>();
    config->Id = std::move(id);
    return std::make_shared<HeroController>(config, nullptr, nullptr);
}

struct SelectionCase {
    const char* name;
    const char* selectedId;
    const char* expected;

    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

class HeroSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(HeroSelection, SelectsTheNamedHeroOrTheFirst) {
    const SelectionCase& c = GetParam();
    Platform::OrderedMap<std::string, HeroPtr> heroes;
    // The order of adding decides which hero is first. Sorted by key, archer would lead, so the
    // fallback to knight also shows that the map keeps this order.
    heroes.Add("knight", MakeHero("knight"));
    heroes.Add("mage", MakeHero("mage"));
    heroes.Add("archer", MakeHero("archer"));
    auto selected = std::make_shared<Platform::Rx::ReactiveProperty<HeroPtr>>();

    HeroSelectionController selection(heroes, selected, c.selectedId);

    ASSERT_NE(selected->Value(), nullptr);
    EXPECT_EQ(selected->Value()->Config()->Id, c.expected);
    EXPECT_EQ(selection.SelectedHero().Value(), selected->Value());
    EXPECT_EQ(selection.Heroes().KeyAt(2), "archer");
}

INSTANTIATE_TEST_SUITE_P(Cases, HeroSelection,
                         ::testing::Values(SelectionCase{"NoId", "", "knight"},
                                           SelectionCase{"AHeroId", "mage", "mage"},
                                           SelectionCase{"TheLastHero", "archer", "archer"},
                                           SelectionCase{"NotAHeroId", "paladin", "knight"},
                                           SelectionCase{"IdsAreCaseSensitive", "Mage", "knight"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeroSelection, WritesTheSelectedHeroIntoItsHolderAsset) {
    auto asset = ReactiveAssets::LoadAsset<HeroControllerReactiveAsset>("SelectedHero");
    Platform::OrderedMap<std::string, HeroPtr> heroes;
    heroes.Add("knight", MakeHero("knight"));
    // The aliasing constructor of shared_ptr points at the property inside the asset but shares
    // ownership of the asset itself, so the holder cannot outlive the object it belongs to.
    HeroSelectionController selection(
        heroes,
        std::shared_ptr<Platform::Rx::IReactiveProperty<HeroPtr>>(asset, &asset->AsProperty()), "");
    EXPECT_EQ(asset->Value(), heroes.At("knight"));
}

TEST(HeroSelection, RefusesAnEmptyList) {
    auto selected = std::make_shared<Platform::Rx::ReactiveProperty<HeroPtr>>();
    EXPECT_THROW_MESSAGE(HeroSelectionController({}, selected, ""), Platform::ArgumentException,
                         "At least one hero is needed.");
    Platform::OrderedMap<std::string, HeroPtr> withEmpty;
    withEmpty.Add("knight", nullptr);
    EXPECT_THROW_MESSAGE(HeroSelectionController(withEmpty, selected, ""),
                         Platform::ArgumentException, "Hero 'knight' is empty.");
    // Neither refused construction may have written to the holder.
    EXPECT_EQ(selected->Value(), nullptr);
}

}  // namespace
}  // namespace Qor::Falvenor::Heroes
