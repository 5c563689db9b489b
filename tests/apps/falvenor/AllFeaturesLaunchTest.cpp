/*
 * Runs the game headless and checks how its optional features behave within a session and across
 * restarts. Each test starts the game through the fixture, which saves and destroys a running
 * instance and then builds a new engine over the same temporary folder, so a later run learns
 * about an earlier one from its files. Time has two sources: tests assign `now` to move the wall
 * clock, while Step advances the engine's own clock by one frame. Objects taken from a container
 * belong to a single run and have to be fetched again after the next Start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/falvenor/GameLaunch.h"
#include "common/Ads/IRewardedAd.h"
#include "common/Analytics/AdsAnalyticsListener.h"
#include "common/Analytics/PerformanceAnalyticsController.h"
#include "common/BattlePass/IBattlePassController.h"
#include "common/BattlePass/IBattlePassQuestController.h"
#include "common/DailyLoginRewards/IDailyLoginRewardsController.h"
#include "common/Energy/IEnergySystem.h"
#include "common/Inventory/IInventory.h"
#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "common/LiveOpsEvents/ILiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"
#include "common/LocalNotifications/ILocalNotificationsController.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/Quests/QuestState.h"
#include "common/RateApp/IRateAppPopUpController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagementAnalytics/SceneManagementAnalyticsController.h"
#include "common/ScreenEffects/CelebrationTextController.h"
#include "common/Shop/IShopController.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/ShopOfferController.h"
#include "common/SignIn/SignInService.h"
#include "platform/core/Culture.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Engine.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Bootstrapping/AllFeatures.h"
#include "project/Bootstrapping/GameNotifications.h"
#include "project/Bootstrapping/ProgressionFeatures.h"
#include "project/Domain/Constants/AdIds.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "project/Domain/Shop/ShopSaveData.h"
#include "project/Presentation/Notifications/NotificationBanner.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Platform::Services::Testing::TempFolder;

// Sixty steps make one second of engine time, so a loop bound such as 59 * 60 reads as 59 seconds.
constexpr float Frame = 1.0f / 60.0f;

// One run of the game: an engine of its own with its world services and a UI system drawing
// nowhere, as a process has (the engine keeps the scenes it was given for as long as it lives).
struct GameRun {
    // The members are built in declaration order: the clock, the engine that runs on it, the world
    // services installed into that engine, then the UI.
    GameRun()
        : engine(clock),
          world(Platform::World::WorldServices::Install(engine)),
          ui(engine, std::make_shared<Platform::Render::NullRenderBackend>()) {
        // The callback captures `this` and reaches `ui` through it, so a GameRun must stay at one
        // address. The fixture therefore holds it by pointer.
        world.DrawEachFrameInto([this] { return &ui.FrameDrawList(); });
    }
    // The game is stopped while the engine, world services and UI it was running on still exist.
    ~GameRun() { launch.reset(); }

    // The manual clock does not move by itself. It is advanced before the engine step, so code
    // that runs in the frame already reads the new time.
    void Step() {
        clock->Advance(Frame);
        engine.Step(Frame);
    }

    // Declared ahead of the engine because the engine's initialiser uses it.
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine;
    Platform::World::WorldServices& world;
    Platform::UI::UISystem ui;
    std::unique_ptr<GameLaunch> launch;
};

// The game headless with every feature, over a data folder that outlives each run and a wall
// clock the test moves.
class AllFeaturesLaunch : public ::testing::Test {
protected:
    // The folder is resolved once and passed to each run, which is how one run finds the files of
    // the run before.
    AllFeaturesLaunch()
        : folder(
              Platform::Services::DataFolder::Resolve(Platform::Services::Files(), data.Path())) {}
    // The run ends first, while its folder is still there. The current culture outlives the
    // fixture, so it is set back to the invariant one for the next test.
    ~AllFeaturesLaunch() override {
        run.reset();
        Platform::Culture::SetCurrent(Platform::Culture::Invariant());
    }

    // Starts the game (after stopping a running one, as a player who quits and comes back) and
    // steps until it has started.
    void Start(bool allFeatures = true) {
        // The old run has to save successfully before it is dropped, and it is destroyed before
        // the new one is made, so two engines never exist side by side.
        if (run) {
            ASSERT_TRUE(run->launch->SaveBeforeExit());
            run.reset();
        }
        run = std::make_unique<GameRun>();
        run->launch = std::make_unique<GameLaunch>(run->engine, folder, QOR_CONFIG_DIR, 5,
                                                   GameLaunch::Screens::StandIns, allFeatures);
        run->launch->RunWithoutPlayer();
        // The lambda reads `now` at each call, so assigning `now` also moves the wall clock of a
        // game that is already running. It is set before the first step, so those steps already
        // see the test's date.
        run->launch->UseClock([this] { return now; });
        // Start-up is spread over frames. The limit of 240 steps is four seconds of engine time,
        // after which the assertion prints the start failure.
        for (int i = 0; i < 240 && !run->launch->IsStarted(); ++i) Step();
        ASSERT_TRUE(run->launch->IsStarted()) << run->launch->StartFailure();
        Step();
    }

    void Step() { run->Step(); }

    // Usable only after Start. The reference points into the current run and must not be kept
    // across another Start.
    GameLaunch& Launch() const { return *run->launch; }

    // The lookup fails in a game started without the extra features, since no energy system is
    // bound there.
    std::shared_ptr<Qor::Energy::IEnergySystem> Energy() const {
        return Launch().Container()->Get<Qor::Energy::IEnergySystem>();
    }

    // The ids of the live-ops events that run now, in the collection's order.
    std::vector<std::string> ActiveEvents() const {
        std::vector<std::string> active;
        auto& events = Launch()
                           .Container()
                           ->Get<Qor::LiveOpsEvents::ILiveOpsEventCollectionController>()
                           ->EventActiveControllers();
        for (const auto& [id, event] : events)
            if (event->IsActive().Value()) active.push_back(id);
        return active;
    }

    // Steps until `task` has ended (at most `frames` frames) and gives its result.
    template <class T>
    T Await(Platform::Tasks::Task<T> task, int frames = 600) {
        // The default of 600 frames waits ten seconds of engine time at most. A task that fails or
        // runs out of frames records a test failure and yields a default T, which is false for a
        // bool, so an ASSERT_TRUE around the call stops the test as well.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) Step();
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }

    // The pass is bound under the same id that its live event has in ActiveEvents.
    std::shared_ptr<BattlePass::IBattlePassController> Pass() const {
        return Launch().Container()->Get<BattlePass::IBattlePassController>("battle-pass");
    }

    // The pass's quest of `id`.
    std::shared_ptr<BattlePass::IBattlePassQuestController> Quest(const std::string& id) const {
        for (const auto& quest : Pass()->Quests())
            if (quest->Id() == id) return quest;
        // An unknown id gives null and records no failure by itself.
        return nullptr;
    }

    BigDouble Amount(const std::string& item) const {
        return Launch().Container()->Get<Items::IInventory>()->GetItemAmount(item).Value();
    }

    // Buys the shop's offer `id` with its in-app purchase.
    Qor::Shop::IPurchaseOption::Result Buy(const std::string& id) {
        // The first purchase option is the one used. The purchase is a task that may need further
        // frames, so Await keeps the game stepping until it ends.
        const auto offer = Launch().Container()->Get<Qor::Shop::ShopOfferController>(id);
        return Await(offer->TryPurchase(offer->PurchaseOptions().front()));
    }

    // Tuesday 29 December 2026, 10:00 UTC.
    DateTimeOffset now{2026, 12, 29, 10, 0, 0, TimeSpan::Zero};
    // Declared before `folder` and `run`, so it exists when the folder is resolved and is
    // destroyed after both.
    TempFolder data;
    Platform::Services::DataFolder folder;
    std::unique_ptr<GameRun> run;
};

// Energy comes back by wall-clock time, also while the game is closed. One minute is less than a
// period, so the three spent points are still missing. Three more hours hold six periods, more
// than the three points needed, and the value must stop at the maximum.
TEST_F(AllFeaturesLaunch, EnergySpentBeforeQuittingHasRefilledThreeHoursLater) {
    Start();
    // Read from the default config, so the test keeps working when the maximum is changed.
    const std::int32_t full = Bootstrapping::AllFeatures::DefaultEnergyConfig().MaxEnergy;
    EXPECT_EQ(Energy()->Energy().Value(), full);  // a new player starts full
    Energy()->Remove(3);
    Step();

    now = now + TimeSpan::FromSeconds(60);  // a minute later: still short
    Start();
    EXPECT_EQ(Energy()->Energy().Value(), full - 3);

    now = now + TimeSpan::FromSeconds(3 * 60 * 60);  // six periods of 30 minutes
    Start();
    EXPECT_EQ(Energy()->Energy().Value(), full);
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf(Bootstrapping::AllFeatures::EnergyFileName)));
}

TEST_F(AllFeaturesLaunch, TheLiveEventsOfTheDayRunAndComeBackAfterAQuit) {
    Start();
    // Tuesday: the wheel runs from Monday to Thursday, the draw from Friday to Monday; the pass
    // and the shop run all the time.
    const std::vector<std::string> tuesday{"lucky-wheel", "battle-pass", "random-shop"};
    // Compared as whole vectors, so both an extra event and a different order fail the test.
    EXPECT_EQ(ActiveEvents(), tuesday);

    // At 13:00 on the same day the same windows are open, so a restart must give the same list.
    now = now + TimeSpan::FromSeconds(3 * 60 * 60);
    Start();
    EXPECT_EQ(ActiveEvents(), tuesday);

    now = DateTimeOffset(2027, 1, 2, 12, 0, 0, TimeSpan::Zero);  // the Saturday after
    Start();
    EXPECT_EQ(ActiveEvents(),
              (std::vector<std::string>{"battle-pass", "random-shop", "lucky-draw"}));
}

// Plants entries for an id that has no configured event. After a restart they must still be in the
// save data, and no event may appear for them.
TEST_F(AllFeaturesLaunch, SavedEntriesOfEventsNoLongerConfiguredAreKeptAndIgnored) {
    Start();
    auto saved = Launch().Container()->Get<Saving::GameSaveData>();
    // Both entries go straight into the live save data, and the save inside the next Start carries
    // them to disk.
    saved->LiveOpsEventsSaveData->CurrentRestartCycleIndexByEventId.Set("gone", 3);
    saved->LuckyWheelSaveData->AdSpinCountById.Set("gone", 2);
    now = now + TimeSpan::FromSeconds(60);
    Start();
    // The wheel's weekly schedule began on Monday 5 January 2026: 51 windows lie behind it.
    const auto wheel =
        std::dynamic_pointer_cast<Qor::LiveOpsEvents::LiveOpsEventLocalActiveController>(
            Launch().Container()->Get<Qor::LiveOpsEvents::ILiveOpsEventActiveController>(
                "lucky-wheel"));
    ASSERT_TRUE(wheel);
    // Fifty-one weeks after 5 January is Monday 28 December, so the window open on the 29th has
    // index 51 when the first one counts as 0.
    EXPECT_EQ(wheel->CurrentRestartCycleIndex().Value(), 51);
    saved = Launch().Container()->Get<Saving::GameSaveData>();
    const auto& restarts = saved->LiveOpsEventsSaveData->CurrentRestartCycleIndexByEventId;
    // Find gives a null pointer for a missing key, so the pointer is asserted before it is read.
    // The unknown entry and the wheel's own one must stand side by side in the same map.
    ASSERT_NE(restarts.Find("gone"), nullptr);
    EXPECT_EQ(*restarts.Find("gone"), 3);
    ASSERT_NE(restarts.Find("lucky-wheel"), nullptr);
    EXPECT_EQ(*restarts.Find("lucky-wheel"), 51);
    EXPECT_EQ(ActiveEvents(),
              (std::vector<std::string>{"lucky-wheel", "battle-pass", "random-shop"}));
}

TEST_F(AllFeaturesLaunch, ADamagedEnergyRecordStartsFull) {
    {
        // The inner braces close the stream, so the bytes are on disk before the game opens the
        // file.
        std::ofstream damaged(folder.PathOf(Bootstrapping::AllFeatures::EnergyFileName),
                              std::ios::binary);
        damaged << "\x01\x7f\x7f not an energy record";
    }
    Start();
    // A record that cannot be read must neither stop the start nor leave the player at zero: the
    // amount falls back to that of a new player.
    EXPECT_EQ(Energy()->Energy().Value(),
              Bootstrapping::AllFeatures::DefaultEnergyConfig().NewPlayerStartingEnergy);
}

TEST_F(AllFeaturesLaunch, InstallsTheNotificationSettingsAndSignsThePlayerIn) {
    Start();
    EXPECT_TRUE(Launch().Container()->HasValue<Notifications::INotificationSettingsController>());
    EXPECT_TRUE(Launch().Container()->HasValue<SignIn::ISignInService>());
    // The test changes no setting and does not save, so the file has to come from the start-up
    // itself.
    EXPECT_TRUE(std::filesystem::exists(
        folder.PathOf(Bootstrapping::AllFeatures::NotificationSettingsFileName)));
}

TEST_F(AllFeaturesLaunch, BindsTheScenesTheFeaturesOpen) {
    Start();
    // Checks the bindings only and opens no scene. The scene name is printed on failure, since one
    // loop covers all three.
    for (const std::string& scene : {std::string("s_LuckyWheelPopUp"),
                                     std::string(Bootstrapping::AllFeatures::EnergyOfferPopUp),
                                     std::string("s_LuckyDrawPage")})
        EXPECT_TRUE(Launch().Container()->HasValue<SceneManagement::ISceneLoader>(scene)) << scene;
}

// The same start-up with the flag off must leave all of these out. HasValue is used because Get
// would fail on a missing binding, and each feature has its own check so that a failure shows
// which one got in.
TEST_F(AllFeaturesLaunch, TheGamesOwnStartUpInstallsNone) {
    Start(false);
    EXPECT_FALSE(Launch().Container()->HasValue<Notifications::INotificationSettingsController>());
    EXPECT_FALSE(Launch().Container()->HasValue<SignIn::ISignInService>());
    EXPECT_FALSE(Launch().Container()->HasValue<Qor::Energy::IEnergySystem>());
    EXPECT_FALSE(
        Launch().Container()->HasValue<Qor::LiveOpsEvents::ILiveOpsEventCollectionController>());
    EXPECT_FALSE(
        Launch().Container()->HasValue<SceneManagement::ISceneLoader>("s_LuckyWheelPopUp"));
    EXPECT_FALSE(
        Launch().Container()->HasValue<Qor::DailyLoginRewards::IDailyLoginRewardsController>());
    EXPECT_FALSE(Launch()
                     .Container()
                     ->HasValue<SceneManagement::Analytics::SceneManagementAnalyticsController>());
    EXPECT_FALSE(Launch().Container()->HasValue<Qor::ScreenEffects::ICelebrationTextController>());
    EXPECT_FALSE(Launch().Container()->HasValue<RateApp::IRateAppPopUpController>());
    EXPECT_FALSE(
        Launch().Container()->HasValue<LocalNotifications::ILocalNotificationsController>());
    EXPECT_FALSE(Launch().Container()->HasValue<Qor::Analytics::PerformanceAnalyticsController>());
    EXPECT_FALSE(Launch().Container()->HasValue<Qor::Analytics::AdsAnalyticsListener>());
}

TEST_F(AllFeaturesLaunch, NotificationsAreScheduledAndTheBannerShowsOneThatFires) {
    using Bootstrapping::GameNotificationsConfig;
    {
        // The permission is written before the first start, so the game finds it already granted.
        // Closing the block flushes the file in time.
        std::ofstream preferences(folder.PathOf("preferences.json"));
        preferences << R"({"NOTIFICATIONS_PERMISSION_GRANTED": 1})";
    }
    Start();
    // The cast gives access to the schedule through the game's own controller. A null result means
    // that another implementation was bound.
    const auto controller =
        std::dynamic_pointer_cast<Bootstrapping::GameLocalNotificationsController>(
            Launch().Container()->Get<LocalNotifications::ILocalNotificationsController>());
    ASSERT_TRUE(controller);
    // Gives an empty optional when nothing is scheduled under the id. It searches the controller's
    // schedule again at each call, because the energy change further down alters it.
    const auto scheduledFor = [&controller](const std::string& id) {
        for (const auto& [config, at] : controller->ScheduledNotifications())
            if (config->Id == id) return std::optional<DateTimeOffset>(at);
        return std::optional<DateTimeOffset>();
    };
    EXPECT_EQ(scheduledFor(GameNotificationsConfig::IdleIncomeFullId),
              now + TimeSpan::FromSeconds(2 * 60 * 60));
    EXPECT_FALSE(scheduledFor(GameNotificationsConfig::EnergyFullId)) << "energy is full";
    // Tuesday: the wheel runs; the draw begins on Friday.
    EXPECT_FALSE(scheduledFor("live-event-lucky-wheel"));
    const auto draw =
        std::dynamic_pointer_cast<Qor::LiveOpsEvents::LiveOpsEventLocalActiveController>(
            Launch().Container()->Get<Qor::LiveOpsEvents::ILiveOpsEventActiveController>(
                "lucky-draw"));
    ASSERT_TRUE(draw);
    // The draw's start must still lie ahead, otherwise comparing it with a scheduled time would
    // prove nothing.
    ASSERT_GT(draw->CurrentStartTime(), now);
    EXPECT_EQ(scheduledFor("live-event-lucky-draw"), draw->CurrentStartTime());
    EXPECT_EQ(draw->CurrentStartTime().DayOfWeek(), Platform::DayOfWeek::Friday);
    // No frame is stepped between this and the next lookup, so the schedule has to follow the
    // energy change at once. Two missing points at 30 minutes each give 3600 seconds.
    Energy()->Remove(2);  // two refills of 30 minutes
    const auto energyFull = scheduledFor(GameNotificationsConfig::EnergyFullId);
    ASSERT_TRUE(energyFull);
    EXPECT_EQ((*energyFull - now).TotalSeconds(), 2 * 30 * 60);

    Presentation::NotificationBanner* banner = nullptr;
    // The banner is found by node name among the roots of the persistent scene, and the pointer
    // stays null if no such root exists.
    for (Platform::Engine::Node* root : run->engine.PersistentScene().RootNodes())
        if (root->Name() == "NotificationBanner")
            banner = root->GetComponent<Presentation::NotificationBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->Showing());
    // One second past the two-hour mark. The game is not restarted here: the clock jumps under the
    // running game, and a few frames let it notice.
    now = now + TimeSpan::FromSeconds(2 * 60 * 60 + 1);  // the idle income is at its cap
    for (int i = 0; i < 3; ++i) Step();
    ASSERT_TRUE(banner->Showing());
    EXPECT_EQ(banner->Title(), "Your vault is full");
}

// Follows one player through the prompt: two sessions without it, the third with it, a
// postponement that holds for the cooldown, and a refusal that holds for good.
TEST_F(AllFeaturesLaunch, TheRatingPopUpOpensAtTheThirdSessionAndAgainDaysAfterALater) {
    using Bootstrapping::ProgressionFeatures;
    // Both helpers look their object up at each call, because every Start replaces the container
    // and the engine.
    const auto prompt = [this] {
        return Launch().Container()->Get<RateApp::IRateAppPopUpController>();
    };
    const auto shown = [this] {
        return run->engine.GetScene(ProgressionFeatures::AppRatingPopUp).IsLoaded();
    };
    Start();
    EXPECT_FALSE(prompt()->IsPopUpLoaded());
    now = now + TimeSpan::FromSeconds(60 * 60);
    Start();
    EXPECT_FALSE(prompt()->IsPopUpLoaded());
    now = now + TimeSpan::FromSeconds(60 * 60);
    Start();
    ASSERT_TRUE(prompt()->IsPopUpLoaded()) << "the third session";
    EXPECT_TRUE(shown());
    prompt()->ClosePopUp();  // later
    // The scene may need some frames to unload after the close, so up to 60 steps, one second, are
    // allowed.
    for (int i = 0; i < 60 && shown(); ++i) Step();
    EXPECT_FALSE(shown());

    now = now + TimeSpan::FromSeconds(60 * 60);
    Start();
    EXPECT_FALSE(prompt()->IsPopUpLoaded()) << "asked later an hour ago";
    // Together with the hour already passed, the postponement is now older than the full cooldown.
    now = now + TimeSpan::FromSeconds(ProgressionFeatures::AppRatingCooldownDays * 24 * 60 * 60);
    Start();
    EXPECT_TRUE(prompt()->IsPopUpLoaded());
    prompt()->DontShowPopUpAgain();
    // The refusal must still hold after another thirty days.
    now = now + TimeSpan::FromSeconds(30 * 24 * 60 * 60);
    Start();
    EXPECT_FALSE(prompt()->IsPopUpLoaded()) << "never again";
}

// Starts at 10:00 on 29 December, then restarts at 11:00 the same day and at 11:00 on the 30th.
// Only the change of date may make the reward claimable again.
TEST_F(AllFeaturesLaunch, TheDailyRewardIsClaimableOnANewDayOnly) {
    Start();
    auto rewards =
        Launch().Container()->Get<Qor::DailyLoginRewards::IDailyLoginRewardsController>();
    EXPECT_TRUE(rewards->IsClaimable().Value());  // a new player
    EXPECT_EQ(rewards->CurrentRewardIndex().Value(), 0);
    EXPECT_EQ(rewards->AllDailyRewards().size(), 7u);

    // As a claim this morning leaves the record.
    auto record = Launch().Container()->Get<Saving::GameSaveData>()->DailyLoginRewardsSaveData;
    // The live record is edited in place and reaches the disk through the save in the next Start.
    // No reward is handed out on this path.
    record->CurrentRewardIndex = 1;
    record->LastClaimedDate = now;
    now = now + TimeSpan::FromSeconds(60 * 60);
    Start();
    rewards = Launch().Container()->Get<Qor::DailyLoginRewards::IDailyLoginRewardsController>();
    EXPECT_FALSE(rewards->IsClaimable().Value()) << "claimed today";
    EXPECT_EQ(rewards->CurrentRewardIndex().Value(), 1);

    now = now + TimeSpan::FromSeconds(24 * 60 * 60);  // the next day
    Start();
    rewards = Launch().Container()->Get<Qor::DailyLoginRewards::IDailyLoginRewardsController>();
    EXPECT_TRUE(rewards->IsClaimable().Value());
    // A new day opens the reward at index 1 but does not move the index.
    EXPECT_EQ(rewards->CurrentRewardIndex().Value(), 1);
}

TEST_F(AllFeaturesLaunch, APopUpsLoadIsSentToAnalytics) {
    Start();
    // The argument given to Load is expected back as the event's source field.
    Launch().Container()->Get<SceneManagement::ISceneLoader>("s_LuckyWheelPopUp")->Load("test");
    for (int i = 0; i < 10; ++i) Step();
    // The file is read while the game is still running, so the event has to be written without
    // waiting for an exit.
    const auto lines =
        Platform::Services::JsonLinesFile::ReadLines(folder.PathOf("analytics.jsonl"));
    int opened = 0;
    for (const std::string& line : lines)
        if (line.find(R"("name":"open_s_LuckyWheelPopUp")") != std::string::npos) {
            ++opened;
            EXPECT_NE(line.find(R"("popup_name":"s_LuckyWheelPopUp")"), std::string::npos) << line;
            EXPECT_NE(line.find(R"("source":"test")"), std::string::npos) << line;
        }
    // Exactly one line, so an event that is sent twice fails as well.
    EXPECT_EQ(opened, 1);
}

TEST_F(AllFeaturesLaunch, AMinuteOfFramesIsReportedToAnalytics) {
    Start();
    // Reads the whole file again at each call, so the two counts below reflect what has been
    // written by then.
    const auto reports = [this] {
        int count = 0;
        for (const std::string& line :
             Platform::Services::JsonLinesFile::ReadLines(folder.PathOf("analytics.jsonl")))
            if (line.find(R"("name":"performance_analytics_data")") != std::string::npos) ++count;
        return count;
    };
    // On top of the frames Start has used, 3540 steps are 59 seconds and must produce no report.
    // The next 120 bring it to 61 seconds, which crosses the minute once.
    for (int i = 0; i < 59 * 60; ++i) Step();
    EXPECT_EQ(reports(), 0);
    for (int i = 0; i < 2 * 60; ++i) Step();
    EXPECT_EQ(reports(), 1);
}

TEST_F(AllFeaturesLaunch, ACelebrationBannerWaitsWhenThePlayerBecomesAdFree) {
    Start();
    const auto banners = std::dynamic_pointer_cast<Qor::ScreenEffects::CelebrationTextController>(
        Launch().Container()->Get<Qor::ScreenEffects::ICelebrationTextController>());
    ASSERT_TRUE(banners);
    // The queue must be empty beforehand, so that the single waiting text afterwards can be put
    // down to the purchase.
    EXPECT_EQ(banners->WaitingCount(), 0);
    ASSERT_TRUE(Buy(std::string(Shop::ShopSaveData::AdFreeOfferProductId)).IsSuccess);
    ASSERT_EQ(banners->WaitingCount(), 1);
    std::shared_ptr<const Qor::ScreenEffects::ICelebrationTextController::CelebrationText> text;
    std::function<void()> done;
    // The test takes the place of the screen that would show the text: it removes it from the
    // queue and then calls the completion callback, if there is one.
    ASSERT_TRUE(banners->TryDequeue(text, done));
    EXPECT_EQ(text->Header(), "No more ads!");
    if (done) done();

    // A player who bought it before is not celebrated again at the next start.
    now = now + TimeSpan::FromSeconds(60);
    Start();
    const auto later = std::dynamic_pointer_cast<Qor::ScreenEffects::CelebrationTextController>(
        Launch().Container()->Get<Qor::ScreenEffects::ICelebrationTextController>());
    ASSERT_TRUE(later);
    EXPECT_EQ(later->WaitingCount(), 0);
}

TEST_F(AllFeaturesLaunch, ThePassHasDailyAndWeeklyQuestsOfTheGamesEvents) {
    Start();
    using Reset = BattlePass::BattlePassQuestConfig::ResetMode;
    int daily = 0, weekly = 0;
    for (const auto& quest : Pass()->Quests()) {
        // Each comparison adds 0 or 1, so a quest with some other reset mode would be counted in
        // neither total.
        daily += quest->Config()->Reset == Reset::Daily;
        weekly += quest->Config()->Reset == Reset::Weekly;
        EXPECT_TRUE(quest->IsEnabled()) << quest->Id();
        // On a fresh start each quest has to be open: enabled, not yet completed and not yet
        // collected.
        EXPECT_EQ(quest->State().Value(), Quests::QuestState::Fulfillable) << quest->Id();
    }
    EXPECT_EQ(daily, 4);
    EXPECT_EQ(weekly, 4);
    ASSERT_TRUE(Quest("daily-defeat-enemies"));
    EXPECT_EQ(Quest("daily-defeat-enemies")->GetFulfillableConditionDescription(),
              "Defeat 30 enemies");
}

// Takes one quest from open to collectible to collected, then checks which parts of that survive a
// restart on the same day and one on the next day.
TEST_F(AllFeaturesLaunch, AQuestCompletedInTheBattleRaisesThePassAndIsKeptAfterAQuit) {
    Start();
    const auto quest = Quest("daily-defeat-enemies");
    ASSERT_TRUE(quest);
    // The battle runs by itself: its defeated enemies count.
    for (int i = 0; i < 60 * 60 * 10 && quest->State().Value() != Quests::QuestState::Collectible;
         ++i)
        Step();
    ASSERT_EQ(quest->State().Value(), Quests::QuestState::Collectible);
    // The same defeats must also feed the weekly quest.
    EXPECT_GT(Quest("weekly-defeat-enemies")->Progress().Value(), BigDouble(0));
    // Completing a quest does not raise the pass by itself. Its 40 points arrive with Collect.
    EXPECT_EQ(Pass()->Progress().Value(), 0);
    quest->Collect();
    EXPECT_EQ(Pass()->Progress().Value(), 40);
    EXPECT_EQ(quest->State().Value(), Quests::QuestState::Collected);

    now = now + TimeSpan::FromSeconds(60);  // the same day
    Start();
    EXPECT_EQ(Pass()->Progress().Value(), 40);
    EXPECT_EQ(Quest("daily-defeat-enemies")->State().Value(), Quests::QuestState::Collected);

    now = now + TimeSpan::FromSeconds(24 * 60 * 60);  // the next day: the daily quests start over
    Start();
    Step();
    // The reset reopens the quest but must not take back the points it has already given to the
    // pass.
    EXPECT_EQ(Quest("daily-defeat-enemies")->State().Value(), Quests::QuestState::Fulfillable);
    EXPECT_EQ(Pass()->Progress().Value(), 40);
}

TEST_F(AllFeaturesLaunch, UnlockingThePremiumTrackBuysItAndMakesItsRewardsClaimable) {
    Start();
    Pass()->AddProgress(100);  // level 1
    // The arguments are the track and then the level. At level 1, track 0 is claimable straight
    // away, while track 1 stays closed until it is unlocked.
    EXPECT_FALSE(Pass()->GetIsClaimable(1, 1).Value());
    EXPECT_TRUE(Pass()->GetIsClaimable(0, 1).Value());
    ASSERT_TRUE(Await(Pass()->TryUnlockTrack(1)));
    EXPECT_TRUE(Pass()->GetIsClaimable(1, 1).Value());
    // The balance is compared as a difference, since the player may already own some currency. No
    // frame runs between the two readings, so income from the battle cannot blur the 600.
    const BigDouble before = Amount("soft-currency");
    Pass()->ClaimReward(1, 1);
    EXPECT_EQ(Amount("soft-currency"), before + BigDouble(600));

    now = now + TimeSpan::FromSeconds(60);
    Start();
    // Track 0 and the unlocked track 1 make two.
    ASSERT_EQ(Pass()->UnlockedTracks().Count(), 2);
    // The 100 points from the first run and these 110 make 210. Without the saved points, 110
    // would not show that the earlier progress was kept.
    Pass()->AddProgress(110);  // level 2
    EXPECT_TRUE(Pass()->GetIsClaimable(1, 2).Value());
}

// Checks both sides of the purchase: the offer stops advertising itself and can no longer be
// bought, and a rewarded placement pays out within one frame. The restart then repeats the checks
// against the saved purchase.
TEST_F(AllFeaturesLaunch, TheAdFreeModeBoughtInTheShopGrantsAdRewardsAtOnceAndLasts) {
    Start();
    const std::string offerId(Shop::ShopSaveData::AdFreeOfferProductId);
    auto container = Launch().Container();
    const auto noAds = container->Get<Shop::NoAdsOfferController>();
    EXPECT_TRUE(noAds->IsOfferBubbleHighlightAvailable().Value());
    EXPECT_EQ(container->Get<Shop::IOfferHighlightController>()->HighlightedOfferBubbles().size(),
              1u);
    ASSERT_TRUE(Buy(offerId).IsSuccess);
    EXPECT_FALSE(noAds->IsOfferBubbleHighlightAvailable().Value());
    EXPECT_FALSE(
        container->Get<Qor::Shop::InAppPurchasePurchaseOption>(offerId)->IsAvailable().Value());
    EXPECT_TRUE(
        container->Get<Shop::IOfferHighlightController>()->HighlightedOfferBubbles().empty());
    // A rewarded placement succeeds at once: no advertisement plays.
    auto show = container->Get<Ads::IRewardedAd>(std::string(AdIds::InstantIncome))->Show();
    Step();
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Result(), Ads::IRewardedAd::ShowResult::Success);

    now = now + TimeSpan::FromSeconds(60);
    Start();
    // The earlier container belongs to the finished run, so it is replaced before any further
    // lookup.
    container = Launch().Container();
    EXPECT_FALSE(
        container->Get<Shop::NoAdsOfferController>()->IsOfferBubbleHighlightAvailable().Value());
    EXPECT_FALSE(
        container->Get<Qor::Shop::InAppPurchasePurchaseOption>(offerId)->IsAvailable().Value());
    auto again = container->Get<Ads::IRewardedAd>(std::string(AdIds::InstantIncome))->Show();
    Step();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), Ads::IRewardedAd::ShowResult::Success);
}

// The counterpart of the test above: the same placement is given the same single frame, so the
// purchase accounts for the different outcome.
TEST_F(AllFeaturesLaunch, WithoutTheAdFreeModeARewardedPlacementDoesNotSucceedAtOnce) {
    Start();
    EXPECT_TRUE(Launch()
                    .Container()
                    ->Get<Qor::Shop::InAppPurchasePurchaseOption>(
                        std::string(Shop::ShopSaveData::AdFreeOfferProductId))
                    ->IsAvailable()
                    .Value());
    auto show =
        Launch().Container()->Get<Ads::IRewardedAd>(std::string(AdIds::InstantIncome))->Show();
    // The result is read only if the task has completed, since && stops at the first false
    // operand. Both a task that is still running and one that ended without success satisfy the
    // check.
    Step();
    // The advertisement plays (or is not ready yet): no reward on the spot.
    EXPECT_FALSE(show.IsCompleted() && show.Result() == Ads::IRewardedAd::ShowResult::Success);
}

}  // namespace
}  // namespace Qor::Falvenor::App
