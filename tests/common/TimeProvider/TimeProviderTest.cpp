/*
 * Checks the calendar arithmetic of the time providers: the time left until local and UTC
 * midnight, the comparison of a date with today, the server offset on the device clock and the
 * wait for the next day. Apart from the last test, they run with the process set to the Berlin
 * zone, because local results depend on it and its two clock changes are the hard cases. The tests
 * use a fake provider with a fixed time or a real one with an injected clock, so the machine's own
 * time plays no part.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "common/TimeProvider/FakeTimeProvider.h"
#include "common/TimeProvider/TimeProvider.h"
#include "common/TimeProvider/TimeProviderReactiveAsset.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Tests {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using TimeProviders::FakeTimeProvider;
using TimeProviders::TimeProvider;

DateTimeOffset At(const char* text) { return DateTimeOffset::Parse(text); }

// The process's time zone while the test runs (TZ plus tzset), restored afterwards. The zone has
// daylight-saving changes: 2024-03-31 02:00 -> 03:00 (a 23-hour day) and 2024-10-27 03:00 -> 02:00
// (a 25-hour day).
class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, because the later setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) previous = old;
        // Kept apart from the text, so that a TZ that was set but empty is restored as such and a
        // missing one is removed again.
        hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // The C library goes on using the zone it has read until tzset makes it look at TZ again.
        tzset();
        // Berlin is 120 minutes ahead of UTC in summer, so this shows that both the zone and its
        // daylight-saving rules are loaded. A failure here keeps the test body from running on
        // wrong local times.
        ASSERT_EQ(At("2024-07-01T12:00:00Z").ToLocalTime().OffsetMinutes(), 120)
            << "the time zone data for Europe/Berlin is missing (the tzdata package)";
    }
    // GoogleTest calls this even after a fatal failure in SetUp, so the old zone comes back in
    // that case too.
    void TearDown() override {
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static FakeTimeProvider ProviderAt(const char* now) {
        FakeTimeProvider provider;
        provider.SetFakeNow(DateTimeOffset::Parse(now));
        return provider;
    }

private:
    bool hadZone = false;
    std::string previous;
};

struct MidnightCase {
    const char* now;
    TimeSpan untilMidnight;
    TimeSpan untilMidnightUtc;
};

class TimeUntilMidnight : public BerlinTime, public ::testing::WithParamInterface<MidnightCase> {};

// The result is elapsed time and not a difference of clock readings. At 00:30 on 31 March the
// clock shows 23:30 to go, but the skipped hour leaves 22:30. At 00:30 on 27 October the repeated
// hour makes it 24:30.
TEST_P(TimeUntilMidnight, IsTheRealTimeLeft) {
    const auto& c = GetParam();
    const FakeTimeProvider provider = ProviderAt(c.now);
    EXPECT_EQ(provider.GetTimeUntilMidnight(), c.untilMidnight);
    EXPECT_EQ(provider.GetTimeUntilMidnightUTC(), c.untilMidnightUtc);
}

// The UTC column follows from the same instant: 23:59:30+01:00 is 22:59:30 in UTC, which leaves
// 1:00:30.
INSTANTIATE_TEST_SUITE_P(
    DaylightSaving, TimeUntilMidnight,
    ::testing::Values(
        MidnightCase{"2024-01-15T23:59:30+01:00", TimeSpan(0, 0, 30), TimeSpan(1, 0, 30)},
        // Written at another offset: the local clock decides.
        MidnightCase{"2024-01-15T22:59:30Z", TimeSpan(0, 0, 30), TimeSpan(1, 0, 30)},
        MidnightCase{"2024-03-30T12:00:00+01:00", TimeSpan(12, 0, 0), TimeSpan(13, 0, 0)},
        // The day that loses an hour.
        MidnightCase{"2024-03-31T00:30:00+01:00", TimeSpan(22, 30, 0), TimeSpan(0, 30, 0)},
        MidnightCase{"2024-03-31T12:00:00+02:00", TimeSpan(12, 0, 0), TimeSpan(14, 0, 0)},
        // The day that gains an hour.
        MidnightCase{"2024-10-27T00:30:00+02:00", TimeSpan(24, 30, 0), TimeSpan(1, 30, 0)},
        MidnightCase{"2024-10-27T12:00:00+01:00", TimeSpan(12, 0, 0), TimeSpan(13, 0, 0)}));

// In the cases below exactly one of the three answers is true for a date.
struct DayCase {
    const char* date;
    bool today;
    bool future;
    bool past;
};

class CalendarDays : public BerlinTime, public ::testing::WithParamInterface<DayCase> {};

// The date is not converted to local time first: its own year, month and day are compared with the
// provider's local day. The answer therefore depends on the offset a date carries. The year counts
// as well, so 31 March 2025 is in the future.
TEST_P(CalendarDays, CompareTheDateAsWrittenWithTodaysLocalDate) {
    const auto& c = GetParam();
    const FakeTimeProvider provider = ProviderAt("2024-03-31T10:00:00+02:00");
    const DateTimeOffset date = DateTimeOffset::Parse(c.date);
    EXPECT_EQ(provider.IsToday(date), c.today);
    EXPECT_EQ(provider.IsOtherDayInFuture(date), c.future);
    EXPECT_EQ(provider.IsOtherDayInPast(date), c.past);
}

INSTANTIATE_TEST_SUITE_P(
    DaylightSaving, CalendarDays,
    ::testing::Values(DayCase{"2024-03-31T00:30:00+01:00", true, false, false},
                      // The same instant written in UTC: its UTC date is the day before.
                      DayCase{"2024-03-30T23:30:00+00:00", false, false, true},
                      DayCase{"2024-03-31T21:00:00+00:00", true, false, false},
                      DayCase{"2024-03-31T23:59:59+02:00", true, false, false},
                      DayCase{"2024-04-01T00:00:00+02:00", false, true, false},
                      DayCase{"2024-03-30T23:59:59+01:00", false, false, true},
                      DayCase{"2025-03-31T10:00:00+02:00", false, true, false}));

// Both expectations describe one instant, written with the local winter offset of one hour and
// with the UTC offset of zero.
TEST_F(BerlinTime, TheFakeProviderStartsAtNoonOnNewYearsDayLocalTime) {
    const FakeTimeProvider provider;
    EXPECT_TRUE(provider.GetNow().EqualsExact(At("2023-01-01T12:00:00+01:00")));
    EXPECT_TRUE(provider.GetNowUTC().EqualsExact(At("2023-01-01T11:00:00+00:00")));
}

// The 90 seconds turn 01:59:00 UTC into 02:00:30, which is 04:00:30 in local summer time and
// leaves 19:59:30 until midnight. Setting a debug offset has no effect here: it reads back as zero
// and the time stays the same.
TEST_F(BerlinTime, TheDeviceClockIsShiftedByTheServerOffsetOnly) {
    TimeProvider provider(90.0f, [] { return DateTimeOffset::Parse("2024-03-31T01:59:00Z"); });
    EXPECT_TRUE(provider.GetNow().EqualsExact(At("2024-03-31T04:00:30+02:00")));
    EXPECT_TRUE(provider.GetNowUTC().EqualsExact(At("2024-03-31T02:00:30+00:00")));
    provider.DebugSetSystemTimeOffset(TimeSpan::FromHours(5));
    EXPECT_EQ(provider.DebugSystemTimeOffset(), TimeSpan::Zero);
    EXPECT_TRUE(provider.GetNow().EqualsExact(At("2024-03-31T04:00:30+02:00")));
    EXPECT_EQ(provider.GetTimeUntilMidnight(), TimeSpan(19, 59, 30));
}

// The wait starts two seconds before midnight. Three frames of 0.5 seconds make 1.5 and leave it
// open, and the fourth completes it, although the fake clock was meanwhile set back to noon.
TEST_F(BerlinTime, WaitingForTheNextDayCountsScaledTimeFixedAtTheStart) {
    Platform::Engine::Engine engine;
    FakeTimeProvider provider = ProviderAt("2024-03-31T23:59:58+02:00");
    auto wait = provider.WaitUntilNextDay({});
    provider.SetFakeNow(DateTimeOffset::Parse("2024-03-31T12:00:00+02:00"));  // no effect now
    engine.RunFrames(3, 0.5f);
    EXPECT_FALSE(wait.IsCompleted());
    engine.Step(0.5f);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());

    Platform::Tasks::CancellationSource cancel;
    // At noon this wait still has twelve hours to go, so its end can only come from the
    // cancellation, which takes effect without a frame.
    auto cancelled = provider.WaitUntilNextDay(cancel.Token());
    cancel.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
}

// The value type is the interface, not one of the concrete providers.
TEST(TimeProviderReactiveAsset, HoldsTheBoundProvider) {
    TimeProviders::TimeProviderReactiveAsset asset("");
    EXPECT_EQ(asset.GetValueType(), Type::Of<TimeProviders::ITimeProvider>());
}

}  // namespace
}  // namespace Qor::Tests
