/*
 * Runs the game's start-up as one coroutine, in which each step binds objects into the attempt's
 * container for later steps to look up, so the order of calls in RunSteps is a dependency order.
 * Plain install calls alternate with awaited nested bootstrappers. The saved game belongs to one
 * attempt and is cleared at its start, while the data folder lock, the cloud kit and the consent
 * gate stay in members and serve later attempts too. The saved game is loaded early, and the
 * controller that writes it is made near the end, after the save-data controllers it collects.
 */
#include "project/Bootstrapping/BootstrapProjectInternal.h"

#include <utility>

#include "common/AcceptTermsOfService/BootstrapAcceptTermsOfService.h"
#include "common/AdMediation/BootstrapAdMediation.h"
#include "common/Ads/AdsWatchedCounter.h"
#include "common/InAppPurchases/BootstrapInAppPurchases.h"
#include "common/Inventory/IInventory.h"
#include "common/NotificationBadges/NotificationBadgeController.h"
#include "common/NotificationBadges/Saving/NotificationBadgeSaveDataController.h"
#include "common/SDKs/Attribution/BootstrapAttribution.h"
#include "common/Saving/IDeserializerFromPath.h"
#include "common/Saving/ISaveDataController.h"
#include "common/Saving/ISerializerToPath.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/SessionManagement/SessionProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/kits/Consent/LocalConsentInformation.h"
#include "platform/services/Preferences.h"
#include "project/Bootstrapping/BootstrapCloudPlatform.h"
#include "project/Bootstrapping/BootstrapProjectScenes.h"
#include "project/Bootstrapping/BootstrapShop.h"
#include "project/Domain/Constants/InjectionIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/NotificationBadges/ProjectNotificationBadgeController.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Domain/Saving/MetaSaveDataController.h"

namespace Qor::Falvenor::Bootstrapping {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;
using Qor::Bootstrapping::IBootstrapper;

// Makes only the entries that need no settings. The cloud platform check and the attribution
// bootstrapper depend on members the launch fills in after construction, so they stay null here
// until MakeLateBootstrappers runs.
BootstrapProjectInternal::BootstrapProjectInternal()
    : scenesBootstrapper(std::make_shared<BootstrapProjectScenes>()),
      mediationBootstrapper(std::make_shared<AdMediationAdapters::BootstrapAdMediation>(
          std::string(InjectionIds::SDKUserId))),
      termsBootstrapper(
          std::make_shared<Qor::Bootstrapping::BootstrapAcceptTermsOfService>(TermsSceneName)),
      purchasesBootstrapper(std::make_shared<InAppPurchases::BootstrapInAppPurchases>(
          std::string(SceneIds::IapRequestOverlay))),
      shopBootstrapper(std::make_shared<BootstrapShop>()) {}

// Set isAdFree before this call, which passes it on to the shop. The cast relies on the
// constructor having made the entry as a BootstrapShop.
void BootstrapProjectInternal::IncludeNoAdsOfferInShop() {
    includesNoAdsOffer = true;
    std::static_pointer_cast<BootstrapShop>(shopBootstrapper)->IncludeNoAdsOffer(isAdFree);
}

// The order listed is not the running order: RunSteps awaits the terms and the purchases before it
// starts the mediation. Before the first attempt the last two entries are null.
std::vector<std::shared_ptr<IBootstrapper>> BootstrapProjectInternal::GetNestedBootstrappers()
    const {
    return {scenesBootstrapper,     mediationBootstrapper, termsBootstrapper,
            purchasesBootstrapper,  shopBootstrapper,      cloudPlatformBootstrapper,
            attributionBootstrapper};
}

// On a first attempt the late entries are null, so the flag stays false and RunSteps makes them.
// On a retry they are replaced here, and the flag keeps RunSteps from making a second pair, which
// would leave the progress following two objects that never run. The flag is cleared first because
// an attempt can end before RunSteps gets to it.
Task<void> BootstrapProjectInternal::Run(
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> runContainer,
    CancellationToken token) {
    lateBootstrappersMade = false;
    if (cloudPlatformBootstrapper && attributionBootstrapper) {
        MakeLateBootstrappers();
        lateBootstrappersMade = true;
    }
    return Bootstrapper::Run(std::move(runContainer), std::move(token));
}

// One missing entry is enough to remake both. MakeLateBootstrappers assigns the cloud check first,
// so a failure while making the attribution entry can leave just one of them.
void BootstrapProjectInternal::Reset() {
    if (!cloudPlatformBootstrapper || !attributionBootstrapper) MakeLateBootstrappers();
    Bootstrapper::Reset();
}

// The steps are a static coroutine that takes the object as a shared pointer. The coroutine keeps
// its own copy, so the bootstrapper outlives every suspension; a member coroutine would hold only
// a plain this. An object not owned by a shared pointer makes shared_from_this throw.
Task<void> BootstrapProjectInternal::RunInternal(CancellationToken token) {
    return RunSteps(std::static_pointer_cast<BootstrapProjectInternal>(shared_from_this()),
                    std::move(token));
}

Task<void> BootstrapProjectInternal::RunSteps(std::shared_ptr<BootstrapProjectInternal> self,
                                              CancellationToken token) {
    // Until LoadSaveData succeeds, SaveData() must give null and not the game loaded by the
    // previous attempt.
    self->saveData = nullptr;
    self->liveOpsRandom = nullptr;
    self->SetUpEngine();
    self->SetUpCulture();
    if (!self->lateBootstrappersMade) self->MakeLateBootstrappers();
    self->lateBootstrappersMade = false;
    self->InstallIndependentObjects();
    self->InstallProcessingPipelines();
    self->LoadSaveData();
    // The mediation and attribution bootstrappers were given only this key, so the text has to be
    // bound before either of them runs.
    self->Bind<std::string>(*self->saveData->MetaSaveData->SDKUserId, InjectionIds::SDKUserId);
    self->InstallSessionProvider();

    co_await self->Run(self->scenesBootstrapper, token);
    // The await may come back normally although the token was cancelled meanwhile. The check stops
    // such an attempt before it binds anything more.
    token.ThrowIfCancellationRequested();
    self->InstallInventory();

    // Has to come before the terms bootstrapper runs, because it also sets that bootstrapper's
    // prompt.
    self->InstallConsent();
    co_await self->Run(self->termsBootstrapper, token);
    token.ThrowIfCancellationRequested();
    self->InstallStore();
    co_await self->Run(self->purchasesBootstrapper, token);
    token.ThrowIfCancellationRequested();
    self->InstallAdMediationKit();
    std::vector<std::shared_ptr<IBootstrapper>> together;
    together.push_back(self->cloudPlatformBootstrapper);
    together.push_back(self->shopBootstrapper);
    together.push_back(self->mediationBootstrapper);
    co_await self->Run(std::move(together), token);
    token.ThrowIfCancellationRequested();
    self->InstallAds();
    self->InstallAnalytics();
    if (self->installSignIn) self->InstallSignIn();

    co_await self->Run(self->attributionBootstrapper, token);
    token.ThrowIfCancellationRequested();
    self->InstallGame();
    self->InstallHeroes();
    self->InstallGear();
    self->InstallNotificationBadges();
    for (const ExtraInstallStep& step : self->extraInstallSteps)
        step.install(*self, self->Container());
    self->InstallMetaSaveData();
    self->InstallGameSaveData();
    self->InstallStorePurchaseConfirmer();
}

void BootstrapProjectInternal::SetUpEngine() {
    Platform::Engine::Engine& running = GameEngine()->Get();
    running.SetTargetFrameRate(60);
    running.SetSleepTimeout(Platform::Engine::Engine::NeverSleep);
}

void BootstrapProjectInternal::SetUpCulture() {
    // Both cases go through Named: the environment supplies only a name, and the patterns are then
    // changed on this copy before it becomes current.
    Platform::Culture culture = Platform::Culture::Named(
        languageTag ? *languageTag : Platform::Culture::FromEnvironment().name);
    culture.percentPositivePattern = 1;
    culture.percentNegativePattern = 1;
    Platform::Culture::SetCurrent(std::move(culture));
}

// This object owns the cloud check, which owns the callback, so a shared pointer in the callback
// would form a cycle and neither would be freed. The callback also puts off CloudPlatform until
// the check asks for it, so making the entry does not open the database.
void BootstrapProjectInternal::MakeLateBootstrappers() {
    std::weak_ptr<Qor::Bootstrapping::IBootstrapper> weak = weak_from_this();
    cloudPlatformBootstrapper = std::make_shared<BootstrapCloudPlatform>(runner, [weak] {
        auto self = std::static_pointer_cast<BootstrapProjectInternal>(weak.lock());
        if (!self) throw Platform::InvalidOperationException("The project bootstrapper is gone.");
        return self->CloudPlatform();
    });
    attributionBootstrapper = std::make_shared<SDKs::Attribution::BootstrapAttribution>(
        std::string(InjectionIds::SDKUserId), AttributionKit());
}

// The member is set only after construction succeeds. If opening the database throws, it stays
// null and the next attempt tries again.
std::shared_ptr<Platform::Kits::Cloud::LocalCloud> BootstrapProjectInternal::CloudPlatform() {
    if (!cloudPlatform)
        cloudPlatform = std::make_shared<Platform::Kits::Cloud::LocalCloud>(
            DataFolder().EnsureCreated() /
                std::string(Platform::Kits::Cloud::LocalCloud::DatabaseFileName),
            GameEngine()->Get().Loop().Dispatcher(), CloudReporting());
    return cloudPlatform;
}

// Can be called before a consent kit exists, so it is given the gate object and not an answer.
// InstallConsent later forwards the kit's answer into that same gate.
std::shared_ptr<Platform::Kits::Cloud::LocalCloudReporting>
BootstrapProjectInternal::CloudReporting() {
    if (!cloudReporting)
        cloudReporting = std::make_shared<Platform::Kits::Cloud::LocalCloudReporting>(
            DataFolder().Root(), DataCollectionConsent());
    return cloudReporting;
}

std::shared_ptr<Platform::Services::DataFolderLock> BootstrapProjectInternal::TakeDataFolder(
    const Platform::Services::DataFolder& dataFolder) {
    const std::filesystem::path& folder = dataFolder.EnsureCreated();
    std::shared_ptr<Platform::Services::DataFolderLock> lock =
        Platform::Services::DataFolderLock::Acquire(folder);
    if (!lock->IsHeld())
        Platform::Log::Warning("The data folder '" + folder.string() + "' cannot hold a lock (" +
                               lock->NotHeldReason() +
                               "): nothing keeps another game from using it at the same time");
    return lock;
}

// The first attempt takes the lock, and a retry finds it in the member and only compares folders.
// The comparison is by path text, so "data" and "./data" count as different even though they name
// the same folder. A lock given by the launch should therefore be taken from the same DataFolder.
void BootstrapProjectInternal::LockDataFolder() {
    const std::filesystem::path& folder = DataFolder().EnsureCreated();
    if (!dataFolderLock) {
        dataFolderLock = TakeDataFolder(DataFolder());
    } else if (dataFolderLock->Folder() != folder) {
        throw Platform::InvalidOperationException("The data folder lock is not the lock of " +
                                                  folder.string() + ".");
    }
    if (!dataFolderLock->IsHeld()) return;  // another game may be writing there
    // Loading does not depend on this clean-up, so an IOException ends as a warning. Other
    // exceptions still fail the attempt.
    try {
        for (const auto& file : DataFolder().FileAccess().RemoveStaleTemporaryFiles(folder))
            Platform::Log::Information("Removed the stale temporary file " + file.string());
    } catch (const Platform::IOException& error) {
        Platform::Log::Warning(error.what());
    }
}

// The lock comes first, so a folder in use by another game fails the attempt before any of its
// files are read.
void BootstrapProjectInternal::LoadSaveData() {
    LockDataFolder();
    saveData = Saving::GameSaveDataController::Load(*Get<Qor::Saving::IDeserializerFromPath>(),
                                                    DataFolder());
    Bind<Saving::GameSaveData>(saveData);
}

void BootstrapProjectInternal::InstallSessionProvider() {
    const auto& meta = *saveData->MetaSaveData;
    Bind<SessionManagement::ISessionProvider>(std::make_shared<SessionManagement::SessionProvider>(
        meta.SessionCount, meta.LastSessionTimestamp, MinimumTimeBetweenSessions,
        Get<TimeProviders::ITimeProvider>(), GameEngine()));
}

void BootstrapProjectInternal::InstallConsent() {
    namespace Consent = Platform::Kits::Consent;
    std::shared_ptr<Consent::IConsentInformation> kit = consent;
    if (!kit) {
        std::shared_ptr<Platform::Services::Preferences> preferences;
        if (HasValue<Platform::Services::Preferences>())
            preferences = Get<Platform::Services::Preferences>();
        kit = std::make_shared<Consent::LocalConsentInformation>(
            consentSettings, std::move(preferences), consentForms);
    }
    Bind<Consent::IConsentInformation>(kit);
    Bind<Consent::IDataCollectionConsent>(kit);
    if (!dataCollectionAllowed) {
        // Ends the previous attempt's subscription first, so an old kit can no longer write into
        // the gate. The next call is made for its side effect: it makes sure followedConsent
        // exists before it is copied. The subscription captures the gate and not this object.
        consentFollowing = Platform::Rx::Disposable();
        DataCollectionConsent();
        std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> gate = followedConsent;
        followedConsentKit = kit;
        consentFollowing = kit->DataCollectionAllowed().Subscribe(
            [gate](const bool& allowed) { gate->Set(allowed); });
    }
    std::static_pointer_cast<Qor::Bootstrapping::BootstrapAcceptTermsOfService>(termsBootstrapper)
        ->prompt = termsOfServicePrompt;
}

// Needs the inventory from InstallInventory, and runs before InstallGameSaveData so that its
// save-data controller is already bound when that step collects them.
void BootstrapProjectInternal::InstallNotificationBadges() {
    const auto& pinged = saveData->NotificationBadgeSaveData->PingedNotificationBadges;
    const auto badges = Bind<NotificationBadges::INotificationBadgeController>(
        std::make_shared<NotificationBadges::NotificationBadgeController>(
            std::vector<std::string>(pinged.begin(), pinged.end())));
    Bind<NotificationBadges::NotificationBadgeSaveDataController>(
        std::make_shared<NotificationBadges::NotificationBadgeSaveDataController>(
            saveData->NotificationBadgeSaveData, badges));
    Bind<Presentation::ProjectNotificationBadgeController>(
        std::make_shared<Presentation::ProjectNotificationBadgeController>(
            badges, Get<Items::IInventory>()));
}

// Needs the counter bound by InstallAds and the session provider. isAdFree is passed as it is and
// may be null.
void BootstrapProjectInternal::InstallMetaSaveData() {
    Bind<Saving::MetaSaveDataController>(std::make_shared<Saving::MetaSaveDataController>(
        saveData->MetaSaveData, Get<Ads::AdsWatchedCounter>()->AdsWatchedCount(), isAdFree, nullptr,
        Get<TimeProviders::ITimeProvider>(), Get<SessionManagement::ISessionProvider>()));
}

// The save-data controllers are bound under their own types, so they are gathered by the interface
// they implement. The list is taken here: a controller bound after this step is not in it, and its
// data would not be written with the saved game.
void BootstrapProjectInternal::InstallGameSaveData() {
    Bind<Saving::GameSaveDataController>(std::make_shared<Saving::GameSaveDataController>(
        Get<Qor::Saving::ISerializerToPath>(), saveData,
        GetAllOfType<Qor::Saving::ISaveDataController>(), Get<TimeProviders::ITimeProvider>(),
        nullptr, DataFolder(), applicationVersion));
}

// The cast holds because the constructor makes this entry as a BootstrapProjectScenes.
BootstrapProjectScenes& BootstrapProjectInternal::Scenes() const {
    return static_cast<BootstrapProjectScenes&>(*scenesBootstrapper);
}

// Turns a missing setting into an error that names it, where using the pointer directly would
// dereference null. The result refers to the member itself.
const std::shared_ptr<Platform::Engine::EngineHandle>& BootstrapProjectInternal::GameEngine()
    const {
    if (!engine)
        throw Platform::InvalidOperationException("The project bootstrapper has no engine.");
    return engine;
}

// Returns a reference into the optional, so it must not be kept across a change of the dataFolder
// setting.
const Platform::Services::DataFolder& BootstrapProjectInternal::DataFolder() const {
    if (!dataFolder)
        throw Platform::InvalidOperationException("The project bootstrapper has no data folder.");
    return *dataFolder;
}

}  // namespace Qor::Falvenor::Bootstrapping
