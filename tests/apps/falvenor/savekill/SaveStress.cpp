// A run that saves, backs up and uploads the saved game as fast as it can, for the kill test
// beside it (SaveKillTest.cpp). Usage: falvenor_save_stress <data folder>
//
// It loads the saved game as the game's start-up does (GameSaveDataController::Load, with the
// backup behind it) and prints "start <n>", n being the game's counter (its soft currency, 0 for
// a new game); signs in to the local cloud of the folder ("cloud.db") and reads the cloud copy
// (LoadAndApplyCloudSave); then, every frame, raises the counter by one and asks for a write,
// every 7th frame through SaveToCloud (a write and an upload). The device clock of the backup
// controller runs three minutes a frame, so that every fourth write or so is backed up. It
// prints "saved <n>" after each completed write, "backup <n>" after each completed backup
// and "cloud <n>" after each completed upload, flushing each line, until it is killed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/Saving/BinaryPathSerializer.h"
#include "common/SignIn/ISignInService.h"
#include "common/TimeProvider/TimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/DataFolder.h"
#include "platform/tasks/Forget.h"
#include "project/Domain/Saving/BackupSaveDataController.h"
#include "project/Domain/Saving/GameSaveDataController.h"

namespace {

using namespace Qor;
namespace Saving = Qor::Falvenor::Saving;

// The local cloud's signed-in user as the cloud save sees it.
class CloudUser final : public SignIn::ISignInService {
public:
    Platform::Rx::ReactiveProperty<std::string> userId{std::string()};
    Platform::Rx::ReactiveProperty<bool> anonymous{true};
    std::set<std::string> providers;

    Platform::Rx::IReadOnlyReactiveProperty<std::string>& UserId() override { return userId; }
    const std::set<std::string>& SupportedAuthProviders() const override { return providers; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnonymousUser() override { return anonymous; }
    Platform::Tasks::Task<void> SignInAutomatically() override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<void> SignInWithAuthProvider(std::string) override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<void> SignInAnonymously() override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<void> SignOutFromAuthProvider() override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<void> DeleteUser() override { return Platform::Tasks::CompletedTask(); }
};

double Counter(const Saving::GameSaveData& game) {
    const auto& amounts = game.InventorySaveData->ItemAmountsPerUniqueId;
    return amounts.ContainsKey("soft-currency") ? amounts.At("soft-currency").ToDouble() : 0;
}

void Say(const char* what, double counter) {
    std::printf("%s %.0f\n", what, counter);
    std::fflush(stdout);
}

int Run(const std::filesystem::path& root) {
    Platform::LogCapture quiet;  // the lines above are the run's whole output
    Platform::Engine::Engine engine;
    Platform::Services::Files files;
    Platform::Services::DataFolder folder(files, root);
    auto serializer = std::make_shared<Qor::Saving::BinaryPathSerializer>(files);
    files.RemoveStaleTemporaryFiles(folder.EnsureCreated());

    const auto game = Saving::GameSaveDataController::Load(*serializer, folder);
    Say("start", Counter(*game));

    auto cloud = std::make_shared<Platform::Kits::Cloud::LocalCloud>(
        folder.PathOf(Platform::Kits::Cloud::LocalCloud::DatabaseFileName),
        engine.Loop().Dispatcher());
    auto user = std::make_shared<CloudUser>();
    if (const auto current = cloud->Auth()->CurrentUser()) {
        user->userId.Set(current->UserId);
    } else {
        Platform::Tasks::Task<Platform::Kits::Cloud::CloudUser> signIn =
            cloud->Auth()->SignInAnonymouslyAsync();
        engine.RunUntil([&] { return signIn.IsCompleted(); });
        user->userId.Set(signIn.Result().UserId);
    }

    std::printf("user %s\n", user->userId.Value().c_str());
    std::fflush(stdout);
    auto time = std::make_shared<TimeProviders::TimeProvider>(0.0f);
    auto controller = std::make_shared<Saving::GameSaveDataController>(
        serializer, game, std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>>{}, time,
        nullptr, folder, "stress");
    long long frames = 0;
    const Platform::DateTimeOffset started = Platform::DateTimeOffset::Now();
    auto backup = std::make_shared<Saving::BackupSaveDataController>(
        controller, nullptr, serializer, folder, [&] {
            return started + Platform::TimeSpan::FromMinutes(3.0 * static_cast<double>(frames));
        });
    Saving::CloudSaveConnection connection;
    connection.signInService = user;
    connection.documents = cloud->Documents();
    controller->ConnectCloud(std::move(connection));

    const auto saved = controller->OnSaved().Subscribe([&] { Say("saved", Counter(*game)); });
    const auto backedUp = backup->OnBackedUp().Subscribe([&] {
        // The copy is of the file just written: its counter is the live game's.
        Say("backup", Counter(*game));
    });
    backup->Initialize();
    controller->Initialize();
    Platform::Tasks::Task<void> cloudLoad = controller->LoadAndApplyCloudSave();

    for (;; ++frames) {
        auto& amounts = game->InventorySaveData->ItemAmountsPerUniqueId;
        const double next = Counter(*game) + 1;
        amounts.Set("soft-currency", BigDouble(next));
        const int uploads = controller->Status().completedUploads;
        if (frames % 7 == 0)
            Platform::Tasks::Forget(controller->SaveToCloud());
        else
            Platform::Tasks::Forget(controller->SaveToDisk());
        if (controller->Status().completedUploads > uploads) Say("cloud", next);
        engine.Step(1.0f / 60.0f);
        if (cloudLoad.IsFaulted()) {
            std::printf("cloud load failed\n");
            std::fflush(stdout);
            return 2;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: falvenor_save_stress <data folder>\n");
        return 64;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& error) {
        std::printf("failed: %s\n", error.what());
        return 1;
    }
}
