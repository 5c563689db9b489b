/*
 * Checks how gear pieces get their stat values and how the factory recycles them. Scripted draws
 * pin the rounding of a single stat change, and seeded rolls through the factory then test the
 * range. The remaining tests follow a piece from Create through Dispose into the pool and out
 * again, including a repeated Dispose, a failed look-up and a factory that is gone first. Gear
 * types must be bound on the workshop before Create can find them by id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/services/SeededRandom.h"
#include "project/Domain/Gear/GearController.h"
#include "tests/project/Domain/Gear/GearFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Gear {
namespace {

using Platform::Services::ScriptedRandom;
using Platform::Services::SeededRandom;
using Testing::Change;
using Testing::GearWorkshop;
using Testing::Mode;

// The expected value is the one after scaling and rounding, hence whole numbers that compare
// exactly. valueMin may exceed valueMax: 1 and -4 with u 0.5 give -4 - 0.5 = -4.5, which becomes
// -5.
struct RollCase {
    const char* name;
    double valueMin;
    double valueMax;
    float u;
    double multiplier;
    double value;

    friend void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }
};

class GearRoll : public ::testing::TestWithParam<RollCase> {};

// The multiplier acts before rounding: bounds 1 and 1 with u 0.5 and multiplier 3 give 0.5 x 3 =
// 1.5, so 2, whereas rounding first would give 1 x 3 = 3.
TEST_P(GearRoll, FallsBelowTheMaximumByTheMinimumTimesTheDraw) {
    const RollCase& c = GetParam();
    ScriptedRandom random{c.u};
    GearController::StatChange change;
    change.Set(Change("Strength", c.valueMin, c.valueMax, Mode::Multiply), BigDouble(c.multiplier),
               random);
    EXPECT_EQ(change.Value().ToDouble(), c.value);
    EXPECT_EQ(change.StatId(), "Strength");
    EXPECT_EQ(change.Mode(), Mode::Multiply);
    // Set must use up its draw even where a valueMin of 0 makes it irrelevant; otherwise later
    // changes of a piece would read shifted draws.
    EXPECT_EQ(random.Remaining(), 0u);
}

// Value = Round((ValueMax - ValueMin x u) x multiplier): with multiplier 1 a roll lies between
// ValueMax - ValueMin and ValueMax, not between ValueMin and ValueMax.
INSTANTIATE_TEST_SUITE_P(
    Values, GearRoll,
    ::testing::Values(RollCase{"LowestDrawGivesTheMaximum", 4, 10, 0.0f, 1, 10},
                      RollCase{"HighestDrawGivesTheMaximumLessTheMinimum", 4, 10, 1.0f, 1, 6},
                      RollCase{"ZeroMinimumAlwaysGivesTheMaximum", 0, 10, 0.7f, 1, 10},
                      RollCase{"HalfwayWithTwoAndTen", 2, 10, 0.5f, 1, 9},
                      RollCase{"EqualBoundsReachDownToZero", 10, 10, 1.0f, 1, 0},
                      RollCase{"EqualBoundsByTheDraw", 10, 10, 0.3f, 1, 7},
                      RollCase{"HalvesRoundAwayFromZero", 3, 10, 0.5f, 1, 9},
                      RollCase{"NegativeHalvesRoundAwayFromZero", 1, -4, 0.5f, 1, -5},
                      RollCase{"RoundsToTheNearestWhole", 10, 10, 0.24f, 1, 8},
                      RollCase{"MultiplierScalesTheRoll", 2, 10, 0.25f, 3, 29},
                      RollCase{"MultiplierBeforeRounding", 1, 1, 0.5f, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    double valueMin;
    double valueMax;
    double multiplier;

    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class SeededGearRolls : public ::testing::TestWithParam<RangeCase> {};

// Rolls of one stat change with a seeded source stay between (ValueMax - ValueMin) and ValueMax
// times the multiplier, and both ends come up.
TEST_P(SeededGearRolls, StayWithinTheRangeAndReachBothEnds) {
    const RangeCase& c = GetParam();
    GearWorkshop workshop(std::make_shared<SeededRandom>(2024));
    workshop.Bind(
        Testing::Gear("ring", GearSlot::Accessory, {Change("Damage", c.valueMin, c.valueMax)}));
    // Both ends are whole numbers in each listed range, so rounding cannot push a roll past them
    // and == is exact. Negative, with 4 and -2, runs from -6 to -2.
    const double low = (c.valueMax - c.valueMin) * c.multiplier;
    const double high = c.valueMax * c.multiplier;
    bool sawLow = false;
    bool sawHigh = false;
    // An end comes up only from the outermost half unit of the range. Scaled runs from 10 to 40,
    // so with even draws 10 appears about once in 60 rolls; far fewer rolls could miss it.
    for (int roll = 0; roll < 2000; ++roll) {
        const auto gear = workshop.factory->Create("ring", BigDouble(c.multiplier));
        const double value = gear->StatChanges().at(0)->Value().ToDouble();
        ASSERT_GE(value, low) << "roll " << roll;
        ASSERT_LE(value, high) << "roll " << roll;
        sawLow = sawLow || value == low;
        sawHigh = sawHigh || value == high;
        gear->Dispose();
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SeededGearRolls,
                         ::testing::Values(RangeCase{"DownToZero", 3, 3, 1},
                                           RangeCase{"Narrow", 2, 7, 1},
                                           RangeCase{"Negative", 4, -2, 1},
                                           RangeCase{"Scaled", 3, 4, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Draws are taken in the order of the configured changes: 20 - 10 x 0 = 20, 200 - 100 x 1 = 100
// and 4 - 4 x 0.5 = 2.
TEST(GearFactory, RollsEachStatChangeInOrderWithItsOwnDraw) {
    auto random = std::make_shared<ScriptedRandom>(ScriptedRandom{0.0f, 1.0f, 0.5f});
    GearWorkshop workshop(random);
    const auto config = workshop.Bind(Testing::Gear(
        "plate", GearSlot::Chest,
        {Change("Vitality", 10, 20), Change("MaxHealth", 100, 200, Mode::AddPostMultiply),
         Change("Strength", 4, 4, Mode::AddToMultiplier)}));

    const auto gear = workshop.factory->Create("plate", BigDouble::One);

    EXPECT_EQ(gear->Config(), config);
    std::vector<std::string> rolled;
    for (const auto& change : gear->StatChanges())
        rolled.push_back(change->StatId() + " " +
                         std::to_string(static_cast<long long>(change->Value().ToDouble())) + " " +
                         std::to_string(static_cast<int>(change->Mode())));
    // The last number in each string is the enum value of the mode, so renumbering Mode breaks
    // this expectation.
    EXPECT_EQ(rolled,
              (std::vector<std::string>{"Vitality 20 0", "MaxHealth 100 3", "Strength 2 1"}));
    EXPECT_EQ(random->Remaining(), 0u);
}

TEST(GearFactory, ADisposedPieceIsTheNextOneHandedOutAndReusesItsRecords) {
    GearWorkshop workshop(std::make_shared<SeededRandom>(1));
    workshop.Bind(Testing::Gear("cap", GearSlot::Head, {Testing::Fixed("Wisdom", 1)}));
    workshop.Bind(Testing::Gear("belt", GearSlot::Belt, {Testing::Fixed("Agility", 3)}));

    const auto first = workshop.factory->Create("cap", BigDouble::One);
    // Taken before Dispose, which empties the list. Holding it also keeps the record alive, so the
    // address compared later cannot belong to a new object.
    const auto record = first->StatChanges().at(0);
    first->Dispose();

    EXPECT_EQ(workshop.factory->PooledCount(), 1u);
    EXPECT_EQ(first->Config(), nullptr);
    EXPECT_TRUE(first->StatChanges().empty());

    // The pool is not split by gear type: the cap's object comes back as a belt, so Create must
    // overwrite the old id and value.
    const auto second = workshop.factory->Create("belt", BigDouble::One);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->StatChanges().at(0), record);
    EXPECT_EQ(second->StatChanges().at(0)->StatId(), "Agility");
    EXPECT_EQ(second->StatChanges().at(0)->Value(), BigDouble(3));
    EXPECT_EQ(workshop.factory->PooledCount(), 0u);
}

TEST(GearFactory, DisposingAPieceTwiceReturnsItOnce) {
    GearWorkshop workshop(std::make_shared<SeededRandom>(1));
    workshop.Bind(Testing::Gear("cap", GearSlot::Head, {Testing::Fixed("Wisdom", 1)}));
    const auto gear = workshop.factory->Create("cap", BigDouble::One);
    gear->Dispose();
    gear->Dispose();
    EXPECT_EQ(workshop.factory->PooledCount(), 1u);
    // The first Create empties the pool and the second must build a new piece. Had the object been
    // pooled twice, both callers would share it.
    const auto again = workshop.factory->Create("cap", BigDouble::One);
    const auto other = workshop.factory->Create("cap", BigDouble::One);
    EXPECT_NE(again, other);
}

TEST(GearFactory, AnUnknownGearTypeFailsTheLookUpAndKeepsThePool) {
    GearWorkshop workshop(std::make_shared<SeededRandom>(1));
    workshop.Bind(Testing::Gear("cap", GearSlot::Head, {}));
    workshop.factory->Create("cap", BigDouble::One)->Dispose();

    EXPECT_THROW_MESSAGE(workshop.factory->Create("crown", BigDouble::One),
                         Platform::KeyNotFoundException,
                         "No value found for type Qor.Falvenor.Gear.GearConfig and key crown");
    EXPECT_EQ(workshop.factory->PooledCount(), 1u);
}

TEST(GearFactory, APieceDisposedAfterItsFactoryIsGoneIsDropped) {
    // Declared outside the block so that the piece outlives the workshop. Dispose must still clear
    // it although there is no pool to return to.
    std::shared_ptr<IGearController> gear;
    {
        GearWorkshop workshop(std::make_shared<SeededRandom>(1));
        workshop.Bind(Testing::Gear("cap", GearSlot::Head, {Change("Wisdom", 1, 2)}));
        gear = workshop.factory->Create("cap", BigDouble::One);
    }
    gear->Dispose();
    EXPECT_EQ(gear->Config(), nullptr);
}

}  // namespace
}  // namespace Qor::Falvenor::Gear
