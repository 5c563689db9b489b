/*
 * Drives the lucky wheel pop-up, its button on the game page and the cloud-save notice through
 * real scene nodes, with test doubles for the advertisement, the random rolls and the scene
 * loader. WheelStage puts a wheel in a running event window; Open() fills the wheel's holder
 * before loading the scene. A click then starts a spin, stepped frames carry the marker to the
 * rolled slot, and the recorded reward pop-up shows what was handed over. A roll has to be queued
 * before the click that uses it. The last fixture compares two pop-ups with golden images.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/rx/Subject.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/tasks/CompletionSource.h"
#include "project/Presentation/LuckyWheel/LuckyWheelPresenters.h"
#include "tests/project/Presentation/FeaturePagesStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

using LiveOpsEvents::LuckyWheel::LuckyWheelConfig;
using LiveOpsEvents::LuckyWheel::LuckyWheelController;
using LuckyWheel::Presentation::LuckyWheelPopUpPresenter;
using Platform::Engine::Node;
using ShowResult = Ads::IRewardedAd::ShowResult;
using Testing::CountingLoader;
using Testing::FeatureStage;
using Testing::TestWindow;

// The environment variable wins over the compiled-in path, so a built test can be pointed at
// another folder. A variable set to an empty string counts as unset.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// An advertisement the test finishes by hand.
class PendingAd final : public Ads::IRewardedAd {
public:
    const std::string& Name() const override { return name; }
    // Forwards to the overload below, so both ways of showing the advertisement count in shows.
    Platform::Tasks::Task<ShowResult> Show() override { return Show(nullptr); }
    // Each call replaces the completion source, so pending belongs to the latest show. The
    // returned task stays open until a test calls TrySetResult, which leaves time to inspect the
    // waiting state.
    Platform::Tasks::Task<ShowResult> Show(ParametersPointer) override {
        ++shows;
        pending.emplace();
        return pending->Task();
    }
    Platform::Rx::Observable<ParametersPointer> OnSuccess() override { return onSuccess; }
    void Dispose() override {}

    int shows = 0;
    // Empty until the first Show(); a test may reach through it only after the click that shows
    // the advertisement.
    std::optional<Platform::Tasks::CompletionSource<ShowResult>> pending;
    std::string name = "wheel-ad";
    Platform::Rx::Subject<ParametersPointer> onSuccess;
};

// Eight slots: 200, 500 coins, 1 key, 10 gems, 2000 coins (highlighted), 3 keys, 100 gems
// (highlighted), 20000 coins (highlighted); a paid spin costs 5 gems.
std::shared_ptr<LuckyWheelConfig> WheelConfig(std::int32_t free, std::int32_t ads,
                                              std::shared_ptr<Ads::IRewardedAd> ad) {
    auto config = std::make_shared<LuckyWheelConfig>();
    config->Id = "lucky-wheel";
    config->Title = "Lucky Wheel";
    // The position in this array is the slot number the tests expect; the text is an item id and
    // an amount.
    const char* rewards[] = {"soft-currency:200", "soft-currency:500",  "gear-chest-keys:1",
                             "hard-currency:10",  "soft-currency:2000", "gear-chest-keys:3",
                             "hard-currency:100", "soft-currency:20000"};
    // Weights of 1 add up to 8, so a roll lands in the slot of its whole part: 5.5 is past the
    // first five weights and inside the sixth, slot 5. Indices 4, 6 and 7 get the highlight.
    for (int i = 0; i < 8; ++i)
        config->Rewards.push_back({Items::SerializableInventoryItemCollection::Parse(rewards[i]),
                                   1.0f, i == 4 || i >= 6});
    config->CostPerSpin = Items::SerializableInventoryItem("hard-currency", BigDouble(5.0));
    config->RewardedAd = std::move(ad);
    config->FreeSpinAmount = free;
    config->AdSpinAmount = ads;
    return config;
}

// The feature stage with a wheel in a running event, the pop-up's loader counting.
struct WheelStage {
    // The doubles are initialised at their declarations, so they exist before this body passes
    // them to the controller. The event runs from here on, but the luckyWheel holder stays empty
    // until Open().
    explicit WheelStage(std::int32_t free = 1, std::int32_t ads = 1,
                        std::shared_ptr<Platform::Render::IRenderBackend> backend =
                            std::make_shared<Platform::Render::NullRenderBackend>())
        : s(std::move(backend)) {
        // This loader counts requests and leaves the scene alone, so the tests can still read the
        // pop-up's buttons after it has asked to be unloaded.
        s.stage.assets->luckyWheelPopUp->SetValue(loader);
        wheel = std::make_shared<LuckyWheelController>(
            WheelConfig(free, ads, ad), loader, s.stage.assets->luckyWheel, s.inventory,
            std::make_shared<TimeProviders::FakeTimeProvider>(), s.popUp, 0, 0, random);
        window = std::make_shared<TestWindow>(wheel);
        // The window is filed under the wheel's config id, the key with which the button test
        // removes it again.
        s.events->windows.Set(wheel->Config().Id, window);
    }
    // A destructor's body runs before the members go, so the holder is emptied while the wheel,
    // loader and random source still exist.
    ~WheelStage() { s.stage.assets->luckyWheel->SetValue(nullptr); }
    WheelStage(const WheelStage&) = delete;
    WheelStage& operator=(const WheelStage&) = delete;

    void Open() {
        // The holder is filled first so that the scene has its wheel when it loads. The load goes
        // straight to the stage, so loader->loads stays free for what a click asks for.
        s.stage.assets->luckyWheel->SetValue(wheel);
        s.Load(SceneIds::PopUps::LuckyWheelPopUp);
    }
    LuckyWheelPopUpPresenter& PopUp() {
        // The reference points into the loaded scene: take it after Open() and don't use it once
        // the scene has been unloaded.
        return *s.Find(SceneIds::PopUps::LuckyWheelPopUp, {"Lucky Wheel Pop-Up"})
                    .GetComponent<LuckyWheelPopUpPresenter>();
    }
    Node& Control(const std::string& name) {
        return s.Find(SceneIds::PopUps::LuckyWheelPopUp,
                      {"Lucky Wheel Pop-Up", "Panel", "Face", name});
    }
    bool Interactable(const std::string& name) {
        // The named control must carry a Button, as the component is dereferenced unchecked.
        return Control(name).GetComponent<Platform::UI::Button>()->IsInteractable();
    }
    // The text of a game button; its shadow shows the same.
    std::string Label(const std::string& name) {
        Node& control = Control(name);
        const std::string text = FindLabel(control, "Label");
        // Comparing both texts on each read catches a label that was updated without its shadow;
        // the control's name in the message tells which one.
        EXPECT_EQ(FindLabel(control, "Label Shadow"), text) << name;
        return text;
    }
    // Searches depth first. A node with the right name but no Label component doesn't end the
    // search, and an empty text from a child counts as not found, so the next sibling is tried.
    static std::string FindLabel(Node& node, const std::string& name) {
        if (node.Name() == name)
            if (const auto* label = node.GetComponent<Platform::UI::Label>()) return label->Text();
        for (Node* child : node.Children())
            if (std::string text = FindLabel(*child, name); !text.empty()) return text;
        return {};
    }
    // The slots whose marker is lit.
    std::set<int> Marked() {
        std::set<int> marked;
        for (int i = 0; i < 8; ++i) {
            Node& slot = s.Find(
                SceneIds::PopUps::LuckyWheelPopUp,
                {"Lucky Wheel Pop-Up", "Panel", "Face", "Wheel", "Slot " + std::to_string(i)});
            // Reads the nodes themselves rather than the presenter's MarkedSlot(), so the two can
            // be checked against each other.
            if (slot.FindChild("Marker")->ActiveSelf()) marked.insert(i);
        }
        return marked;
    }
    // Tests pass 0.0f to run a frame in which finished tasks and ended events can take effect
    // without moving a spin forward.
    void Step(float dt) { s.stage.battle.engine.Step(dt); }

    // Declared first, so the stage is built before the members that use it and destroyed after
    // them.
    FeatureStage s;
    std::shared_ptr<CountingLoader> loader = std::make_shared<CountingLoader>();
    std::shared_ptr<PendingAd> ad = std::make_shared<PendingAd>();
    std::shared_ptr<Platform::Services::ScriptedRandom> random =
        std::make_shared<Platform::Services::ScriptedRandom>();
    std::shared_ptr<LuckyWheelController> wheel;
    std::shared_ptr<TestWindow> window;
};

// Different allowances, 2 free and 3 by advertisement, make a mix-up of the two labels visible.
TEST(LuckyWheelPopUp, ShowsTheWheelsSlotsAndItsSpins) {
    WheelStage w(2, 3);
    w.Open();
    EXPECT_EQ(w.Label("Spin"), "Spin (2 free)");
    EXPECT_EQ(w.Label("Spin With Ad"), "Watch ad (3 left)");
    EXPECT_TRUE(w.Interactable("Spin"));
    EXPECT_TRUE(w.Interactable("Spin With Ad"));
    Node& wheel = w.Control("Wheel");
    EXPECT_EQ(FeatureStage::TextOf(*wheel.FindChild("Slot 0")->FindChild("Amount")), "200");
    // Large amounts are shortened: 20000 reads "20k", while 200 is written out.
    EXPECT_EQ(FeatureStage::TextOf(*wheel.FindChild("Slot 7")->FindChild("Amount")), "20k");
    // The star follows the highlight flag of the config, which slot 0 lacks and slot 4 has.
    EXPECT_FALSE(wheel.FindChild("Slot 0")->FindChild("Star")->ActiveSelf());
    EXPECT_TRUE(wheel.FindChild("Slot 4")->FindChild("Star")->ActiveSelf());
    EXPECT_TRUE(w.Marked().empty());
}

TEST(LuckyWheelPopUp, ASpinRunsOnTheFrameTimeEndsOnTheRolledSlotAndHandsItsRewardsOver) {
    WheelStage w;
    w.Open();
    auto& popUp = w.PopUp();
    w.random->Enqueue(5.5f);  // weights of 1: slot 5
    FeatureStage::Click(w.Control("Spin"));
    ASSERT_TRUE(popUp.IsSpinning());
    // The count is of spins used, not left. It rises at the click, so the one free spin is spent
    // before the marker stops.
    EXPECT_EQ(w.wheel->FreeSpinCount().Value(), 1);
    // Everything is blocked while the marker runs; a second click spins nothing.
    EXPECT_FALSE(w.Interactable("Spin"));
    EXPECT_FALSE(w.Interactable("Spin With Ad"));
    EXPECT_FALSE(w.Interactable("Close"));
    // A click on a blocked button must not get through to its handler: no unload is requested
    // while the spin runs.
    FeatureStage::Click(w.Control("Close"));
    EXPECT_EQ(w.loader->unloads, 0);
    EXPECT_EQ(w.s.popUp->shows, 0);
    std::set<int> visited;
    double elapsed = 0.0;
    // Stops shortly before the end. For a duration that is a multiple of 0.05 s the loop ends
    // about 0.1 s short, so the spin is still running and the 0.1 s step after the loop finishes
    // it.
    while (elapsed < popUp.spinSeconds - 0.12) {
        w.Step(0.05f);
        elapsed += 0.05;
        ASSERT_LE(w.Marked().size(), 1u);
        // MarkedSlot() is -1 while no slot is marked, and that must not count as a visited slot.
        if (popUp.MarkedSlot() >= 0) visited.insert(popUp.MarkedSlot());
    }
    EXPECT_TRUE(popUp.IsSpinning());
    EXPECT_EQ(visited.size(), 8u);  // the marker went round the rim
    // The rewards are rolled at the start but handed over when the marker stops, so nothing has
    // been shown yet.
    EXPECT_EQ(w.s.popUp->shows, 0);
    w.Step(0.1f);
    EXPECT_FALSE(popUp.IsSpinning());
    EXPECT_EQ(popUp.MarkedSlot(), 5);
    EXPECT_EQ(w.Marked(), std::set<int>{5});
    ASSERT_EQ(w.s.popUp->shows, 1);
    // Asserted rather than expected, because the next lines index the first reward.
    ASSERT_EQ(w.s.popUp->rewards.size(), 1u);
    // Slot 5 was configured as "gear-chest-keys:3", so type and amount together prove that the
    // rolled slot paid out.
    EXPECT_EQ(w.s.popUp->rewards[0]->TypeId(), "gear-chest-keys");
    EXPECT_EQ(w.s.popUp->rewards[0]->Amount(), BigDouble(3.0));
    // No free spin and no gems left: only the ad spin stays open, and the label shows the price.
    EXPECT_EQ(w.Label("Spin"), "Spin: 5 Gems");
    EXPECT_FALSE(w.Interactable("Spin"));
    EXPECT_TRUE(w.Interactable("Spin With Ad"));
    EXPECT_TRUE(w.Interactable("Close"));
}

class LuckyWheelTimeScale : public ::testing::TestWithParam<float> {};

TEST_P(LuckyWheelTimeScale, TheSpinLastsItsSecondsOfScaledFrameTime) {
    WheelStage w;
    // The first spin takes the single free one; these gems pay for the second.
    w.s.inventory->Add("hard-currency", BigDouble(20.0));
    w.Open();
    auto& popUp = w.PopUp();
    w.s.stage.battle.engine.GetClock().SetTimeScale(GetParam());
    w.random->Enqueue(0.5f);
    FeatureStage::Click(w.Control("Spin"));
    const float frame = 0.01f;
    int frames = 0;
    // The cap turns a spin that never ends into a failed expectation instead of a hanging test.
    while (popUp.IsSpinning() && frames < 10000) {
        w.Step(frame);
        ++frames;
    }
    w.s.stage.battle.engine.GetClock().SetTimeScale(1.0f);
    // Frame time times scale must add up to the spin's length: at scale 2 a 0.01 s frame advances
    // the spin by 0.02 s, so half as many frames are needed. The tolerance is one such frame, the
    // longest of the three scales.
    EXPECT_NEAR(frames * frame * GetParam(), popUp.spinSeconds, 0.02);
    EXPECT_EQ(popUp.MarkedSlot(), 0);
    // The second spin starts from slot 0 and ends on its own rolled slot.
    w.random->Enqueue(7.5f);
    FeatureStage::Click(w.Control("Spin"));
    // The price is taken at the click, before the marker has moved: 20 - 5 = 15.
    EXPECT_EQ(w.s.inventory->GetItemAmount("hard-currency").Value(), BigDouble(15.0));
    while (popUp.IsSpinning()) w.Step(0.05f);
    EXPECT_EQ(popUp.MarkedSlot(), 7);
    EXPECT_EQ(w.s.popUp->shows, 2);
}

INSTANTIATE_TEST_SUITE_P(Scales, LuckyWheelTimeScale, ::testing::Values(1.0f, 2.0f, 0.5f));

// How the advertisement ends, and whether a spin has to follow from it.
struct AdCase {
    ShowResult result;
    bool spins;
};

class LuckyWheelAdSpin : public ::testing::TestWithParam<AdCase> {};

TEST_P(LuckyWheelAdSpin, WaitsForTheAdvertisementWithEveryButtonBlocked) {
    WheelStage w(0, 1);
    w.Open();
    auto& popUp = w.PopUp();
    // Queued for both cases, but the marker reaches slot 3 only when the advertisement succeeds.
    w.random->Enqueue(3.5f);
    FeatureStage::Click(w.Control("Spin With Ad"));
    EXPECT_EQ(w.ad->shows, 1);
    EXPECT_TRUE(popUp.IsWaitingForAd());
    EXPECT_FALSE(w.Interactable("Spin With Ad"));
    EXPECT_FALSE(w.Interactable("Close"));
    // A second click while waiting must not show a second advertisement, which would also replace
    // the pending completion source.
    FeatureStage::Click(w.Control("Spin With Ad"));
    EXPECT_EQ(w.ad->shows, 1);
    w.ad->pending->TrySetResult(GetParam().result);
    // Gives the presenter a frame to react to the finished advertisement; with no time in it, a
    // spin that starts is still running at the checks below.
    w.Step(0.0f);
    EXPECT_FALSE(popUp.IsWaitingForAd());
    EXPECT_EQ(popUp.IsSpinning(), GetParam().spins);
    while (popUp.IsSpinning()) w.Step(0.05f);
    // A failed advertisement uses up nothing, so the player can try again.
    EXPECT_EQ(w.wheel->AdSpinCount().Value(), GetParam().spins ? 1 : 0);
    EXPECT_EQ(w.s.popUp->shows, GetParam().spins ? 1 : 0);
    // Without a spin the marker has not been placed at all, hence -1.
    EXPECT_EQ(popUp.MarkedSlot(), GetParam().spins ? 3 : -1);
    EXPECT_EQ(w.Label("Spin With Ad"),
              GetParam().spins ? "Watch ad (0 left)" : "Watch ad (1 left)");
    // One ad spin was granted: success uses it and leaves the button blocked, failure leaves it
    // open.
    EXPECT_EQ(w.Interactable("Spin With Ad"), !GetParam().spins);
    EXPECT_TRUE(w.Interactable("Close"));
}

INSTANTIATE_TEST_SUITE_P(Results, LuckyWheelAdSpin,
                         ::testing::Values(AdCase{ShowResult::Success, true},
                                           AdCase{ShowResult::Failure, false}));

TEST(LuckyWheelPopUp, AWheelWithoutAdSpinsHasNoAdButton) {
    WheelStage w(1, 0);
    w.Open();
    // The button stays in the tree and is switched off, so it can still be found by name.
    EXPECT_FALSE(w.Control("Spin With Ad").ActiveSelf());
}

TEST(LuckyWheelPopUp, TheCloseButtonUnloadsThePopUp) {
    WheelStage w;
    w.Open();
    FeatureStage::Click(w.Control("Close"));
    EXPECT_EQ(w.loader->unloads, 1);
}

TEST(LuckyWheelPopUp, AnEndedEventBlocksTheSpinsAndClosesThePopUpAfterTheRunningSpin) {
    WheelStage w;
    w.Open();
    auto& popUp = w.PopUp();
    w.random->Enqueue(1.5f);
    FeatureStage::Click(w.Control("Spin"));
    // The event ends under a running spin, which must be allowed to finish so that the rewards are
    // not lost.
    w.window->active.Set(false);
    w.Step(0.1f);
    EXPECT_TRUE(popUp.IsSpinning());
    EXPECT_EQ(w.loader->unloads, 0);
    while (popUp.IsSpinning()) w.Step(0.05f);
    // The close request is checked after one more frame, once the spin is over.
    w.Step(0.0f);
    EXPECT_EQ(w.loader->unloads, 1);
    EXPECT_EQ(w.s.popUp->shows, 1);
    EXPECT_FALSE(w.Interactable("Spin"));
    // The ad spin was not used, so it is the ended event that blocks this button.
    EXPECT_FALSE(w.Interactable("Spin With Ad"));
}

TEST(LuckyWheelPopUp, OpeningOnAnEndedEventClosesItAtOnce) {
    WheelStage w;
    // Ended before Open(), so the pop-up meets an inactive window as it loads, with no change to
    // listen for afterwards.
    w.window->active.Set(false);
    w.Open();
    w.Step(0.0f);
    EXPECT_EQ(w.loader->unloads, 1);
    EXPECT_FALSE(w.Interactable("Spin"));
}

TEST(LuckyWheelPopUp, APopUpThatGoesAwayMidSpinClearsItsFlagsAndStillHandsTheRewardsOver) {
    WheelStage w;
    w.Open();
    auto& popUp = w.PopUp();
    w.random->Enqueue(6.5f);
    FeatureStage::Click(w.Control("Spin"));
    w.Step(0.2f);
    ASSERT_TRUE(popUp.IsSpinning());
    // The holder's wheel goes (the live-ops holders are emptied when the game restarts).
    w.s.stage.assets->luckyWheel->SetValue(nullptr);
    // No frame is stepped in between: emptying the holder must clear the flags and hand the
    // rewards over at once.
    EXPECT_FALSE(popUp.IsSpinning());
    EXPECT_FALSE(popUp.IsWaitingForAd());
    ASSERT_EQ(w.s.popUp->shows, 1);
    // Slot 6 holds 100 gems, so the roll made at the click still decides the reward though the
    // marker did not arrive.
    EXPECT_EQ(w.s.popUp->rewards[0]->Amount(), BigDouble(100.0));
    // Opened again, it is idle.
    w.s.stage.assets->luckyWheel->SetValue(w.wheel);
    EXPECT_FALSE(popUp.IsSpinning());
    EXPECT_TRUE(w.Interactable("Close"));
    // Unloaded while waiting for an advertisement: no flag stays up either.
    FeatureStage::Click(w.Control("Spin With Ad"));
    ASSERT_TRUE(w.PopUp().IsWaitingForAd());
    // This really unloads the scene, unlike the counting loader, so popUp must not be used from
    // here on.
    w.s.Unload(SceneIds::PopUps::LuckyWheelPopUp);
    // The stage owns the advertisement, so it can finish after the pop-up is gone. The late result
    // must cause no further reward; shows stays at the 1 from the spin above.
    w.ad->pending->TrySetResult(ShowResult::Failure);
    w.Step(0.0f);
    EXPECT_EQ(w.s.popUp->shows, 1);
}

// --- the game page's button ------------------------------------------------------------------

TEST(LuckyWheelButton, FollowsTheWheelsEventAndOpensTheWheel) {
    auto s =
        std::make_shared<FeatureStage>(std::make_shared<Platform::Render::NullRenderBackend>());
    // This stage has no wheel event, so the button exists but is hidden.
    Node& button = *s->Find(SceneIds::Pages::Game, {"Game Page", "Column", "Features"})
                        .FindChild("Lucky Wheel");
    EXPECT_FALSE(button.ActiveSelf());
    {
        // Open() is not called in this test: the running event alone makes the button appear.
        WheelStage w;
        Node& shown = *w.s.Find(SceneIds::Pages::Game, {"Game Page", "Column", "Features"})
                           .FindChild("Lucky Wheel");
        EXPECT_TRUE(shown.ActiveSelf());
        FeatureStage::Click(shown);
        EXPECT_EQ(w.loader->loads, 1);
        // The holder was empty before the click, so the button itself has put the wheel there for
        // the pop-up to find.
        EXPECT_EQ(w.s.stage.assets->luckyWheel->Value(), w.wheel);
        w.window->active.Set(false);
        EXPECT_FALSE(shown.ActiveSelf());
        // A hidden button must ignore clicks, so loads stays at 1.
        FeatureStage::Click(shown);
        EXPECT_EQ(w.loader->loads, 1);
        w.window->active.Set(true);
        EXPECT_TRUE(shown.ActiveSelf());
        // The window is active again at this point, so its removal alone hides the button.
        w.s.events->windows.Remove(w.wheel->Config().Id);
        EXPECT_FALSE(shown.ActiveSelf());
    }
}

// --- the cloud save's notice -----------------------------------------------------------------

struct PlayTimeCase {
    double seconds;
    const char* text;
};

class CloudSavePlayTime : public ::testing::TestWithParam<PlayTimeCase> {};

TEST_P(CloudSavePlayTime, ShowsHoursAndMinutesOrSeconds) {
    EXPECT_EQ(GameScenes::PlayTimeText(GetParam().seconds), GetParam().text);
}

// Minutes get two digits after hours: 3900.9 s is 65 whole minutes, "1 h 05 min". Seconds appear
// only below a minute, fractions are cut off (45.7 gives "45 s"), and a negative time reads as
// zero.
INSTANTIATE_TEST_SUITE_P(Times, CloudSavePlayTime,
                         ::testing::Values(PlayTimeCase{3600.0, "1 h 00 min"},
                                           PlayTimeCase{3900.9, "1 h 05 min"},
                                           PlayTimeCase{36000.0 + 59 * 60, "10 h 59 min"},
                                           PlayTimeCase{720.0, "12 min"},
                                           PlayTimeCase{45.7, "45 s"}, PlayTimeCase{-3.0, "0 s"}));

TEST(CloudSaveOverwritePopUp, ShowsTheRestoredPlayTimeAndOkUnloadsIt) {
    FeatureStage s(std::make_shared<Platform::Render::NullRenderBackend>());
    GameSceneSettings settings;
    settings.assets = s.stage.assets;
    settings.restoredPlayTimeSeconds = [] { return 4500.0; };
    auto& engine = s.stage.battle.engine;
    // A scene name of its own lets the test supply the play time, here 4500 s = 75 min, beside the
    // pop-up the stage has registered. The lambda keeps its own copy of the settings.
    engine.RegisterScene("Cloud Notice", [settings](Platform::Engine::Scene scene) {
        GameScenes::BuildCloudSaveOverwritePopUp(std::move(scene), settings);
    });
    s.Load("Cloud Notice");
    Node& face = s.Find("Cloud Notice", {"Cloud Save Overwrite Pop-Up", "Panel", "Face"});
    EXPECT_EQ(FeatureStage::TextOf(*face.FindChild("Notice")),
              "Your progress was restored from the cloud");
    EXPECT_EQ(FeatureStage::TextOf(*face.FindChild("Play Time")), "Play time: 1 h 15 min");

    // The registered pop-up closes itself with OK.
    ASSERT_TRUE(engine.IsSceneRegistered(SceneIds::PopUps::CloudSaveOverwritePopUp));
    s.Load(SceneIds::PopUps::CloudSaveOverwritePopUp);
    ASSERT_TRUE(engine.GetScene(SceneIds::PopUps::CloudSaveOverwritePopUp).IsLoaded());
    FeatureStage::Click(s.Find(SceneIds::PopUps::CloudSaveOverwritePopUp,
                               {"Cloud Save Overwrite Pop-Up", "Panel", "Face", "OK"}));
    // The unload asked for by the click is checked after a frame has run.
    engine.Step(0.0f);
    EXPECT_FALSE(engine.GetScene(SceneIds::PopUps::CloudSaveOverwritePopUp).IsLoaded());
}

// --- screenshots -----------------------------------------------------------------------------

class PopUpScreenshots : public ::testing::Test {
protected:
    // The drivers are chosen before the window is created, because SDL reads these variables when
    // it starts its subsystems.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Platform::Sdl::WindowOptions options;
        options.visible = false;
        options.renderer = Platform::Sdl::RendererKind::Software;
        options.vsync = false;
        window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
        // Golden images need the same pixels on different machines, which a graphics card does not
        // promise. A fatal failure here also keeps the test body from running.
        ASSERT_TRUE(window->IsSoftwareRenderer());
    }
    // Several frames run first so that the layout can settle before the picture is taken.
    void Check(FeatureStage& s, const std::string& name) {
        s.stage.battle.engine.RunFrames(10);
        const Platform::Render::Image actual = window->RenderToImage(s.stage.ui.FrameDrawList());
        // The picture is saved before the comparison, so one that fails to match can be looked at
        // too.
        if (const char* dir = std::getenv("QOR_SHOTS_DIR"); dir && *dir)
            Platform::Sdl::SavePng(actual, (std::filesystem::path(dir) / (name + ".png")).string());
        ExpectMatchesGolden(actual, SourceDir(), name, 8);
    }
    // Also serves as the stage's render backend. The stages are locals of the test bodies, so they
    // go before the fixture drops the window.
    std::shared_ptr<Platform::Sdl::DesktopWindow> window;
};

TEST_F(PopUpScreenshots, TheLuckyWheelPopUpLooksAsItsGolden) {
    WheelStage w(1, 3, window);
    // With the free spin used, 40 gems against a price of 5 show the paid spin as available in the
    // picture.
    w.s.inventory->Add("hard-currency", BigDouble(40.0));
    w.Open();
    // A spin that ended on the 2000 coins.
    w.random->Enqueue(4.5f);
    FeatureStage::Click(w.Control("Spin"));
    while (w.PopUp().IsSpinning()) w.Step(0.05f);
    Check(w.s, "lucky-wheel-pop-up");
}

TEST_F(PopUpScreenshots, TheCloudSaveOverwritePopUpLooksAsItsGolden) {
    FeatureStage s(window);
    GameSceneSettings settings;
    settings.assets = s.stage.assets;
    // 7500 s, which reads "2 h 05 min" and so puts the padded minutes into the picture.
    settings.restoredPlayTimeSeconds = [] { return 2.0 * 3600.0 + 5.0 * 60.0; };
    s.stage.battle.engine.RegisterScene("Cloud Notice", [settings](Platform::Engine::Scene scene) {
        GameScenes::BuildCloudSaveOverwritePopUp(std::move(scene), settings);
    });
    s.Load("Cloud Notice");
    Check(s, "cloud-save-overwrite-pop-up");
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
