/*
 * Loads the saved game, gathers the write requests of a frame into one write at its end and keeps
 * a cloud copy in step. Change signals from the features pass through RequestWrite, which stamps
 * the game, to WriteAtEndOfFrame, which writes it and reports through the status and onSaved; a
 * failed write leads to a timed retry. The coroutines work on a shared State instead of the
 * controller, so they can outlast it. Initialize must run before the first save, because playtime
 * is counted from it. Uploads wait until LoadAndApplyCloudSave has seen what the cloud holds.
 */
#include "project/Domain/Saving/GameSaveDataController.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "common/CloudPlatform/DocumentStoreExtensions.h"
#include "common/SignIn/ISignInService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/serialization/BinaryReader.h"
#include "platform/serialization/JsonCodec.h"
#include "platform/serialization/ObjectLayout.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Saving/BackupSaveDataController.h"

namespace Qor::Falvenor::Saving {

using Platform::DateTimeOffset;
using Platform::Services::DataFolder;
using Platform::Tasks::Task;

// What the coroutines still need once the controller is gone. Those that wait for a frame phase or
// a timer hold it weakly and stop when it has gone; the cloud load and the overwrite hold it
// strongly and look at `owner` instead.
struct GameSaveDataController::State {
    State(DataFolder dataFolder, std::string applicationVersion)
        : dataFolder(std::move(dataFolder)), applicationVersion(std::move(applicationVersion)) {}

    std::shared_ptr<Qor::Saving::ISerializerToPath> serializer;
    // The same object for the controller's whole life: Stamp and an applied cloud copy change its
    // records through Set, not this pointer.
    std::shared_ptr<Saving::GameSaveData> gameSaveData;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    DataFolder dataFolder;
    std::string applicationVersion;
    // Time of the last Stamp, or of Initialize before the first one. Playtime grows by the time
    // passed since then.
    DateTimeOffset lastSaveThisSession;
    // True from a request until its write has ended; requests in between count as part of that
    // write.
    bool isSavingToDiskThisFrame = false;
    Platform::Rx::Subject<Platform::Rx::Unit> onSaved;
    SaveStatus status;
    // Cancelled by Dispose and the destructor: ends the pending retry.
    Platform::Tasks::CancellationSource retries;
    // Limits a run of failed writes to one waiting retry.
    bool isRetryScheduled = false;

    // The controller while it lives (cleared by its destructor): an applied cloud copy ends its
    // subscriptions.
    GameSaveDataController* owner = nullptr;
    // Empty until ConnectCloud; until then a cloud save request writes to the device only.
    std::optional<CloudSaveConnection> cloud;
    // Set once the cloud copy was found missing or could be decoded. While it is false,
    // StartSaveToCloud uploads nothing, so a cloud copy that nobody has read yet is not replaced.
    bool hasCloudSaveBeenLoaded = false;
    // The pending delayed upload.
    std::optional<Platform::Tasks::CancellationSource> saveToCloudCts;
    // Carries whether the overwrite was forced.
    Platform::Rx::Subject<bool> onOverwriteLocalSaveData;
};

namespace {

std::shared_ptr<Saving::GameSaveData> NewGame() {
    auto game = std::make_shared<Saving::GameSaveData>();
    // LoadAndApply dereferences MetaSaveData without a check, so a new game must have its records
    // from the start.
    game->CreateIfNull();
    return game;
}

// The name of the n-th copy kept aside: "data.save.corrupt", "data.save.corrupt.2", ...
std::string KeptName(int n) {
    return n == 1 ? std::string(GameSaveDataController::DamagedSaveFileName)
                  : Platform::Format("{0}.{1}", GameSaveDataController::DamagedSaveFileName, n);
}

// Whether the regular file at `path` holds exactly `bytes`; a file that cannot be read holds
// something else.
bool Holds(const Platform::Services::Files& files, const std::filesystem::path& path,
           const std::vector<std::uint8_t>& bytes) {
    try {
        return files.ReadAllBytes(path) == bytes;
    } catch (const Platform::IOException&) {
        // Counts as no match, so KeepAside goes on to the next name and start-up continues.
        return false;
    }
}

struct KeptCopy {
    std::filesystem::path path;
    bool isNew = false;
};

// Keeps `bytes` at the first "data.save.corrupt" name that is free, unless a regular file at one
// of the names before it holds these very bytes already (kept by an earlier start-up attempt).
// A name taken by anything but a regular file (a folder, a link, a FIFO) is passed over.
KeptCopy KeepAside(const DataFolder& folder, const std::vector<std::uint8_t>& bytes) {
    const Platform::Services::Files& files = folder.FileAccess();
    // Example: "data.save.corrupt" holds other bytes and "data.save.corrupt.2" is free, so the
    // copy goes to the second name. The next start-up with the same damaged file finds its bytes
    // there and adds no third file.
    for (int n = 1;; ++n) {
        const std::filesystem::path kept = folder.PathOf(KeptName(n));
        switch (files.KindOf(kept)) {
            case Platform::Services::EntryKind::None:
                // A failure here passes out of Load, so no game is returned that could later be
                // written over a file without a copy.
                files.WriteAllBytesAtomic(kept, bytes);
                return {kept, true};
            // The kind is tested before the content because opening a FIFO for reading can block.
            case Platform::Services::EntryKind::RegularFile:
                if (Holds(files, kept, bytes)) return {kept, false};
                break;
            default:
                break;
        }
    }
}

void KeepDamagedFileAside(const DataFolder& folder, const std::filesystem::path& savePath) {
    const KeptCopy kept = KeepAside(folder, folder.FileAccess().ReadAllBytes(savePath));
    // A repeated start-up with the same damaged file finds the earlier copy and logs nothing here.
    if (kept.isNew)
        Platform::Log::Warning(
            Platform::Format("Kept the save data that could not be loaded from {0} as {1}",
                             savePath.string(), kept.path.string()));
}

// What is odd about a file that decoded: its object has no members (a count of 0, or only
// members of length 0), or bytes follow it. Empty when nothing is; the bytes are those of a
// decoded object, so their frame reads.
std::string OddnessOf(const std::vector<std::uint8_t>& bytes) {
    try {
        Platform::Serialization::BinaryReader reader(bytes);
        if (Platform::Serialization::ObjectReader::ReadAbsent(reader)) return {};
        Platform::Serialization::ObjectReader object(reader);
        // Stays true for a count of 0, because the loop does not run. Lengths of 0, 0 and 5 clear
        // it at the third member.
        bool noMembers = true;
        for (std::size_t i = 0; i < object.Count(); ++i)
            if (object.Length(i) != 0) noMembers = false;
        // Moves the reader to the end of the object, so that Remaining counts only what comes
        // after it. With 120 bytes in the file and an object of 117, `trailing` is 3.
        object.SkipRest();
        std::vector<std::string> odd;
        if (noMembers) odd.emplace_back("it has no members");
        if (const std::size_t trailing = reader.Remaining(); trailing == 1)
            odd.emplace_back("1 byte follows the saved game");
        else if (trailing > 1)
            odd.push_back(Platform::Format("{0} bytes follow the saved game", trailing));
        // There are at most two findings. No members and 3 extra bytes give "it has no members and
        // 3 bytes follow the saved game".
        return odd.empty() ? std::string() : odd.size() == 1 ? odd[0] : odd[0] + " and " + odd[1];
    } catch (const Platform::SerializationException&) {
        return {};  // not this layout: nothing to say about it
    }
}

// Keeps aside a file that decoded but looks damaged, before the first write replaces it.
void KeepOddFileAside(const DataFolder& folder, const std::filesystem::path& savePath) {
    // The decoded game stays in use. The raw bytes are read again because a later write stores
    // only what was decoded, and the rest would be lost.
    const std::vector<std::uint8_t> bytes = folder.FileAccess().ReadAllBytes(savePath);
    const std::string oddness = OddnessOf(bytes);
    if (oddness.empty()) return;
    const KeptCopy kept = KeepAside(folder, bytes);
    // Logged at each start-up that finds such a file, even when the copy exists already.
    Platform::Log::Warning(
        Platform::Format("The save data in {0} may be damaged ({1}); kept a copy as {2}",
                         savePath.string(), oddness, kept.path.string()));
}

// Reads the saved game in a file: false when there is no file; otherwise true, with the game in
// `game`, or with null there and the error in `damage` when the file cannot be decoded. Every
// I/O failure (other than the missing file) passes.
bool Decode(const std::function<bool(std::shared_ptr<Saving::GameSaveData>&)>& read,
            const std::string& path, std::shared_ptr<Saving::GameSaveData>& game,
            std::exception_ptr& damage) {
    try {
        if (!read(game)) return false;
        // A read that reports success but gives no object counts as damage, so the caller can rely
        // on having either a game or an error.
        if (!game)
            damage = std::make_exception_ptr(
                Platform::SerializationException("The file '" + path + "' holds no saved game"));
    } catch (const Platform::IOException&) {
        // Must come before the catch-all: a file that cannot be read at the moment may be intact,
        // so it must not be treated as damaged and replaced by the backup or a new game.
        throw;
    } catch (...) {
        // Drops whatever the failed read may have left, since Load takes a non-null game as a good
        // one.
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
    // Tries the save file, then its backup, then a new game. An I/O error on either file leaves
    // this method as an exception instead of moving on to the next choice.
    const std::filesystem::path savePath = SavePath(folder);
    const std::string path = savePath.string();
    std::exception_ptr damage;
    std::shared_ptr<Saving::GameSaveData> game;
    const bool saved = Decode(
        [&](std::shared_ptr<Saving::GameSaveData>& value) {
            return deserializer.TryDeserializeFrom(path, value);
        },
        path, game, damage);
    // No save file means a first start: the backup is not looked at.
    if (!saved) return NewGame();
    if (game) {
        // Done before the game is handed out, because the write that Initialize requests replaces
        // the file.
        KeepOddFileAside(folder, savePath);
        game->CreateIfNull();
        return game;
    }

    // Has to succeed before a substitute is chosen, for the same reason: the first write of the
    // substitute replaces the damaged file.
    KeepDamagedFileAside(folder, savePath);

    std::exception_ptr backupDamage;
    std::shared_ptr<Saving::GameSaveData> backup;
    // The result is not needed: a missing backup and one that cannot be decoded both leave
    // `backup` null, and both lead to a new game.
    Decode(
        [&](std::shared_ptr<Saving::GameSaveData>& value) {
            return BackupSaveDataController::TryLoad(deserializer, folder, value);
        },
        BackupSaveDataController::BackupSavePath(folder).string(), backup, backupDamage);
    if (backup) {
        backup->CreateIfNull();
        // Logged as an error, not thrown: the player goes on with the older game, and the log
        // keeps the cause from the main file.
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
    // The checks look at the state's members because the parameters have been moved from and are
    // null by now. `storePurchases` may be null; Initialize then makes no purchase subscription.
    if (!state->serializer) throw Platform::ArgumentNullException("serializer");
    if (!state->gameSaveData) throw Platform::ArgumentNullException("gameSaveData");
    if (!state->timeProvider) throw Platform::ArgumentNullException("timeProvider");
    state->owner = this;
    // The time stored in the loaded game stands as the last good save until this session completes
    // a write.
    if (state->gameSaveData->MetaSaveData)
        state->status.lastGoodSave = state->gameSaveData->MetaSaveData->LastSaveTimestamp;
}

GameSaveDataController::~GameSaveDataController() {
    // LoadAndApply and OverwriteLocalSaveData may still hold the state; they test this pointer
    // before they go on or touch the controller.
    state->owner = nullptr;
    // An exception that left a destructor would end the program, so it is logged instead.
    try {
        state->retries.Cancel();
        if (state->saveToCloudCts) state->saveToCloudCts->Cancel();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "game save controller");
    }
}

const std::shared_ptr<Saving::GameSaveData>& GameSaveDataController::GameSaveData() const noexcept {
    return state->gameSaveData;
}

Platform::Rx::Observable<Platform::Rx::Unit> GameSaveDataController::OnSaved() {
    return state->onSaved;
}

bool GameSaveDataController::IsSavingToDiskThisFrame() const noexcept {
    return state->isSavingToDiskThisFrame;
}

const SaveStatus& GameSaveDataController::Status() const noexcept { return state->status; }

void GameSaveDataController::Initialize() {
    // Makes a repeated call start over instead of doubling the subscriptions.
    disposables.Clear();
    isInitialized = false;
    // A flag left set would make RequestWrite skip the first write below.
    state->isSavingToDiskThisFrame = false;
    // Must come before the first Stamp, which would otherwise count playtime from a default time.
    state->lastSaveThisSession = state->timeProvider->GetNowUTC();
    state->retries.Cancel();
    // A cancelled source stays cancelled, and RecordFailure schedules no retry on one, so each
    // start needs a new source.
    state->retries = Platform::Tasks::CancellationSource();
    state->isRetryScheduled = false;

    std::vector<Platform::Rx::Observable<Platform::Rx::Unit>> signals;
    // Null entries in the list are skipped.
    for (const auto& controller : saveDataControllers)
        if (controller) signals.push_back(controller->OnSaveDataChangedAsObservable());
    // Five signals in one frame give one write: the first starts it, and the other four return at
    // the pending flag.
    disposables.Add(Platform::Rx::Merge(std::move(signals)).Subscribe([this] {
        WriteQuietly(state, state->gameSaveData);
    }));
    if (storePurchases) {
        // A purchase is uploaded without waiting for the timer. One reported before Initialize has
        // finished is ignored.
        disposables.Add(
            storePurchases->OnPurchaseSuccessful().Subscribe([this](const StorePurchase&) {
                if (isInitialized) Platform::Tasks::Forget(SaveToCloud(state->gameSaveData));
            }));
    }
    // Stores a new or repaired game even if no feature reports a change.
    WriteQuietly(state, state->gameSaveData);
    isInitialized = true;
}

void GameSaveDataController::Dispose() {
    // Ends the triggers, the retry and the delayed upload. A write already waiting for the end of
    // the frame is not cancelled.
    disposables.Clear();
    isInitialized = false;
    state->retries.Cancel();
    if (state->saveToCloudCts) {
        state->saveToCloudCts->Cancel();
        state->saveToCloudCts.reset();
    }
}

Task<void> GameSaveDataController::SaveToDisk() { return SaveToDisk(state->gameSaveData); }

Task<void> GameSaveDataController::SaveToDisk(std::shared_ptr<Saving::GameSaveData> gameSaveData) {
    if (!gameSaveData) throw Platform::ArgumentNullException("gameSaveData");
    return RequestWrite(state, std::move(gameSaveData));
}

Task<void> GameSaveDataController::RequestWrite(const std::shared_ptr<State>& state,
                                                std::shared_ptr<Saving::GameSaveData> game) {
    // A further request in the frame completes at once: it does not wait for the pending write or
    // learn of its failure. Changes made in place to the shared records still reach the device,
    // because they are serialized at the end of the frame.
    if (state->isSavingToDiskThisFrame) return Platform::Tasks::CompletedTask();
    // Stamped now as well as just before the write, since StartSaveToCloud encodes the game right
    // after this call.
    Stamp(*state, *game);
    state->isSavingToDiskThisFrame = true;
    return WriteAtEndOfFrame(state, std::move(game));
}

namespace {

// Awaits a write whose failure has been recorded and logged already.
Task<void> Quietly(Task<void> write) {
    try {
        co_await write;
    } catch (...) {
    }
}

}  // namespace

void GameSaveDataController::WriteQuietly(const std::shared_ptr<State>& state,
                                          std::shared_ptr<Saving::GameSaveData> game) {
    Platform::Tasks::Forget(Quietly(RequestWrite(state, std::move(game))));
}

Task<void> GameSaveDataController::SaveToCloud() { return SaveToCloud(state->gameSaveData); }

Task<void> GameSaveDataController::SaveToCloud(std::shared_ptr<Saving::GameSaveData> gameSaveData) {
    if (!gameSaveData) throw Platform::ArgumentNullException("gameSaveData");
    // The caller gets a completed task. Whether the upload worked shows only in the status counts
    // and the log.
    StartSaveToCloud(state, std::move(gameSaveData));
    return Platform::Tasks::CompletedTask();
}

void GameSaveDataController::StartSaveToCloud(const std::shared_ptr<State>& state,
                                              std::shared_ptr<Saving::GameSaveData> game) {
    // Comes before Upload so that the encoded copy has the new playtime and save time. It also
    // runs without a cloud connection.
    WriteQuietly(state, game);
    if (!state->cloud || !state->hasCloudSaveBeenLoaded) return;
    Upload(state, *game);
    // Restarts the interval, so the next delayed upload is timed from this one.
    ScheduleCloudSave(state);
}

void GameSaveDataController::ConnectCloud(CloudSaveConnection connection) {
    if (!connection.signInService) throw Platform::ArgumentNullException("signInService");
    if (!connection.documents) throw Platform::ArgumentNullException("documents");
    state->cloud = std::move(connection);
    // Until the cloud copy has been looked at, this timer uploads nothing and only renews itself.
    ScheduleCloudSave(state);
}

bool GameSaveDataController::IsCloudConnected() const noexcept { return state->cloud.has_value(); }

Platform::Rx::Observable<bool> GameSaveDataController::OnOverwriteLocalSaveData() {
    return state->onOverwriteLocalSaveData;
}

bool GameSaveDataController::HasCloudSaveBeenLoaded() const noexcept {
    return state->hasCloudSaveBeenLoaded;
}

CloudSaveDecision GameSaveDataController::DecideCloudSave(const Saving::GameSaveData& cloud,
                                                          const Saving::GameSaveData& local) {
    // The flag wins over both comparisons, even when the cloud copy has less spend or playtime.
    if (cloud.ForceOverwriteLocalSaveGame) return CloudSaveDecision::ApplyCloudSave;
    if (!cloud.MetaSaveData || !local.MetaSaveData) return CloudSaveDecision::KeepLocalSave;
    const MetaSaveData& cloudMeta = *cloud.MetaSaveData;
    const MetaSaveData& localMeta = *local.MetaSaveData;
    // Spend comes before playtime: with 5 in the cloud and 10 here the local game stays, even if
    // the cloud shows 900 seconds against 400. With 10 on both sides playtime decides, and 900
    // against 400 applies the cloud copy.
    if (cloudMeta.UnvalidatedIAPSpend < localMeta.UnvalidatedIAPSpend)
        return CloudSaveDecision::KeepLocalSave;
    // Equal playtime keeps the local game, so two copies in step cause no overwrite and no
    // restart.
    if (cloudMeta.TotalPlaytimeSeconds > localMeta.TotalPlaytimeSeconds)
        return CloudSaveDecision::ApplyCloudSave;
    return CloudSaveDecision::KeepLocalSave;
}

std::string GameSaveDataController::EncodeCloudSave(const Saving::GameSaveData& game) {
    return Platform::Serialization::ToJson(game).dump();
}

std::shared_ptr<Saving::GameSaveData> GameSaveDataController::DecodeCloudSave(
    std::string_view text, const std::string& userId) {
    const std::string prefix = "The cloud save of " + userId + " cannot be loaded: ";
    // Tested first, so that a text over the limit is not parsed at all.
    if (text.size() > Platform::Services::Files::ReadLimit)
        throw Platform::SerializationException(
            prefix +
            Platform::Format("it is longer than {0} bytes", Platform::Services::Files::ReadLimit));
    // With exceptions off, a syntax error gives a discarded value, which the next test turns into
    // an error that names the user.
    const Platform::Serialization::Json json =
        Platform::Serialization::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        throw Platform::SerializationException(prefix + "it is not valid JSON");
    std::shared_ptr<Saving::GameSaveData> game;
    try {
        Platform::Serialization::FromJson(json,
                                          Platform::Serialization::DeserializationTarget(game));
    } catch (const Platform::SerializationException& defect) {
        // Keeps the first error attached while the message gains the prefix.
        throw Platform::SerializationException(prefix + defect.Message(), std::current_exception());
    } catch (const nlohmann::json::exception& defect) {
        throw Platform::SerializationException(prefix + defect.what(), std::current_exception());
    }
    if (!game) throw Platform::SerializationException(prefix + "it holds no saved game");
    return game;
}

Task<void> GameSaveDataController::LoadAndApplyCloudSave() {
    if (!state->cloud)
        throw Platform::InvalidOperationException("The cloud save is not connected.");
    return LoadAndApply(state);
}

Task<void> GameSaveDataController::LoadAndApply(std::shared_ptr<State> state) {
    // A delayed upload could replace the cloud copy while it is being fetched. On a second load
    // hasCloudSaveBeenLoaded is already true and would not hold it back.
    if (state->saveToCloudCts) {
        state->saveToCloudCts->Cancel();
        state->saveToCloudCts.reset();
    }
    // This copy keeps the service alive during the wait, even if ConnectCloud replaces the
    // connection meanwhile.
    const std::shared_ptr<SignIn::ISignInService> signIn = state->cloud->signInService;
    std::function<bool()> isUserKnown = [signIn] { return !signIn->UserId().Value().empty(); };
    Task<void> waitForUser = Platform::Tasks::WaitUntil(std::move(isUserKnown));
    co_await std::move(waitForUser);
    if (!state->owner) co_return;

    const std::string userId = signIn->UserId().Value();
    const Platform::Kits::Cloud::DocumentReference document =
        state->cloud->documents->Collection(std::string(CloudSaveCollectionKey)).Document(userId);
    Task<Platform::Kits::Cloud::DocumentSnapshot> fetch =
        CloudHelpers::DocumentStoreExtensions::GetSnapshotAsyncExtended(document);
    const Platform::Kits::Cloud::DocumentSnapshot snapshot = co_await std::move(fetch);
    // A controller destroyed meanwhile (a start-up retry, the game's end) decides nothing.
    if (!state->owner) co_return;

    if (!snapshot.Exists()) {
        // There is no cloud copy to lose, so uploads may begin, and the local game becomes the
        // first one.
        state->hasCloudSaveBeenLoaded = true;
        StartSaveToCloud(state, state->gameSaveData);
        co_return;
    }
    const std::optional<std::string> text = snapshot.GetText(CloudSaveJsonField);
    // An error here or in DecodeCloudSave comes before hasCloudSaveBeenLoaded is set, so after a
    // failed first load the unreadable cloud copy is not replaced by an upload.
    if (!text)
        throw Platform::SerializationException("The cloud save of " + userId +
                                               " cannot be loaded: it has no \"json\" field");
    const std::shared_ptr<Saving::GameSaveData> cloudSave = DecodeCloudSave(*text, userId);
    // The comparison below dereferences MetaSaveData, which the cloud text may lack.
    cloudSave->CreateIfNull();
    const MetaSaveData& cloudMeta = *cloudSave->MetaSaveData;
    const MetaSaveData& localMeta = *state->gameSaveData->MetaSaveData;
    Platform::Log::Information(
        Platform::Format("GameSaveDataController.LoadAndApplyCloudSave: isForcedOverwrite: {0}, ",
                         cloudSave->ForceOverwriteLocalSaveGame) +
        Platform::Format("UnvalidatedIAPSpend: {0} < {1} || ", cloudMeta.UnvalidatedIAPSpend,
                         localMeta.UnvalidatedIAPSpend) +
        Platform::Format("TotalPlaytimeSeconds: {0} <= {1}", cloudMeta.TotalPlaytimeSeconds,
                         localMeta.TotalPlaytimeSeconds));
    // Must be set before the choice, because StartSaveToCloud uploads only when it is true.
    state->hasCloudSaveBeenLoaded = true;
    // An overwrite is not awaited, so the caller's task can complete before the game has been
    // replaced and restarted.
    if (DecideCloudSave(*cloudSave, *state->gameSaveData) == CloudSaveDecision::KeepLocalSave)
        StartSaveToCloud(state, state->gameSaveData);
    else
        Platform::Tasks::Forget(OverwriteLocalSaveData(state, cloudSave));
}

Task<void> GameSaveDataController::OverwriteLocalSaveData(
    std::shared_ptr<State> state, std::shared_ptr<Saving::GameSaveData> cloudSaveData) {
    // Read first, because the flag is cleared further down.
    const bool isForced = cloudSaveData->ForceOverwriteLocalSaveGame;
    Platform::Log::Information(Platform::Format(
        "GameSaveDataController.OverwriteLocalSaveData: Applying cloud save to local save! Is "
        "Forced overwrite: {0}",
        isForced));
    // Observers are told while the live game still has its old records.
    state->onOverwriteLocalSaveData.OnNext(isForced);
    // The old features no longer trigger writes.
    if (state->owner) {
        state->owner->disposables.Clear();
        state->owner->isInitialized = false;
    }
    if (state->saveToCloudCts) {
        state->saveToCloudCts->Cancel();
        state->saveToCloudCts.reset();
    }
    // Cleared before the write and the new upload, so that neither copy carries it.
    cloudSaveData->ForceOverwriteLocalSaveGame = false;
    // A retry writes this object, so from here on it stores the cloud records as well.
    state->gameSaveData->Set(*cloudSaveData);

    // The start-up that follows reads the device copy, so the cloud copy is on the device before
    // the restart, forced or not: a write pending for this frame ends first, then this one.
    while (state->isSavingToDiskThisFrame) {
        Task<void> nextFrame = Platform::Tasks::NextFrame();
        co_await std::move(nextFrame);
    }
    Task<void> write = RequestWrite(state, cloudSaveData);
    // A failed write throws here, so neither the upload nor the restart follows.
    co_await std::move(write);
    // A forced copy is uploaded again without its flag, so that it is applied only once.
    if (isForced) Upload(state, *cloudSaveData);

    if (state->cloud && state->cloud->restartGame) {
        Task<void> restart = state->cloud->restartGame(isForced);
        co_await std::move(restart);
    }
}

namespace {

Task<void> Uploading(Platform::Kits::Cloud::DocumentReference document,
                     Platform::Kits::Cloud::CloudFields fields, std::function<void(bool)> done) {
    try {
        Task<void> set = document.SetAsync(std::move(fields));
        co_await std::move(set);
    } catch (...) {
        std::string message = "unknown error";
        try {
            // Raises the caught exception again, so that its type can be matched and its message
            // read.
            throw;
        } catch (const std::exception& failure) {
            message = failure.what();
        } catch (...) {
        }
        Platform::Log::Error("Failed to save the game to the cloud: " + message);
        done(false);
        co_return;
    }
    // Outside the try block, so an exception from `done` is not taken for a failed upload, and
    // `done` is called once per upload.
    done(true);
}

}  // namespace

void GameSaveDataController::Upload(const std::shared_ptr<State>& state,
                                    const Saving::GameSaveData& game) {
    const std::string userId = state->cloud->signInService->UserId().Value();
    if (userId.empty()) return;  // written only once a user id is known
    // The game is encoded now, so changes made while the upload is under way are not part of it.
    Platform::Kits::Cloud::CloudFields fields{
        {std::string(CloudSaveJsonField),
         Platform::Kits::Cloud::CloudValue(EncodeCloudSave(game))}};
    const Platform::Kits::Cloud::DocumentReference document =
        state->cloud->documents->Collection(std::string(CloudSaveCollectionKey)).Document(userId);
    // Counted only after the user id test: a skipped upload does not show in the counts.
    ++state->status.startedUploads;
    // A running upload does not keep the state alive; its result is dropped if the state has gone.
    std::weak_ptr<State> weakState = state;
    Platform::Tasks::Forget(Uploading(document, std::move(fields), [weakState](bool completed) {
        const auto alive = weakState.lock();
        if (!alive) return;
        ++(completed ? alive->status.completedUploads : alive->status.failedUploads);
    }));
}

void GameSaveDataController::ScheduleCloudSave(const std::shared_ptr<State>& state) {
    // Cancels the earlier timer before its source is replaced, so one delayed upload waits at a
    // time.
    if (state->saveToCloudCts) state->saveToCloudCts->Cancel();
    state->saveToCloudCts.emplace();
    Platform::Tasks::Forget(CloudSaveLater(state, state->saveToCloudCts->Token()));
}

Task<void> GameSaveDataController::CloudSaveLater(std::weak_ptr<State> weakState,
                                                  Platform::Tasks::CancellationToken token) {
    try {
        Task<void> delay = Platform::Tasks::Delay(CloudSaveInterval.TotalSeconds(),
                                                  Platform::Tasks::DelayTiming::Unscaled, token);
        co_await std::move(delay);
    } catch (...) {
        co_return;  // cancelled, or the frame loop is gone
    }
    const auto state = weakState.lock();
    // The token is tested too, because a cancellation can come after the delay has ended but
    // before this code runs on.
    if (!state || token.IsCancellationRequested()) co_return;
    // This timer has fired. Both branches below can set up the next one, which keeps the uploads
    // going at intervals.
    state->saveToCloudCts.reset();
    if (state->hasCloudSaveBeenLoaded)
        StartSaveToCloud(state, state->gameSaveData);
    else
        ScheduleCloudSave(state);
}

void GameSaveDataController::Stamp(State& state, Saving::GameSaveData& game) {
    const DateTimeOffset now = state.timeProvider->GetNowUTC();
    if (!game.MetaSaveData) game.MetaSaveData = std::make_shared<Saving::MetaSaveData>();
    MetaSaveData& meta = *game.MetaSaveData;
    // Each stamp adds only the time since the one before. With the last at 100 s, a request at 112
    // s adds 12, and the stamp at the end of the frame at 112.02 s adds 0.02, so nothing counts
    // twice.
    const double elapsed = (now - state.lastSaveThisSession).TotalSeconds();
    // A clock that was set back gives a negative value. No playtime is taken away then, and
    // counting goes on from the new time.
    if (elapsed > 0) meta.TotalPlaytimeSeconds += elapsed;
    meta.LastSaveTimestamp = now;
    meta.LastSaveAppVersion = state.applicationVersion;
    // The first-session values are filled once and then kept, so later versions and dates do not
    // replace them.
    if (!meta.FirstSessionAppVersion || meta.FirstSessionAppVersion->empty())
        meta.FirstSessionAppVersion = state.applicationVersion;
    if (meta.FirstSessionTimestamp == DateTimeOffset{}) meta.FirstSessionTimestamp = now;
    state.lastSaveThisSession = now;
    // If `game` is another object, the live game takes over its records and so matches what is
    // written. For the live game itself this does nothing.
    state.gameSaveData->Set(game);
}

Task<void> GameSaveDataController::WriteAtEndOfFrame(std::weak_ptr<State> weakState,
                                                     std::shared_ptr<Saving::GameSaveData> game) {
    try {
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LastPostLateUpdate);
    } catch (const Platform::OperationCanceledException&) {
        // The frame loop shut down: nothing is written, and the next request starts a new write.
        if (const auto state = weakState.lock()) state->isSavingToDiskThisFrame = false;
        throw;
    } catch (...) {
        // No frame loop to wait on: a mistake of the caller's, not of the device.
        if (const auto state = weakState.lock()) state->isSavingToDiskThisFrame = false;
        Platform::Log::Exception(std::current_exception(), "saving the game");
        throw;
    }
    // The state may have gone during the wait; then nothing is written.
    const auto state = weakState.lock();
    if (!state) co_return;
    try {
        Stamp(*state, *game);
        // Serialized only at the end of the frame, so the file has the changes made since the
        // request.
        state->serializer->SerializeTo(game, SavePath(state->dataFolder).string());
    } catch (...) {
        // A flag left set would turn every later request into one that does nothing.
        state->isSavingToDiskThisFrame = false;
        RecordFailure(state, std::current_exception());
        throw;
    }
    // Cleared before onSaved fires, so an observer that saves again starts a new write.
    state->isSavingToDiskThisFrame = false;
    SaveStatus& status = state->status;
    // Reported before the count goes back to 0 below.
    if (status.consecutiveFailures > 0)
        Platform::Log::Information(Platform::Format(
            "Saving the game works again after {0} failed writes", status.consecutiveFailures));
    ++status.completedWrites;
    status.consecutiveFailures = 0;
    status.lastFailure.clear();
    if (game->MetaSaveData) status.lastGoodSave = game->MetaSaveData->LastSaveTimestamp;
    state->onSaved.OnNext(Platform::Rx::Unit{});
}

void GameSaveDataController::RecordFailure(const std::shared_ptr<State>& state,
                                           const std::exception_ptr& error) {
    SaveStatus& status = state->status;
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        message = failure.what();
    } catch (...) {
        message = "unknown error";
    }
    // A run of failures logs its first error and any error that differs from the one before.
    if (status.consecutiveFailures == 0 || message != status.lastFailure)
        Platform::Log::Exception(error, "saving the game");
    ++status.failedWrites;
    ++status.consecutiveFailures;
    // Compared with the next error only: "disk full", "disk full", "access denied" logs the first
    // and the third, and a return to "disk full" is logged again.
    status.lastFailure = std::move(message);

    // After Dispose the source is cancelled, so a late failure starts no retry.
    if (state->isRetryScheduled || state->retries.IsCancellationRequested()) return;
    state->isRetryScheduled = true;
    Platform::Tasks::Forget(RetryLater(state, state->retries.Token()));
}

Task<void> GameSaveDataController::RetryLater(std::weak_ptr<State> weakState,
                                              Platform::Tasks::CancellationToken token) {
    try {
        co_await Platform::Tasks::Delay(RetrySeconds, Platform::Tasks::DelayTiming::Unscaled,
                                        token);
    } catch (...) {
        // Disposed, destroyed or shut down: no more retries.
        if (const auto state = weakState.lock()) state->isRetryScheduled = false;
        co_return;
    }
    const auto state = weakState.lock();
    if (!state || token.IsCancellationRequested()) co_return;
    // Cleared before the write, so that RecordFailure can schedule the next retry if this one
    // fails too.
    state->isRetryScheduled = false;
    // A write that completed since, or one pending now, makes this retry needless.
    if (!state->status.IsFailing() || state->isSavingToDiskThisFrame) co_return;
    // Writes the live game even if the failed write was given another object; Stamp has made the
    // two share their records.
    WriteQuietly(state, state->gameSaveData);
}

}  // namespace Qor::Falvenor::Saving
