/*
 * Keeps a second copy of the saved game by copying the main file after qualifying saves.
 * Initialize subscribes to purchases and completed saves; a save that qualifies starts the Backup
 * coroutine, which waits for the file, checks that it decodes and then copies its bytes. Settings,
 * flags and counters live in a shared State that the handlers hold strongly and a running backup
 * only weakly, so a backup can notice that the controller is gone. Errors while preparing, waiting
 * or copying go through Fail, which counts and logs them.
 */
#include "project/Domain/Saving/BackupSaveDataController.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Saving/GameSaveDataController.h"

namespace Qor::Falvenor::Saving {

using Platform::DateTimeOffset;
using Platform::Tasks::Task;

// Kept apart from the controller so that handlers and coroutines never need a pointer to the
// controller itself.
struct BackupSaveDataController::State {
    State(std::shared_ptr<Qor::Saving::IDeserializerFromPath> deserializer,
          Platform::Services::DataFolder dataFolder, DeviceClock clock, LockProbe isLocked)
        : deserializer(std::move(deserializer)),
          dataFolder(std::move(dataFolder)),
          clock(std::move(clock)),
          isLocked(std::move(isLocked)) {}

    std::shared_ptr<Qor::Saving::IDeserializerFromPath> deserializer;
    Platform::Services::DataFolder dataFolder;
    DeviceClock clock;
    LockProbe isLocked;
    // The zero start lies more than an interval in the past, which is why the first save
    // qualifies.
    DateTimeOffset lastBackupTime;
    // Set by a purchase and cleared when a backup starts; while set, the next save is copied
    // whatever the interval says.
    bool hasUnsavedIAPChanges = false;
    BackupStatus status;
    Platform::Rx::Subject<Platform::Rx::Unit> onBackedUp;
    // Cancelled by the destructor: ends the backups that wait for the file.
    Platform::Tasks::CancellationSource waits;
};

std::filesystem::path BackupSaveDataController::BackupSavePath(
    const Platform::Services::DataFolder& folder) {
    return folder.PathOf(BackupSaveFileName);
}

std::shared_ptr<GameSaveData> BackupSaveDataController::Load(
    Qor::Saving::IDeserializerFromPath& deserializer,
    const Platform::Services::DataFolder& folder) {
    return deserializer.DeserializeFrom<std::shared_ptr<GameSaveData>>(
        BackupSavePath(folder).string());
}

bool BackupSaveDataController::TryLoad(Qor::Saving::IDeserializerFromPath& deserializer,
                                       const Platform::Services::DataFolder& folder,
                                       std::shared_ptr<GameSaveData>& backup) {
    return deserializer.TryDeserializeFrom(BackupSavePath(folder).string(), backup);
}

bool BackupSaveDataController::IsLockedByAnother(const std::filesystem::path& file) {
    // O_NONBLOCK keeps the open from stalling the main thread on a special file, and O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return true;
    bool locked = false;
    // A shared lock is refused only while someone holds an exclusive one, so other readers do not
    // count as a lock. LOCK_NB makes the refusal immediate.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        // An interrupted call counts as locked, so the backup looks again next frame. Other
        // errors, such as a file system without flock support, count as unlocked; otherwise every
        // backup there would run into the frame limit. errno is read before close can change it.
        locked = errno == EWOULDBLOCK || errno == EINTR;
    } else {
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return locked;
}

BackupSaveDataController::BackupSaveDataController(
    std::shared_ptr<GameSaveDataController> gameSaveDataController,
    std::shared_ptr<IStorePurchaseSource> storePurchases,
    std::shared_ptr<Qor::Saving::IDeserializerFromPath> deserializer,
    Platform::Services::DataFolder dataFolder, DeviceClock clock, LockProbe isLocked)
    : state(std::make_shared<State>(std::move(deserializer), std::move(dataFolder),
                                    std::move(clock), std::move(isLocked))),
      gameSaveDataController(std::move(gameSaveDataController)),
      storePurchases(std::move(storePurchases)) {
    // The checks read the members because the parameters have been moved from by now.
    if (!this->gameSaveDataController)
        throw Platform::ArgumentNullException("gameSaveDataController");
    if (!state->deserializer) throw Platform::ArgumentNullException("deserializer");
    // Calling an empty std::function throws, so both hooks get their defaults here and later code
    // calls them unchecked.
    if (!state->clock) state->clock = [] { return DateTimeOffset::Now(); };
    if (!state->isLocked) state->isLocked = IsLockedByAnother;
}

BackupSaveDataController::~BackupSaveDataController() {
    // An exception leaving a destructor would end the program, so it is logged instead.
    try {
        state->waits.Cancel();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "backup save controller");
    }
}

void BackupSaveDataController::Initialize() {
    // Drops earlier subscriptions, so calling Initialize again does not start two backups for one
    // save.
    disposables.Clear();
    if (storePurchases) {
        disposables.Add(storePurchases->OnPurchaseSuccessful().Subscribe(
            [state = state](const StorePurchase&) { state->hasUnsavedIAPChanges = true; }));
    }
    disposables.Add(gameSaveDataController->OnSaved().Subscribe([state = state] {
        // The comparison is strict: with a last start at 12:00:00, a save at exactly 12:10:00 does
        // not qualify by time, but one at 12:10:01 does.
        const bool intervalPassed = state->lastBackupTime + BackupInterval < state->clock();
        if (intervalPassed || state->hasUnsavedIAPChanges) Platform::Tasks::Forget(Backup(state));
    }));
}

void BackupSaveDataController::Dispose() { disposables.Clear(); }

// The reference shows live counters that later backups change; copy it to compare two moments.
const BackupStatus& BackupSaveDataController::Status() const noexcept { return state->status; }

Platform::Rx::Observable<Platform::Rx::Unit> BackupSaveDataController::OnBackedUp() {
    return state->onBackedUp;
}

DateTimeOffset BackupSaveDataController::LastBackupTime() const noexcept {
    return state->lastBackupTime;
}

bool BackupSaveDataController::HasUnsavedIAPChanges() const noexcept {
    return state->hasUnsavedIAPChanges;
}

void BackupSaveDataController::Fail(State& state, const std::exception_ptr& error) {
    std::string message;
    try {
        // Rethrowing is how the stored error's type is recovered; Platform::Exception is tried
        // first so that its own Message() is used.
        std::rethrow_exception(error);
    } catch (const Platform::Exception& failure) {
        message = failure.Message();
    } catch (const std::exception& failure) {
        message = failure.what();
    } catch (...) {
        message = "unknown error";
    }
    ++state.status.failedBackups;
    state.status.lastFailure = message;
    Platform::Log::Error("Failed to backup save data: " + message);
}

// Each stretch between waits locks the state afresh and releases it before suspending, so a
// waiting backup does not prolong the state's life.
Task<void> BackupSaveDataController::Backup(std::weak_ptr<State> weakState) {
    std::filesystem::path savePath;
    std::filesystem::path backupPath;
    Platform::Tasks::CancellationToken token;
    {
        const auto state = weakState.lock();
        if (!state) co_return;
        // Reset at the start, not the end: saves made while this backup waits do not each start
        // another, and a purchase arriving meanwhile sets the flag again instead of being wiped on
        // completion.
        state->lastBackupTime = state->clock();
        state->hasUnsavedIAPChanges = false;
        ++state->status.startedBackups;
        // Taken while the state is held, so the wait below can be cancelled without keeping the
        // state.
        token = state->waits.Token();
        try {
            savePath = GameSaveDataController::SavePath(state->dataFolder);
            backupPath = BackupSavePath(state->dataFolder);
        } catch (...) {
            Fail(*state, std::current_exception());
            co_return;
        }
    }

    // The file is looked at before each wait and once more after the last: with a limit of 1800, a
    // backup fails on look 1801, after 1800 frames. A file that becomes ready on that last look is
    // still copied.
    for (int frames = 0;; ++frames) {
        {
            const auto state = weakState.lock();
            if (!state) co_return;
            bool ready = false;
            try {
                // The probe runs only for an existing file, so a custom one is not asked about a
                // missing path.
                ready =
                    state->dataFolder.FileAccess().Exists(savePath) && !state->isLocked(savePath);
                if (!ready && frames >= WaitFrameLimit)
                    throw Platform::IOException(
                        Platform::Format("The file '{0}' stayed missing or locked for {1} frames",
                                         savePath.string(), WaitFrameLimit));
            } catch (...) {
                Fail(*state, std::current_exception());
                co_return;
            }
            if (ready) break;
        }
        try {
            // Cancelling the token, as the destructor does, makes this wait throw.
            co_await Platform::Tasks::NextFrame(token);
        } catch (...) {
            // Ends without Fail, so this backup counts as started but neither completed nor
            // failed.
            co_return;  // the controller or the frame loop is gone: nothing to back up for
        }
    }

    // Held to the end this time, since no wait follows; the state stays valid even if an
    // OnBackedUp handler destroys the controller.
    const auto state = weakState.lock();
    if (!state) co_return;
    try {
        // The file about to be copied must be a readable saved game; the decoded game itself is
        // not used. Nothing runs between this check and the copy (main thread, no wait), and
        // the game's writes replace the file whole, so the bytes copied are the bytes checked.
        const auto game =
            state->deserializer->DeserializeFrom<std::shared_ptr<GameSaveData>>(savePath.string());
        if (!game)
            throw Platform::SerializationException("The file '" + savePath.string() +
                                                   "' holds no saved game");
        const Platform::Services::Files& files = state->dataFolder.FileAccess();
        // The raw bytes are copied instead of encoding the decoded game again, so the backup
        // matches the main file exactly.
        const std::vector<std::uint8_t> bytes = files.ReadAllBytes(savePath);
        files.WriteAllBytesAtomic(backupPath, bytes);
    } catch (...) {
        Fail(*state, std::current_exception());
        co_return;
    }
    // Counted before the event is raised, so handlers see the new total. The event is outside the
    // try block, so a handler's exception is not recorded as a failed backup.
    ++state->status.completedBackups;
    state->onBackedUp.OnNext(Platform::Rx::Unit{});
}

}  // namespace Qor::Falvenor::Saving
