/*
 * Covers the cloud save in three steps: the decision between the cloud and the local game, the
 * JSON text kept in the cloud, and the whole load-and-apply run against a document store in
 * memory. LoadAndApplyCloudSave waits for a user id, fetches and decodes the document and compares
 * it with the live game. It then either overwrites the local game and asks for a restart, or keeps
 * it and uploads it. Uploads stay blocked until that read has succeeded. The cloud has to be
 * connected before loading, and the tasks go on only as engine frames are stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/SignIn/ISignInService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Cloud/CloudErrors.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Forget.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "tests/project/Domain/Saving/SaveTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Saving {
namespace {

using namespace Platform::Kits::Cloud;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Tasks::Task;
using Testing::At;
using Testing::FakeStorePurchases;
using Testing::SaveFolder;

// ---- the decision ----

struct DecisionCase {
    const char* name;
    // Only the cloud side carries the flag; the local game of each case is built with it off.
    bool cloudForced;
    double cloudSpend, localSpend;
    double cloudPlay, localPlay;
    CloudSaveDecision expected;
};

GameSaveData GameWith(double spend, double play, bool forced = false) {
    GameSaveData game;
    // Has to come first, because the lines below write through the MetaSaveData pointer.
    game.CreateIfNull();
    game.ForceOverwriteLocalSaveGame = forced;
    game.MetaSaveData->UnvalidatedIAPSpend = spend;
    game.MetaSaveData->TotalPlaytimeSeconds = play;
    return game;
}

class CloudDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(CloudDecision, FollowsTheForcedFlagThenSpendThenPlayTime) {
    const DecisionCase& c = GetParam();
    // The cloud game is the first argument and the local game the second; swapping them would turn
    // the decision around.
    EXPECT_EQ(
        GameSaveDataController::DecideCloudSave(GameWith(c.cloudSpend, c.cloudPlay, c.cloudForced),
                                                GameWith(c.localSpend, c.localPlay)),
        c.expected);
}

constexpr auto Apply = CloudSaveDecision::ApplyCloudSave;
constexpr auto Keep = CloudSaveDecision::KeepLocalSave;
// Comparisons with NaN are false, so a rule written as "keep when cloud play <= local play" would
// fall through to applying the cloud copy. The last row of the table pins down that the local game
// is kept.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The flag wins over everything. Without it, lower cloud spend keeps the local game, and otherwise
// the cloud needs strictly more play time. More spend alone is not enough: 9.98 against 4.99 with
// 1200 against 3600 seconds still keeps the local game.
INSTANTIATE_TEST_SUITE_P(
    Table, CloudDecision,
    ::testing::Values(
        DecisionCase{"ForcedBeatsMoreLocalSpendAndPlay", true, 0, 9.98, 100, 3600, Apply},
        DecisionCase{"ForcedWithEqualValues", true, 4.99, 4.99, 1200, 1200, Apply},
        DecisionCase{"LessCloudSpendKeepsLocalDespiteMorePlay", false, 4.99, 9.98, 3600, 1200,
                     Keep},
        DecisionCase{"LessCloudSpendAndLessPlay", false, 4.99, 9.98, 1200, 3600, Keep},
        DecisionCase{"EqualSpendMoreCloudPlay", false, 4.99, 4.99, 3600, 1200, Apply},
        DecisionCase{"EqualSpendLessCloudPlay", false, 4.99, 4.99, 1200, 3600, Keep},
        DecisionCase{"EqualValuesKeepLocal", false, 9.98, 9.98, 3600, 3600, Keep},
        DecisionCase{"MoreCloudSpendAndMorePlay", false, 9.98, 4.99, 3600, 1200, Apply},
        DecisionCase{"MoreCloudSpendButLessPlay", false, 9.98, 4.99, 1200, 3600, Keep},
        DecisionCase{"PlayTimeThatDoesNotCompare", false, 0, 0, NaN, 1200, Keep}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the cloud copy's text ----

struct DamagedCase {
    const char* name;
    std::string text;
    const char* defect;  // what follows "The cloud save of u1 cannot be loaded: "
};

class DamagedCloudText : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedCloudText, IsRefusedWithTheDefect) {
    const DamagedCase& c = GetParam();
    // The second argument is the user id, which the error message repeats.
    EXPECT_THROW_MESSAGE(GameSaveDataController::DecodeCloudSave(c.text, "u1"),
                         Platform::SerializationException,
                         std::string("The cloud save of u1 cannot be loaded: ") + c.defect);
}

// An empty text is not JSON at all, while `null` is valid JSON without a game, hence the two
// messages. The long case is one byte over the limit of 67108864 bytes (64 * 1024 * 1024). It
// holds only spaces, which would also be invalid JSON, so its message shows that the length is
// checked before parsing.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedCloudText,
    ::testing::Values(DamagedCase{"NotJson", "{\"MetaSaveData\":", "it is not valid JSON"},
                      DamagedCase{"Empty", "", "it is not valid JSON"},
                      DamagedCase{"Null", "null", "it holds no saved game"},
                      DamagedCase{"WrongKind", "[1,2]", "Expected an object in JSON, found array"},
                      DamagedCase{"WrongMember", "{\"ForceOverwriteLocalSaveGame\":\"yes\"}",
                                  "Expected a boolean in JSON, found string"},
                      DamagedCase{"TooLong",
                                  std::string(Platform::Services::Files::ReadLimit + 1, ' '),
                                  "it is longer than 67108864 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloudSaveText, ReadsBackWhatItWrites) {
    GameSaveData game = GameWith(4.99, 3600.5, true);
    // The product is 1.5e310, beyond the largest double of about 1.8e308, so the amount survives
    // only if the text does not pass it through a plain double.
    game.InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency",
                                                       BigDouble(1.5e300) * BigDouble(1e10));
    game.MetaSaveData->LastSaveTimestamp = At("2024-05-01T10:00:00+02:00");
    const auto back = GameSaveDataController::DecodeCloudSave(
        GameSaveDataController::EncodeCloudSave(game), "u1");
    EXPECT_TRUE(back->ForceOverwriteLocalSaveGame);
    EXPECT_EQ(back->MetaSaveData->UnvalidatedIAPSpend, 4.99);
    EXPECT_EQ(back->MetaSaveData->TotalPlaytimeSeconds, 3600.5);
    EXPECT_EQ(back->MetaSaveData->LastSaveTimestamp, At("2024-05-01T10:00:00+02:00"));
    EXPECT_EQ(back->MetaSaveData->SDKUserId, game.MetaSaveData->SDKUserId);
    EXPECT_EQ(back->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
              BigDouble(1.5e300) * BigDouble(1e10));
}

// ---- loading and applying ----

// Documents kept in memory; reads fail while `failReads` is set.
class MemoryBackend final : public IDocumentBackend {
public:
    // Keyed by the path's text, such as "cloud-saves/u1". Tests also read and fill it directly,
    // which leaves the counters alone.
    std::map<std::string, CloudFields> documents;
    int reads = 0;
    int writes = 0;
    bool failReads = false;

    Task<DocumentSnapshot> GetDocument(DocumentPath path) override {
        // Counted before the failure check, so failed attempts are included.
        ++reads;
        // The error travels inside the returned task instead of being thrown from the call.
        if (failReads)
            return Platform::Tasks::FromException<DocumentSnapshot>(std::make_exception_ptr(
                DocumentStoreException(DocumentStoreException::OfflineMessage)));
        // An unknown path yields a snapshot without fields, not an error; a first upload depends
        // on that difference.
        std::optional<CloudFields> fields;
        if (const auto found = documents.find(path.Text()); found != documents.end())
            fields = found->second;
        return Platform::Tasks::FromResult(DocumentSnapshot(path, fields));
    }
    Task<CollectionSnapshot> GetCollection(DocumentPath) override {
        return Platform::Tasks::FromResult(CollectionSnapshot{});
    }
    Task<void> SetDocument(DocumentPath path, CloudFields fields) override {
        ++writes;
        // Replaces the whole document; fields of the earlier one are not merged in.
        documents[path.Text()] = std::move(fields);
        return Platform::Tasks::CompletedTask();
    }
    // Completes without touching `documents` or `writes`, so an upload made this way would go
    // unnoticed by the tests.
    Task<void> UpdateDocument(DocumentPath, std::vector<FieldUpdate>) override {
        return Platform::Tasks::CompletedTask();
    }
    Task<void> DeleteDocument(DocumentPath) override { return Platform::Tasks::CompletedTask(); }
    ListenerRegistration Listen(DocumentPath, std::function<void(const QuerySnapshot&)>,
                                std::function<void(std::exception_ptr)>) override {
        return {};
    }
};

// Despite its name it starts without a user: the sign-in calls complete but change nothing, and a
// test signs in by setting `userId`.
class SignedIn final : public SignIn::ISignInService {
public:
    Platform::Rx::ReactiveProperty<std::string> userId{std::string()};
    Platform::Rx::ReactiveProperty<bool> anonymous{true};
    std::set<std::string> providers;

    Platform::Rx::IReadOnlyReactiveProperty<std::string>& UserId() override { return userId; }
    const std::set<std::string>& SupportedAuthProviders() const override { return providers; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnonymousUser() override { return anonymous; }
    Task<void> SignInAutomatically() override { return Platform::Tasks::CompletedTask(); }
    Task<void> SignInWithAuthProvider(std::string) override {
        return Platform::Tasks::CompletedTask();
    }
    Task<void> SignInAnonymously() override { return Platform::Tasks::CompletedTask(); }
    Task<void> SignOutFromAuthProvider() override { return Platform::Tasks::CompletedTask(); }
    Task<void> DeleteUser() override { return Platform::Tasks::CompletedTask(); }
};

// Has to match the path segments used in CloudCopy and the id "u1" that the tests set.
constexpr const char* CloudPath = "cloud-saves/u1";

class CloudSaves : public ::testing::Test, protected SaveFolder {
protected:
    CloudSaves() {
        time->SetFakeNow(At("2024-05-01T10:00:00Z"));
        game = GameSaveDataController::Load(*serializer, dataFolder);
        // The local side that the tests compare against: spend 4.99, play time 1200 and 10 soft
        // currency. Each test picks cloud values above, below or equal to these.
        game->MetaSaveData->UnvalidatedIAPSpend = 4.99;
        game->MetaSaveData->TotalPlaytimeSeconds = 1200;
        game->InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency", BigDouble(10));
        controller = std::make_shared<GameSaveDataController>(
            serializer, game, std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>>{},
            time, purchases, dataFolder, "1.0");
        CloudSaveConnection connection;
        connection.signInService = signIn;
        connection.documents = DocumentStore(backend);
        // Records the request and its forced flag instead of restarting, so a test can go on
        // examining the same controller.
        connection.restartGame = [this](bool forced) {
            restarts.push_back(forced);
            return Platform::Tasks::CompletedTask();
        };
        // Connected before Initialize and before a test can ask for a load, which is refused
        // without a connection.
        controller->ConnectCloud(std::move(connection));
        overwrites = controller->OnOverwriteLocalSaveData().Subscribe(
            [this](bool forced) { overwriteFlags.push_back(forced); });
        controller->Initialize();
        // Lets the first write reach the disk, so that tests have a save file to compare with.
        Frame();
    }

    void Frame() { engine.Step(1.0f / 60.0f); }

    // Puts the copy straight into the store's map, so `writes` counts only what the controller
    // uploads.
    void PutCloudCopy(double spend, double play, bool forced, double soft) {
        GameSaveData copy = GameWith(spend, play, forced);
        copy.InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency", BigDouble(soft));
        backend->documents[CloudPath] =
            CloudFields{{"json", CloudValue(GameSaveDataController::EncodeCloudSave(copy))}};
    }

    // Needs an existing document with a "json" field: `at` throws without the document, and the
    // text is dereferenced unchecked.
    std::shared_ptr<GameSaveData> CloudCopy() {
        const auto text =
            DocumentSnapshot(DocumentPath({"cloud-saves", "u1"}), backend->documents.at(CloudPath))
                .GetText("json");
        return GameSaveDataController::DecodeCloudSave(*text, "u1");
    }

    static double Soft(const GameSaveData& saved) {
        return saved.InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency").ToDouble();
    }

    // Reads the game from disk, as opposed to `game`, which is the live object in memory.
    std::shared_ptr<GameSaveData> FileGame() {
        return serializer->DeserializeFrom<std::shared_ptr<GameSaveData>>(SaveFile());
    }

    // Four frames are enough for the fetch, its repeated attempts and the writes that follow. The
    // user id and the cloud copy have to be set before the call.
    Task<void> LoadAndApply() {
        Task<void> task = controller->LoadAndApplyCloudSave();
        for (int i = 0; i < 4; ++i) Frame();
        return task;
    }

    LogCapture log;
    Platform::Engine::Engine engine;
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<FakeStorePurchases> purchases = std::make_shared<FakeStorePurchases>();
    std::shared_ptr<MemoryBackend> backend = std::make_shared<MemoryBackend>();
    std::shared_ptr<SignedIn> signIn = std::make_shared<SignedIn>();
    std::shared_ptr<GameSaveData> game;
    std::shared_ptr<GameSaveDataController> controller;
    Platform::Rx::Disposable overwrites;
    // What the controller announced to its subscribers, kept apart from `restarts`, which holds
    // what it asked of the restart callback.
    std::vector<bool> overwriteFlags;
    std::vector<bool> restarts;
};

TEST_F(CloudSaves, WaitsForAUserIdAndFetchesNothingMeanwhile) {
    Task<void> task = controller->LoadAndApplyCloudSave();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(backend->reads, 0);
    EXPECT_FALSE(task.IsCompleted());
    signIn->userId.Set("u1");
    // A single frame after the id appears is enough to fetch and finish.
    Frame();
    EXPECT_EQ(backend->reads, 1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(controller->HasCloudSaveBeenLoaded());
}

TEST_F(CloudSaves, AControllerDestroyedWhileWaitingFetchesAndDecidesNothing) {
    // Forced, so this copy would certainly replace the local game if the load went on.
    PutCloudCopy(4.99, 99999, /*forced=*/true, 55);
    Task<void> task = controller->LoadAndApplyCloudSave();
    Frame();
    controller->Dispose();
    // Drops the fixture's reference while the load is still waiting. The task then ends normally
    // instead of failing, and the id set afterwards causes no fetch.
    controller.reset();
    signIn->userId.Set("u1");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(backend->reads, 0);
    EXPECT_TRUE(restarts.empty());
    EXPECT_EQ(Soft(*game), 10);
}

TEST_F(CloudSaves, NothingIsUploadedBeforeTheCloudCopyHasBeenRead) {
    signIn->userId.Set("u1");
    PutCloudCopy(99, 99999, false, 77);
    // Tries both ways to an upload, a direct request and a purchase. Letting either through would
    // replace the 77 in the cloud with the local 10 before the copy had been compared.
    Platform::Tasks::Forget(controller->SaveToCloud());
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    Frame();
    EXPECT_EQ(backend->writes, 0);
    EXPECT_EQ(Soft(*CloudCopy()), 77);
}

TEST_F(CloudSaves, AMissingDocumentIsNoFailureAndTheLocalGameIsUploaded) {
    signIn->userId.Set("u1");
    Task<void> task = LoadAndApply();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // A missing document counts as a successful read, which opens the way for uploading the local
    // game.
    ASSERT_EQ(backend->documents.count(CloudPath), 1u);
    EXPECT_EQ(Soft(*CloudCopy()), 10);
    EXPECT_EQ(controller->Status().completedUploads, 1);
}

TEST_F(CloudSaves, AForcedCopyReplacesALocalGameWithMorePlayAndSpendOnce) {
    signIn->userId.Set("u1");
    // Spend 0 against 4.99 and play time 100 against 1200 would both keep the local game, so only
    // the flag can cause the overwrite.
    PutCloudCopy(0, 100, /*forced=*/true, 55);
    Task<void> task = LoadAndApply();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(overwriteFlags, std::vector<bool>{true});
    EXPECT_EQ(restarts, std::vector<bool>{true});
    const auto file = FileGame();
    EXPECT_EQ(Soft(*file), 55);
    EXPECT_FALSE(file->ForceOverwriteLocalSaveGame);
    EXPECT_EQ(Soft(*game), 55);  // the live game holds the cloud records
    // Uploaded again without the flag, so the next start-up does not apply it a second time.
    EXPECT_FALSE(CloudCopy()->ForceOverwriteLocalSaveGame);
    EXPECT_EQ(Soft(*CloudCopy()), 55);
    // Both comparisons in the first message hold here, 0 < 4.99 and 100 <= 1200, and would mean
    // keeping the local game; the forced flag printed before them overrides that.
    EXPECT_EQ(log.Messages(LogLevel::Information),
              (std::vector<std::string>{
                  "GameSaveDataController.LoadAndApplyCloudSave: isForcedOverwrite: True, "
                  "UnvalidatedIAPSpend: 0 < 4.99 || TotalPlaytimeSeconds: 100 <= 1200",
                  "GameSaveDataController.OverwriteLocalSaveData: Applying cloud save to local "
                  "save! Is Forced overwrite: True"}));
}

TEST_F(CloudSaves, LessCloudSpendKeepsTheLocalGameWhateverThePlayTimes) {
    signIn->userId.Set("u1");
    // Raises local spend above the cloud's 4.99, so the cloud's longer play time, 3600 against
    // 1200, does not count.
    game->MetaSaveData->UnvalidatedIAPSpend = 9.98;
    PutCloudCopy(4.99, 3600, false, 55);
    Task<void> task = LoadAndApply();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(restarts.empty());
    EXPECT_EQ(Soft(*FileGame()), 10);
    EXPECT_EQ(Soft(*CloudCopy()), 10);  // the local game replaced the cloud copy
}

TEST_F(CloudSaves, MorePlayTimeInTheCloudAppliesItAndTheWriteEndsTheOldFeatures) {
    signIn->userId.Set("u1");
    // Spend is equal at 4.99, so play time decides: 3600 is more than 1200.
    PutCloudCopy(4.99, 3600, false, 55);
    Task<void> task = LoadAndApply();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(restarts, std::vector<bool>{false});
    EXPECT_EQ(Soft(*FileGame()), 55);
    EXPECT_EQ(FileGame()->MetaSaveData->TotalPlaytimeSeconds, 3600);
    EXPECT_EQ(Soft(*CloudCopy()), 55);  // not uploaded again: the copy is the cloud's
    // Taken after the overwrite, so it includes that write. A purchase normally causes one more;
    // the unchanged count shows that the old controller no longer writes over the applied game.
    const int writes = controller->Status().completedWrites;
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    Frame();
    EXPECT_EQ(controller->Status().completedWrites, writes);
}

TEST_F(CloudSaves, EqualPlayTimesKeepTheLocalGame) {
    signIn->userId.Set("u1");
    // Spend and play time both equal the local ones. A tie keeps the local game, which then
    // replaces the 55 in the cloud with its 10.
    PutCloudCopy(4.99, 1200, false, 55);
    Task<void> task = LoadAndApply();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(restarts.empty());
    EXPECT_EQ(Soft(*CloudCopy()), 10);
}

TEST_F(CloudSaves, ADamagedCloudCopyFailsTheTaskAndReplacesNothing) {
    signIn->userId.Set("u1");
    backend->documents[CloudPath] = CloudFields{{"json", CloudValue("{\"MetaSaveData\": 5}")}};
    // Raw bytes rather than a decoded game, so even a rewrite with the same amounts but other
    // bytes would show.
    const std::string before = Testing::ReadRaw(SaveFile());
    Task<void> task = LoadAndApply();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW_MESSAGE(std::rethrow_exception(task.Exception()), Platform::SerializationException,
                         "The cloud save of u1 cannot be loaded: Expected an object in JSON, "
                         "found number");
    EXPECT_EQ(Testing::ReadRaw(SaveFile()), before);
    EXPECT_TRUE(restarts.empty());
    EXPECT_FALSE(controller->HasCloudSaveBeenLoaded());
    // The read failed, so uploading is still blocked, even on a direct request.
    Platform::Tasks::Forget(controller->SaveToCloud());
    Frame();
    EXPECT_EQ(backend->writes, 0);  // the damaged copy is left as it was
}

TEST_F(CloudSaves, ADocumentWithoutTheJsonFieldFailsTheTask) {
    signIn->userId.Set("u1");
    // The document exists but lacks the field, which is an error, unlike a missing document, which
    // means that nothing has been uploaded yet.
    backend->documents[CloudPath] = CloudFields{{"other", CloudValue("x")}};
    Task<void> task = LoadAndApply();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW_MESSAGE(std::rethrow_exception(task.Exception()), Platform::SerializationException,
                         "The cloud save of u1 cannot be loaded: it has no \"json\" field");
}

TEST_F(CloudSaves, AFailedFetchFailsTheTaskAndLeavesTheCloudUnread) {
    signIn->userId.Set("u1");
    backend->failReads = true;
    Task<void> task = LoadAndApply();
    ASSERT_TRUE(task.IsFaulted());
    // A failing fetch is tried three times before the task fails, all within the four frames of
    // LoadAndApply.
    EXPECT_EQ(backend->reads, 3);
    EXPECT_FALSE(controller->HasCloudSaveBeenLoaded());
}

TEST_F(CloudSaves, OnceReadTheGameIsUploadedEveryIntervalAndAfterPurchases) {
    signIn->userId.Set("u1");
    Task<void> task = LoadAndApply();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The store was empty, so the first write is the local game uploaded at the end of the load.
    EXPECT_EQ(backend->writes, 1);
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    Frame();
    EXPECT_EQ(backend->writes, 2);
    // The interval is about 600 seconds: 599 steps of one second bring no upload, and two more,
    // 601 in all, bring the third.
    for (int second = 0; second < 599; ++second) engine.Step(1.0f);
    EXPECT_EQ(backend->writes, 2);
    for (int second = 0; second < 2; ++second) engine.Step(1.0f);
    EXPECT_EQ(backend->writes, 3);
}

TEST_F(CloudSaves, LoadingBeforeConnectingIsRefused) {
    auto unconnected = std::make_shared<GameSaveDataController>(
        serializer, game, std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>>{}, time,
        purchases, dataFolder, "1.0");
    // The error comes out during this statement; no frame has to be stepped for it.
    EXPECT_THROW_MESSAGE(Platform::Tasks::Forget(unconnected->LoadAndApplyCloudSave()),
                         Platform::InvalidOperationException, "The cloud save is not connected.");
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
