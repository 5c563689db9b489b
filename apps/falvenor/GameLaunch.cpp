#include "project/Configuration/GameConfigurationLoader.h"
#include "project/Domain/Shop/ShopConfig.h"
#include "project/Presentation/Ads/AdStandInDisplay.h"
#include "project/Presentation/Energy/EnergyPresentationAssets.h"
#include "project/Presentation/Notifications/NotificationBanner.h"
#include "project/Presentation/Notifications/NotificationsOnScreen.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/Scenes/OnboardingOverlayScene.h"
#include "project/Presentation/Store/StorePurchaseDialog.h"
#include "project/Presentation/Terms/TermsScenes.h"
// (first: their headers name the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include "apps/falvenor/GameLaunch.h"

#include <exception>
#include <utility>

#include "common/Bootstrap/LoadBootstrapScene.h"
#include "common/RateApp/Presentation/LocalReviewSheet.h"
#include "common/RateApp/Presentation/RateAppPopUpScene.h"
#include "common/RateApp/RateAppPopUpControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/IHapticPlayer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Ads/LocalAdNetwork.h"
#include "platform/kits/Notifications/LocalNotificationScheduler.h"
#include "platform/rx/Disposable.h"
#include "platform/sdl/SdlLinkOpener.h"
#include "platform/tasks/Forget.h"
#include "project/Bootstrapping/AllFeatures.h"
#include "project/Bootstrapping/BootstrapOnboarding.h"
#include "project/Bootstrapping/BootstrapScene.h"
#include "project/Bootstrapping/GameNotifications.h"
#include "project/Bootstrapping/ProgressionFeatures.h"
#include "project/Bootstrapping/ProjectBootstrapRunner.h"
#include "project/Bootstrapping/StandInScenes.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/GameSaveDataController.h"

#ifndef QOR_VERSION
#define QOR_VERSION "0.0.0"
#endif

namespace Qor::Falvenor::App {

namespace {
constexpr int FramesToFinishAWrite = 4;
}

struct GameLaunch::State {
    Platform::Engine::Engine* engine = nullptr;
    std::shared_ptr<Presentation::GamePresentationAssets> presentation;
    std::shared_ptr<Bootstrapping::ProjectBootstrapRunner> runner;
    // With every feature: what is installed into each started game's container (the backup, the
    // cloud save, the debug menu and the onboarding), and the container it was installed into.
    std::shared_ptr<Bootstrapping::OnboardingInstallation> onboarding;
    const Qor::Bootstrapping::BootstrappingContainer* installedInto = nullptr;
    Presentation::OnboardingOverlaySettings overlay;
    Platform::Rx::Disposable startedSubscription;
    // With every feature: the local notifications of every start (kept by the banner's node too,
    // which may outlive the launch), delivered while the game runs by the poller.
    std::shared_ptr<Platform::Kits::Notifications::LocalNotificationScheduler> notifications;
    std::unique_ptr<Presentation::LocalNotificationPoller> notificationPoller;
};

GameLaunch::GameLaunch(Platform::Engine::Engine& engine,
                       const Platform::Services::DataFolder& dataFolder,
                       const std::filesystem::path& configFolder, std::uint64_t seed,
                       Screens screens, bool allFeatures)
    : state(std::make_unique<State>()) {
    state->engine = &engine;
    // First: a second game on the folder goes no further.
    auto dataFolderLock = Bootstrapping::BootstrapProjectInternal::TakeDataFolder(dataFolder);
    const auto configuration = Configuration::GameConfigurationLoader().Load(configFolder);
    auto assets = configuration.All();
    // With every feature: the holder of the app-rating prompt, which its pop-up shows.
    std::shared_ptr<RateApp::RateAppPopUpControllerReactiveAsset> rateApp;
    if (allFeatures) {
        rateApp = ReactiveAssets::LoadAsset<RateApp::RateAppPopUpControllerReactiveAsset>("");
        assets.push_back(rateApp);
        // The live-ops configuration, which the game's start-up does not read, and the holders
        // of the features' controllers.
        const auto add = [&assets](auto asset) {
            if (asset) assets.push_back(std::move(asset));
        };
        add(configuration.liveOpsEvents);
        add(configuration.luckyWheels);
        add(configuration.luckyDraws);
        add(configuration.battlePass);
        for (const auto& quest : configuration.battlePassQuests) add(quest);
    }
    state->presentation = Presentation::GamePresentationAssets::Create();
    if (allFeatures) {
        // The feature pages and the game page's feature buttons show what the features' steps
        // put into these holders.
        auto& presentation = *state->presentation;
        for (auto& holder : Bootstrapping::AllFeatures::HolderAssets()) {
            using std::dynamic_pointer_cast;
            if (auto draw =
                    dynamic_pointer_cast<Qor::LuckyDraw::LuckyDrawControllerReactiveAsset>(holder))
                presentation.luckyDraw = std::move(draw);
            if (auto pass =
                    dynamic_pointer_cast<Qor::BattlePass::BattlePassControllerReactiveAsset>(
                        holder))
                presentation.battlePass = std::move(pass);
            if (auto resets =
                    dynamic_pointer_cast<Qor::BattlePass::BattlePassQuestResetHandlerReactiveAsset>(
                        holder))
                presentation.battlePassQuestResetHandler = std::move(resets);
            if (auto wheel = dynamic_pointer_cast<
                    Qor::LiveOpsEvents::LuckyWheel::LuckyWheelControllerReactiveAsset>(holder))
                presentation.luckyWheel = std::move(wheel);
            if (auto events = dynamic_pointer_cast<
                    Qor::LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>(holder))
                presentation.liveOpsEvents = std::move(events);
            assets.push_back(std::move(holder));
        }
        presentation.energy = Energy::Presentation::EnergyPresentationAssets::Create();
        for (auto& holder : presentation.energy->All()) assets.push_back(std::move(holder));
    }
    Presentation::TermsSceneSettings terms;
    for (auto& holder : Bootstrapping::ProjectBootstrapRunner::HolderAssets()) {
        if (auto controller = std::dynamic_pointer_cast<
                AcceptTermsOfService::AcceptTermsOfServiceControllerReactiveAsset>(holder))
            terms.controller = std::move(controller);
        if (auto consent =
                std::dynamic_pointer_cast<AcceptTermsOfService::ConsentInformationReactiveAsset>(
                    holder)) {
            // The settings pop-up's privacy button reads the same holder.
            state->presentation->consent = consent;
            terms.consent = std::move(consent);
        }
        // The hero and gear pages show the hero the start-up's selection keeps in its holder.
        if (auto hero = std::dynamic_pointer_cast<Heroes::HeroControllerReactiveAsset>(holder))
            state->presentation->selectedHero = std::move(hero);
        if (auto badges = std::dynamic_pointer_cast<
                NotificationBadges::NotificationBadgeControllerReactiveAsset>(holder))
            state->presentation->notificationBadges = std::move(badges);
        assets.push_back(std::move(holder));
    }
    for (auto& holder : state->presentation->All()) assets.push_back(std::move(holder));

    state->runner = Bootstrapping::ProjectBootstrapRunner::Create(std::move(assets));
    auto& project = *state->runner->Project();
    project.engine = engine.Handle();
    project.dataFolder = dataFolder;
    project.dataFolderLock = std::move(dataFolderLock);
    project.applicationVersion = QOR_VERSION;
    project.randomSeed = seed;
    project.gameCamera = state->presentation->battleCamera;
    // The analytics file and the crash log in the data folder; the runner's retries and failures
    // reach the crash log too. In the window, what attribution is sent shows in the analytics
    // file.
    project.UseLocalServiceKits(screens == Screens::Drawn);
    state->runner->SetCrashReporter(project.crashReporter);
    if (std::filesystem::exists(configFolder / Shop::ShopConfig::FileName))
        project.shopConfig = std::make_shared<Shop::ShopConfig>(Shop::ShopConfig::Load(
            Platform::Services::Files(), configFolder / Shop::ShopConfig::FileName));

    if (allFeatures) {
        Bootstrapping::AllFeatures::Apply(project);
        // The shop also sells the ad-free mode (its offer, pop-up and highlights).
        if (project.shopConfig) project.IncludeNoAdsOfferInShop();
        // The local notifications on the game's wall clock, kept in the data folder, and their
        // banner in the window while the game runs.
        std::weak_ptr<Bootstrapping::BootstrapProjectInternal> clockOf = state->runner->Project();
        state->notifications =
            std::make_shared<Platform::Kits::Notifications::LocalNotificationScheduler>(
                Platform::Services::Files(),
                dataFolder.PathOf(Bootstrapping::GameNotificationsConfig::FileName), [clockOf] {
                    const auto owner = clockOf.lock();
                    return owner && owner->clock ? owner->clock()
                                                 : Platform::DateTimeOffset::UtcNow();
                });
        project.extraInstallSteps.push_back(
            Bootstrapping::LocalNotificationsStep(state->notifications));
        Presentation::InstallNotificationBanner(engine, state->notifications);
        state->notificationPoller = std::make_unique<Presentation::LocalNotificationPoller>(
            *engine.Handle(), *state->notifications);
    }

    Presentation::GameSceneSettings scenes;
    scenes.assets = state->presentation;
    scenes.seed = seed;
    scenes.runner = state->runner;
    // The cloud overwrite pop-up shows the play time of the saved game the restart loaded.
    scenes.restoredPlayTimeSeconds = [weakRunner = std::weak_ptr(state->runner)] {
        const auto owner = weakRunner.lock();
        const auto container = owner ? owner->GetContainer() : nullptr;
        if (!container || !container->HasValue<Saving::GameSaveDataController>()) return 0.0;
        const auto& game = container->Get<Saving::GameSaveDataController>()->GameSaveData();
        return game && game->MetaSaveData ? game->MetaSaveData->TotalPlaytimeSeconds : 0.0;
    };
    Bootstrapping::BootstrapSceneSettings bootstrap;
    bootstrap.runner = state->runner;
    if (screens == Screens::Drawn) {
        // The window asks the player about each store purchase; headless, every one is confirmed.
        project.purchaseDialog = state->presentation->storeDialog;
        // In the window an advertisement plays as a full-screen stand-in the player closes.
        project.adMediation = std::make_shared<Platform::Kits::Ads::LocalAdNetwork>(
            Platform::Kits::Ads::LocalAdNetworkSettings{},
            std::make_shared<Presentation::AdStandInDisplay>(engine));
        Presentation::GameScenes::Register(engine, scenes);
        // The terms screen and the consent pop-ups ask the player; the links open in the system
        // browser.
        terms.linkOpener = std::make_shared<Platform::Sdl::SdlLinkOpener>();
        Presentation::TermsScenes::Register(engine, std::move(terms));
        project.consentForms = std::make_shared<Presentation::ConsentPopUps>(engine);
        bootstrap.buildLoadingObjects = &Presentation::GameScenes::BuildBootstrapBackdrop;
        if (allFeatures) {
            // The rating pop-up, and the local review kit's rating sheet over the game.
            engine.RegisterScene(std::string(RateApp::Presentation::RateAppPopUpScene::SceneName),
                                 RateApp::Presentation::RateAppPopUpScene::Builder(
                                     rateApp, Bootstrapping::ProgressionFeatures::ApplicationName));
            for (auto& step : project.extraInstallSteps)
                if (step.name == Bootstrapping::ProgressionFeatures::AppRatingStepName)
                    step = Bootstrapping::ProgressionFeatures::AppRating(
                        std::make_shared<RateApp::Presentation::LocalReviewSheet>(
                            engine.Handle(), Bootstrapping::ProgressionFeatures::ApplicationName),
                        std::make_shared<Platform::Sdl::SdlLinkOpener>());
        }
    }
    // Without the battle scene's presenters, the units act as those presenters would make them.
    Game::HeadlessWorldPresenterSettings presenters;
    presenters.units = scenes.WorldPresenterConfigs();
    std::vector<std::string> moreScenes;
    if (allFeatures) {
        moreScenes = Bootstrapping::AllFeatures::Pages();
        for (const std::string& name : Bootstrapping::AllFeatures::PopUps())
            moreScenes.push_back(name);
    }
    Bootstrapping::StandInScenes::Register(engine, state->runner, std::move(presenters),
                                           moreScenes);
    if (allFeatures) InstallAfterEachStart(screens);
    Bootstrapping::BootstrapScene::Register(engine, std::move(bootstrap));
    // The bootstrap scene starts the runner when it has loaded, at the next frame.
    Platform::Tasks::Forget(engine.LoadSingle(Qor::Bootstrapping::BootstrapSceneName));
}

void GameLaunch::InstallAfterEachStart(Screens screens) {
    State* launch = state.get();
    state->startedSubscription =
        state->runner->IsBootstrapped().Subscribe([launch, screens](const bool& started) {
            if (!started) return;
            const auto container = launch->runner->GetContainer();
            // A retried start-up or a restart after a cloud copy was applied makes a new
            // container: these go into every one.
            if (!container || container.get() == launch->installedInto) return;
            launch->installedInto = container.get();
            auto& project = *launch->runner->Project();
            project.InstallBackupSaveData();
            project.InstallCloudSave();
            project.InstallDebugMenu();
            if (launch->onboarding) launch->onboarding->Dispose();
            launch->onboarding = Bootstrapping::InstallOnboarding(*container);
            if (screens == Screens::Drawn && !launch->overlay.pointers) {
                // The overlay scene stays loaded over every later start and follows these
                // holders, which take each later start's hint controllers.
                launch->overlay = {launch->onboarding->pointerAsset,
                                   launch->onboarding->highlightAsset,
                                   launch->onboarding->dialogueAsset, nullptr};
                Presentation::OnboardingOverlayScene::Register(*launch->engine, launch->overlay);
                Platform::Tasks::Forget(
                    launch->engine->LoadAdditive(std::string(SceneIds::OnboardingOverlay)));
            } else if (launch->overlay.pointers) {
                launch->overlay.pointers->SetValue(launch->onboarding->pointerAsset->Value());
                launch->overlay.highlights->SetValue(launch->onboarding->highlightAsset->Value());
                launch->overlay.dialogue->SetValue(launch->onboarding->dialogueAsset->Value());
            }
            launch->onboarding->Start();
        });
}

GameLaunch::~GameLaunch() {
    try {
        state->startedSubscription = Platform::Rx::Disposable();
        if (state->onboarding) state->onboarding->Dispose();
        state->runner->Reset();
        state->notificationPoller.reset();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "game shutdown");
    }
}

void GameLaunch::UseAudio(std::shared_ptr<Platform::Audio::AudioSystem> audio) {
    if (!audio) return;
    state->presentation->sounds->Route(audio->Mixer().FindGroup("SFX"),
                                       audio->Mixer().FindGroup("Music"));
    state->runner->Project()->effects.audio = std::move(audio);
}

void GameLaunch::RunWithoutPlayer() {
    auto& project = *state->runner->Project();
    project.termsOfServicePrompt = AcceptTermsOfService::TermsOfServicePrompt::NoPlayer;
    project.consentForms = nullptr;
}

void GameLaunch::UseClock(std::function<Platform::DateTimeOffset()> clock) {
    state->runner->Project()->clock = std::move(clock);
}

void GameLaunch::UseHaptics(std::shared_ptr<Platform::Audio::IHapticPlayer> haptics) {
    if (haptics) state->runner->Project()->effects.haptics = std::move(haptics);
}

bool GameLaunch::IsStarted() const { return state->runner->IsBootstrapped().Value(); }

std::string GameLaunch::StartFailure() const {
    const std::exception_ptr& failure = state->runner->LastFailure();
    return failure ? Platform::MessageOf(failure) : std::string();
}

const Saving::SaveStatus* GameLaunch::SaveStatus() const {
    if (!IsStarted()) return nullptr;
    return &state->runner->GetContainer()->Get<Saving::GameSaveDataController>()->Status();
}

std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> GameLaunch::Container() const {
    return IsStarted() ? state->runner->GetContainer() : nullptr;
}

const std::shared_ptr<Presentation::GamePresentationAssets>& GameLaunch::Presentation()
    const noexcept {
    return state->presentation;
}

bool GameLaunch::SaveBeforeExit() {
    if (!IsStarted()) return false;
    try {
        const auto controller =
            state->runner->GetContainer()->Get<Saving::GameSaveDataController>();
        const Platform::Tasks::Task<void> written = controller->SaveToDisk();
        // At least one frame: when a write was already pending the task has completed at once,
        // and that write runs at the end of the next frame.
        for (int i = 0; i < FramesToFinishAWrite &&
                        (i == 0 || !written.IsCompleted() || controller->IsSavingToDiskThisFrame());
             ++i)
            state->engine->Step(0.0f);
        if (!written.IsCompleted() || controller->IsSavingToDiskThisFrame()) {
            Platform::Log::Warning("The saved game was not written before the game stopped");
            return false;
        }
        // The status, not the task: a write that was pending already is not the task's. The
        // controller has logged a failure.
        return !controller->Status().IsFailing();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "saving before exit");
        return false;
    }
}

}  // namespace Qor::Falvenor::App
