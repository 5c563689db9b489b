// The install steps of the backup save, the cloud save and the debug menu, which the game's
// start-up does not run (see BootstrapProjectInternal.h).
#include <memory>
#include <string>
#include <utility>

#include "common/Bootstrap/LoadBootstrapScene.h"
#include "common/Inventory/IInventory.h"
#include "common/Saving/IDeserializerFromPath.h"
#include "common/SignIn/ISignInService.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/DebugMenu/DebugMenu.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Saving/BackupSaveDataController.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Domain/Saving/IStorePurchaseSource.h"

namespace Qor::Falvenor::Bootstrapping {

using Platform::Tasks::Task;

bool BootstrapProjectInternal::IsRunnerStarted() const {
    const auto owner = runner.lock();
    return owner && owner->IsBootstrapped().Value();
}

void BootstrapProjectInternal::InstallBackupSaveData() {
    std::shared_ptr<Saving::IStorePurchaseSource> purchases;
    if (HasValue<Saving::IStorePurchaseSource>()) purchases = Get<Saving::IStorePurchaseSource>();
    auto backup = std::make_shared<Saving::BackupSaveDataController>(
        Get<Saving::GameSaveDataController>(), std::move(purchases),
        Get<Qor::Saving::IDeserializerFromPath>(), DataFolder());
    Bind<Saving::BackupSaveDataController>(backup);
    if (IsRunnerStarted()) backup->Initialize();
}

namespace {

// Starts the game again once an applied cloud copy is on the device: the runner is reset (the
// old container and its features go) and the bootstrap scene loaded alone, which starts the
// runner on the saved game just written; 2 s of game time later the overwrite pop-up opens when
// a scene of that name is registered.
Task<void> RestartFromCloudSave(std::shared_ptr<Platform::Engine::EngineHandle> engine,
                                std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> weakRunner) {
    std::function<bool()> started = [weakRunner] {
        const auto owner = weakRunner.lock();
        return !owner || owner->IsBootstrapped().Value();
    };
    Task<void> waitStarted = Platform::Tasks::WaitUntil(std::move(started));
    co_await std::move(waitStarted);
    const auto owner = weakRunner.lock();
    if (!owner) co_return;
    owner->Reset();
    Task<void> load = engine->Get().LoadSingle(Qor::Bootstrapping::BootstrapSceneName);
    co_await std::move(load);
    Task<void> pause = Platform::Tasks::Delay(2.0);
    co_await std::move(pause);
    const std::string popUp(SceneIds::PopUps::CloudSaveOverwritePopUp);
    if (!engine->Get().IsSceneRegistered(popUp)) {
        Platform::Log::Information("Applied the cloud save; no scene " + popUp +
                                   " is registered to say so");
        co_return;
    }
    Task<void> show = engine->Get().LoadAdditive(popUp);
    co_await std::move(show);
}

}  // namespace

void BootstrapProjectInternal::InstallCloudSave() {
    const auto controller = Get<Saving::GameSaveDataController>();
    Saving::CloudSaveConnection connection;
    connection.signInService = Get<SignIn::ISignInService>();
    connection.documents = CloudPlatform()->Documents();
    connection.restartGame = [engine = GameEngine(), weakRunner = runner](bool) {
        return RestartFromCloudSave(engine, weakRunner);
    };
    controller->ConnectCloud(std::move(connection));
    Platform::Tasks::Forget(controller->LoadAndApplyCloudSave());
}

void BootstrapProjectInternal::InstallDebugMenu() {
#if QOR_DEBUG_MENU
    const std::shared_ptr<Platform::Engine::EngineHandle> handle = GameEngine();
    auto menu = std::make_shared<DebugControls::DebugMenu>();
    menu->engine = handle;
    menu->time =
        std::make_shared<DebugControls::DebugMenuTime>(Get<TimeProviders::ITimeProvider>(), handle);
    menu->inventory = std::make_shared<DebugControls::DebugMenuInventory>(Get<Items::IInventory>());

    DebugControls::DebugMenuSystemSettings settings;
    settings.dataFolder = DataFolder().Root();
    // The local cloud's files stand for the servers, the store's open transactions for the
    // store's, and the lock is held while the game runs: a player reset keeps them.
    settings.keptNames = {"data.lock",
                          std::string(Platform::Kits::Cloud::LocalCloud::DatabaseFileName),
                          AnalyticsFileName, CrashLogFileName, "store-pending.json"};
    if (HasValue<Platform::Services::Preferences>())
        settings.preferences = Get<Platform::Services::Preferences>();
    try {
        settings.cloud = CloudPlatform();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "debug menu");
    }
    std::weak_ptr<Saving::GameSaveDataController> saving;
    if (HasValue<Saving::GameSaveDataController>()) saving = Get<Saving::GameSaveDataController>();
    std::weak_ptr<Saving::BackupSaveDataController> backup;
    if (HasValue<Saving::BackupSaveDataController>())
        backup = Get<Saving::BackupSaveDataController>();
    settings.stopSaving = [saving, backup] {
        if (const auto controller = backup.lock()) controller->Dispose();
        if (const auto controller = saving.lock()) controller->Dispose();
    };
    settings.quit = [handle] { handle->Get().Quit(); };
    settings.unloadMenu = [handle] {
        Platform::Tasks::Forget(handle->Get().Unload(std::string(SceneIds::DebugMenu)));
    };
    menu->system = std::make_shared<DebugControls::DebugMenuSystem>(std::move(settings));
    Bind<DebugControls::DebugMenu>(menu);
    if (!handle->Get().IsSceneRegistered(SceneIds::DebugMenu))
        DebugControls::RegisterDebugMenuScene(handle->Get());
#else
    Platform::Log::Warning("The debug menu is not part of this build (QOR_DEBUG_MENU is off)");
#endif
}

}  // namespace Qor::Falvenor::Bootstrapping
