#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/Initalizables/IInitializable.h"
#include "common/Saving/IDeserializerFromPath.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "platform/services/DataFolder.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/IStorePurchaseSource.h"

namespace Qor::Falvenor::Saving {

class GameSaveDataController;

// What the backups of a BackupSaveDataController have done so far.
struct BackupStatus {
    int startedBackups = 0;
    int completedBackups = 0;
    int failedBackups = 0;
    // The message of the last failed backup ("" before any failed).
    std::string lastFailure;
};

// The second copy of the saved game, "data.backup.save" in the data folder, from which the
// start-up recovers when "data.save" cannot be decoded (GameSaveDataController::Load).
//
// An instance copies "data.save" after a completed disk write of the game save controller
// (OnSaved) when BackupInterval has passed since the last backup started, or when a store
// purchase (restored ones too) succeeded since then; the first write after Initialize is always
// copied. The interval and the purchase flag are reset when a backup starts. Times are the
// device clock's (DateTimeOffset::Now unless another is given), not the game's time provider.
//
// A backup, started without waiting for it:
//   1. while "data.save" is missing or locked (another program holds an exclusive flock(2) on
//      it), waits one frame and looks again; after WaitFrameLimit frames it gives up;
//   2. decodes "data.save" through the deserializer: a file that does not decode (or decodes to
//      the absent object) is never copied, so a damaged main file cannot replace a good backup;
//   3. replaces "data.backup.save" atomically with the bytes of "data.save" (the previous backup
//      stays whole whatever happens: an error, a crash, a power cut).
// A failure of any step ends that backup with the error log "Failed to backup save data: "
// followed by the error's message and leaves the previous backup as it was; the next qualifying
// write tries again. OnBackedUp is raised after each completed copy.
//
// Dispose removes the purchase handler and the OnSaved subscription; a backup under way still
// finishes. Destroying the controller ends a backup that waits for the file. Main thread only;
// waits need the running frame loop.
class BackupSaveDataController final : public IInitializable, public Platform::Rx::IDisposable {
public:
    static constexpr std::string_view BackupSaveFileName = "data.backup.save";
    static constexpr Platform::TimeSpan BackupInterval{10 * Platform::TimeSpan::TicksPerMinute};
    // The frames a backup waits for a missing or locked "data.save" before it fails (about half
    // a minute at 60 frames a second).
    static constexpr int WaitFrameLimit = 1800;

    using DeviceClock = std::function<Platform::DateTimeOffset()>;
    // True while another program keeps the file from being read.
    using LockProbe = std::function<bool(const std::filesystem::path&)>;

    // The data folder's "data.backup.save" (the folder is created when missing).
    static std::filesystem::path BackupSavePath(const Platform::Services::DataFolder& folder);

    // The backup as decoded, without CreateIfNull: null for a file holding only the absent-object
    // byte. A missing file is FileNotFoundException, undecodable bytes SerializationException,
    // any other failure of the deserializer passes unchanged.
    static std::shared_ptr<GameSaveData> Load(Qor::Saving::IDeserializerFromPath& deserializer,
                                              const Platform::Services::DataFolder& folder);
    // Load for a caller to whom a missing backup is an answer: false, with `backup` untouched,
    // when there is no file; otherwise true with the backup as Load gives it (the errors alike).
    static bool TryLoad(Qor::Saving::IDeserializerFromPath& deserializer,
                        const Platform::Services::DataFolder& folder,
                        std::shared_ptr<GameSaveData>& backup);

    // The default lock probe: the file opens for reading but another open file holds an
    // exclusive flock(2) on it. A file that cannot be opened at all (it vanished, no permission)
    // counts as locked too: the backup waits for it like for a file being written.
    static bool IsLockedByAnother(const std::filesystem::path& file);

    // `storePurchases` may be null (no in-app purchases). ArgumentNullException
    // "gameSaveDataController" or "deserializer" for a missing one.
    BackupSaveDataController(std::shared_ptr<GameSaveDataController> gameSaveDataController,
                             std::shared_ptr<IStorePurchaseSource> storePurchases,
                             std::shared_ptr<Qor::Saving::IDeserializerFromPath> deserializer,
                             Platform::Services::DataFolder dataFolder, DeviceClock clock = {},
                             LockProbe isLocked = {});
    ~BackupSaveDataController() override;
    BackupSaveDataController(const BackupSaveDataController&) = delete;
    BackupSaveDataController& operator=(const BackupSaveDataController&) = delete;

    void Initialize() override;
    void Dispose() override;

    const BackupStatus& Status() const noexcept;
    // Raised after each completed copy.
    Platform::Rx::Observable<Platform::Rx::Unit> OnBackedUp();
    // The device-clock time at which the last backup started (zero before any).
    Platform::DateTimeOffset LastBackupTime() const noexcept;
    bool HasUnsavedIAPChanges() const noexcept;

private:
    struct State;

    static Platform::Tasks::Task<void> Backup(std::weak_ptr<State> weakState);
    static void Fail(State& state, const std::exception_ptr& error);

    std::shared_ptr<State> state;
    std::shared_ptr<GameSaveDataController> gameSaveDataController;
    std::shared_ptr<IStorePurchaseSource> storePurchases;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Falvenor::Saving
