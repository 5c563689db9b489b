#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceController.h"
#include "common/Bootstrap/BootstrapRunner.h"
#include "common/Bootstrap/Bootstrapper.h"
#include "common/Cameras/CameraReactiveAsset.h"
#include "common/TimeProvider/TimeProvider.h"
#include "platform/engine/EngineHandle.h"
#include "platform/kits/Consent/LocalConsentInformation.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DataFolderLock.h"
#include "project/Bootstrapping/EffectsSettings.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"
#include "project/Domain/Saving/GameSaveData.h"

namespace Qor::Falvenor::Shop {
struct ShopConfig;
}
namespace Qor::Energy {
struct EnergySaveData;
}
namespace Qor::Platform::Kits::Store {
class IPurchaseDialog;
class IStore;
}  // namespace Qor::Platform::Kits::Store
namespace Qor::Platform::Kits::Analytics {
class ICloudAnalytics;
}
namespace Qor::Platform::Kits::Attribution {
class IAttributionKit;
}
namespace Qor::Platform::Kits::CrashReporting {
class ICrashReporter;
}
namespace Qor::Platform::Services {
class IRandom;
class JsonLinesFile;
}  // namespace Qor::Platform::Services
namespace Qor::LiveOpsEvents {
class ILiveOpsEventController;
}
namespace Qor::Platform::Kits::Cloud {
class LocalCloud;
class LocalCloudReporting;
}  // namespace Qor::Platform::Kits::Cloud
namespace Qor::Platform::Kits::Ads {
class AdMediationKit;
}

namespace Qor::Falvenor::Bootstrapping {

class BootstrapProjectScenes;

// The game's entry bootstrapper: it creates the game's services and controllers and binds them
// into the start-up container, and runs the nested bootstrappers of the features that need
// asynchronous start-up work, in a fixed order. Features never make each other: they find each
// other in the container.
//
// Nested bootstrappers, in this order (GetNestedBootstrappers): scenes (BootstrapProjectScenes),
// advertisement mediation (AdMediationAdapters::BootstrapAdMediation with the user id key
// "SDKUserId"), terms of service (Qor::Bootstrapping::BootstrapAcceptTermsOfService with the scene
// "s_AcceptTerms"), in-app purchases, shop (BootstrapShop), cloud platform check
// (BootstrapCloudPlatform), attribution (SDKs::Attribution::BootstrapAttribution with the key
// "SDKUserId" and `attributionKit`); the purchases are
// InAppPurchases::BootstrapInAppPurchases with the overlay scene "s_IapRequestOverlay". The first
// five are made with this object and reused by every attempt; the last two are made anew by every
// attempt. Progress is the sum of the progress of the non-empty entries over eight, and 1 when the
// run completes; on a first attempt the last two entries are still empty when progress starts to be
// followed (so it stays at five eighths or below until the end), on a retry all seven count. The
// project may never time out, because the terms of service may never.
//
// A run (RunInternal), in this order; every failure fails the attempt, which the runner retries
// from step 1 in a new container, reading the saved game again:
//    1. the engine's target frame rate 60 and a screen that never sleeps (InvalidOperationException
//       "The project bootstrapper has no engine." without `engine`);
//    2. the culture: the one named by `languageTag` (the environment's when none) with both its
//       percent patterns 1 ("50%", "-50%"), made the current culture;
//    3. the cloud platform check and the attribution bootstrapper of this attempt;
//    4. InstallIndependentObjects: the engine's handle as Platform::Engine::EngineHandle and as
//       Platform::Engine::IFrameSource (the frame source of every controller and of the tick
//       provider), SequentialActionQueue as IActionQueue, SignalBus as
//       ISignalBus, OverlayTextController as IOverlayTextController, TimeProvider (offset 0, over
//       `clock`) as ITimeProvider, one BinaryPathSerializer over the data folder's files as
//       IDeserializerFromPath and ISerializerToPath; the battle's SeededRandom(`randomSeed`) as
//       IRandom and a new PhysicsWorld2D; every GameUnitConfig of the configured list under its
//       TypeId, then every GameUnitActionConfig under its Id; then the effects
//       (BootstrapEffects::InstallEffects: tooltips, haptics, the audio player pool and
//       controller, the sound effects and the screen effects over `effects`);
//    5. InstallProcessingPipelines: "GlobalIncome", then per income source "Income-<id>", whose
//       last processor (priority 2147483647) runs "GlobalIncome" and follows its changes (the
//       processors' handles in one composite bound as IDisposable, so the teardown removes
//       them), and
//       "IncomeFrequency-<id>", each an IProcessingPipeline<BigDouble>;
//    6. the data folder's lock (`dataFolderLock`, taken by the first attempt that gets here when
//       none was given, and kept through retries: another game holding the folder fails the
//       attempt with "The data folder '<folder>' is in use by another game"; a folder that cannot
//       hold a lock is used unlocked with the warning "The data folder '<folder>' cannot hold a
//       lock (<reason>): nothing keeps another game from using it at the same time"); while the
//       lock is held, the temporary files that cut-off writes left in the folder are removed
//       ("Removed the stale temporary file <path>"; a failure to is a warning); then the saved
//       game (GameSaveDataController::Load with the bound IDeserializerFromPath and
//       `dataFolder`), kept as SaveData() and bound as GameSaveData;
//    7. its meta record's SDKUserId text bound as std::string under "SDKUserId";
//    8. the session provider: the saved SessionCount and LastSessionTimestamp, a minimum gap of
//       10 minutes between sessions, the bound ITimeProvider, the engine; bound as
//       ISessionProvider;
//    9. awaits the scenes bootstrapper;
//   10. InstallInventory: an InventoryItemPresentationProvider over every bound
//       InventoryItemPresentationConfig as IInventoryItemPresentationProvider; the inventory of
//       "soft-currency", "hard-currency" and "gear-chest-keys" at their saved amounts (0 when
//       none; saved amounts of other ids are not restored) behind the "Not enough {0}" decorator,
//       as IInventory; a RewardsPopUpController over the loader of "s_RewardsPopUp" as
//       IRewardsPopUpController; the InventorySaveDataController; and, while the saved
//       SessionCount is 0 (the first launch), the configured starting inventory added to the
//       bound inventory with no source; then the FlyingIconsController over the presentation
//       provider as IFlyingIconsController;
//   11. the consent kit (`consent`, or a Platform::Kits::Consent::LocalConsentInformation over
//       `consentSettings`, the bound Preferences and `consentForms`) as IConsentInformation and as
//       IDataCollectionConsent (the gate of whatever sends data about the player; unless
//       `dataCollectionAllowed` was given, the data-collection consent follows it from here on),
//       then awaits the terms of service (consent check, then the terms gate answered as
//       `termsOfServicePrompt` says);
//   12. InstallStore (the shop configuration when given, `crashReporter` (a LoggingCrashReporter
//       when none) as ICrashReporter, `store` or the local store as IStore, the packs' product
//       ids (and the ad-free offer's after IncludeNoAdsOfferInShop, the battle pass's with
//       `sellsBattlePass`) as the ConsumableProductCatalogue), then awaits the in-app purchases;
//   13. binds the mediation kit (`adMediation`, or the local ad network) as
//       Platform::Kits::Ads::AdMediationKit, then starts the cloud platform check, the shop and the
//       mediation, in this order, and awaits all three;
//   14. InstallAds: MediationAdProvider over the kit, the bound crash reporter, the engine's
//       main-thread dispatcher and frame source, and NoAdsAdProvider, each under its own type;
//       NoAdsAdProviderDecorator over the two and `isAdFree` (false when null) as
//       IRewardedAdProvider; a RewardedAd per RewardedAdReactiveAsset (its ad unit and name, no
//       callbacks) as IRewardedAd under the asset's id; InstantIncomeTimedAdPlacement over
//       "InstantIncome", the IInventory and the IRewardsPopUpController as ITimedAdPlacement under
//       "InstantIncome"; TimedAdPlacementManager over the TimedAdPlacementManagerConfig, every
//       ITimedAdPlacement, an enabled flag that stays true, a tick flag that is true while the
//       provider's IsWatchingAd is false, a random source of its own (SeededRandom over
//       `randomSeed`, so the battle's draws do not change) and the frame source, as
//       ITimedAdPlacementManager; IncomeBuffAdPlacement over "IncomeBuff", the
//       IncomeBuffAdPlacementConfig and "GlobalIncome" as IIncomeBuffAdPlacement; AdsWatchedCounter
//       from the saved TotalAdsWatchedCount over every IRewardedAd, under its own type;
//       then InstallAnalytics: the data-collection consent (`dataCollectionAllowed`, else the
//       consent kit's answer: false until the kit is bound) as Analytics::DataCollectionAllowed
//       under "DataCollectionAllowed"; a CompositeAnalyticsService over one
//       CloudAnalyticsService over `analyticsKit` (else the cloud kit's analytics, the file
//       "analytics.jsonl" of the data folder), whose ad consent follows that
//       consent, as IAnalyticsService, enabled for the "SDKUserId" text; then the bound crash
//       reporter's user id set to that text and its collection switched on;
//   15. awaits the attribution bootstrapper (the controller and the purchase listener);
//   16. InstallGame (damage service, action and unit factories, game-over watch, stage
//       controller, unit spawner, game controller, level selection over the configured levels,
//       tap damage over `gameCamera`, projectiles, loot), InstallHeroes (each configured hero
//       under its Id with its level controller at level 1 and no experience, its gear equipment
//       and its controller; the selection over the selected-hero holder asset, no hero chosen)
//       and InstallGear (each configured gear type under its TypeId, the gear factory, the gear
//       chest pop-up over the loader of "s_GearChestPopUp" and the selected hero's equipment, the
//       gear chest), in this order;
//   17. the notification badges: a NotificationBadgeController over the saved pinged keys as
//       INotificationBadgeController (which fills its holder asset), its
//       NotificationBadgeSaveDataController over the saved record, and the game's
//       ProjectNotificationBadgeController over the bound IInventory, each under its own type;
//       then the extra install steps (`extraInstallSteps`, none in the game's start-up), in order;
//   18. MetaSaveDataController over the saved meta record, the AdsWatchedCounter's count, the
//       ad-free flag, the bound ITimeProvider and ISessionProvider (no store purchases until that
//       feature exists), bound under its own type;
//   19. last, GameSaveDataController over the bound ISerializerToPath, the saved game, every
//       bound ISaveDataController, the ITimeProvider, `dataFolder` and `applicationVersion`,
//       bound under its own type; then the StorePurchaseConfirmer over the purchase manager, the
//       shop record and the save controller's SaveToDisk, bound under its own type.
// The token is checked after every await.
//
// Main thread only. Make it with std::make_shared (the run keeps it alive while it lasts).
class BootstrapProjectInternal final : public Qor::Bootstrapping::Bootstrapper {
public:
    // The minimum real-time gap between frames after which a new session starts.
    static constexpr Platform::TimeSpan MinimumTimeBetweenSessions{
        10 * Platform::TimeSpan::TicksPerMinute};
    // The scene of the terms of service.
    static constexpr const char* TermsSceneName = "s_AcceptTerms";
    // The message the inventory shows when a single item cannot be afforded.
    static constexpr const char* InsufficientAmountFormat = "Not enough {0}";

    // --- settings, given when the asset is made ---
    // The runner that runs this bootstrapper (held weakly: the runner holds the asset).
    std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner;
    // The engine the game runs on, by its handle. Required (see step 1).
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    // Where the saved game lives. Required: a run without it fails with
    // InvalidOperationException "The project bootstrapper has no data folder.".
    std::optional<Platform::Services::DataFolder> dataFolder;
    // The lock on `dataFolder` that keeps other games out for as long as this one runs; when
    // none is given, the first run takes one (see step 6) and this object holds it from then on.
    // One given must be a lock of `dataFolder`'s root (InvalidOperationException "The data folder
    // lock is not the lock of <folder>." otherwise).
    std::shared_ptr<Platform::Services::DataFolderLock> dataFolderLock;
    // The version written into the saved game's meta record.
    std::string applicationVersion;
    // The language tag of the culture the game starts from; none takes the user's environment.
    std::optional<std::string> languageTag;
    // The wall clock of the time provider; empty for the device's clock.
    TimeProviders::TimeProvider::Clock clock;
    // True while the player has the ad-free mode; null for never.
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree;
    // The holder of the battle camera, which the battle scene publishes its camera into and the
    // tap damage turns taps into world points with; when none is given the first run makes an
    // empty one (no tap hits while there is no camera).
    std::shared_ptr<Cameras::CameraReactiveAsset> gameCamera;
    // The seed of the random source every attempt binds (the same seed plays the same battle).
    std::uint64_t randomSeed = 1;
    // The shop's configuration (none: a shop without offers) and the in-app store (none: the
    // local store over the shop's packs, keeping its open transactions in the data folder as
    // "store-pending.json", asking `purchaseDialog` about each purchase; none: every purchase
    // confirmed).
    std::shared_ptr<Shop::ShopConfig> shopConfig;
    // Whether the store's catalogues also hold the shop configuration's battle-pass product (its
    // id and price), so that the battle pass's premium track can be bought.
    bool sellsBattlePass = false;
    std::shared_ptr<Platform::Kits::Store::IStore> store;
    std::shared_ptr<Platform::Kits::Store::IPurchaseDialog> purchaseDialog;
    // The advertisement mediation kit (none: a local ad network, made by the first attempt and
    // kept through retries, whose shows reward after 5 s).
    std::shared_ptr<Platform::Kits::Ads::AdMediationKit> adMediation;
    // The audio model and haptic player the effects play on (see BootstrapEffects).
    EffectsSettings effects;
    // The service kits. None given: a LoggingCrashReporter; the cloud kit's analytics (the file
    // "analytics.jsonl" in the data folder); an attribution recorder that keeps what it is
    // sent; the data-collection consent of the consent kit (false until step 11 binds the kit).
    // UseLocalServiceKits sets the game's.
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter;
    std::shared_ptr<Platform::Kits::Analytics::ICloudAnalytics> analyticsKit;
    std::shared_ptr<Platform::Kits::Attribution::IAttributionKit> attributionKit;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed;

    // The analytics and crash-log file names in the data folder.
    static constexpr const char* AnalyticsFileName = "analytics.jsonl";
    static constexpr const char* CrashLogFileName = "crash.log";

    // The game's local kits over the data folder (required): the cloud kit's analytics
    // ("analytics.jsonl") and crash reporting ("crash.log") (one JSON object a line, each rotated
    // at 1 MB; the kit is the one the cloud platform check uses), the crash log writing only
    // once its collection is on and the consent allows; the attribution recorder, which also writes
    // what it is sent to the analytics file when `attributionToAnalyticsFile`. The launch gives
    // `crashReporter` to the runner too.
    void UseLocalServiceKits(bool attributionToAnalyticsFile);
    // The consent kit; none makes a local one each attempt, over `consentSettings`, the
    // preferences and `consentForms` (none: nobody can answer a consent form, so a required form
    // leaves data collection off).
    std::shared_ptr<Platform::Kits::Consent::IConsentInformation> consent;
    Platform::Kits::Consent::LocalConsentSettings consentSettings;
    std::shared_ptr<Platform::Kits::Consent::IConsentForms> consentForms;
    // Who answers the terms gate on a device where they were never accepted: the player (the
    // accept scene), or, in a run without a player, nobody (the run goes on; nothing is stored).
    AcceptTermsOfService::TermsOfServicePrompt termsOfServicePrompt =
        AcceptTermsOfService::TermsOfServicePrompt::AskThePlayer;

    // Whether the run signs the player in to the cloud kit (off in the game's start-up; on, step 14
    // ends with InstallSignIn): the kit bound as Platform::Kits::Cloud::LocalCloud, an
    // AndroidSignInService over its authentication, documents and game service as
    // SignIn::ISignInService (which fills a SignInServiceReactiveAsset among the runner's
    // assets), the cloud user id as a read-only text under "CloudUserId", kept up to date by a
    // SignIn::UserIdUpdateService that also gives it to the bound crash reporter and the cloud
    // analytics, and a SignIn::UserIdMigrationService over the documents and the bound
    // Preferences (else "signin-preferences.json" in the data folder), each under its own type,
    // so that the container's initialisation starts them; then the automatic sign-in starts
    // beside the run (its failure is logged, the attempt goes on).
    bool installSignIn = false;
    static constexpr const char* CloudUserIdKey = "CloudUserId";
    static constexpr const char* SignInPreferencesFileName = "signin-preferences.json";

    // An install step of a feature the game's start-up leaves out, by name: it is given this
    // bootstrapper and the attempt's container.
    struct ExtraInstallStep {
        std::string name;
        std::function<void(BootstrapProjectInternal&, Qor::Bootstrapping::BootstrappingContainer&)>
            install;
    };
    // Steps the run calls, in this order, after the notification badges (step 17) and before the
    // meta and saved-game controllers (steps 18 and 19), so that their save-data controllers are
    // written with the saved game. Empty in the game's start-up.
    std::vector<ExtraInstallStep> extraInstallSteps;

    // --- the idle features, which the game's start-up does not install; a launch that wants them
    // calls the three in this order, as extra install steps ---
    // For every ProcessingPipelineLevelUpgradeConfig bound by id: a ProcessingPipelineLevelUpgrade
    // with the id, the level saved under the id (0 when none), the configuration, the IInventory
    // and every IProcessingPipeline<BigDouble> by id, as ILevelUpgrade under the id; then a
    // LevelUpgradesSaveDataController over the saved levels and every bound ILevelUpgrade, under
    // its own type.
    void InstallLevelUpgrades();
    // For each income source of IncomeGeneratorIds::All: an IncomeGenerator with the id, the
    // ILevelUpgrade under the id, the pipelines "Income-<id>" and "IncomeFrequency-<id>" and the
    // IInventory, as IIncomeGenerator under the id (ticked by the tick provider of the run; one
    // made after the run has completed is added to the running tick provider's composite).
    void InstallIncomeGenerators();
    // The total income per second (0, plus each bound IIncomeGenerator's income per second: 0 when
    // the generators are not installed yet), then an IdleIncomeController over the ITimeProvider,
    // the ISessionProvider, the loader of "s_IdlePopUp", the IdleIncomeConfig, the IInventory, the
    // saved last claim time, the IRewardedAd "DoubleIdleIncome", that total and the frame source,
    // as IIdleIncomeController; then its IdleIncomeSaveDataController, under its own type.
    void InstallIdleIncome();
    // --- install steps of features the game's start-up leaves out (none of them runs unless an
    // extra step calls it); each looks up what it needs, failing with the container's "No value
    // found for type {0} and key {1}" ---
    // An EnergySystem over the bound EnergyConfig, the ITimeProvider and the record, as
    // IEnergySystem, and its EnergySaveDataController over the record, under its own type. The
    // saved game holds no energy record: the caller keeps it where it likes.
    void InstallEnergy(std::shared_ptr<Qor::Energy::EnergySaveData> energySaveData);
    // Every configured local schedule under its id; the lucky wheels, battle passes, random
    // shops and lucky draws, in this order, each configuration wrapped in the schedule of its id;
    // the game's factory of server events; the LiveOpsEventCollectionController over every
    // schedule, the bound active-events request handler and that factory, as
    // ILiveOpsEventCollectionController; the live-ops and lucky-wheel save-data controllers.
    // Needs the bound request handler and, for a battle pass, the bound condition factory.
    void InstallLiveOps();
    void InstallLuckyWheel();
    void InstallBattlePasses();
    void InstallRandomShops();
    void InstallLuckyDraw();

    // The scenes bootstrapper (nested step 9), for a launch that binds more scenes.
    BootstrapProjectScenes& Scenes() const;

    BootstrapProjectInternal();

    // Creates the folder when missing and takes its lock for a game, as step 6 does when no lock
    // was given: IOException "The data folder '<folder>' is in use by another game" when another
    // game holds it (and the folder's own IOException when it cannot be created); a folder that
    // cannot hold a lock gives a lock that is not held, with the warning of step 6.
    static std::shared_ptr<Platform::Services::DataFolderLock> TakeDataFolder(
        const Platform::Services::DataFolder& folder);

    std::vector<std::shared_ptr<Qor::Bootstrapping::IBootstrapper>> GetNestedBootstrappers()
        const override;
    // A retry makes this attempt's cloud platform check and attribution bootstrapper before the
    // base run starts following the progress of the nested entries, so that all seven count.
    Platform::Tasks::Task<void> Run(
        std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> runContainer,
        Platform::Tasks::CancellationToken token) override;
    // Makes the two late entries first when an attempt ended before it made them, so that a reset
    // never meets an empty entry.
    void Reset() override;

    // Install steps the start-up does not run (BootstrapProjectOptionalSaving.cpp), for a launch
    // that runs them after the start-up's own steps, in this order. Each binds what it makes and,
    // when the runner has started the game already, initialises it at once.
    //   InstallBackupSaveData: a BackupSaveDataController over the bound GameSaveDataController,
    //     the bound IStorePurchaseSource (none when none is bound), IDeserializerFromPath and the
    //     data folder, under its own type. Needs step 19.
    //   InstallCloudSave: connects the bound GameSaveDataController to the cloud copy in the
    //     local cloud's "cloud-saves" (the bound SignIn::ISignInService, so `installSignIn` must
    //     be on) and starts LoadAndApplyCloudSave; an applied copy resets the runner and loads
    //     "s_Bootstrap" alone, then "s_CloudSaveOverwritePopUp" when registered. Needs step 19.
    //   InstallDebugMenu: the debug menu (DebugControls::DebugMenu) over the bound ITimeProvider
    //     and IInventory, the data folder, the bound Preferences, the local cloud, and the save
    //     and backup controllers bound so far (a reset stops them), under its own type, and the
    //     scene "s_DebugMenu" registered with the engine; the desktop launch shows it with
    //     DebugControls::AddDebugMenuPanel. Run it after the two others. In a build without the
    //     debug menu (QOR_DEBUG_MENU off) it only logs the warning "The debug menu is not part of
    //     this build (QOR_DEBUG_MENU is off)".
    void InstallBackupSaveData();
    void InstallCloudSave();
    void InstallDebugMenu();

    // The saved game of the current attempt (null before step 6).
    const std::shared_ptr<Saving::GameSaveData>& SaveData() const noexcept { return saveData; }

    // Not part of the start-up: from the next run on, the store's catalogues also hold the
    // configured ad-free offer's product (its id and price, so the in-app purchases bootstrapper
    // makes it), and the shop bootstrapper installs the ad-free offer
    // (BootstrapShop::InstallNoAdsOffer), available while `isAdFree` is not true. Call it before
    // the run: the shop's offers are fixed when it is made. The offer's controller needs the
    // stored preferences (`effects.storePreferences`).
    void IncludeNoAdsOfferInShop();

protected:
    using Qor::Bootstrapping::Bootstrapper::Run;
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;

private:
    static Platform::Tasks::Task<void> RunSteps(std::shared_ptr<BootstrapProjectInternal> self,
                                                Platform::Tasks::CancellationToken token);

    bool IsRunnerStarted() const;
    void SetUpEngine();
    void SetUpCulture();
    void MakeLateBootstrappers();
    // The local cloud kit ("cloud.db" in the data folder, over CloudReporting()), opened on first
    // use and kept for the process (every attempt's
    // cloud platform check uses the same kit).
    std::shared_ptr<Platform::Kits::Cloud::LocalCloud> CloudPlatform();
    // The cloud kit's analytics and crash reporting over the data folder, made on first use and
    // kept for the process; they work even when the cloud database cannot be opened.
    std::shared_ptr<Platform::Kits::Cloud::LocalCloudReporting> CloudReporting();
    void LockDataFolder();
    void LoadSaveData();
    void InstallSessionProvider();
    void InstallConsent();
    void InstallNotificationBadges();
    void InstallMetaSaveData();
    void InstallGameSaveData();
    void InstallStore();
    void InstallStorePurchaseConfirmer();
    // `dataCollectionAllowed`, else the consent this object keeps following the consent kit.
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> DataCollectionConsent();
    std::shared_ptr<Platform::Kits::Attribution::IAttributionKit> AttributionKit();
    void InstallAdMediationKit();

    // The install steps, in the order the run calls them.
    void InstallIndependentObjects();
    void InstallProcessingPipelines();
    void InstallInventory();
    void InstallAds();
    void InstallAnalytics();
    void InstallSignIn();
    void InstallGame();
    void InstallHeroes();
    void InstallGear();

    // The schedule of the local event `id` over `feature`, as ILiveOpsEventActiveController
    // under the id.
    void BindLocalSchedule(const std::string& id,
                           std::shared_ptr<Qor::LiveOpsEvents::ILiveOpsEventController> feature);
    // The random source of the live-ops features: one of their own, so that a spin or a shop
    // draw does not change the battle's draws.
    std::shared_ptr<Platform::Services::IRandom> LiveOpsRandom();

    // The selected hero's holder asset of the container (the runner's assets must hold one).
    std::shared_ptr<Heroes::HeroControllerReactiveAsset> SelectedHero() const;
    std::shared_ptr<Cameras::CameraReactiveAsset> BattleCamera();
    const Platform::Services::DataFolder& DataFolder() const;
    const std::shared_ptr<Platform::Engine::EngineHandle>& GameEngine() const;
    // The configuration of type T: the one under the empty key, else the only one bound under
    // any key; otherwise the container's "No value found for type {0} and key {1}".
    template <class T>
    std::shared_ptr<T> Configuration() const;

    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> scenesBootstrapper;
    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> mediationBootstrapper;
    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> termsBootstrapper;
    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> purchasesBootstrapper;
    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> shopBootstrapper;
    bool includesNoAdsOffer = false;
    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> cloudPlatformBootstrapper;
    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> attributionBootstrapper;
    std::shared_ptr<Platform::Kits::Cloud::LocalCloud> cloudPlatform;
    std::shared_ptr<Platform::Kits::Cloud::LocalCloudReporting> cloudReporting;
    // Whether this attempt's Run made the two late entries already.
    bool lateBootstrappersMade = false;

    std::shared_ptr<Saving::GameSaveData> saveData;
    std::shared_ptr<Platform::Services::IRandom> liveOpsRandom;
    // The data-collection consent made by DataCollectionConsent when none was given: false until
    // step 11 binds a consent kit, then that kit's answer (the crash log, made by the launch
    // before any attempt, keeps this one object through every attempt).
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> followedConsent;
    std::shared_ptr<Platform::Kits::Consent::IDataCollectionConsent> followedConsentKit;
    Platform::Rx::Disposable consentFollowing;
};

}  // namespace Qor::Falvenor::Bootstrapping
