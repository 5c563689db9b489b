/*
 * Checks how time spent away becomes soft currency. The fixture sets a fake time relative to the
 * last claim, creates the controller and runs engine frames; on the tenth frame, or when the
 * session count changes later, the controller compares the time away with its limits and may open
 * the pop-up. The pending reward is then paid by a claim, or doubled by an advertisement whose
 * outcome the test decides. Time, sessions, pop-up and advertisement are fakes, while the
 * inventory that receives the coins is the real one.
 */
#include "project/Domain/IdleIncome/IdleIncomeController.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "common/Inventory/Inventory.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::IdleIncome {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using ShowResult = Ads::IRewardedAd::ShowResult;

class Sessions final : public SessionManagement::ISessionProvider {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SessionCount() override { return count; }
    Platform::Rx::IReadOnlyReactiveProperty<DateTimeOffset>& SessionStartTimestamp() override {
        return start;
    }
    bool IsFirstSessionOfTheDay() const override { return false; }
    Platform::Rx::ReactiveProperty<std::int32_t> count{1};
    Platform::Rx::ReactiveProperty<DateTimeOffset> start;
};

class PopUp final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override { ++unloads; }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    int loads = 0;
    int unloads = 0;
    std::shared_ptr<SceneManagement::IScene> scene;
};

class Ad final : public Ads::IRewardedAd {
public:
    const std::string& Name() const override { return name; }
    Platform::Tasks::Task<ShowResult> Show() override { return Show(nullptr); }
    Platform::Tasks::Task<ShowResult> Show(ParametersPointer) override {
        // The task stays open until End is called, which lets a test change the time while the
        // advertisement is showing.
        pending.emplace_back();
        return pending.back().Task();
    }
    Platform::Rx::Observable<ParametersPointer> OnSuccess() override { return onSuccess; }
    void Dispose() override {}
    // Ends the oldest pending show and needs at least one, as front on an empty deque is
    // undefined. The entry is removed before its result is set, so code that continues from the
    // result finds the queue already up to date.
    void End(ShowResult result) {
        auto show = pending.front();
        pending.pop_front();
        show.SetResult(result);
    }
    std::deque<Platform::Tasks::CompletionSource<ShowResult>> pending;
    std::string name = "DoubleIdleIncome";
    Platform::Rx::Subject<ParametersPointer> onSuccess;
};

const DateTimeOffset Claimed = DateTimeOffset::Parse("2024-05-01T00:00:00Z");

struct Idle : ::testing::Test {
    // Call Away first when the absence matters for the first check. The configuration takes the
    // maximum before the minimum, the reverse of the parameters here.
    void Make(float minSeconds, float maxSeconds, double rate) {
        perSecond->Set(BigDouble(rate));
        controller = std::make_shared<IdleIncomeController>(
            time, sessions, popUp,
            std::make_shared<const IdleIncomeConfig>(IdleIncomeConfig{maxSeconds, minSeconds}),
            inventory, Claimed, ad, perSecond, engine.Handle());
        controller->Initialize();
    }
    // Counts from Claimed and not from the previous call, so a second call replaces the first
    // span.
    void Away(TimeSpan span) { time->SetFakeNow(Claimed + span); }
    BigDouble Coins() { return inventory->GetItemAmount("soft-currency").Value(); }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the
    // controller that was given its handle.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<Sessions> sessions = std::make_shared<Sessions>();
    std::shared_ptr<PopUp> popUp = std::make_shared<PopUp>();
    std::shared_ptr<Ad> ad = std::make_shared<Ad>();
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<BigDouble>> perSecond =
        std::make_shared<Platform::Rx::ReactiveProperty<BigDouble>>();
    std::shared_ptr<IdleIncomeController> controller;
};

// Ten hours are cut to 7200 seconds, and 7200 * 3 = 21600. The claim time still moves by the full
// ten hours when the pop-up opens, so the eight hours above the cap are not paid later.
TEST_F(Idle, TenHoursCappedToTwoGiveTheRateTimesTwoHoursAfterTenFrames) {
    Away(TimeSpan::FromHours(10));
    Make(60, 7200, 3);
    engine.RunFrames(9);
    EXPECT_EQ(popUp->loads, 0);
    engine.RunFrames(1);
    EXPECT_EQ(popUp->loads, 1);
    EXPECT_EQ(controller->CurrentIdleTime(), TimeSpan::FromHours(2));
    EXPECT_EQ(controller->LastIdleReward(), BigDouble(21600));
    EXPECT_EQ(controller->LastClaimedTime().Value(), Claimed + TimeSpan::FromHours(10));
    controller->ClaimIdleReward();
    EXPECT_EQ(Coins(), BigDouble(21600));
    EXPECT_EQ(popUp->unloads, 1);
    EXPECT_EQ(controller->LastIdleReward(), BigDouble(0));
}

// The failed show leaves the pop-up and its reward in place, which is why a second attempt can pay
// 2 * 21600 = 43200.
TEST_F(Idle, AWatchedAdvertisementPaysTwiceTheRewardAndAFailedOnePaysNothing) {
    Away(TimeSpan::FromHours(10));
    Make(60, 7200, 3);
    engine.RunFrames(10);
    auto failed = controller->WatchDoubleIncomeAd();
    ad->End(ShowResult::Failure);
    EXPECT_FALSE(failed.Result());
    EXPECT_TRUE(controller->IsPopUpLoaded());
    EXPECT_EQ(Coins(), BigDouble(0));
    auto watched = controller->WatchDoubleIncomeAd();
    Away(TimeSpan::FromHours(10) + TimeSpan::FromMinutes(1));
    ad->End(ShowResult::Success);
    EXPECT_TRUE(watched.Result());
    EXPECT_EQ(Coins(), BigDouble(43200));
    EXPECT_FALSE(controller->IsPopUpLoaded());
    // The time the pop-up stayed open is not paid later.
    EXPECT_EQ(controller->LastClaimedTime().Value(),
              Claimed + TimeSpan::FromHours(10) + TimeSpan::FromMinutes(1));
}

TEST_F(Idle, WithoutAnOpenPopUpClaimingAndDoublingFail) {
    Make(60, 7200, 3);
    engine.RunFrames(10);
    // Result is read inside the checked expression, so a failure carried by the task counts as
    // well as one thrown by the call.
    EXPECT_THROW_MESSAGE(controller->WatchDoubleIncomeAd().Result(),
                         Platform::InvalidOperationException, "Idle pop up is not loaded");
    EXPECT_THROW_MESSAGE(controller->ClaimIdleReward(), Platform::InvalidOperationException,
                         "Idle pop up is not loaded");
    EXPECT_EQ(Coins(), BigDouble(0));
}

// 30 seconds are below the minimum of 60, so nothing is paid and the claim time stays. At the next
// session the full 90 seconds count: 90 * 3 = 270. The new session count triggers that check at
// once, without further frames.
TEST_F(Idle, AShortAbsenceKeepsTheClaimTimeSoTheAwayTimeGrows) {
    Away(TimeSpan::FromSeconds(30));
    Make(60, 7200, 3);
    engine.RunFrames(10);
    EXPECT_EQ(popUp->loads, 0);
    EXPECT_EQ(controller->LastClaimedTime().Value(), Claimed);
    Away(TimeSpan::FromSeconds(90));
    sessions->count.Set(2);
    EXPECT_EQ(popUp->loads, 1);
    EXPECT_EQ(controller->LastIdleReward(), BigDouble(270));
}

// The absence is long enough but worth nothing. Moving the claim time means these five hours are
// not paid at a rate that rises later.
TEST_F(Idle, ARateOfZeroOpensNothingButMovesTheClaimTime) {
    Away(TimeSpan::FromHours(5));
    Make(60, 7200, 0);
    engine.RunFrames(10);
    EXPECT_EQ(popUp->loads, 0);
    EXPECT_EQ(controller->LastClaimedTime().Value(), Claimed + TimeSpan::FromHours(5));
}

// The reward stays at one hour, 3600 * 1, although three hours have passed by the second session;
// a new check must not overwrite a reward still waiting to be claimed.
TEST_F(Idle, ANewSessionWhileThePopUpIsOpenChangesNothing) {
    Away(TimeSpan::FromHours(1));
    Make(60, 7200, 1);
    engine.RunFrames(10);
    ASSERT_EQ(popUp->loads, 1);
    Away(TimeSpan::FromHours(3));
    sessions->count.Set(2);
    EXPECT_EQ(popUp->loads, 1);
    EXPECT_EQ(controller->LastIdleReward(), BigDouble(3600));
    EXPECT_EQ(controller->CurrentIdleTime(), TimeSpan::FromHours(1));
}

// The hour away would be enough to open the pop-up at the new session, so zero loads shows that
// the controller no longer follows the session count.
TEST_F(Idle, DisposeEndsTheSessionChecks) {
    Away(TimeSpan::FromSeconds(30));
    Make(60, 7200, 1);
    engine.RunFrames(10);
    controller->Dispose();
    Away(TimeSpan::FromHours(1));
    sessions->count.Set(2);
    EXPECT_EQ(popUp->loads, 0);
}

}  // namespace
}  // namespace Qor::Falvenor::IdleIncome
