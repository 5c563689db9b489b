/*
 * Checks how a buff's time grows with each watched ad, stops at the maximum and runs down as
 * frames pass. TestBuff writes down the active and inactive hooks, and its ScriptedAd answers each
 * show with the result that Watch queued just before. Frames are a quarter of a second, so the
 * remaining time can be compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Ads/ExtendableBuffAdPlacements/ExtendableBuffAdPlacement.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/common/Ads/AdsTestSupport.h"

namespace Qor::ExtendableBuffAdPlacements {
namespace {

using Ads::Testing::ScriptedAd;
using Platform::TimeSpan;
using ShowResult = Ads::IRewardedAd::ShowResult;

class TestBuff final : public ExtendableBuffAdPlacement {
public:
    // The base is initialized before the member, so it gets a copy of the pointer and the move
    // into `ad` comes last. Both then share one ad, which lets tests script it through the buff.
    TestBuff(std::shared_ptr<ScriptedAd> ad, float added, float max,
             std::shared_ptr<Platform::Engine::IFrameSource> frames)
        : ExtendableBuffAdPlacement(
              ad, std::make_shared<const ExtendableBuffAdPlacementConfig>(added, max),
              std::move(frames)),
          ad(std::move(ad)) {}
    std::shared_ptr<ScriptedAd> ad;
    std::vector<std::string> calls;

protected:
    void OnActive() override { calls.push_back("active"); }
    void OnInactive() override { calls.push_back("inactive"); }
};

class ExtendableBuffTest : public ::testing::Test {
protected:
    std::shared_ptr<TestBuff> Buff(float added, float max) {
        return std::make_shared<TestBuff>(std::make_shared<ScriptedAd>(), added, max,
                                          engine.Handle());
    }
    bool Watch(TestBuff& buff, ShowResult result) {
        // Queued first, so the show is answered at once and Result() can be read without running a
        // frame.
        buff.ad->results.push_back(result);
        return buff.WatchAd().Result();
    }
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
};

TEST_F(ExtendableBuffTest, EachSuccessAddsItsTimeUpToTheMaximumAndCanWatchAdFollows) {
    const auto buff = Buff(300, 900);
    std::vector<bool> canWatch;
    std::vector<double> left;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Watch(*buff, ShowResult::Success));
        canWatch.push_back(buff->CanWatchAd().Value());
        left.push_back(buff->ActiveTimeLeft().TotalSeconds());
    }
    // With 600 s left another 300 s just fits into 900, so the second value is true; at 900 s
    // nothing more fits.
    EXPECT_EQ(canWatch, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(left, (std::vector<double>{300, 600, 900}));
    // WatchAd still goes through while CanWatchAd is false: it returns true, but the time stays at
    // 900 s instead of growing to 1200.
    EXPECT_TRUE(Watch(*buff, ShowResult::Success));
    EXPECT_EQ(buff->ActiveTimeLeft(), TimeSpan::FromSeconds(900));
    EXPECT_EQ(buff->MaxActiveTime(), TimeSpan::FromSeconds(900));
    EXPECT_TRUE(buff->IsActive().Value());
    // Once the time is down to 600 s, one more extension fits again.
    engine.RunFrames(1199, 0.25f);
    // 1199 frames take 299.75 s and leave 600.25 s, a quarter of a second too much for another 300
    // s. The next frame brings it to 600.
    EXPECT_FALSE(buff->CanWatchAd().Value());
    engine.RunFrames(1, 0.25f);
    EXPECT_EQ(buff->ActiveTimeLeft(), TimeSpan::FromSeconds(600));
    EXPECT_TRUE(buff->CanWatchAd().Value());
}

TEST_F(ExtendableBuffTest, OnActiveAndOnInactiveComeOncePerPeriodAndTheTimeCarriesOver) {
    const auto buff = Buff(1, 900);
    Watch(*buff, ShowResult::Success);
    engine.RunFrames(2, 0.25f);
    Watch(*buff, ShowResult::Success);
    EXPECT_EQ(buff->calls, (std::vector<std::string>{"active"}));
    // Half a second was left when the second ad added 1 s, so these six frames use up exactly 1.5
    // s.
    engine.RunFrames(6, 0.25f);
    EXPECT_EQ(buff->calls, (std::vector<std::string>{"active", "inactive"}));
    EXPECT_FALSE(buff->IsActive().Value());
    EXPECT_EQ(buff->ActiveTimeLeft(), TimeSpan::Zero);
    Watch(*buff, ShowResult::Success);
    EXPECT_EQ(buff->calls, (std::vector<std::string>{"active", "inactive", "active"}));
}

TEST_F(ExtendableBuffTest, AFailureChangesNothing) {
    const auto buff = Buff(300, 900);
    EXPECT_FALSE(Watch(*buff, ShowResult::Failure));
    EXPECT_FALSE(buff->IsActive().Value());
    EXPECT_EQ(buff->ActiveTimeLeft(), TimeSpan::Zero);
    EXPECT_TRUE(buff->calls.empty());
}

TEST_F(ExtendableBuffTest, AMaximumBelowTheAddedTimeGivesTheMaximumAndNoFurtherWatch) {
    const auto buff = Buff(300, 120);
    EXPECT_TRUE(Watch(*buff, ShowResult::Success));
    // The first 300 s are cut to the maximum of 120, and no further extension can fit under it.
    EXPECT_EQ(buff->ActiveTimeLeft(), TimeSpan::FromSeconds(120));
    EXPECT_FALSE(buff->CanWatchAd().Value());
}

}  // namespace
}  // namespace Qor::ExtendableBuffAdPlacements
