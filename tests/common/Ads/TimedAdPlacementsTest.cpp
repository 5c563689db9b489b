/*
 * Runs a manager that waits, makes one offer active for its set time, ends it and waits again, and
 * checks which offer is picked, when, and what cuts its time short. Time passes only as the tests
 * run engine frames, 0.25 s each, so every expectation can be counted in frames. The manager
 * publishes the active offer, or null between offers, and the tests steer it through the enabled
 * and tick flags, a scripted random source and offers whose answers are plain fields. Watching or
 * closing an offer acts on the offer itself, and the manager takes note of it in the next frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Ads/TimedAdPlacements/TimedAdPlacement.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/common/Ads/AdsTestSupport.h"

namespace Qor::TimedAdPlacements {
namespace {

using Ads::IRewardedAd;
using Ads::Testing::ScriptedAd;
using Ads::Testing::ScriptedRandom;
using Platform::TimeSpan;
using ShowResult = IRewardedAd::ShowResult;

class TestOffer final : public TimedAdPlacement {
public:
    // The base class is initialised first and takes a copy of the pointer. Only then is the
    // parameter moved into the member, so both hold the same ad.
    TestOffer(std::shared_ptr<ScriptedAd> ad, std::string name, std::int32_t priority = 0,
              float seconds = 1.0f)
        : TimedAdPlacement(ad),
          ad(std::move(ad)),
          name(std::move(name)),
          priority(priority),
          seconds(seconds) {}
    bool CanBeActivated() override { return canBeActivated; }
    float ActiveTimeInSeconds() override { return seconds; }
    std::int32_t ShowPriority() override { return priority; }
    void StartRewards() override { ++started; }

    std::shared_ptr<ScriptedAd> ad;
    std::string name;
    std::int32_t priority;
    float seconds;
    bool canBeActivated = true;
    // Counts activations, while the field below counts successful watches, so a test can tell an
    // offer that was merely shown from one that paid out.
    int started = 0;
    int rewarded = 0;

protected:
    void OnSuccessfulWatch() override { ++rewarded; }
};

class TimedAdPlacementsTest : public ::testing::Test {
protected:
    // The default of 1 s is four frames, short enough for several offers to come and go within one
    // test.
    std::shared_ptr<TestOffer> Offer(std::string name, std::int32_t priority = 0,
                                     float seconds = 1.0f) {
        return std::make_shared<TestOffer>(std::make_shared<ScriptedAd>(), std::move(name),
                                           priority, seconds);
    }
    // The first range of the config is the wait before the first offer and the second is the pause
    // between offers. With both at zero, a wait is over at the next frame.
    std::shared_ptr<TimedAdPlacementManager> Manager(
        std::vector<std::shared_ptr<ITimedAdPlacement>> offers,
        TimedAdPlacementManagerConfig config = {{0, 0}, {0, 0}}) {
        auto manager = std::make_shared<TimedAdPlacementManager>(config, std::move(offers), enabled,
                                                                 tick, random, engine.Handle());
        manager->Initialize();
        return manager;
    }
    // The names of the offers made active, one per active period, over `frames` frames.
    std::vector<std::string> ActivePeriods(TimedAdPlacementManager& manager, int frames) {
        // Null values are skipped but still separate two periods, so an offer that returns
        // straight after itself is listed twice. An offer already active on subscribing would be
        // listed too. The cast to a reference throws if the manager holds anything other than a
        // TestOffer.
        std::vector<std::string> names;
        auto watch = manager.ActiveTimedAd().Subscribe(
            [&names](const std::shared_ptr<ITimedAdPlacement>& offer) {
                if (offer) names.push_back(dynamic_cast<TestOffer&>(*offer).name);
            });
        engine.RunFrames(frames, 0.25f);
        watch.Dispose();
        return names;
    }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> enabled =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    // True lets the active offer count down and false freezes it, as while an advertisement is
    // playing.
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> tick =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
};

TEST_F(TimedAdPlacementsTest, AWatchRewardsBeforeItSignalsAndAFailedWatchChangesNothing) {
    const auto offer = Offer("a");
    std::vector<std::string> order;
    auto watched = offer->OnAdWatched().Subscribe([&](const Platform::Rx::Unit&) {
        order.push_back("watched after " + std::to_string(offer->rewarded) + " rewards");
    });
    // Used up one per Watch(), the failure first.
    offer->ad->results = {ShowResult::Failure, ShowResult::Success};
    EXPECT_FALSE(offer->Watch().Result());
    EXPECT_TRUE(offer->Watch().Result());
    // The text is built when the signal arrives, so "1 rewards" proves that the reward was given
    // before it. The failed watch leaves no line.
    EXPECT_EQ(order, (std::vector<std::string>{"watched after 1 rewards"}));
    int closed = 0;
    auto close = offer->OnAdClosed().Subscribe([&](const Platform::Rx::Unit&) { ++closed; });
    offer->Close();
    EXPECT_EQ(closed, 1);
}

TEST_F(TimedAdPlacementsTest, ANoDelayRangePicksTheFirstOfferWithinAFrameAndStartsIt) {
    const auto offer = Offer("a", 0, 60.0f);
    const auto manager = Manager({offer});
    // Initialize() alone activates nothing, even with a delay of zero. The pick needs a frame.
    EXPECT_EQ(manager->ActiveTimedAd().Value(), nullptr);
    engine.RunFrames(1, 0.25f);
    EXPECT_EQ(manager->ActiveTimedAd().Value(), offer);
    EXPECT_EQ(offer->started, 1);
    EXPECT_EQ(manager->TotalActiveTime(), TimeSpan::FromSeconds(60));
}

// By priority alone "high" would win each time, 5 against 0. As the offer shown last is passed
// over while another is available, the two take turns.
TEST_F(TimedAdPlacementsTest, TheHighestPriorityWinsButTheLastOfferIsSkippedWhileAnotherCanBe) {
    const auto low = Offer("low", 0);
    const auto high = Offer("high", 5);
    const auto manager = Manager({low, high});
    // Each offer lasts 1 s (4 frames) and ends in the frame after; the pause is 0.
    EXPECT_EQ(ActivePeriods(*manager, 30),
              (std::vector<std::string>{"high", "low", "high", "low", "high", "low"}));
}

TEST_F(TimedAdPlacementsTest, OneOfferReturnsAfterEveryPauseAndEqualOffersAlternate) {
    // An offer of 1 s is active for 5 frames of 0.25 s (the frame it starts in, four to count
    // down), and the pause of 0 s ends at the next frame: a new period every 5 frames.
    const auto only = Offer("only");
    const auto single = Manager({only});
    // Periods begin at frames 1, 6 and 11, so 12 frames hold three of them.
    EXPECT_EQ(ActivePeriods(*single, 12), (std::vector<std::string>{"only", "only", "only"}));
    // Both managers run in the same engine, so the first is stopped before the second begins.
    single->Dispose();
    const auto a = Offer("a");
    const auto b = Offer("b");
    random->values = {0.9f, 0.1f};  // the first pick draws a 0.9 and b 0.1: b comes first
    const auto pair = Manager({a, b});
    // Periods begin at frames 1, 6, 11 and 16. After the first draw the order no longer hangs on
    // chance, since the offer shown last is passed over.
    EXPECT_EQ(ActivePeriods(*pair, 18), (std::vector<std::string>{"b", "a", "b", "a"}));
}

TEST_F(TimedAdPlacementsTest, TheCountdownPausesWhileWatchingAndASuccessfulWatchEndsTheOffer) {
    const auto offer = Offer("a", 0, 60.0f);
    const auto manager = Manager({offer});
    engine.RunFrames(1, 0.25f);
    engine.RunFrames(2, 0.25f);
    // The frame that starts the offer takes nothing off. The two after it take 0.5 s from the 60
    // s.
    EXPECT_EQ(manager->ActiveTimeLeft(), TimeSpan::FromSeconds(59.5));
    auto watch = offer->Watch();
    tick->Set(false);  // the provider reports an advertisement playing
    // These 2 s pass without being counted, so the remaining time is the same before and after.
    engine.RunFrames(8, 0.25f);
    EXPECT_EQ(manager->ActiveTimeLeft(), TimeSpan::FromSeconds(59.5));
    tick->Set(true);
    offer->ad->End(ShowResult::Success);
    // The successful watch does not clear the offer at once. The manager does so in the next
    // frame, and the time left then drops to zero although 59.5 s remained.
    EXPECT_EQ(manager->ActiveTimedAd().Value(), offer);
    engine.RunFrames(1, 0.25f);
    EXPECT_EQ(manager->ActiveTimedAd().Value(), nullptr);
    EXPECT_EQ(manager->ActiveTimeLeft(), TimeSpan::Zero);
    EXPECT_EQ(offer->rewarded, 1);
}

TEST_F(TimedAdPlacementsTest, ClosingEndsTheOfferInTheNextFrameWithoutAReward) {
    const auto offer = Offer("a", 0, 60.0f);
    const auto manager = Manager({offer});
    engine.RunFrames(1, 0.25f);
    offer->Close();
    engine.RunFrames(1, 0.25f);
    EXPECT_EQ(manager->ActiveTimedAd().Value(), nullptr);
    EXPECT_EQ(offer->rewarded, 0);
}

// A refusal is not remembered and costs no new pause: the offer is asked again in the next frame,
// so a change in its answer takes effect there.
TEST_F(TimedAdPlacementsTest, OffersThatCannotBeActivatedAreTriedEveryFrame) {
    const auto offer = Offer("a");
    offer->canBeActivated = false;
    const auto manager = Manager({offer});
    engine.RunFrames(5, 0.25f);
    EXPECT_EQ(manager->ActiveTimedAd().Value(), nullptr);
    offer->canBeActivated = true;
    engine.RunFrames(1, 0.25f);
    EXPECT_EQ(manager->ActiveTimedAd().Value(), offer);
}

TEST_F(TimedAdPlacementsTest, TheDelaysAreDrawnFromTheirRangesAndANewPauseRangeAppliesNext) {
    const auto offer = Offer("a");
    const auto manager = Manager({offer}, {{2, 3}, {10, 20}});
    EXPECT_EQ(manager->AdFrequencyRangeInSeconds(), (SecondsRange{10, 20}));
    // Set before the first pause is drawn, so that pause already uses 1 to 4 and the configured 10
    // to 20 is never asked for.
    manager->SetAdFrequencyRangeInSeconds({1, 4});
    // These 5 s cover the first delay, at most 3 s, and the 1 s offer, so the draw for the pause
    // has been made by the end.
    engine.RunFrames(20, 0.25f);
    ASSERT_GE(random->ranges.size(), 2u);
    EXPECT_EQ(random->ranges[0], (std::pair<float, float>{2, 3}));
    EXPECT_EQ(random->ranges[1], (std::pair<float, float>{1, 4}));
}

TEST_F(TimedAdPlacementsTest, DisablingAndDisposingEndTheCycleWithNoActiveOffer) {
    const auto offer = Offer("a", 0, 60.0f);
    const auto manager = Manager({offer});
    engine.RunFrames(1, 0.25f);
    enabled->Set(false);
    // Unlike closing or watching, disabling clears the offer within Set(), with no frame in
    // between.
    EXPECT_EQ(manager->ActiveTimedAd().Value(), nullptr);
    EXPECT_EQ(manager->ActiveTimeLeft(), TimeSpan::Zero);
    enabled->Set(true);
    engine.RunFrames(1, 0.25f);
    EXPECT_EQ(manager->ActiveTimedAd().Value(), offer);
    manager->Dispose();
    EXPECT_EQ(manager->ActiveTimedAd().Value(), nullptr);
    // These 75 s outlast the 60 s offer, so a cycle that survived Dispose() would have started
    // another one.
    engine.RunFrames(300, 0.25f);
    // One start came before the disabling and one after the enabling.
    EXPECT_EQ(offer->started, 2);
    EXPECT_EQ(manager->ActiveTimedAd().Value(), nullptr);
}

}  // namespace
}  // namespace Qor::TimedAdPlacements
