#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "apps/falvenor/GameLaunch.h"
#include "common/Energy/IEnergySystem.h"
#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "common/LiveOpsEvents/ILiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SignIn/SignInService.h"
#include "platform/core/Culture.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/Log.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Engine.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Bootstrapping/AllFeatures.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Platform::Services::Testing::TempFolder;

constexpr float Frame = 1.0f / 60.0f;

// One run of the game: an engine of its own with its world services and a UI system drawing
// nowhere, as a process has (the engine keeps the scenes it was given for as long as it lives).
struct GameRun {
    GameRun()
        : engine(clock),
          world(Platform::World::WorldServices::Install(engine)),
          ui(engine, std::make_shared<Platform::Render::NullRenderBackend>()) {
        world.DrawEachFrameInto([this] { return &ui.FrameDrawList(); });
    }
    ~GameRun() { launch.reset(); }

    void Step() {
        clock->Advance(Frame);
        engine.Step(Frame);
    }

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
    AllFeaturesLaunch()
        : folder(
              Platform::Services::DataFolder::Resolve(Platform::Services::Files(), data.Path())) {}
    ~AllFeaturesLaunch() override {
        run.reset();
        Platform::Culture::SetCurrent(Platform::Culture::Invariant());
    }

    // Starts the game (after stopping a running one, as a player who quits and comes back) and
    // steps until it has started.
    void Start(bool allFeatures = true,
               GameLaunch::Screens screens = GameLaunch::Screens::StandIns) {
        if (run) {
            ASSERT_TRUE(run->launch->SaveBeforeExit());
            run.reset();
        }
        run = std::make_unique<GameRun>();
        run->launch = std::make_unique<GameLaunch>(run->engine, folder, QOR_CONFIG_DIR, 5, screens,
                                                   allFeatures);
        run->launch->RunWithoutPlayer();
        run->launch->UseClock([this] { return now; });
        for (int i = 0; i < 240 && !run->launch->IsStarted(); ++i) Step();
        ASSERT_TRUE(run->launch->IsStarted()) << run->launch->StartFailure();
        Step();
    }

    void Step() { run->Step(); }

    GameLaunch& Launch() const { return *run->launch; }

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

    // Tuesday 29 December 2026, 10:00 UTC.
    DateTimeOffset now{2026, 12, 29, 10, 0, 0, TimeSpan::Zero};
    TempFolder data;
    Platform::Services::DataFolder folder;
    std::unique_ptr<GameRun> run;
};

TEST_F(AllFeaturesLaunch, EnergySpentBeforeQuittingHasRefilledThreeHoursLater) {
    Start();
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
    EXPECT_EQ(ActiveEvents(), tuesday);

    now = now + TimeSpan::FromSeconds(3 * 60 * 60);
    Start();
    EXPECT_EQ(ActiveEvents(), tuesday);

    now = DateTimeOffset(2027, 1, 2, 12, 0, 0, TimeSpan::Zero);  // the Saturday after
    Start();
    EXPECT_EQ(ActiveEvents(),
              (std::vector<std::string>{"battle-pass", "random-shop", "lucky-draw"}));
}

TEST_F(AllFeaturesLaunch, SavedEntriesOfEventsNoLongerConfiguredAreKeptAndIgnored) {
    Start();
    auto saved = Launch().Container()->Get<Saving::GameSaveData>();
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
    EXPECT_EQ(wheel->CurrentRestartCycleIndex().Value(), 51);
    saved = Launch().Container()->Get<Saving::GameSaveData>();
    const auto& restarts = saved->LiveOpsEventsSaveData->CurrentRestartCycleIndexByEventId;
    ASSERT_NE(restarts.Find("gone"), nullptr);
    EXPECT_EQ(*restarts.Find("gone"), 3);
    ASSERT_NE(restarts.Find("lucky-wheel"), nullptr);
    EXPECT_EQ(*restarts.Find("lucky-wheel"), 51);
    EXPECT_EQ(ActiveEvents(),
              (std::vector<std::string>{"lucky-wheel", "battle-pass", "random-shop"}));
}

TEST_F(AllFeaturesLaunch, ADamagedEnergyRecordStartsFull) {
    {
        std::ofstream damaged(folder.PathOf(Bootstrapping::AllFeatures::EnergyFileName),
                              std::ios::binary);
        damaged << "\x01\x7f\x7f not an energy record";
    }
    Start();
    EXPECT_EQ(Energy()->Energy().Value(),
              Bootstrapping::AllFeatures::DefaultEnergyConfig().NewPlayerStartingEnergy);
}

TEST_F(AllFeaturesLaunch, InstallsTheNotificationSettingsAndSignsThePlayerIn) {
    Start();
    EXPECT_TRUE(Launch().Container()->HasValue<Notifications::INotificationSettingsController>());
    EXPECT_TRUE(Launch().Container()->HasValue<SignIn::ISignInService>());
    EXPECT_TRUE(std::filesystem::exists(
        folder.PathOf(Bootstrapping::AllFeatures::NotificationSettingsFileName)));
}

TEST_F(AllFeaturesLaunch, BindsTheScenesTheFeaturesOpen) {
    Start();
    for (const std::string& scene : {std::string("s_LuckyWheelPopUp"),
                                     std::string(Bootstrapping::AllFeatures::EnergyOfferPopUp),
                                     std::string("s_LuckyDrawPage")})
        EXPECT_TRUE(Launch().Container()->HasValue<SceneManagement::ISceneLoader>(scene)) << scene;
}

TEST_F(AllFeaturesLaunch, TheGamesOwnStartUpInstallsNone) {
    Start(false);
    EXPECT_FALSE(Launch().Container()->HasValue<Notifications::INotificationSettingsController>());
    EXPECT_FALSE(Launch().Container()->HasValue<SignIn::ISignInService>());
    EXPECT_FALSE(Launch().Container()->HasValue<Qor::Energy::IEnergySystem>());
    EXPECT_FALSE(
        Launch().Container()->HasValue<Qor::LiveOpsEvents::ILiveOpsEventCollectionController>());
    EXPECT_FALSE(
        Launch().Container()->HasValue<SceneManagement::ISceneLoader>("s_LuckyWheelPopUp"));
}

// --- the drawn feature pages ------------------------------------------------------------------

Platform::Engine::Node* FindIn(Platform::Engine::Engine& engine, std::string_view scene,
                               const std::vector<std::string>& path) {
    for (Platform::Engine::Node* root : engine.GetScene(scene).RootNodes()) {
        if (root->Name() != path.front()) continue;
        Platform::Engine::Node* at = root;
        for (std::size_t i = 1; i < path.size() && at != nullptr; ++i) at = at->FindChild(path[i]);
        if (at != nullptr) return at;
    }
    return nullptr;
}

TEST_F(AllFeaturesLaunch, TheBattlePassPageOpensAndItsUnlockButtonClicksWithoutAnError) {
    Platform::LogCapture log;
    Start(true, GameLaunch::Screens::Drawn);
    Launch().Container()->Get<SceneManagement::ISceneLoader>("s_BattlePassPage")->Load();
    for (int i = 0; i < 30; ++i) Step();
    ASSERT_TRUE(run->engine.GetScene("s_BattlePassPage").IsLoaded());
    Platform::Engine::Node* unlock =
        FindIn(run->engine, "s_BattlePassPage",
               {"Battle Pass Page", "Column", "Main", "Unlock Premium", "Button"});
    ASSERT_NE(unlock, nullptr);
    if (unlock->ActiveInHierarchy()) unlock->GetComponent<Platform::UI::Button>()->InvokeClick();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception), std::vector<std::string>{});
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(AllFeaturesLaunch, TheGamePageShowsTheRunningEventsButtonsAndOpensTheDraw) {
    now = DateTimeOffset(2027, 1, 2, 12, 0, 0, TimeSpan::Zero);  // a Saturday: the draw runs
    Start(true, GameLaunch::Screens::Drawn);
    for (int i = 0; i < 10; ++i) Step();
    Platform::Engine::Node* features =
        FindIn(run->engine, "s_GamePage", {"Game Page", "Column", "Features"});
    ASSERT_NE(features, nullptr);
    EXPECT_TRUE(features->FindChild("Battle Pass")->ActiveSelf());
    Platform::Engine::Node* draw = features->FindChild("Lucky Draw");
    ASSERT_TRUE(draw->ActiveSelf());
    draw->GetComponent<Platform::UI::Button>()->InvokeClick();
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_TRUE(run->engine.GetScene("s_LuckyDrawPage").IsLoaded());
    const auto opened = Launch().Presentation()->luckyDraw->Value();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Config().Id, "lucky-draw");
}

}  // namespace
}  // namespace Qor::Falvenor::App
