/*
 * Runs a MediationAdProvider and the BootstrapAdMediation start-up against two kits, inside an
 * engine stepped a quarter of a second per frame. FailingKit fails each load at once and can be
 * told to throw from Initialize or from a show, while LocalAdNetwork plays scripted outcomes over
 * time. The tests follow a load or show from the provider into the kit and back through the kit's
 * events to the result task, the observables and the logs. The provider acts on load failures in a
 * later frame, so tests run frames before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AdMediation/BootstrapAdMediation.h"
#include "common/AdMediation/MediationAdProvider.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Ads/LocalAdNetwork.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/Assertions.h"

namespace Qor::AdMediationAdapters {
namespace {

using Ads::IRewardedAd;
using Platform::Kits::Ads::ErrorCode;
using Platform::Kits::Ads::ErrorInfo;
using Platform::Kits::Ads::LocalAdNetwork;
using Platform::Kits::Ads::LocalShowOutcome;
using ShowResult = IRewardedAd::ShowResult;

// A kit whose loads fail at once, inside the call, and that writes down when it was asked.
class FailingKit final : public Platform::Kits::Ads::AdMediationKit {
public:
    // Keeps a reference to the engine to read its time, so the engine has to outlive the kit. The
    // fixture owns the engine and each test owns its kit, which gives that order.
    explicit FailingKit(Platform::Engine::Engine& engine) : engine(engine) {}
    void SetUserId(const std::string& id) override { userId = id; }
    void Initialize() override {
        ++initializeCalls;
        // The report comes before the throw, so with both flags set a listener would hear success
        // first and then see the call fail.
        if (reportInsideInitialize) Initialized.Raise();
        if (failInitialize) throw Platform::InvalidOperationException("no network adapters");
    }
    bool IsInitialized() const override { return true; }
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void LoadRewardedAd(const std::string& adId) override {
        // The time is noted before the event is raised, so the list stays in order even if a
        // listener were to load again from inside the event.
        loadTimes.push_back(engine.Handle()->Time());
        RewardedAdLoadFailed.Raise(adId,
                                   ErrorInfo{ErrorCode::NoFill, "No Fill", "no network had one"});
    }
    void ShowRewardedAd(const std::string&, const std::string&) override {
        // Without the flag a show does nothing and raises no event, so its result would stay
        // pending.
        if (failShow) throw Platform::InvalidOperationException("the kit is not initialised");
    }

    Platform::Engine::Engine& engine;
    std::string userId;
    std::vector<double> loadTimes;
    int initializeCalls = 0;
    bool reportInsideInitialize = false;
    bool failInitialize = false;
    bool failShow = false;
};

class MediationAdProviderTest : public ::testing::Test {
protected:
    // Initialize is called here, so the provider a test receives has already put its handlers on
    // the kit's events.
    std::shared_ptr<MediationAdProvider> Make(
        std::shared_ptr<Platform::Kits::Ads::AdMediationKit> kit) {
        auto provider = std::make_shared<MediationAdProvider>(
            std::move(kit), crashLog, engine.Loop().Dispatcher(), engine.Handle());
        provider->Initialize();
        return provider;
    }
    // A quarter of a second is exact in binary floating point, so sums of frame times can be
    // compared with == and no tolerance.
    void Frames(int count) { engine.RunFrames(count, 0.25f); }

    Platform::LogCapture log;
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    std::shared_ptr<Platform::Kits::CrashReporting::RecordingCrashReporter> crashLog =
        std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>();
};

TEST_F(MediationAdProviderTest, FailedLoadsAreRetriedAfterPausesThatDoubleUpToAMinute) {
    const auto kit = std::make_shared<FailingKit>(engine);
    const auto provider = Make(kit);
    provider->LoadRewardedAd("U");
    // Eight loads are the first one and seven retries. The pauses add up to 190 s and the seven
    // handling frames to 1.75 s, about 767 frames, so the limit of 4000 is reached only if the
    // retries stop.
    engine.RunUntil([&] { return kit->loadTimes.size() == 8; }, 0.25f, 4000);
    std::vector<double> pauses;
    // Each failure is handled at the start of the frame after it (0.25 s later).
    for (std::size_t i = 1; i < kit->loadTimes.size(); ++i)
        pauses.push_back(kit->loadTimes[i] - kit->loadTimes[i - 1] - 0.25);
    // The pause is two to the power of the failure count, with the exponent held at six: the third
    // failure waits 8 s, the sixth and the seventh both 64 s.
    EXPECT_EQ(pauses, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    const auto errors = log.Messages(Platform::LogLevel::Error);
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors.front(),
              "Ad U failed to load for 3 attempts! NoFill, No Fill, no network had one");
    EXPECT_EQ(errors[1], "Ad U failed to load for 4 attempts! NoFill, No Fill, no network had one");
    // The first two failures are not logged as errors. The eighth is raised in the load that ends
    // RunUntil, and no later frame runs to handle it.
    EXPECT_EQ(errors.size(), 5u);  // the 3rd to the 7th failure
}

TEST_F(MediationAdProviderTest, AFreshLoadStartsTheFailureCountAgain) {
    const auto kit = std::make_shared<FailingKit>(engine);
    const auto provider = Make(kit);
    provider->LoadRewardedAd("U");
    engine.RunUntil([&] { return provider->LoadRetryCount("U") == 2; }, 0.25f, 400);
    provider->LoadRewardedAd("U");
    // The count is back to 0 within the call. The new load has failed too, but that is handled in
    // the next frame and gives 1, where a kept count would have given 3.
    EXPECT_EQ(provider->LoadRetryCount("U"), 0);
    Frames(1);
    EXPECT_EQ(provider->LoadRetryCount("U"), 1);
}

TEST_F(MediationAdProviderTest, DisposeStopsTheReloadPausesAndTheHandlers) {
    const auto kit = std::make_shared<FailingKit>(engine);
    const auto provider = Make(kit);
    EXPECT_EQ(kit->RewardedAdHidden.Count(), 1u);
    provider->LoadRewardedAd("U");
    Frames(2);  // the failure is handled: a reload waits 2 s
    provider->Dispose();
    // 400 frames are 100 s, far beyond the 2 s pause, so a reload that survived Dispose would show
    // up as a second load time.
    Frames(400);
    EXPECT_EQ(kit->loadTimes.size(), 1u);
    EXPECT_EQ(kit->RewardedAdLoadFailed.Count(), 0u);
    EXPECT_EQ(kit->RewardedAdReceivedReward.Count(), 0u);
}

// One row of the outcome table. `name` becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores. `crashLines` is the whole expected crash log: an empty
// list means that nothing may be written.
struct ShowCase {
    const char* name;
    LocalShowOutcome outcome;
    ShowResult result;
    std::vector<std::string> crashLines;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one of the fixture.
class MediationShowTest : public MediationAdProviderTest,
                          public ::testing::WithParamInterface<ShowCase> {};

TEST_P(MediationShowTest, TheKitsCallbacksGiveOneResultPerShow) {
    Platform::Kits::Ads::LocalAdNetworkSettings settings;
    settings.LoadSeconds = 0.25;
    settings.ShowSeconds = 1;
    const auto network = std::make_shared<LocalAdNetwork>(settings);
    const auto provider = Make(network);
    std::vector<std::string> shown;
    std::vector<double> revenues;
    auto shownWatch =
        provider->OnAdShown().Subscribe([&](const std::string& p) { shown.push_back(p); });
    auto revenueWatch = provider->OnRevenuePaid().Subscribe([&](const Ads::RevenuePaidData& d) {
        EXPECT_EQ(d.Currency, "USD");
        EXPECT_EQ(d.AdUnitId, "U");
        EXPECT_EQ(d.AdNetwork, "LocalAdNetwork");
        revenues.push_back(d.Revenue);
    });
    provider->LoadRewardedAd("U");
    // The load takes 0.25 s, one frame; the second frame leaves time for the result to be handled.
    Frames(2);
    ASSERT_TRUE(provider->IsRewardedAdReady("U"));
    network->ScriptShows("U", {GetParam().outcome});
    auto result = provider->ShowRewardedAd("U", "InstantIncome");
    // The flag is up as soon as the call returns, before any frame has run.
    EXPECT_TRUE(provider->IsWatchingAd()->Value());
    engine.RunUntil([&] { return result.IsCompleted(); }, 0.25f, 100);
    EXPECT_EQ(result.Result(), GetParam().result);
    EXPECT_FALSE(provider->IsWatchingAd()->Value());
    // The placement is reported once in all four outcomes, even when the ad could not be
    // displayed.
    EXPECT_EQ(shown, (std::vector<std::string>{"InstantIncome"}));
    // Revenue follows the display, not the reward: HiddenOnly ends as a failure and is still paid
    // once.
    EXPECT_EQ(revenues.size(), GetParam().outcome == LocalShowOutcome::DisplayFailed ? 0u : 1u);
    Frames(4);  // a late hidden callback completes nothing
    EXPECT_EQ(crashLog->Lines(), GetParam().crashLines);
    EXPECT_EQ(shown.size(), 1u);
}

// The second row is why a hidden event cannot settle a show at once: the reward may still follow
// in the same frame and make it a success. Hidden without a reward is a failure, but just the
// display failure reaches the crash log.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MediationShowTest,
    ::testing::Values(
        ShowCase{"RewardThenHidden", LocalShowOutcome::RewardThenHidden, ShowResult::Success, {}},
        ShowCase{"HiddenThenRewardInOneFrame",
                 LocalShowOutcome::HiddenThenReward,
                 ShowResult::Success,
                 {}},
        ShowCase{"HiddenOnly", LocalShowOutcome::HiddenOnly, ShowResult::Failure, {}},
        ShowCase{"DisplayFailed",
                 LocalShowOutcome::DisplayFailed,
                 ShowResult::Failure,
                 {"Ad U failed to display: DisplayFailed, The advertisement could not play"}}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST_F(MediationAdProviderTest, ADisplayFailureOfOneUnitDoesNotSpoilAnotherUnitsReward) {
    Platform::Kits::Ads::LocalAdNetworkSettings settings;
    settings.LoadSeconds = 0.25;
    settings.ShowSeconds = 1;
    const auto network = std::make_shared<LocalAdNetwork>(settings);
    const auto provider = Make(network);
    provider->LoadRewardedAd("A");
    // Both units are loaded before A fails, so any failure state that A left in the provider would
    // be there when B is shown.
    provider->LoadRewardedAd("B");
    Frames(2);
    network->ScriptShows("A", {LocalShowOutcome::DisplayFailed});
    auto failed = provider->ShowRewardedAd("A", "P");
    engine.RunUntil([&] { return failed.IsCompleted(); }, 0.25f, 100);
    EXPECT_EQ(failed.Result(), ShowResult::Failure);
    auto rewarded = provider->ShowRewardedAd("B", "P");
    engine.RunUntil([&] { return rewarded.IsCompleted(); }, 0.25f, 100);
    EXPECT_EQ(rewarded.Result(), ShowResult::Success);
}

TEST_F(MediationAdProviderTest, ASecondShowOfAPendingUnitFailsAndTheFirstGoesOn) {
    const auto network = std::make_shared<LocalAdNetwork>();
    const auto provider = Make(network);
    provider->LoadRewardedAd("U");
    // The network has its default settings here, so the test waits for readiness instead of
    // counting frames.
    engine.RunUntil([&] { return provider->IsRewardedAdReady("U"); }, 0.25f, 100);
    auto first = provider->ShowRewardedAd("U", "P");
    // The exception leaves the call itself and is not carried by a returned task. Pending shows
    // are kept by unit id, so the refused call must not replace or end the first one's entry.
    EXPECT_THROW_MESSAGE(auto second = provider->ShowRewardedAd("U", "P"),
                         Platform::ArgumentException,
                         "An item with the same key has already been added. Key: U");
    engine.RunUntil([&] { return first.IsCompleted(); }, 0.25f, 100);
    EXPECT_EQ(first.Result(), ShowResult::Success);
    EXPECT_FALSE(provider->IsWatchingAd()->Value());
}

TEST_F(MediationAdProviderTest, AShowTheKitRefusesLeavesNothingPending) {
    const auto kit = std::make_shared<FailingKit>(engine);
    kit->failShow = true;
    const auto provider = Make(kit);
    // The second attempt is the real check: an entry left over from the first would make it throw
    // the duplicate key error instead of the kit's own message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW_MESSAGE(auto shown = provider->ShowRewardedAd("U", "P"),
                             Platform::InvalidOperationException, "the kit is not initialised");
        EXPECT_FALSE(provider->IsWatchingAd()->Value());
    }
}

TEST_F(MediationAdProviderTest, AProviderThatGoesAwayEndsItsPendingShowCanceled) {
    const auto network = std::make_shared<LocalAdNetwork>();
    auto provider = Make(network);
    provider->LoadRewardedAd("U");
    engine.RunUntil([&] { return provider->IsRewardedAdReady("U"); }, 0.25f, 100);
    auto shown = provider->ShowRewardedAd("U", "P");
    // Drops the last owner without calling Dispose, so destruction alone has to end the pending
    // task and take the handlers off the kit.
    provider.reset();
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(network->RewardedAdHidden.Count(), 0u);
    Frames(30);  // the network's late callbacks reach nobody
}

// --- start-up ---

class BootstrapAdMediationTest : public MediationAdProviderTest {
protected:
    // The id is bound under the same tag that the tests pass to BootstrapAdMediation, which is how
    // the run finds it.
    BootstrapAdMediationTest() { container->Bind<std::string>("user-7", "SDKUserId"); }
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> container =
        std::make_shared<Qor::Bootstrapping::BootstrappingContainer>();
};

TEST_F(BootstrapAdMediationTest, GivesTheUserIdAndCompletesWhenTheKitReports) {
    const auto network = std::make_shared<LocalAdNetwork>();
    container->Bind<Platform::Kits::Ads::AdMediationKit>(network);
    const auto bootstrapper = std::make_shared<BootstrapAdMediation>("SDKUserId");
    auto run = bootstrapper->Run(container, {});
    EXPECT_FALSE(run.IsCompleted());
    // The kit has the user id before it reports that it is initialized, while the run is still
    // waiting.
    EXPECT_EQ(network->UserId(), "user-7");
    Frames(1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(network->Initialized.Count(), 0u);
}

TEST_F(BootstrapAdMediationTest, AKitThatReportsInsideInitializeIsHeard) {
    const auto kit = std::make_shared<FailingKit>(engine);
    kit->reportInsideInitialize = true;
    container->Bind<Platform::Kits::Ads::AdMediationKit>(kit);
    auto run = std::make_shared<BootstrapAdMediation>("SDKUserId")->Run(container, {});
    // Completed without a single frame. The run has to listen before it calls Initialize, or it
    // would miss this report and wait for ever.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(BootstrapAdMediationTest, AFailingKitFailsTheRunWithItsMessage) {
    const auto kit = std::make_shared<FailingKit>(engine);
    kit->failInitialize = true;
    container->Bind<Platform::Kits::Ads::AdMediationKit>(kit);
    auto run = std::make_shared<BootstrapAdMediation>("SDKUserId")->Run(container, {});
    ASSERT_TRUE(run.IsFaulted());
    const std::string message = Platform::MessageOf(run.Exception());
    // rfind with position 0 tests for a prefix, so what follows the line break in the message is
    // left open.
    EXPECT_EQ(
        message.rfind("Could not initialize ad mediation provider: no network adapters \n ", 0), 0u)
        << message;
    // The listener is taken off when Initialize throws as well, not just after a report.
    EXPECT_EQ(kit->Initialized.Count(), 0u);
}

TEST_F(BootstrapAdMediationTest, ACanceledRunIgnoresALateReport) {
    const auto network = std::make_shared<LocalAdNetwork>();
    container->Bind<Platform::Kits::Ads::AdMediationKit>(network);
    Platform::Tasks::CancellationSource cancel;
    auto run = std::make_shared<BootstrapAdMediation>("SDKUserId")->Run(container, cancel.Token());
    cancel.Cancel();
    Frames(1);
    EXPECT_FALSE(run.IsCompletedSuccessfully());
    // Shows that the kit did finish after the cancel, so its report really came late and the run
    // ignored it.
    EXPECT_TRUE(network->IsInitialized());
}

}  // namespace
}  // namespace Qor::AdMediationAdapters
