#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Saving/IDeserializerFromPath.h"
#include "common/Saving/ISaveDataController.h"
#include "common/Saving/ISerializerToPath.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/services/DataFolder.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/IStorePurchaseSource.h"

namespace Qor::Falvenor::Saving {

// Owns the device copy of the saved game, "data.save" in the data folder.
//
// Load (static, once per start-up attempt) reads it:
//   - a saved game: CreateIfNull, and it is the game;
//   - no file: a new saved game (all records empty);
//   - a file that cannot be decoded (bad bytes, a failure while decoding, or only the
//     absent-object byte FF): its bytes are first kept aside as "data.save.corrupt" in the same
//     folder ("data.save.corrupt.2", ".3" ... when that name holds other bytes; nothing new when
//     one holds these bytes, so retries keep one copy), with the warning "Kept the save data that
//     could not be loaded from <path> as <kept path>". Then the backup is read
//     (BackupSaveDataController::Load): a saved game there is used after CreateIfNull, with the
//     exception log "Failed to load save data from <path>. Using backup save data"; a backup that
//     is missing or cannot be decoded either gives a new saved game, with the exception log
//     "Failed to load save data from <path> and from its backup <backup path>. Starting with new
//     save data". Both logs carry the main file's error as their inner error.
//   - any other failure (a file that exists but cannot be read, a copy that cannot be kept aside,
//     an unreadable backup) reaches the caller and fails the start-up, which retries.
//
// The instance writes the live saved game, whole, at the end of every frame (the frame loop's
// LastPostLateUpdate point) in which a collected save-data controller signalled a change or a
// store purchase succeeded (restored ones too), at most once a frame, and once at the end of the
// first frame after Initialize whether or not anything changed. Requests while a write is pending
// are dropped: the pending write reads the saved game when it runs.
//
// Every write stamps the meta record twice, when requested and just before writing: play time
// (TotalPlaytimeSeconds) grows by the wall-clock seconds since the previous stamp (counted from
// Initialize; a clock set backwards adds nothing, and counting goes on from the new time), the
// last save's time and application version are set, the first ones when still unset
// (FirstSessionTimestamp zero, FirstSessionAppVersion absent or empty); then the live saved game
// takes the records of the stamped one (GameSaveData::Set). Times are the time provider's UTC now.
//
// A write that fails (the serializer or the file system raised an error) ends that write only:
// its task fails with the error (logged when nobody awaits it), OnSaved is not raised, the
// previous file stays as it was (the serializer replaces files atomically), and the next request
// writes again.
//
// Dispose ends the subscriptions; a write already pending still runs. Destroying the controller
// drops a pending write. Main thread only; writes need the running frame loop.
class GameSaveDataController final : public IInitializable, public Platform::Rx::IDisposable {
public:
    static constexpr std::string_view SaveFileName = "data.save";
    static constexpr std::string_view DamagedSaveFileName = "data.save.corrupt";
    // How often a cloud copy would be uploaded; the upload is switched off.
    static constexpr Platform::TimeSpan CloudSaveInterval{10 * Platform::TimeSpan::TicksPerMinute};

    // The data folder's "data.save" (the folder is created when missing).
    static std::filesystem::path SavePath(const Platform::Services::DataFolder& folder);

    // See above. The deserializer reads the files; the folder's file access keeps a damaged
    // file aside.
    static std::shared_ptr<Saving::GameSaveData> Load(
        Qor::Saving::IDeserializerFromPath& deserializer,
        const Platform::Services::DataFolder& folder);

    // `saveDataControllers` are the feature controllers whose changes trigger writes (null
    // entries are skipped); `storePurchases` may be null (no in-app purchases). ArgumentNull-
    // Exception "serializer", "gameSaveData" or "timeProvider" for a missing one.
    GameSaveDataController(
        std::shared_ptr<Qor::Saving::ISerializerToPath> serializer,
        std::shared_ptr<Saving::GameSaveData> gameSaveData,
        std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>> saveDataControllers,
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
        std::shared_ptr<IStorePurchaseSource> storePurchases,
        Platform::Services::DataFolder dataFolder, std::string applicationVersion);
    ~GameSaveDataController() override;
    GameSaveDataController(const GameSaveDataController&) = delete;
    GameSaveDataController& operator=(const GameSaveDataController&) = delete;

    // The live saved game, shared with the whole game.
    const std::shared_ptr<Saving::GameSaveData>& GameSaveData() const noexcept;
    // Raised after each completed disk write.
    Platform::Rx::Observable<Platform::Rx::Unit> OnSaved();
    bool IsSavingToDiskThisFrame() const noexcept;
    bool IsInitialized() const noexcept { return isInitialized; }

    void Initialize() override;

    // Stamps the given saved game (the live one by default) and writes it at the end of this
    // frame. The task completes after the write (and fails with its error), or at once when a
    // write is already pending. ArgumentNullException "gameSaveData" for a null game.
    Platform::Tasks::Task<void> SaveToDisk();
    Platform::Tasks::Task<void> SaveToDisk(std::shared_ptr<Saving::GameSaveData> gameSaveData);

    // The cloud upload is switched off: starts SaveToDisk of the game without waiting for it,
    // and completes at once.
    Platform::Tasks::Task<void> SaveToCloud();
    Platform::Tasks::Task<void> SaveToCloud(std::shared_ptr<Saving::GameSaveData> gameSaveData);

    void Dispose() override;

private:
    struct State;

    static void Stamp(State& state, Saving::GameSaveData& game);
    static Platform::Tasks::Task<void> WriteAtEndOfFrame(
        std::weak_ptr<State> weakState, std::shared_ptr<Saving::GameSaveData> game);

    std::shared_ptr<State> state;
    std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>> saveDataControllers;
    std::shared_ptr<IStorePurchaseSource> storePurchases;
    Platform::Rx::CompositeDisposable disposables;
    bool isInitialized = false;
};

}  // namespace Qor::Falvenor::Saving
