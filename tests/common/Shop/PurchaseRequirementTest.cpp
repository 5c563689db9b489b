/*
 * Checks when purchase requirements are fulfilled, and when they become so again after a use. The
 * daily and timed ones read the fake clock to work out how long to wait, then wait in frames of
 * the loop, so a test sets the time first and runs frames afterwards. The others hold or follow a
 * flag without any clock, and a composite joins several and passes a use on to its parts. Timed
 * and daily requirements have to be initialised before their state counts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/Shop/BoolPurchaseOptionRequirement.h"
#include "common/Shop/CompositePurchaseOptionRequirement.h"
#include "common/Shop/DailyPurchaseOptionRequirement.h"
#include "common/Shop/OnlyOncePurchaseOptionRequirement.h"
#include "common/Shop/TimedPurchaseOptionRequirement.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::Shop {
namespace {

using Platform::DateTimeOffset;
using Platform::Rx::ReactiveProperty;
using TimeProviders::FakeTimeProvider;

// Berlin time (daylight saving: 2024-03-31 02:00 -> 03:00, 2024-10-27 03:00 -> 02:00) and a
// frame loop to count the waits.
class OnAFakeClock : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("TZ")) previous = old;
        // Remembers whether TZ existed at all, so that TearDown can tell an unset variable from an
        // empty one.
        hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        clock = std::make_shared<FakeTimeProvider>();
    }
    void TearDown() override {
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Sets the time that the requirements read, while the length of a wait is played with Run. A
    // test that goes on after a wait sets the new time itself.
    void At(const char* now) { clock->SetFakeNow(DateTimeOffset::Parse(now)); }
    // Runs frames of `seconds` each (scaled time).
    void Run(int frames, float seconds) { loop.RunFrames(frames, seconds); }

    Platform::Tasks::FrameLoop loop;
    std::shared_ptr<FakeTimeProvider> clock;

private:
    bool hadZone = false;
    std::string previous;
};

// From 22:00 to midnight is 120 minutes. After 119 frames of a minute one is still left, and the
// next frame ends the wait.
TEST_F(OnAFakeClock, ADailyRequirementUsedAt22IsFulfilledAgainAtLocalMidnight) {
    At("2024-07-01T22:00:00+02:00");
    DailyPurchaseOptionRequirement daily(clock, DateTimeOffset::MinValue);
    daily.Initialize();
    EXPECT_TRUE(daily.IsFulfilled().Value());
    daily.OnPurchaseOptionUsed();
    EXPECT_FALSE(daily.IsFulfilled().Value());
    EXPECT_TRUE(daily.LastPurchasedTimestamp().Value().EqualsExact(clock->GetNow()));
    Run(119, 60.0f);  // 23:59
    EXPECT_FALSE(daily.IsFulfilled().Value());
    Run(1, 60.0f);  // midnight
    EXPECT_TRUE(daily.IsFulfilled().Value());
}

TEST_F(OnAFakeClock, ADailyRequirementWaitsTheRealHoursAcrossADaylightSavingChange) {
    // Used at 22:00 on 2024-03-30, it is fulfilled two hours later; used again at midnight, the
    // next midnight comes after 23 real hours, because the clock jumps from 02:00 to 03:00.
    At("2024-03-30T22:00:00+01:00");
    DailyPurchaseOptionRequirement daily(clock, DateTimeOffset::MinValue);
    daily.Initialize();
    daily.OnPurchaseOptionUsed();
    Run(2 * 60, 60.0f);
    EXPECT_TRUE(daily.IsFulfilled().Value());
    // The offset is still +01:00 at this midnight, as the change comes two hours later.
    At("2024-03-31T00:00:00+01:00");
    daily.OnPurchaseOptionUsed();
    // This is 1379 minutes, one short of the 1380 in 23 hours.
    Run(22 * 60 + 59, 60.0f);
    EXPECT_FALSE(daily.IsFulfilled().Value());
    Run(1, 60.0f);  // 23 real hours: the clock jumped from 02:00 to 03:00
    EXPECT_TRUE(daily.IsFulfilled().Value());
}

// Only about eight hours have passed since the last use, but the local date has changed, and that
// is what counts.
TEST_F(OnAFakeClock, ADailyRequirementUsedYesterdayIsFulfilledAtOnce) {
    At("2024-07-02T08:00:00+02:00");
    DailyPurchaseOptionRequirement daily(clock, DateTimeOffset::Parse("2024-07-01T23:59:00+02:00"));
    // The stored time is not looked at until Initialize, so the requirement starts unfulfilled.
    EXPECT_FALSE(daily.IsFulfilled().Value());
    daily.Initialize();
    EXPECT_TRUE(daily.IsFulfilled().Value());
}

// The cooldown is given in minutes, so 0.5 means 30 seconds: unfulfilled after 29 frames and
// fulfilled after one more.
TEST_F(OnAFakeClock, ATimedRequirementIsUnfulfilledForItsCooldown) {
    TimedPurchaseOptionRequirement timed(clock, 0.5f, DateTimeOffset::MinValue);
    timed.Initialize();
    EXPECT_TRUE(timed.IsFulfilled().Value());
    std::vector<bool> seen;
    auto watch = timed.IsFulfilled().Subscribe([&](const bool& v) { seen.push_back(v); });
    timed.OnPurchaseOptionUsed();
    EXPECT_TRUE(
        timed.NextAvailableTimestamp().Value().EqualsExact(clock->GetNow().AddMinutes(0.5)));
    Run(29, 1.0f);
    EXPECT_FALSE(timed.IsFulfilled().Value());
    Run(1, 1.0f);
    EXPECT_TRUE(timed.IsFulfilled().Value());
    // The first entry is the current value, delivered on subscribing; the use and the end of the
    // cooldown add the other two.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

// An available time equal to now already counts as reached. Disposing ends a running wait for
// good, so the state stays as it was.
TEST_F(OnAFakeClock, ATimedRequirementDueNowIsFulfilledAndOneDisposedInItsWaitStaysUnfulfilled) {
    TimedPurchaseOptionRequirement due(clock, 1.0f, clock->GetNow());
    due.Initialize();
    EXPECT_TRUE(due.IsFulfilled().Value());
    TimedPurchaseOptionRequirement waiting(clock, 1.0f, clock->GetNow().AddMinutes(1));
    waiting.Initialize();
    EXPECT_FALSE(waiting.IsFulfilled().Value());
    waiting.Dispose();
    // Twice the wait of 60 seconds, so a wait that was still running would have ended by now.
    Run(120, 1.0f);
    EXPECT_FALSE(waiting.IsFulfilled().Value());
}

// A use of the composite reaches both parts. The daily one returns after midnight, but the other
// does not, and the composite needs both.
TEST_F(OnAFakeClock, ACompositeOfOnlyOnceAndDailyNeverReturnsAfterItsFirstUse) {
    At("2024-07-01T22:00:00+02:00");
    auto once = std::make_shared<OnlyOncePurchaseOptionRequirement>(false);
    auto daily = std::make_shared<DailyPurchaseOptionRequirement>(clock, DateTimeOffset::MinValue);
    daily->Initialize();
    CompositePurchaseOptionRequirement both({once, daily});
    EXPECT_TRUE(both.IsFulfilled().Value());
    both.OnPurchaseOptionUsed();
    EXPECT_FALSE(once->IsFulfilled().Value());
    EXPECT_FALSE(daily->IsFulfilled().Value());
    // Midnight is 120 minutes away, so this runs one minute past it.
    Run(121, 60.0f);
    EXPECT_TRUE(daily->IsFulfilled().Value());
    EXPECT_FALSE(both.IsFulfilled().Value());
}

// The flag gives only the starting state. Setting it later changes nothing, and the requirement's
// own use is what ends it.
TEST(OnlyOncePurchaseOptionRequirement, FollowsNotTheFlagButOnlyItsOwnUse) {
    auto bought = std::make_shared<ReactiveProperty<bool>>(false);
    OnlyOncePurchaseOptionRequirement once(bought);
    bought->Set(true);
    EXPECT_TRUE(once.IsFulfilled().Value());
    once.OnPurchaseOptionUsed();
    EXPECT_FALSE(once.IsFulfilled().Value());
    // Starting with true means already used, so it is unfulfilled from the beginning.
    EXPECT_FALSE(OnlyOncePurchaseOptionRequirement(true).IsFulfilled().Value());
}

// The composite is fulfilled only while both flags are true, and it reacts to a change of either
// without being initialised.
TEST(BoolPurchaseOptionRequirement, IsTheGivenFlagAndACompositeFollowsEveryChange) {
    auto a = std::make_shared<ReactiveProperty<bool>>(true);
    auto b = std::make_shared<ReactiveProperty<bool>>(false);
    auto ra = std::make_shared<BoolPurchaseOptionRequirement>(a);
    auto rb = std::make_shared<ReactivePurchaseOptionRequirement>(b);
    CompositePurchaseOptionRequirement both({ra, rb});
    EXPECT_FALSE(both.IsFulfilled().Value());
    b->Set(true);
    EXPECT_TRUE(both.IsFulfilled().Value());
    a->Set(false);
    EXPECT_FALSE(both.IsFulfilled().Value());
    // With no parts there is nothing left to fail, so an empty composite is fulfilled.
    EXPECT_TRUE(CompositePurchaseOptionRequirement({}).IsFulfilled().Value());
}

}  // namespace
}  // namespace Qor::Shop
