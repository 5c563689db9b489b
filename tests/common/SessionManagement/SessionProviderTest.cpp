/*
 * Tests when a game session begins, how sessions are counted and whether one is the first of the
 * local day. Two clocks are driven apart from each other: the fake wall clock gives the timestamps
 * and calendar days, while FrameAfter advances the real time between frames, which decides whether
 * a new session starts. Initialize counts the launch as a session and places a watcher in the
 * engine's persistent scene. From then on a frame that comes more than ten minutes after the one
 * before it starts another session.
 */
#include "common/SessionManagement/SessionProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/SessionManagement/SessionProviderReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "tests/common/SessionManagement/SessionTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::SessionManagement {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Testing::At;
using Testing::EngineWithClocks;
using Testing::ScopedTimeZone;

const TimeSpan TenMinutes = TimeSpan::FromMinutes(10);

// Supplies the engine, the fake clock and a ten-minute gap. Called without arguments, MakeProvider
// stands for a new saved game with no sessions and no earlier start.
class Sessions : public ::testing::Test, protected EngineWithClocks {
protected:
    std::shared_ptr<SessionProvider> MakeProvider(std::int32_t savedCount = 0,
                                                  DateTimeOffset lastStart = {}) {
        return std::make_shared<SessionProvider>(savedCount, lastStart, TenMinutes, time,
                                                 engine.Handle());
    }
};

TEST_F(Sessions, ALaunchCountsOneSessionMoreThanSaved) {
    const auto provider = MakeProvider(5);
    EXPECT_EQ(provider->SessionCount().Value(), 5);
    provider->Initialize();
    EXPECT_EQ(provider->SessionCount().Value(), 6);
    // The launch was already counted by Initialize, so the watcher's first frames must not count
    // it again.
    FrameAfter(0);
    FrameAfter(1);
    EXPECT_EQ(provider->SessionCount().Value(), 6);
}

TEST_F(Sessions, TheSessionStartIsLocalBeforeTheFirstSessionAndUtcAfter) {
    // In this time zone notation the sign is reversed: -3 means three hours ahead of UTC, hence
    // the 180 minutes expected below.
    ScopedTimeZone zone("<+03>-3");
    time->SetFakeNow(At("2024-05-01T10:00:00Z"));
    const auto provider = MakeProvider();
    EXPECT_EQ(provider->SessionStartTimestamp().Value().OffsetMinutes(), 180);
    // Equality compares the instant and ignores the offset, so 13:00 at +03:00 equals 10:00 UTC.
    // The later check uses EqualsExact because it must also prove that the offset is zero.
    EXPECT_EQ(provider->SessionStartTimestamp().Value(), At("2024-05-01T10:00:00Z"));

    time->SetFakeNow(At("2024-05-01T10:00:05Z"));
    std::vector<DateTimeOffset> starts;
    const auto subscription = provider->SessionStartTimestamp().Subscribe(
        [&starts](const DateTimeOffset& start) { starts.push_back(start); });
    provider->Initialize();
    // Subscribing delivers the current value at once, and Initialize delivers the second.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[1].EqualsExact(At("2024-05-01T10:00:05Z")));
    EXPECT_EQ(provider->LastSessionStartTimestamp(), At("2024-05-01T10:00:05Z"));
}

TEST_F(Sessions, EverySessionStartIsDeliveredEvenAtTheSameInstant) {
    const auto provider = MakeProvider();
    provider->Initialize();
    FrameAfter(0);
    int starts = 0;
    const auto subscription =
        provider->SessionStartTimestamp().Subscribe([&starts](const DateTimeOffset&) { ++starts; });
    FrameAfter(3600);  // the fake wall clock has not moved
    // One delivery comes from subscribing and one from the new session. Both carry the same
    // instant, so the provider must publish a start even when the value is unchanged.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(provider->SessionCount().Value(), 2);
}

struct GapCase {
    double realSeconds;
    bool startsASession;
};

class SessionGap : public Sessions, public ::testing::WithParamInterface<GapCase> {};

// The saved 3 becomes 4 at launch, so the result is 4 without a new session and 5 with one. A gap
// of a whole day still adds just one.
TEST_P(SessionGap, OnlyMoreThanTheMinimumGapStartsASession) {
    const auto provider = MakeProvider(3);
    provider->Initialize();
    FrameAfter(0);  // the watcher starts and notes the real time
    FrameAfter(1.0 / 60.0);
    FrameAfter(GetParam().realSeconds);
    EXPECT_EQ(provider->SessionCount().Value(), GetParam().startsASession ? 5 : 4);
}

// The limit itself is excluded: exactly 600 seconds continue the session, while 600.5 start a new
// one.
INSTANTIATE_TEST_SUITE_P(RealTimeBetweenFrames, SessionGap,
                         ::testing::Values(GapCase{1.0 / 60.0, false}, GapCase{599.9, false},
                                           GapCase{600.0, false}, GapCase{600.5, true},
                                           GapCase{86400.0, true}));

TEST_F(Sessions, TheGapIsRealTimeSoAPausedGameStartsASessionOnItsNextFrame) {
    const auto provider = MakeProvider();
    provider->Initialize();
    FrameAfter(0);
    engine.GetClock().SetTimeScale(0);
    // Together these frames span 900 seconds, more than the limit, but each gap is measured from
    // the frame before it and is only 300.
    for (int i = 0; i < 3; ++i) FrameAfter(300);  // 5 minutes between frames: no new session
    EXPECT_EQ(provider->SessionCount().Value(), 1);
    FrameAfter(601);
    EXPECT_EQ(provider->SessionCount().Value(), 2);
}

struct DayCase {
    const char* zone;
    const char* lastStart;  // empty: never
    const char* now;
    bool firstOfTheDay;
};

class FirstSessionOfTheDay : public Sessions, public ::testing::WithParamInterface<DayCase> {};

TEST_P(FirstSessionOfTheDay, ComparesLocalCalendarDays) {
    const auto& c = GetParam();
    ScopedTimeZone zone(c.zone);
    time->SetFakeNow(At(c.now));
    // An empty lastStart is turned into the default timestamp, the mark for no earlier session,
    // and is not parsed as a date.
    const auto provider = MakeProvider(1, *c.lastStart ? At(c.lastStart) : DateTimeOffset{});
    provider->Initialize();
    EXPECT_EQ(provider->IsFirstSessionOfTheDay(), c.firstOfTheDay);
}

// The days are compared in the case's own zone. At +02:00, for instance, 21:00 and 22:30 UTC are
// 23:00 on May 1 and 00:30 on May 2, so the session is the first of its day although both share
// one UTC date.
INSTANTIATE_TEST_SUITE_P(
    Days, FirstSessionOfTheDay,
    ::testing::Values(
        DayCase{"UTC0", "", "2024-05-01T10:00:00Z", true},  // a new saved game
        DayCase{"<+03>-3", "", "2024-05-01T10:00:00Z", true},
        DayCase{"UTC0", "2024-05-01T08:00:00Z", "2024-05-01T10:00:00Z", false},
        DayCase{"UTC0", "2024-04-30T23:50:00Z", "2024-05-01T00:05:00Z", true},
        // After local midnight, though less than a day has passed.
        DayCase{"<+02>-2", "2024-05-01T21:00:00Z", "2024-05-01T22:30:00Z", true},
        // Same local day (May 1, 20:00 and 23:00 at -05:00), different UTC days.
        DayCase{"<-05>5", "2024-05-02T01:00:00Z", "2024-05-02T04:00:00Z", false},
        // A new local day (May 2, 09:00 at -05:00) whose UTC date equals the last start's.
        DayCase{"<-05>5", "2024-05-02T01:00:00Z", "2024-05-02T14:00:00Z", true}));

TEST_F(Sessions, TwoSessionsOnOneDayThenOneAfterMidnight) {
    ScopedTimeZone zone("<+02>-2");
    time->SetFakeNow(At("2024-05-01T19:00:00Z"));  // 21:00 local
    const auto provider = MakeProvider();
    provider->Initialize();
    FrameAfter(0);
    EXPECT_TRUE(provider->IsFirstSessionOfTheDay());

    // The wall clock is moved before the frame because the new session takes its timestamp during
    // that frame. Moving it alone starts nothing; the 7200 real seconds do.
    time->SetFakeNow(At("2024-05-01T21:00:00Z"));  // 23:00 local
    FrameAfter(7200);
    EXPECT_EQ(provider->SessionCount().Value(), 2);
    EXPECT_FALSE(provider->IsFirstSessionOfTheDay());

    time->SetFakeNow(At("2024-05-01T22:10:00Z"));  // 00:10 local, the next day
    FrameAfter(4200);
    EXPECT_EQ(provider->SessionCount().Value(), 3);
    EXPECT_TRUE(provider->IsFirstSessionOfTheDay());
}

TEST_F(Sessions, SubscribersOfTheCountReadTheNewSessionsAnswers) {
    ScopedTimeZone zone("UTC0");
    time->SetFakeNow(At("2024-05-01T10:00:00Z"));
    const auto provider = MakeProvider(1, At("2024-05-01T08:00:00Z"));
    std::vector<bool> firstOfDay;
    std::vector<DateTimeOffset> lastStarts;
    // The callback asks the provider for its other answers while the count is being published, so
    // the last start and the day check must be up to date before the count changes. The first
    // entry comes from subscribing, when both dates are May 1, and the second from the launch on
    // May 2.
    const auto subscription = provider->SessionCount().Subscribe([&](const std::int32_t&) {
        firstOfDay.push_back(provider->IsFirstSessionOfTheDay());
        lastStarts.push_back(provider->LastSessionStartTimestamp());
    });
    time->SetFakeNow(At("2024-05-02T10:00:00Z"));
    provider->Initialize();
    EXPECT_EQ(firstOfDay, (std::vector<bool>{false, true}));
    EXPECT_EQ(lastStarts.back(), At("2024-05-02T10:00:00Z"));
}

TEST_F(Sessions, TheWatcherLivesInThePersistentSceneUntilDispose) {
    const auto provider = MakeProvider();
    EXPECT_EQ(provider->Handle(), nullptr);
    provider->Initialize();
    ASSERT_NE(provider->Handle(), nullptr);
    EXPECT_EQ(provider->Handle()->GetNode().Name(), "SessionSceneHandle");
    EXPECT_EQ(provider->Handle()->GetNode().GetScene(), engine.PersistentScene());
    EXPECT_EQ(provider->Handle()->MinimumTimeBetweenSessions(), TenMinutes);

    provider->Initialize();  // a second call makes no second watcher nor session
    EXPECT_EQ(provider->SessionCount().Value(), 1);
    EXPECT_EQ(engine.PersistentScene().RootNodes().size(), 1u);

    provider->Dispose();
    FrameAfter(0);
    EXPECT_EQ(provider->Handle(), nullptr);
    EXPECT_TRUE(engine.PersistentScene().RootNodes().empty());
    // An hour's gap would have started a session had the watcher still been there.
    FrameAfter(3600);
    EXPECT_EQ(provider->SessionCount().Value(), 1);
    provider->Dispose();  // nothing left to end
}

TEST_F(Sessions, DroppingAProviderRemovesItsWatcher) {
    auto provider = MakeProvider();
    provider->Initialize();
    // This drops the last owner, so the provider's destructor has to remove the watcher. It also
    // means that the watcher must not keep the provider alive.
    provider.reset();
    FrameAfter(0);
    EXPECT_TRUE(engine.PersistentScene().RootNodes().empty());
}

TEST(SessionProviderArguments, NeedATimeProviderAndAnEngine) {
    auto time = std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<Platform::Engine::EngineHandle> gone;
    {
        Platform::Engine::Engine engine;
        EXPECT_EQ(
            NullArgumentOf([&] { SessionProvider(0, {}, TenMinutes, nullptr, engine.Handle()); }),
            "timeProvider");
        EXPECT_EQ(NullArgumentOf([&] { SessionProvider(0, {}, TenMinutes, time, nullptr); }),
                  "engine");
        // The handle outlives its engine. The constructor accepts it, since it is not null, and
        // Initialize then throws before counting a session, so the count stays 0.
        gone = engine.Handle();
    }
    SessionProvider provider(0, {}, TenMinutes, time, gone);
    EXPECT_THROW_MESSAGE(provider.Initialize(), Platform::InvalidOperationException,
                         "No engine is running");
    EXPECT_EQ(provider.SessionCount().Value(), 0);
}

// The watcher goes into the engine the provider was given, not into whichever engine is current.
TEST(SessionProviderArguments, WatchTheGivenEngine) {
    Platform::Engine::Engine given;
    // A second engine, made after the first, so that a provider looking for the engine by itself
    // could be caught using the wrong one.
    Platform::Engine::Engine current;
    SessionProvider provider(0, {}, TenMinutes, std::make_shared<TimeProviders::FakeTimeProvider>(),
                             given.Handle());
    provider.Initialize();
    EXPECT_EQ(given.PersistentScene().RootNodes().size(), 1u);
    EXPECT_TRUE(current.PersistentScene().RootNodes().empty());
    provider.Dispose();
}

TEST(SessionProviderHolder, HoldsTheProviderBoundAsISessionProvider) {
    auto asset = ReactiveAssets::LoadAsset<SessionProviderReactiveAsset>("");
    auto container = std::make_shared<Bootstrapping::BootstrappingContainer>(
        Bootstrapping::BootstrappingContainer::AssetList{asset});
    Platform::Engine::Engine engine;
    const auto provider = std::make_shared<SessionProvider>(
        0, DateTimeOffset{}, TenMinutes, std::make_shared<TimeProviders::FakeTimeProvider>(),
        engine.Handle());
    // The asset is in the container before anything is bound. Binding under the interface must
    // then fill it with this same object, which the comparison of addresses proves.
    container->Bind<ISessionProvider>(provider);
    EXPECT_EQ(asset->Value().get(), provider.get());
}

}  // namespace
}  // namespace Qor::SessionManagement
