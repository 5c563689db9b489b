#include "project/Domain/Saving/GameSaveDataController.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Saving/BackupSaveDataController.h"

namespace Qor::Falvenor::Saving {

using Platform::DateTimeOffset;
using Platform::Services::DataFolder;
using Platform::Tasks::Task;

struct GameSaveDataController::State {
    State(DataFolder dataFolder, std::string applicationVersion)
        : dataFolder(std::move(dataFolder)), applicationVersion(std::move(applicationVersion)) {}

    std::shared_ptr<Qor::Saving::ISerializerToPath> serializer;
    std::shared_ptr<Saving::GameSaveData> gameSaveData;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    DataFolder dataFolder;
    std::string applicationVersion;
    DateTimeOffset lastSaveThisSession;
    bool isSavingToDiskThisFrame = false;
    Platform::Rx::Subject<Platform::Rx::Unit> onSaved;
};

namespace {

std::shared_ptr<Saving::GameSaveData> NewGame() {
    auto game = std::make_shared<Saving::GameSaveData>();
    game->CreateIfNull();
    return game;
}

// Copies the bytes of the damaged file to the first "data.save.corrupt" name that is free, unless
// one of those names holds these very bytes already (kept by an earlier start-up attempt).
void KeepDamagedFileAside(const DataFolder& folder, const std::filesystem::path& savePath) {
    const Platform::Services::Files& files = folder.FileAccess();
    const std::vector<std::uint8_t> bytes = files.ReadAllBytes(savePath);
    for (int n = 1;; ++n) {
        const std::string name =
            n == 1 ? std::string(GameSaveDataController::DamagedSaveFileName)
                   : Platform::Format("{0}.{1}", GameSaveDataController::DamagedSaveFileName, n);
        const std::filesystem::path kept = folder.PathOf(name);
        if (!files.Exists(kept)) {
            files.WriteAllBytesAtomic(kept, bytes);
            Platform::Log::Warning(
                Platform::Format("Kept the save data that could not be loaded from {0} as {1}",
                                 savePath.string(), kept.string()));
            return;
        }
        if (files.ReadAllBytes(kept) == bytes) return;
    }
}

// Reads the saved game in a file: false when there is no file; otherwise true, with the game in
// `game`, or with null there and the error in `damage` when the file cannot be decoded. Every
// I/O failure (other than the missing file) passes.
bool Decode(const std::function<bool(std::shared_ptr<Saving::GameSaveData>&)>& read,
            const std::string& path, std::shared_ptr<Saving::GameSaveData>& game,
            std::exception_ptr& damage) {
    try {
        if (!read(game)) return false;
        if (!game)
            damage = std::make_exception_ptr(
                Platform::SerializationException("The file '" + path + "' holds no saved game"));
    } catch (const Platform::IOException&) {
        throw;
    } catch (...) {
        game = nullptr;
        damage = std::current_exception();
    }
    return true;
}

}  // namespace

std::filesystem::path GameSaveDataController::SavePath(const DataFolder& folder) {
    return folder.PathOf(SaveFileName);
}

std::shared_ptr<Saving::GameSaveData> GameSaveDataController::Load(
    Qor::Saving::IDeserializerFromPath& deserializer, const DataFolder& folder) {
    const std::filesystem::path savePath = SavePath(folder);
    const std::string path = savePath.string();
    std::exception_ptr damage;
    std::shared_ptr<Saving::GameSaveData> game;
    const bool saved = Decode(
        [&](std::shared_ptr<Saving::GameSaveData>& value) {
            return deserializer.TryDeserializeFrom(path, value);
        },
        path, game, damage);
    if (!saved) return NewGame();
    if (game) {
        game->CreateIfNull();
        return game;
    }

    KeepDamagedFileAside(folder, savePath);

    std::exception_ptr backupDamage;
    std::shared_ptr<Saving::GameSaveData> backup;
    Decode(
        [&](std::shared_ptr<Saving::GameSaveData>& value) {
            return BackupSaveDataController::TryLoad(deserializer, folder, value);
        },
        BackupSaveDataController::BackupSavePath(folder).string(), backup, backupDamage);
    if (backup) {
        backup->CreateIfNull();
        Platform::Log::Exception(std::make_exception_ptr(Platform::Exception(
            "Failed to load save data from " + path + ". Using backup save data", damage)));
        return backup;
    }
    Platform::Log::Exception(std::make_exception_ptr(
        Platform::Exception("Failed to load save data from " + path + " and from its backup " +
                                BackupSaveDataController::BackupSavePath(folder).string() +
                                ". Starting with new save data",
                            damage)));
    return NewGame();
}

GameSaveDataController::GameSaveDataController(
    std::shared_ptr<Qor::Saving::ISerializerToPath> serializer,
    std::shared_ptr<Saving::GameSaveData> gameSaveData,
    std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>> saveDataControllers,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<IStorePurchaseSource> storePurchases, DataFolder dataFolder,
    std::string applicationVersion)
    : state(std::make_shared<State>(std::move(dataFolder), std::move(applicationVersion))),
      saveDataControllers(std::move(saveDataControllers)),
      storePurchases(std::move(storePurchases)) {
    state->serializer = std::move(serializer);
    state->gameSaveData = std::move(gameSaveData);
    state->timeProvider = std::move(timeProvider);
    if (!state->serializer) throw Platform::ArgumentNullException("serializer");
    if (!state->gameSaveData) throw Platform::ArgumentNullException("gameSaveData");
    if (!state->timeProvider) throw Platform::ArgumentNullException("timeProvider");
}

GameSaveDataController::~GameSaveDataController() = default;

const std::shared_ptr<Saving::GameSaveData>& GameSaveDataController::GameSaveData() const noexcept {
    return state->gameSaveData;
}

Platform::Rx::Observable<Platform::Rx::Unit> GameSaveDataController::OnSaved() {
    return state->onSaved;
}

bool GameSaveDataController::IsSavingToDiskThisFrame() const noexcept {
    return state->isSavingToDiskThisFrame;
}

void GameSaveDataController::Initialize() {
    disposables.Clear();
    isInitialized = false;
    state->isSavingToDiskThisFrame = false;
    state->lastSaveThisSession = state->timeProvider->GetNowUTC();

    std::vector<Platform::Rx::Observable<Platform::Rx::Unit>> signals;
    for (const auto& controller : saveDataControllers)
        if (controller) signals.push_back(controller->OnSaveDataChangedAsObservable());
    disposables.Add(Platform::Rx::Merge(std::move(signals)).Subscribe([this] {
        Platform::Tasks::Forget(SaveToDisk(state->gameSaveData));
    }));
    if (storePurchases) {
        disposables.Add(
            storePurchases->OnPurchaseSuccessful().Subscribe([this](const StorePurchase&) {
                if (isInitialized) Platform::Tasks::Forget(SaveToCloud(state->gameSaveData));
            }));
    }
    Platform::Tasks::Forget(SaveToDisk(state->gameSaveData));
    isInitialized = true;
}

void GameSaveDataController::Dispose() {
    disposables.Clear();
    isInitialized = false;
}

Task<void> GameSaveDataController::SaveToDisk() { return SaveToDisk(state->gameSaveData); }

Task<void> GameSaveDataController::SaveToDisk(std::shared_ptr<Saving::GameSaveData> gameSaveData) {
    if (!gameSaveData) throw Platform::ArgumentNullException("gameSaveData");
    if (state->isSavingToDiskThisFrame) return Platform::Tasks::CompletedTask();
    Stamp(*state, *gameSaveData);
    state->isSavingToDiskThisFrame = true;
    return WriteAtEndOfFrame(state, std::move(gameSaveData));
}

Task<void> GameSaveDataController::SaveToCloud() { return SaveToCloud(state->gameSaveData); }

Task<void> GameSaveDataController::SaveToCloud(std::shared_ptr<Saving::GameSaveData> gameSaveData) {
    Platform::Tasks::Forget(SaveToDisk(std::move(gameSaveData)));
    return Platform::Tasks::CompletedTask();
}

void GameSaveDataController::Stamp(State& state, Saving::GameSaveData& game) {
    const DateTimeOffset now = state.timeProvider->GetNowUTC();
    if (!game.MetaSaveData) game.MetaSaveData = std::make_shared<Saving::MetaSaveData>();
    MetaSaveData& meta = *game.MetaSaveData;
    const double elapsed = (now - state.lastSaveThisSession).TotalSeconds();
    if (elapsed > 0) meta.TotalPlaytimeSeconds += elapsed;
    meta.LastSaveTimestamp = now;
    meta.LastSaveAppVersion = state.applicationVersion;
    if (!meta.FirstSessionAppVersion || meta.FirstSessionAppVersion->empty())
        meta.FirstSessionAppVersion = state.applicationVersion;
    if (meta.FirstSessionTimestamp == DateTimeOffset{}) meta.FirstSessionTimestamp = now;
    state.lastSaveThisSession = now;
    state.gameSaveData->Set(game);
}

Task<void> GameSaveDataController::WriteAtEndOfFrame(std::weak_ptr<State> weakState,
                                                     std::shared_ptr<Saving::GameSaveData> game) {
    try {
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LastPostLateUpdate);
    } catch (...) {
        // No frame loop to wait on, or it shut down: nothing is written, and the next request
        // starts a new write.
        if (const auto state = weakState.lock()) state->isSavingToDiskThisFrame = false;
        throw;
    }
    const auto state = weakState.lock();
    if (!state) co_return;
    try {
        Stamp(*state, *game);
        state->serializer->SerializeTo(game, SavePath(state->dataFolder).string());
    } catch (...) {
        state->isSavingToDiskThisFrame = false;
        throw;
    }
    state->isSavingToDiskThisFrame = false;
    state->onSaved.OnNext(Platform::Rx::Unit{});
}

}  // namespace Qor::Falvenor::Saving
