#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
#include "platform/kits/Cloud/DocumentStore.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/services/DataFolder.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/IStorePurchaseSource.h"

namespace Qor::SignIn {
class ISignInService;
}

namespace Qor::Falvenor::Saving {

// What LoadAndApplyCloudSave does with a cloud copy of the saved game.
enum class CloudSaveDecision { KeepLocalSave, ApplyCloudSave };

// Where the cloud copy of the saved game lives and how the game starts again on an applied one.
struct CloudSaveConnection {
    // The signed-in user, whose id names the cloud document. Required.
    std::shared_ptr<SignIn::ISignInService> signInService;
    // The cloud's document store. Required.
    std::optional<Platform::Kits::Cloud::DocumentStore> documents;
    // Starts the game again from its first scene once an applied cloud copy is on the device
    // (the start-up then reads it); none: the game goes on with the cloud copy in memory.
    std::function<Platform::Tasks::Task<void>(bool isForcedOverwrite)> restartGame;
};

// What the disk writes of a GameSaveDataController have done so far.
struct SaveStatus {
    int completedWrites = 0;
    int failedWrites = 0;
    // The failed writes since the last one that completed; 0 when the last write completed or
    // none has run yet.
    int consecutiveFailures = 0;
    // The error text of the last failed write while consecutiveFailures is above 0, else empty.
    std::string lastFailure;
    // The stamp of the saved game last known to be whole on the device: the last completed
    // write's LastSaveTimestamp, else the loaded game's (zero when it had none: a new game).
    Platform::DateTimeOffset lastGoodSave;
    // The uploads of the cloud copy started, completed (the cloud holds them) and failed.
    int startedUploads = 0;
    int completedUploads = 0;
    int failedUploads = 0;

    bool IsFailing() const noexcept { return consecutiveFailures > 0; }
};

// Owns the device copy of the saved game, "data.save" in the data folder.
//
// Load (static, once per start-up attempt) reads it:
//   - a saved game: CreateIfNull, and it is the game. A file that decodes but looks damaged, the
//     saved game having no members at all (such as a file of 0x00 bytes: the first byte reads as
//     an object of no members, the rest is ignored) or bytes following the saved game, is taken
//     all the same (the layout lets older and newer versions load), but its bytes are first kept
//     aside as below, with the warning "The save data in <path> may be damaged (<what>); kept a
//     copy as <kept path>", <what> being "it has no members" and/or "<n> bytes follow the saved
//     game" (joined by " and "), so that the first write cannot destroy what may be the player's
//     progress;
//   - no file: a new saved game (all records empty);
//   - a file that cannot be decoded (bad bytes, a failure while decoding, or only the
//     absent-object byte FF): its bytes are first kept aside as "data.save.corrupt" in the same
//     folder ("data.save.corrupt.2", ".3" ... when that name is taken: by a file of other bytes,
//     or by anything that is not a regular file, such as a folder or a link; nothing new when a
//     regular file there holds these bytes, so retries keep one copy), with the warning "Kept the
//     save data that could not be loaded from <path> as <kept path>". Then the backup is read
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
// its task fails with the error, OnSaved is not raised, the previous file stays as it was (the
// serializer replaces files atomically), Status() records the failure and the next request
// writes again. While writes keep failing, the controller requests one itself RetrySeconds of
// unscaled frame time after each failure, so that a game with nothing changing still saves once
// the device takes writes again. The log gets the first failure of a run of failures (an
// exception), a failure whose error text differs from the one before it, and, once a write
// completes again, "Saving the game works again after <n> failed writes".
//
// Dispose ends the subscriptions and the retries; a write already pending still runs. Destroying
// the controller drops a pending write. Main thread only; writes need the running frame loop.
class GameSaveDataController final : public IInitializable, public Platform::Rx::IDisposable {
public:
    static constexpr std::string_view SaveFileName = "data.save";
    static constexpr std::string_view DamagedSaveFileName = "data.save.corrupt";
    // The unscaled frame time after a failed write at which the controller writes again.
    static constexpr double RetrySeconds = 5.0;
    // How often, in unscaled frame time, the saved game is uploaded while the cloud is
    // connected.
    static constexpr Platform::TimeSpan CloudSaveInterval{10 * Platform::TimeSpan::TicksPerMinute};
    // The cloud copy: the document named by the signed-in user id in this collection, whose
    // field "json" holds the whole saved game as JSON text.
    static constexpr std::string_view CloudSaveCollectionKey = "cloud-saves";
    static constexpr std::string_view CloudSaveJsonField = "json";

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
    // What the writes have done so far (since construction).
    const SaveStatus& Status() const noexcept;
    bool IsInitialized() const noexcept { return isInitialized; }

    void Initialize() override;

    // Stamps the given saved game (the live one by default) and writes it at the end of this
    // frame. The task completes after the write (and fails with its error), or at once when a
    // write is already pending. ArgumentNullException "gameSaveData" for a null game.
    Platform::Tasks::Task<void> SaveToDisk();
    Platform::Tasks::Task<void> SaveToDisk(std::shared_ptr<Saving::GameSaveData> gameSaveData);

    // Starts SaveToDisk of the game without waiting for it and completes at once. While the
    // cloud is connected and the cloud copy has been read in this run (LoadAndApplyCloudSave),
    // it also uploads the game, as stamped now, to the cloud copy (the upload goes on beside the
    // game; its failure is logged as "Failed to save the game to the cloud: <message>"), and
    // restarts the delayed upload: the next one comes CloudSaveInterval later. Before the cloud
    // copy has been read nothing is uploaded, so that a new device never replaces the player's
    // cloud progress unseen.
    Platform::Tasks::Task<void> SaveToCloud();
    Platform::Tasks::Task<void> SaveToCloud(std::shared_ptr<Saving::GameSaveData> gameSaveData);

    // Connects the cloud copy (ArgumentNullException "signInService" / "documents" for a missing
    // one) and starts the delayed upload. May come before or after Initialize.
    void ConnectCloud(CloudSaveConnection connection);
    bool IsCloudConnected() const noexcept;

    // Reads the cloud copy and decides between it and the device copy:
    //   1. cancels a pending delayed upload;
    //   2. waits, checking once a frame, until the signed-in user id is known (not empty);
    //   3. reads "cloud-saves"/<user id> (DocumentStoreExtensions::GetSnapshotAsyncExtended);
    //   4. no document: the cloud copy counts as read, and SaveToCloud of the local game starts;
    //   5. otherwise decodes the field "json" (DecodeCloudSave) and calls CreateIfNull; logs
    //      "GameSaveDataController.LoadAndApplyCloudSave: isForcedOverwrite: <flag>,
    //      UnvalidatedIAPSpend: <cloud> < <local> || TotalPlaytimeSeconds: <cloud> <= <local>";
    //      the cloud copy counts as read; then DecideCloudSave: keeping the local game starts
    //      SaveToCloud of it, applying the cloud copy starts OverwriteLocalSaveData.
    // A failed read, a missing "json" field or one that does not decode fails the task and
    // changes nothing: the local game stays, and a damaged cloud copy is not replaced by uploads
    // of this run either (the copy is left for a version that can read it).
    // InvalidOperationException "The cloud save is not connected." before ConnectCloud.
    Platform::Tasks::Task<void> LoadAndApplyCloudSave();
    // Raised with the forced flag of a cloud copy about to replace the local saved game.
    Platform::Rx::Observable<bool> OnOverwriteLocalSaveData();
    bool HasCloudSaveBeenLoaded() const noexcept;

    // The choice between a cloud copy and the local game: the cloud copy's forced flag applies
    // it; else a cloud UnvalidatedIAPSpend below the local one keeps the local game; else a
    // cloud TotalPlaytimeSeconds above the local one applies the cloud copy; else (equal or less
    // play time, a value that does not compare, a missing meta record) the local game stays.
    static CloudSaveDecision DecideCloudSave(const Saving::GameSaveData& cloud,
                                             const Saving::GameSaveData& local);
    // The JSON text of the cloud copy (records as objects of their members by name).
    static std::string EncodeCloudSave(const Saving::GameSaveData& game);
    // The saved game in a cloud copy's JSON text, read with the limits of the save file's
    // reader: a text longer than Files::ReadLimit bytes, one that is not JSON, JSON that does
    // not fit the saved game, or the absent object (null) are SerializationException
    // "The cloud save of <user> cannot be loaded: <defect>". No CreateIfNull.
    static std::shared_ptr<Saving::GameSaveData> DecodeCloudSave(std::string_view text,
                                                                 const std::string& userId);

    void Dispose() override;

private:
    struct State;

    static Platform::Tasks::Task<void> LoadAndApply(std::shared_ptr<State> state);
    static Platform::Tasks::Task<void> OverwriteLocalSaveData(
        std::shared_ptr<State> state, std::shared_ptr<Saving::GameSaveData> cloudSaveData);
    static void Upload(const std::shared_ptr<State>& state, const Saving::GameSaveData& game);
    static void ScheduleCloudSave(const std::shared_ptr<State>& state);
    static Platform::Tasks::Task<void> CloudSaveLater(std::weak_ptr<State> weakState,
                                                      Platform::Tasks::CancellationToken token);
    static void StartSaveToCloud(const std::shared_ptr<State>& state,
                                 std::shared_ptr<Saving::GameSaveData> game);
    static void Stamp(State& state, Saving::GameSaveData& game);
    static Platform::Tasks::Task<void> RequestWrite(const std::shared_ptr<State>& state,
                                                    std::shared_ptr<Saving::GameSaveData> game);
    static Platform::Tasks::Task<void> WriteAtEndOfFrame(
        std::weak_ptr<State> weakState, std::shared_ptr<Saving::GameSaveData> game);
    static void RecordFailure(const std::shared_ptr<State>& state, const std::exception_ptr& error);
    static Platform::Tasks::Task<void> RetryLater(std::weak_ptr<State> weakState,
                                                  Platform::Tasks::CancellationToken token);
    // Starts a write requested by the controller itself; its failure is in Status() and the log.
    static void WriteQuietly(const std::shared_ptr<State>& state,
                             std::shared_ptr<Saving::GameSaveData> game);

    std::shared_ptr<State> state;
    std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>> saveDataControllers;
    std::shared_ptr<IStorePurchaseSource> storePurchases;
    Platform::Rx::CompositeDisposable disposables;
    bool isInitialized = false;
};

}  // namespace Qor::Falvenor::Saving
