/*
 * Feeds an income generator time steps by hand and checks what it pays into an inventory and what
 * its derived rate streams report. One pipeline gives the income per payout, the other the payouts
 * per second, and the tests raise both from zero with added constants. Tick gathers time until the
 * interval has passed, then pays soft-currency.
 */
#include "project/Domain/IncomeGenerators/IncomeGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "platform/rx/Observable.h"
#include "project/Domain/IncomeGenerators/IIncomeGeneratorExtensions.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::IncomeGenerators {
namespace {

using Pipeline = ProcessingPipelines::ProcessingPipeline<BigDouble>;

struct Generators : ::testing::Test {
    // A constant added to `pipeline`'s value.
    Platform::Rx::Disposable Add(Pipeline& pipeline, double amount) {
        // Disposing the returned handle takes the constant out again. With a Never stream the
        // processor itself asks for no recomputation, so adding and disposing are what change the
        // result.
        return pipeline.AddProcessor([amount](BigDouble& value) { value = value + amount; },
                                     Platform::Rx::Never<Platform::Rx::Unit>(), 0);
    }
    template <class T>
    T Latest(Platform::Rx::Observable<T> stream) {
        // Relies on the stream emitting during Subscribe; a silent stream yields a
        // value-initialised T, such as zero.
        T latest{};
        auto subscription = stream.Subscribe([&](const T& value) { latest = value; });
        return latest;
    }
    BigDouble Coins() { return inventory->GetItemAmount("soft-currency").Value(); }

    std::shared_ptr<Pipeline> income = std::make_shared<Pipeline>();
    std::shared_ptr<Pipeline> frequency = std::make_shared<Pipeline>();
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<IncomeGenerator> generator =
        std::make_shared<IncomeGenerator>("LemonadeStand", nullptr, income, frequency, inventory);
};

// Two payouts a second make an interval of 0.5 s, so steps of 0.1 s pay on ticks 5 and 10. The
// rate is 5 * 2 = 10 a second, or 600 a minute.
TEST_F(Generators, APayoutOnEveryFifthTickIsSixHundredAMinute) {
    auto a = Add(*income, 5);
    auto b = Add(*frequency, 2);
    std::vector<BigDouble> paid;
    auto watch =
        generator->OnIncomeTick().Subscribe([&](const BigDouble& v) { paid.push_back(v); });
    std::vector<int> payoutTicks;
    for (int tick = 1; tick <= 10; ++tick) {
        const std::size_t before = paid.size();
        generator->Tick(0.1f);
        if (paid.size() != before) payoutTicks.push_back(tick);
    }
    EXPECT_EQ(payoutTicks, (std::vector<int>{5, 10}));
    EXPECT_EQ(paid, (std::vector<BigDouble>{BigDouble(5), BigDouble(5)}));
    EXPECT_EQ(Coins(), BigDouble(10));
    EXPECT_EQ(Latest(IIncomeGeneratorExtensions::GetIncomeGeneratedPerSecond(generator)),
              BigDouble(10));
    EXPECT_EQ(Latest(IIncomeGeneratorExtensions::GetIncomeGeneratedPerMinute(generator)),
              BigDouble(600));
    EXPECT_FLOAT_EQ(Latest(IIncomeGeneratorExtensions::GetTimeBetweenIncomeTicks(generator)), 0.5f);
}

TEST_F(Generators, ALongTickPaysOnceAndTheRestPaysOnTheFollowingTicks) {
    auto a = Add(*income, 1);
    auto b = Add(*frequency, 1);
    // One Tick pays at most once: 3 s at a one-second interval pays 1 and keeps 2 s. Two empty
    // ticks pay those off, and a third finds nothing left.
    generator->Tick(3.0f);
    EXPECT_EQ(Coins(), BigDouble(1));
    EXPECT_DOUBLE_EQ(generator->TimeSinceLastIncomeTick().TotalSeconds(), 2.0);
    generator->Tick(0.0f);
    generator->Tick(0.0f);
    EXPECT_EQ(Coins(), BigDouble(3));
    generator->Tick(0.0f);
    EXPECT_EQ(Coins(), BigDouble(3));
}

// A frequency of zero has no finite interval, so 0 is reported, and the 10 s are dropped rather
// than kept for a later frequency.
TEST_F(Generators, WithoutAFrequencyNothingAccumulatesAndTheIntervalIsZero) {
    auto a = Add(*income, 5);
    generator->Tick(10.0f);
    EXPECT_EQ(Coins(), BigDouble(0));
    EXPECT_EQ(generator->TimeSinceLastIncomeTick().Ticks(), 0);
    EXPECT_EQ(Latest(IIncomeGeneratorExtensions::GetTimeBetweenIncomeTicks(generator)), 0.0f);
    EXPECT_EQ(Latest(IIncomeGeneratorExtensions::GetIncomeGeneratedPerSecond(generator)),
              BigDouble(0));
}

TEST_F(Generators, TheRatesFollowThePipelinesAndTheRateStreamRecomputes) {
    std::vector<BigDouble> perSecond;
    // Subscribed before the processors exist, so the later values come from recomputation: 4 * 3 =
    // 12, then 4 * 0 = 0 once the frequency's constant is gone.
    auto watch = IIncomeGeneratorExtensions::GetIncomeGeneratedPerSecond(generator).Subscribe(
        [&](const BigDouble& v) { perSecond.push_back(v); });
    auto a = Add(*income, 4);
    auto b = Add(*frequency, 3);
    EXPECT_EQ(generator->IncomePerTick().Value(), BigDouble(4));
    EXPECT_EQ(generator->IncomeTicksPerSecond().Value(), BigDouble(3));
    EXPECT_EQ(perSecond.back(), BigDouble(12));
    b.Dispose();
    EXPECT_EQ(perSecond.back(), BigDouble(0));
}

TEST_F(Generators, ANegativeFrequencyPaysNothing) {
    auto a = Add(*income, 5);
    auto b = Add(*frequency, -2);
    for (int i = 0; i < 5; ++i) generator->Tick(0.1f);
    EXPECT_EQ(Coins(), BigDouble(0));
}

}  // namespace
}  // namespace Qor::Falvenor::IncomeGenerators
