/*
 * Checks how a unit's stats are stored, raised and derived from its attributes. Each test starts
 * from a container whose stats are at 0; most apply additive changes by stat id and read the
 * results back through a named accessor or an id lookup. A change to an attribute passes on at
 * once to the stats built on it, and disposing the handle of a change takes it back, so handles
 * are kept in named variables while the values are read. The other tests pin the scaling
 * multiplier, the ids and the refusal of unknown ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "project/Domain/Game/GameUnitStatContainer.h"
#include "project/Domain/Game/GameUnitStatIds.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;

ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<BigDouble> Stat(std::string id,
                                                                              double value) {
    return {std::move(id), BigDouble(value), Mode::Add};
}

double ValueOf(const GameUnitStatContainer& stats, const std::string& id) {
    return stats.GetStatProperty<BigDouble>(id)->Value().ToDouble();
}

TEST(GameUnitStats, ANewContainerHasEveryStatAtZeroInItsOrder) {
    GameUnitStatContainer stats{GameUnitStatsConfig{}};
    std::vector<std::string> ids;
    for (const auto& property : stats.AllStatProperties()) {
        ids.push_back(property->Id());
        EXPECT_EQ(ValueOf(stats, property->Id()), 0.0) << property->Id();
    }
    // Comparing the whole list fixes the order of AllStatProperties as well as its content, so
    // adding, removing or moving a stat shows up here.
    EXPECT_EQ(ids, (std::vector<std::string>{"Strength", "Agility", "Wisdom", "Vitality",
                                             "MaxHealth", "MaxMana", "Damage", "HealthRegen",
                                             "ManaRegen", "CriticalDamage", "MovementSpeed",
                                             "CritChance", "EvadeChance", "ExperienceReward"}));
}

// One attribute raised through the by-id path, and the stats that follow it at once.
struct DerivedCase {
    const char* attribute;
    double points;
    const char* stat;
    // For example, 5 Vitality at 10 each give 50 MaxHealth, 10 Strength at 2 each give 20 Damage,
    // and CriticalDamage is twice that Damage, 40. An expected 0 shows that an attribute does not
    // reach stats that are not built on it.
    double expected;
};

class DerivedStats : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(DerivedStats, FollowTheirAttributeAtOnce) {
    const auto& c = GetParam();
    GameUnitStatContainer stats{GameUnitStatsConfig{}};
    const auto handle = stats.Apply(Stat(c.attribute, c.points));
    // The tolerance is for factors held as floats: 0.1f is slightly above a tenth, so 5 points
    // give about 0.5000000075.
    EXPECT_NEAR(ValueOf(stats, c.stat), c.expected, 1e-6) << c.attribute << " -> " << c.stat;
}

// The per-point factors are the defaults; the tenth and twentieth come from 32-bit floats.
INSTANTIATE_TEST_SUITE_P(DefaultFactors, DerivedStats,
                         ::testing::Values(DerivedCase{"Vitality", 5, "MaxHealth", 50},
                                           DerivedCase{"Vitality", 5, "HealthRegen", 0.5},
                                           DerivedCase{"Wisdom", 4, "MaxMana", 20},
                                           DerivedCase{"Wisdom", 4, "ManaRegen", 0.2},
                                           DerivedCase{"Strength", 10, "Damage", 20},
                                           DerivedCase{"Strength", 10, "CriticalDamage", 40},
                                           DerivedCase{"Agility", 30, "MovementSpeed", 3},
                                           DerivedCase{"Agility", 100, "CritChance", 0.25},
                                           DerivedCase{"Agility", 100, "EvadeChance", 0.25},
                                           DerivedCase{"Vitality", 5, "Damage", 0},
                                           DerivedCase{"Strength", 10, "MaxHealth", 0}));

// Damage is 2 * 10 from Strength plus its own 5. CriticalDamage doubles the sum, 2 * 25, so it
// counts the base as well.
TEST(GameUnitStats, DamageAddsItsOwnBaseAndCriticalDamageDoublesIt) {
    GameUnitStatContainer stats{GameUnitStatsConfig{}};
    const auto strength = stats.Apply(Stat("Strength", 10));
    const auto damage = stats.Apply(Stat("Damage", 5));
    EXPECT_EQ(stats.Damage()->Value(), BigDouble(25));
    EXPECT_EQ(stats.CriticalDamage()->Value(), BigDouble(50));
}

TEST(GameUnitStats, AMultiplierOnStrengthDoublesOnlyTheStrengthPartOfDamage) {
    GameUnitStatContainer stats{GameUnitStatsConfig{}};
    const auto strength = stats.Apply(Stat("Strength", 10));
    const auto damage = stats.Apply(Stat("Damage", 5));
    // The multiplier acts on Strength before Damage is derived from it: 2 * (10 * 2) + 5 = 45.
    // Applied to Damage itself it would give 50.
    const auto doubled = stats.Strength()->GenericPipeline()->Multiply(BigDouble(2));
    EXPECT_EQ(stats.Damage()->Value(), BigDouble(45));
}

TEST(GameUnitStats, DisposingAModifierRestoresTheStatAndWhatDerivesFromIt) {
    GameUnitStatContainer stats{GameUnitStatsConfig{}};
    auto vitality = stats.Apply(Stat("Vitality", 5));
    const auto extra = stats.Apply(Stat("MaxHealth", 7));
    EXPECT_EQ(stats.MaxHealth()->Value(), BigDouble(57));
    // Takes back the 5 * 10 that Vitality gave; the change behind `extra` still holds, which
    // leaves 7 of the 57.
    vitality.Dispose();
    EXPECT_EQ(stats.Vitality()->Value(), BigDouble::Zero);
    EXPECT_EQ(stats.MaxHealth()->Value(), BigDouble(7));
    EXPECT_EQ(stats.HealthRegen()->Value(), BigDouble::Zero);
}

TEST(GameUnitStats, TheScalingMultiplierIsOnePlusTheAttributeOverTheDivider) {
    GameUnitStatContainer stats{GameUnitStatsConfig{}};
    const auto strength = stats.Apply(Stat("Strength", 50));
    const auto wisdom = stats.Apply(Stat("Wisdom", 250));
    // With a divider of 100, 50 points give 1 + 50 / 100 = 1.5 and 250 give 3.5. An attribute at 0
    // leaves the multiplier at 1.
    EXPECT_EQ(stats.GetMultiplierForScalingAttribute(GameUnitAttribute::Strength), BigDouble(1.5));
    EXPECT_EQ(stats.GetMultiplierForScalingAttribute(GameUnitAttribute::Wisdom), BigDouble(3.5));
    EXPECT_EQ(stats.GetMultiplierForScalingAttribute(GameUnitAttribute::Agility), BigDouble::One);
    // Compares pointers: both calls must hand out the same property, not equal copies.
    EXPECT_EQ(stats.GetAttribute(GameUnitAttribute::Vitality), stats.Vitality());
}

TEST(GameUnitStats, AnUnknownAttributeOrStatIdIsRefused) {
    GameUnitStatContainer stats{GameUnitStatsConfig{}};
    // The casts make values outside the enumeration, one too high and one negative; the message
    // repeats the number.
    EXPECT_THROW_MESSAGE(stats.GetMultiplierForScalingAttribute(static_cast<GameUnitAttribute>(7)),
                         Platform::ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values. Actual value "
                         "was 7.");
    EXPECT_THROW_MESSAGE(stats.GetAttribute(static_cast<GameUnitAttribute>(-1)),
                         Platform::ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values. Actual value "
                         "was -1.");
    // An unknown id is refused, not added as a new stat. The cast to void marks the returned
    // handle as unused.
    EXPECT_THROW_MESSAGE(static_cast<void>(stats.Apply(Stat("Luck", 1))),
                         Platform::KeyNotFoundException, "Stat with id 'Luck' not found.");
}

TEST(GameUnitStats, EveryStatIdNamesTheStatOfThatName) {
    GameUnitStatContainer stats{GameUnitStatsConfig{}};
    // Each entry stores the address of what an accessor returns, so the accessors must return
    // references to pointers that live in `stats`, and `stats` must outlive the list.
    const std::vector<std::pair<std::string_view, const IGameUnitStatContainer::StatPropertyPtr*>>
        named = {{GameUnitStatIds::MaxHealth, &stats.MaxHealth()},
                 {GameUnitStatIds::MaxMana, &stats.MaxMana()},
                 {GameUnitStatIds::Damage, &stats.Damage()},
                 {GameUnitStatIds::HealthRegen, &stats.HealthRegen()},
                 {GameUnitStatIds::ManaRegen, &stats.ManaRegen()},
                 {GameUnitStatIds::CriticalDamage, &stats.CriticalDamage()},
                 {GameUnitStatIds::MovementSpeed, &stats.MovementSpeed()},
                 {GameUnitStatIds::CritChance, &stats.CritChance()},
                 {GameUnitStatIds::EvadeChance, &stats.EvadeChance()},
                 {GameUnitStatIds::Strength, &stats.Strength()},
                 {GameUnitStatIds::Agility, &stats.Agility()},
                 {GameUnitStatIds::Wisdom, &stats.Wisdom()},
                 {GameUnitStatIds::Vitality, &stats.Vitality()},
                 {GameUnitStatIds::ExperienceReward, &stats.ExperienceReward()}};
    for (const auto& [id, property] : named) {
        // Without a template argument the lookup returns the general property type, so the
        // accessor's pointer is cast to it before the two are compared by address.
        EXPECT_EQ(stats.GetStatProperty(id),
                  std::static_pointer_cast<ProcessingPipelines::IProcessingPipelineStatProperty<>>(
                      *property))
            << id;
        EXPECT_EQ((*property)->Id(), id);
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Game
