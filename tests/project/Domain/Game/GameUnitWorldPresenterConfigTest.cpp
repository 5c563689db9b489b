/*
 * Pins how an attack's duration and the fraction of it after the hit are turned into wind-up and
 * recovery seconds, and how a configuration is looked up by unit type. The timing table goes
 * through both the member functions and the static ones, which must agree.
 */
#include "project/Domain/Game/GameUnitWorldPresenterConfig.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace Qor::Falvenor::Game {
namespace {

// windUp and recover add up to duration in each row, as clamping the fraction only moves the hit.
struct TimingCase {
    const char* name;
    float duration;
    float fraction;
    double windUp;
    double recover;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class AttackTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(AttackTiming, SplitsTheAttackAtItsHit) {
    const auto& c = GetParam();
    const GameUnitWorldPresenterConfig config{c.duration, c.fraction};
    EXPECT_DOUBLE_EQ(config.WindUpSeconds(), c.windUp);
    EXPECT_DOUBLE_EQ(config.RecoverSeconds(), c.recover);
    EXPECT_DOUBLE_EQ(GameUnitWorldPresenterConfig::WindUpSeconds(c.duration, c.fraction), c.windUp);
    EXPECT_DOUBLE_EQ(GameUnitWorldPresenterConfig::RecoverSeconds(c.duration, c.fraction),
                     c.recover);
}

// The split is recover = duration * fraction and windUp the rest: 0.8 s with 0.25 gives 0.2 and
// 0.6. A fraction of 1 is cut to 0.95f, so an attack of 2 s keeps a wind-up of about 0.1 s.
INSTANTIATE_TEST_SUITE_P(
    Fractions, AttackTiming,
    ::testing::Values(TimingCase{"Half", 1.0f, 0.5f, 0.5, 0.5},
                      // 0.8f is 0.800000011920929 as a double.
                      TimingCase{"AQuarterAfterTheHit", 0.8f, 0.25f, 0.6000000089406967,
                                 0.20000000298023224},
                      TimingCase{"AllBeforeTheHit", 0.5f, 0.0f, 0.5, 0.0},
                      TimingCase{"AFractionOfOneIsKeptAtTheLargest", 2.0f, 1.0f,
                                 2.0 * (1.0 - 0.949999988079071), 2.0 * 0.949999988079071},
                      TimingCase{"ANegativeFractionIsZero", 1.0f, -0.5f, 1.0, 0.0},
                      TimingCase{"NotANumberIsTheDefault", 1.0f,
                                 std::numeric_limits<float>::quiet_NaN(), 0.5, 0.5},
                      TimingCase{"NoAttackAnimation", 0.0f, 0.5f, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

TEST(GameUnitWorldPresenterConfigs, GiveTheLastEntryOfATypeElseTheFallback) {
    GameUnitWorldPresenterConfigs configs;
    // Two entries share the id knight; the later one wins with 0.9 s over 0.6 s.
    configs.byTypeId = {{"knight", {0.6f, 0.5f, 0.55f}},
                        {"goblin", {0.7f, 0.5f, 0.42f}},
                        {"knight", {0.9f, 0.25f, 0.6f}}};
    configs.fallback = {0.8f, 0.5f, 0.5f};
    EXPECT_EQ(configs.For("knight"), (GameUnitWorldPresenterConfig{0.9f, 0.25f, 0.6f}));
    EXPECT_EQ(configs.For("goblin"), (GameUnitWorldPresenterConfig{0.7f, 0.5f, 0.42f}));
    EXPECT_EQ(configs.For("dragon"), configs.fallback);
    EXPECT_EQ(configs.For(""), configs.fallback);
    EXPECT_EQ(GameUnitWorldPresenterConfigs{}.For("knight"), GameUnitWorldPresenterConfig{});
    EXPECT_EQ(GameUnitWorldPresenterConfig{}.attackDuration, 0.0f);
}

}  // namespace
}  // namespace Qor::Falvenor::Game
