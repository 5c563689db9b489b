/*
 * Tests an ad network that runs locally and plays out loads and shows on a frame loop. The fixture
 * fixes the delays and the frame length, so every callback falls in a frame that can be worked out
 * beforehand. Recorder turns the callbacks into lines that start with the frame number, and the
 * tests compare whole lists of them, which checks content, order and timing together. How a load
 * or show ends is set by scripted outcomes or, in one test, by a display object that the test
 * closes itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kits/Ads/LocalAdNetwork.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::Platform::Kits::Ads {
namespace {

// Writes down every callback of the network as a short line, with the frame it came in.
class Recorder {
public:
    // The handlers capture this and are not removed here, so a Recorder must stay at one address
    // and live for as long as callbacks can arrive. The fixture holds it through a unique_ptr for
    // that reason.
    Recorder(AdMediationKit& kit, Tasks::FrameLoop& loop) : loop(loop) {
        kit.Initialized.Add([this] { Note("initialized"); });
        kit.RewardedAdLoaded.Add(
            [this](const std::string& u, const AdInfo&) { Note("loaded " + u); });
        kit.RewardedAdLoadFailed.Add([this](const std::string& u, const ErrorInfo& e) {
            Note("load failed " + u + " " + std::string(ErrorCodeName(e.Code)));
        });
        kit.RewardedAdDisplayed.Add([this](const std::string& u, const AdInfo& i) {
            Note("displayed " + u + " " + i.Placement);
        });
        kit.RewardedAdRevenuePaid.Add([this](const std::string& u, const AdInfo& i) {
            // std::to_string writes six decimals, hence "0.010000" in the expected lines.
            Note("revenue " + u + " " + i.NetworkName + " " + std::to_string(i.Revenue));
        });
        kit.RewardedAdHidden.Add(
            [this](const std::string& u, const AdInfo&) { Note("hidden " + u); });
        kit.RewardedAdFailedToDisplay.Add(
            [this](const std::string& u, const ErrorInfo& e, const AdInfo&) {
                Note("display failed " + u + " " + std::string(ErrorCodeName(e.Code)));
            });
        kit.RewardedAdReceivedReward.Add(
            [this](const std::string& u, const Reward&, const AdInfo&) { Note("reward " + u); });
    }
    void Note(const std::string& line) {
        // The prefix is the frame being run, so an expected "5: loaded U" also states when the
        // callback came.
        lines.push_back(std::to_string(loop.FrameCount()) + ": " + line);
    }
    Tasks::FrameLoop& loop;
    std::vector<std::string> lines;
};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    // The settings are filled in before the network is made, because the network takes them in its
    // constructor. The recorder follows at once, so no callback is missed.
    LocalAdNetworkTest() {
        settings.LoadSeconds = 0.5;
        settings.ShowSeconds = 1.0;
        network = std::make_shared<LocalAdNetwork>(settings);
        recorder = std::make_unique<Recorder>(*network, loop);
    }
    // Every frame lasts 0.25 seconds, so the load delay of 0.5 takes 2 frames and the show time of
    // 1.0 takes 4.
    void Frames(int count) { loop.RunFrames(count, 0.25f); }

    // Declared before the recorder, which keeps a reference to it; members are destroyed in
    // reverse order, so the loop outlives that reference.
    Tasks::FrameLoop loop;
    LocalAdNetworkSettings settings;
    std::shared_ptr<LocalAdNetwork> network;
    std::unique_ptr<Recorder> recorder;
};

// Initialize returns before anything is reported; both the flag and the callback wait for frame 1.
// A handler added right after the call would therefore still hear it.
TEST_F(LocalAdNetworkTest, ReportsInitialisationOnTheNextFrame) {
    network->SetUserId("user-1");
    network->Initialize();
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_TRUE(recorder->lines.empty());
    Frames(1);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"1: initialized"}));
    EXPECT_EQ(network->UserId(), "user-1");
}

TEST_F(LocalAdNetworkTest, LoadsSucceedOrFailAfterTheDelayAsScripted) {
    // Scripts one result, so the first load fails and the later one, with the script used up,
    // succeeds.
    network->ScriptLoads("U", {false});
    network->LoadRewardedAd("U");
    network->LoadRewardedAd("U");  // still loading: nothing more
    // The failure falls in frame 2. The third frame gives the request that was ignored time to
    // cause a second line, and there must be none. The next load then starts after frame 3 and
    // ends 2 frames later, in frame 5.
    Frames(3);
    EXPECT_FALSE(network->IsRewardedAdReady("U"));
    network->LoadRewardedAd("U");
    Frames(2);
    EXPECT_TRUE(network->IsRewardedAdReady("U"));
    EXPECT_EQ(recorder->lines,
              (std::vector<std::string>{"2: load failed U NoFill", "5: loaded U"}));
    // Counts every call, including the one made while a load was already running.
    EXPECT_EQ(network->LoadRequests("U"), 3);
}

TEST_F(LocalAdNetworkTest, AShowOfAUnitThatIsNotLoadedFailsToDisplayOnTheNextFrame) {
    network->ShowRewardedAd("U", "P");
    EXPECT_TRUE(recorder->lines.empty());
    Frames(1);
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"1: display failed U AdNotReady"}));
}

// One way for a show to end, with the full list of lines it must leave behind.
struct OutcomeCase {
    LocalShowOutcome outcome;
    std::vector<std::string> lines;
};

class LocalAdNetworkOutcomeTest : public LocalAdNetworkTest,
                                  public ::testing::WithParamInterface<OutcomeCase> {};

// Loads first, which takes frames 1 and 2, so the show starts after frame 2 and its first line
// carries a 3. Running 8 more frames goes up to frame 10, past the last expected line in frame 8,
// so a stray late callback would show up too.
TEST_P(LocalAdNetworkOutcomeTest, AShowEndsWithItsCallbacksInTheOutcomesOrder) {
    network->LoadRewardedAd("U");
    Frames(2);
    // Drops the line of the load, so that the list holds the show alone.
    recorder->lines.clear();
    network->ScriptShows("U", {GetParam().outcome});
    network->ShowRewardedAd("U", "P");
    EXPECT_FALSE(network->IsRewardedAdReady("U"));  // used up
    Frames(8);
    EXPECT_EQ(recorder->lines, GetParam().lines);
}

// The reward may come before or after the hidden callback, or not at all, so game code cannot rely
// on either order. A show that fails to display brings no revenue line, but it is still followed
// by a hidden one in the next frame.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LocalAdNetworkOutcomeTest,
    ::testing::Values(OutcomeCase{LocalShowOutcome::RewardThenHidden,
                                  {"3: displayed U P", "3: revenue U LocalAdNetwork 0.010000",
                                   "8: reward U", "8: hidden U"}},
                      OutcomeCase{LocalShowOutcome::HiddenThenReward,
                                  {"3: displayed U P", "3: revenue U LocalAdNetwork 0.010000",
                                   "8: hidden U", "8: reward U"}},
                      OutcomeCase{LocalShowOutcome::HiddenOnly,
                                  {"3: displayed U P", "3: revenue U LocalAdNetwork 0.010000",
                                   "8: hidden U"}},
                      OutcomeCase{LocalShowOutcome::DisplayFailed,
                                  {"3: display failed U DisplayFailed", "4: hidden U"}}));

// Stands in for the screen that shows an ad. It keeps the close callback instead of calling it, so
// the test decides when the show ends and whether it was watched to the end.
class ScriptedDisplay final : public IAdDisplay {
public:
    void Show(const std::string& adUnitId, const std::string& placement, double seconds,
              std::function<void(bool)> onClosed) override {
        shown.push_back(adUnitId + " " + placement + " " + std::to_string(seconds));
        closed = std::move(onClosed);
    }
    std::vector<std::string> shown;
    std::function<void(bool)> closed;
};

TEST_F(LocalAdNetworkTest, TheDisplayDecidesWhetherTheShowRewards) {
    const auto display = std::make_shared<ScriptedDisplay>();
    network->SetDisplay(display);
    // Both rounds use the same network, which shows that a unit can be loaded and shown again
    // after either ending.
    for (const bool watched : {true, false}) {
        network->LoadRewardedAd("U");
        Frames(2);
        recorder->lines.clear();
        network->ShowRewardedAd("U", "P");
        Frames(1);
        ASSERT_TRUE(display->closed);
        display->closed(watched);
        // Cleared so that the check in the next round can pass just when Show has been called
        // again.
        display->closed = nullptr;
        Frames(1);
        std::vector<std::string> expected{"displayed U P"};
        if (watched) expected.push_back("reward U");
        expected.push_back("hidden U");
        // A watched show leaves 4 lines: displayed, revenue, reward and hidden. One that was
        // closed early leaves 3, without the reward.
        ASSERT_EQ(recorder->lines.size(), expected.size() + 1);  // revenue as well
        // Cuts off the frame number, which differs between the two rounds.
        EXPECT_EQ(recorder->lines.back().substr(recorder->lines.back().find(' ') + 1), "hidden U");
        EXPECT_EQ(recorder->lines.size() == 4, watched);
    }
    EXPECT_EQ(display->shown, (std::vector<std::string>{"U P 1.000000", "U P 1.000000"}));
}

// Remove reports whether the id was still registered, so a second call with the same id is
// harmless and returns false.
TEST_F(LocalAdNetworkTest, HandlersRemovedByIdHearNothingMore) {
    int heard = 0;
    const auto id = network->Initialized.Add([&heard] { ++heard; });
    EXPECT_TRUE(network->Initialized.Remove(id));
    EXPECT_FALSE(network->Initialized.Remove(id));
    network->Initialize();
    Frames(1);
    EXPECT_EQ(heard, 0);
}

// The load would report in frame 2. With the network gone before that, the 4 frames must run
// without calling a handler or touching the destroyed object.
TEST_F(LocalAdNetworkTest, PendingCallbacksEndQuietlyWhenTheNetworkGoes) {
    network->LoadRewardedAd("U");
    network.reset();
    Frames(4);
    EXPECT_TRUE(recorder->lines.empty());
}

}  // namespace
}  // namespace Qor::Platform::Kits::Ads
