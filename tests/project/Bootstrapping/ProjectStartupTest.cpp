/*
 * Runs the game's real start-up against a save folder on disk and checks what it leaves in the
 * container, the log, the progress values and the save file. A test first prepares the files, then
 * builds a Launch, sets any inputs on its Project, and calls Start, which runs frames until the
 * runner is bootstrapped. Inputs must be in place before Start, because the run reads them while
 * it builds its objects. Saving happens in a frame, so tests run one more Frame before they read
 * the file back. Launches of one test share the folder, which is how a later one continues an
 * earlier one's game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/Inventory/InventoryItemCollectionExtensions.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/Shop/IShopController.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/services/Files.h"
#include "project/Domain/Inventory/StartingInventoryConfig.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "project/Domain/Shop/ShopConfig.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Saving::GameSaveData;
using Saving::Testing::ReadRaw;
using Saving::Testing::SaveFolder;
using Saving::Testing::WriteRaw;
using Testing::Launch;

// The encoding of a saved game of `sessions` sessions holding `softCurrency`.
std::string EncodedGame(double softCurrency, std::int32_t sessions = 1) {
    // CreateIfNull comes first because the nested save sections are dereferenced right after it.
    GameSaveData game;
    game.CreateIfNull();
    game.MetaSaveData->SessionCount = sessions;
    game.InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency", BigDouble(softCurrency));
    const auto bytes = Platform::Serialization::Serialize(game);
    // The string serves as a byte buffer here. Building it from an iterator range keeps the full
    // length, even where the encoding contains zero bytes.
    return std::string(bytes.begin(), bytes.end());
}

// The configured starting amount of an item.
BigDouble StartingAmount(std::string_view id) {
    // The configuration is loaded again on each call, so the expected amounts follow the game's
    // tables and no balance number is repeated in the tests.
    const auto config = Testing::GameConfiguration().startingInventory->Value();
    return Items::InventoryItemCollectionExtensions::GetTotalAmount(config->StartingInventory, id);
}

// SaveFolder supplies the data folder, the serializer and the paths of the save file and its
// backup. The fixture itself holds no Launch, so each test decides what lies on disk before the
// start-up reads it.
class ProjectStartup : public ::testing::Test, protected SaveFolder {
protected:
    // The start-up replaces the current culture, which is shared by the whole process. Without
    // this reset, a run with de-DE would change how later tests format numbers.
    void TearDown() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    // Decodes the file afresh on each call, so it shows what was written to disk and not the game
    // a Launch still holds in memory.
    std::shared_ptr<GameSaveData> FileGame() {
        return serializer->DeserializeFrom<std::shared_ptr<GameSaveData>>(SaveFile());
    }

    // As a fixture member it exists before the test body builds a Launch and outlives it, so
    // messages of start-up and teardown are both captured. Messages of several launches in one
    // test add up.
    LogCapture log;
};

TEST_F(ProjectStartup, TheFirstLaunchStartsANewGameWithAUserIdAndWritesItAtTheEndOfItsFrame) {
    Launch launch(dataFolder);
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    EXPECT_EQ(launch.runner->RetryCount().Value(), 0);

    const auto& game = launch.Project().SaveData();
    ASSERT_TRUE(game);
    // This compares pointers: the container must hand out the very object the project saves,
    // otherwise changes made through one would be missing from the other.
    EXPECT_EQ(launch.Container().Get<GameSaveData>(), game);
    const std::string userId = *game->MetaSaveData->SDKUserId;
    EXPECT_EQ(userId.size(), 36u);
    // The parameter is unsigned char because std::isupper is undefined for negative values, which
    // a plain char can hold.
    EXPECT_TRUE(std::none_of(userId.begin(), userId.end(),
                             [](unsigned char c) { return std::isupper(c) != 0; }));
    EXPECT_EQ(launch.Container().Get<std::string>("SDKUserId"), userId);

    // Start returns as soon as the runner reports that it is bootstrapped. This further frame
    // gives the save its chance to be written.
    launch.Frame();
    const auto file = FileGame();
    EXPECT_EQ(file->MetaSaveData->SDKUserId, userId);
    EXPECT_EQ(file->MetaSaveData->SessionCount, 1);
    // The launch's wall clock moves only when a test changes it, so the timestamp can be compared
    // exactly.
    EXPECT_EQ(file->MetaSaveData->LastSessionTimestamp, *launch.now);
    EXPECT_EQ(file->MetaSaveData->FirstSessionAppVersion, "1.2.3");
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{});
}

TEST_F(ProjectStartup, SetsTheFrameRateTheScreenAndTheCultureWithPercentPatternOne) {
    for (const char* tag : {"en-US", "de-DE"}) {
        SCOPED_TRACE(tag);
        Launch launch(dataFolder);
        // Replaces the en-US that the Launch constructor set. It has to happen before Start, which
        // applies the culture.
        launch.Project().languageTag = tag;
        launch.Start();
        EXPECT_EQ(launch.engine.TargetFrameRate(), 60);
        EXPECT_EQ(launch.engine.SleepTimeout(), Platform::Engine::Engine::NeverSleep);
        const auto& culture = Platform::Culture::Current();
        EXPECT_EQ(culture.name, tag);
        // P0 multiplies by 100 and prints no decimals, so 0.5 becomes 50. The sign must follow
        // without a space for both tags, although German usually writes one before it.
        EXPECT_EQ(Platform::Format("{0:P0}", 0.5), "50%");
        EXPECT_EQ(Platform::Format("{0:P0}", -0.25), "-25%");
    }
}

TEST_F(ProjectStartup, TheProjectMayNeverTimeOutAndListsItsSevenNestedBootstrappers) {
    Launch launch(dataFolder);
    auto& project = launch.Project();
    // Taken before the run for comparison. The list has its full size from the beginning, and
    // entries 5 and 6 are null until the run fills them, so code walking the list must expect
    // nulls.
    const auto before = project.GetNestedBootstrappers();
    ASSERT_EQ(before.size(), 7u);
    EXPECT_FALSE(before[5]) << "the cloud platform check is made by the run";
    EXPECT_FALSE(before[6]) << "the attribution bootstrapper is made by the run";
    EXPECT_TRUE(project.NeverTimeout());

    launch.Start();
    const auto after = project.GetNestedBootstrappers();
    ASSERT_EQ(after.size(), 7u);
    // The first five are compared by pointer: the run keeps the existing bootstrappers and does
    // not build new ones.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_TRUE(after[5] && after[6]);
    EXPECT_TRUE(project.NeverTimeout());
}

// Every progress value of the project bootstrapper until it is 1.
std::vector<float> ProgressUntilDone(Launch& launch) {
    // The subscription is made before Start, so values published early in the run are collected
    // too.
    std::vector<float> seen;
    auto subscription = launch.Project().Progress().Subscribe(
        Platform::Rx::Observer<float>([&seen](float value) { seen.push_back(value); }));
    // 1800 frames of 1/60 s allow 30 seconds of engine time.
    launch.Start(60 * 30);
    return seen;
}

TEST_F(ProjectStartup, TheFirstAttemptsProgressStaysAtFiveEighthsBeforeItEnds) {
    Launch launch(dataFolder);
    const std::vector<float> seen = ProgressUntilDone(launch);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0f);
    // The last value is the closing 1, so it is left out to find the highest value on the way
    // there. If only one value was seen, the range is empty and max_element returns its end, which
    // is that 1, and the check below fails.
    const float highest = *std::max_element(seen.begin(), seen.end() - 1);
    // Five nested bootstrappers exist when the first attempt begins, and the two made by the run
    // add nothing to it, so progress stops at 5/8 = 0.625 before jumping to 1.
    EXPECT_FLOAT_EQ(highest, 5.0f / 8.0f);
}

TEST_F(ProjectStartup, OnARetryAllSevenNestedBootstrappersCountTowardsProgress) {
    std::filesystem::create_directory(SaveFile());  // the first attempt cannot read the save
    Launch launch(dataFolder);
    std::vector<float> seen;
    auto subscription = launch.Project().Progress().Subscribe(
        Platform::Rx::Observer<float>([&seen](float value) { seen.push_back(value); }));
    // Initialize is called directly, not through Start, because the test has to step in between
    // the failed attempt and the retry.
    launch.runner->Initialize(Platform::TimeSpan::FromSeconds(30));
    launch.Frame();
    ASSERT_EQ(launch.runner->RetryCount().Value(), 1);
    std::filesystem::remove(SaveFile());
    // Drops the values of the failed attempt, so the maximum below belongs to the retry alone.
    seen.clear();
    launch.engine.RunUntil([&] { return launch.runner->IsBootstrapped().Value(); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0f);
    // By the retry the first attempt has made the last two bootstrappers, so all seven count and
    // progress reaches 7/8 = 0.875 before the final 1.
    EXPECT_FLOAT_EQ(*std::max_element(seen.begin(), seen.end() - 1), 7.0f / 8.0f);
}

TEST_F(ProjectStartup, ASaveFileThatCannotBeReadFailsTheAttemptAndTheRetryReadsItAgain) {
    // A directory in the file's place exists but cannot be read as a file. Being empty, it can be
    // taken away later with a plain remove.
    std::filesystem::create_directory(SaveFile());
    Launch launch(dataFolder);
    launch.runner->Initialize(Platform::TimeSpan::FromSeconds(30));
    launch.Frame();
    EXPECT_FALSE(launch.runner->IsBootstrapped().Value());
    EXPECT_EQ(launch.runner->RetryCount().Value(), 1);
    ASSERT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    // Searching backwards from position 0 can match only at the very beginning, so a result of 0
    // means the message starts with this text. What follows it is left open.
    EXPECT_EQ(log.Messages(LogLevel::Warning)[0].rfind("Bootstrapping failed: ", 0), 0u);

    // At 60 frames a second these 240 frames make four seconds, short of the wait, so the count
    // below must not have moved.
    launch.engine.RunFrames(60 * 4);  // the retry waits 5 seconds
    EXPECT_EQ(launch.runner->RetryCount().Value(), 1);
    std::filesystem::remove(SaveFile());
    launch.engine.RunUntil([&] { return launch.runner->IsBootstrapped().Value(); });
    const auto info = log.Messages(LogLevel::Information);
    // The message is logged once per attempt: one for the failed attempt and one for the retry.
    EXPECT_EQ(
        std::count(info.begin(), info.end(), "Bootstrapper BootstrapProjectInternal starting"), 2);
    // The failed attempt must not count as a session, so the game still starts at 1.
    EXPECT_EQ(launch.Project().SaveData()->MetaSaveData->SessionCount, 1);
}

// What lies in the save file and its backup before a launch, and what the launch plays from.
enum class Bytes { None, Game10, Game20, Garbage, OnlyFF };
// Save and Backup are told apart by their balance alone: a good save holds 10 and a good backup
// holds 20.
enum class From { NewGame, Save, Backup };

std::string Content(Bytes bytes) {
    switch (bytes) {
        case Bytes::Game10:
            return EncodedGame(10);
        case Bytes::Game20:
            return EncodedGame(20);
        case Bytes::Garbage:
            // The length is given explicitly: three escaped bytes and seven letters make 10. The
            // last escape ends before the g, which is not a hexadecimal digit.
            return std::string("\x0D\x01\x02garbage", 10);
        case Bytes::OnlyFF:
            return "\xFF";
        // Yields an empty string, but the test writes no file at all for None, so a missing file
        // is never confused with an empty one.
        case Bytes::None:
            break;
    }
    return {};
}

// One row of the matrix. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct LoadCase {
    const char* name;
    Bytes save;
    Bytes backup;
    From from;
};

class StartupLoadMatrix : public ProjectStartup, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(StartupLoadMatrix, TheStartUpPlaysFromTheSaveTheBackupOrANewGame) {
    const LoadCase& c = GetParam();
    if (c.save != Bytes::None) WriteRaw(SaveFile(), Content(c.save));
    if (c.backup != Bytes::None) WriteRaw(BackupFile(), Content(c.backup));
    // Looks at the save file only. A bad backup beside it makes no difference to the copy that is
    // kept aside.
    const bool damaged = c.save == Bytes::Garbage || c.save == Bytes::OnlyFF;

    Launch launch(dataFolder);
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    const auto& soft = launch.Container().Get<Items::IInventory>()->GetItemAmount("soft-currency");
    // A new game is a first launch: it starts with the starting inventory.
    const BigDouble expected = c.from == From::Save     ? BigDouble(10)
                               : c.from == From::Backup ? BigDouble(20)
                                                        : StartingAmount("soft-currency");
    EXPECT_EQ(soft.Value(), expected);

    std::vector<std::string> exceptions;
    if (c.from == From::Backup)
        exceptions.push_back("Failed to load save data from " + SaveFile() +
                             ". Using backup save data");
    // The damaged flag separates this from the case with no file, which also starts a new game but
    // has nothing to report.
    if (damaged && c.from == From::NewGame)
        exceptions.push_back("Failed to load save data from " + SaveFile() +
                             " and from its backup " + BackupFile() +
                             ". Starting with new save data");
    EXPECT_EQ(log.Messages(LogLevel::Exception), exceptions);
    // The unreadable save is kept under another name exactly when there was one, so its bytes are
    // not lost when the next write replaces the file.
    EXPECT_EQ(std::filesystem::exists(folder / "data.save.corrupt"), damaged);
    if (damaged) {
        EXPECT_EQ(ReadRaw(folder / "data.save.corrupt"), Content(c.save));
    }

    launch.Frame();  // the first write replaces a damaged file
    EXPECT_EQ(FileGame()->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), expected);
    // Checked a second time because the frame has now written a new save, which must leave the
    // kept copy as it was.
    if (damaged) {
        EXPECT_EQ(ReadRaw(folder / "data.save.corrupt"), Content(c.save));
    }
}

// The good save has a backup with a different balance next to it, which shows that the save wins
// when both can be read.
INSTANTIATE_TEST_SUITE_P(
    SaveAndBackup, StartupLoadMatrix,
    ::testing::Values(
        LoadCase{"NoFile", Bytes::None, Bytes::None, From::NewGame},
        LoadCase{"AGoodSave", Bytes::Game10, Bytes::Game20, From::Save},
        LoadCase{"GarbageWithAGoodBackup", Bytes::Garbage, Bytes::Game20, From::Backup},
        LoadCase{"GarbageWithoutABackup", Bytes::Garbage, Bytes::None, From::NewGame},
        LoadCase{"OnlyFFWithAGoodBackup", Bytes::OnlyFF, Bytes::Game20, From::Backup},
        LoadCase{"OnlyFFWithABadBackup", Bytes::OnlyFF, Bytes::OnlyFF, From::NewGame}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectStartup, TheInventoryTakesTheThreeCurrenciesFromTheSaveAndDropsOtherIds) {
    GameSaveData game;
    game.CreateIfNull();
    // A game with earlier sessions is not a first launch, so no starting inventory is added and
    // the saved 40 must come back as exactly 40.
    game.MetaSaveData->SessionCount = 3;
    auto& amounts = game.InventorySaveData->ItemAmountsPerUniqueId;
    // This id is not one of the inventory's items, so it must disappear. The three are saved out
    // of order and without hard-currency, yet the result keeps the inventory's own order with 0
    // for the missing one.
    amounts.Add("gems", BigDouble(5));
    amounts.Add("gear-chest-keys", BigDouble(2));
    amounts.Add("soft-currency", BigDouble(40));
    serializer->SerializeTo(game, SaveFile());

    Launch launch(dataFolder);
    launch.Start();
    const auto inventory = launch.Container().Get<Items::IInventory>();
    std::vector<std::string> ids;
    for (const auto& item : inventory->Items()) ids.push_back(item->UniqueId());
    EXPECT_EQ(ids, (std::vector<std::string>{"soft-currency", "hard-currency", "gear-chest-keys"}));
    EXPECT_EQ(inventory->GetItemAmount("soft-currency").Value(), BigDouble(40));
    EXPECT_EQ(inventory->GetItemAmount("hard-currency").Value(), BigDouble(0));
    EXPECT_EQ(inventory->GetItemAmount("gear-chest-keys").Value(), BigDouble(2));
}

TEST_F(ProjectStartup, OnlyTheFirstLaunchGetsTheStartingInventory) {
    // Declared outside the block because the first launch has to be torn down before the second
    // opens the same folder.
    BigDouble saved;
    {
        Launch first(dataFolder);
        first.Start();
        const auto inventory = first.Container().Get<Items::IInventory>();
        for (const char* id : {"soft-currency", "hard-currency", "gear-chest-keys"})
            EXPECT_EQ(inventory->GetItemAmount(id).Value(), StartingAmount(id)) << id;
        inventory->Add("soft-currency", BigDouble(23));
        // Writes the added 23 to disk, where the second launch will find it.
        first.Frame();
        saved = inventory->GetItemAmount("soft-currency").Value();
        EXPECT_EQ(saved, StartingAmount("soft-currency") + BigDouble(23));
    }
    Launch second(dataFolder);
    second.Start();
    // If the second launch granted the starting inventory again, this balance would be higher than
    // the saved one by the configured amount.
    EXPECT_EQ(second.Container().Get<Items::IInventory>()->GetItemAmount("soft-currency").Value(),
              saved);
    EXPECT_EQ(second.Container().Get<Items::IInventory>()->GetItemAmount("hard-currency").Value(),
              StartingAmount("hard-currency"));
    second.Frame();
    EXPECT_EQ(FileGame()->MetaSaveData->SessionCount, 2);
}

struct GapCase {
    const char* name;
    double seconds;
    int sessions;
};

class StartupSessions : public ProjectStartup, public ::testing::WithParamInterface<GapCase> {};

TEST_P(StartupSessions, AGapOfMoreThanTenMinutesBetweenFramesStartsASession) {
    Launch launch(dataFolder);
    launch.Start();
    // Runs a frame at the old time first, so the gap is measured between two frames of a running
    // game.
    launch.Frame();
    *launch.now = launch.now->AddSeconds(GetParam().seconds);
    // Real time advances by the same gap as the wall clock, so both clocks agree about how long
    // the pause was.
    launch.Frame(GetParam().seconds);
    EXPECT_EQ(launch.Container().Get<SessionManagement::ISessionProvider>()->SessionCount().Value(),
              GetParam().sessions);
    EXPECT_EQ(FileGame()->MetaSaveData->SessionCount, GetParam().sessions);
}

// The limit itself does not count as a new session: 600 seconds stay in session 1, and 601 seconds
// start session 2.
INSTANTIATE_TEST_SUITE_P(Gaps, StartupSessions,
                         ::testing::Values(GapCase{"NineMinutes", 9 * 60, 1},
                                           GapCase{"TenMinutes", 10 * 60, 1},
                                           GapCase{"TenMinutesAndASecond", 10 * 60 + 1, 2}),
                         [](const ::testing::TestParamInfo<GapCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ProjectStartup, EachIncomeSourceAppliesTheGlobalIncomeAfterItsOwnProcessors) {
    Launch launch(dataFolder);
    launch.Start();
    using Pipeline = ProcessingPipelines::IProcessingPipeline<BigDouble>;
    const auto global = launch.Container().Get<Pipeline>("GlobalIncome");
    const auto income = launch.Container().Get<Pipeline>("Income-LemonadeStand");
    EXPECT_TRUE(launch.Container().HasValue<Pipeline>("IncomeFrequency-LemonadeStand"));
    int incomeUpdates = 0;
    auto watch = income->OnUpdated().Subscribe(Platform::Rx::Observer<Platform::Rx::Unit>(
        [&](const Platform::Rx::Unit&) { ++incomeUpdates; }));

    // The processor is added to the global pipeline, yet the income pipeline must report the
    // update, which shows that the two are linked. Never means the processors announce no change
    // themselves, so the count comes from adding and removing them.
    auto plusOne = global->AddFunctionProcessor([](BigDouble v) { return v + BigDouble(1); },
                                                Platform::Rx::Never<Platform::Rx::Unit>(), 0);
    EXPECT_EQ(incomeUpdates, 1);
    auto twice = income->AddFunctionProcessor([](BigDouble v) { return v * BigDouble(2); },
                                              Platform::Rx::Never<Platform::Rx::Unit>(), 1000);
    // 10 is doubled to 20 by the source's own processor and then raised to 21 by the global one.
    // The other order would give (10 + 1) * 2 = 22. Even order 1000 keeps the source's processor
    // ahead of the global income.
    EXPECT_EQ(income->ProcessValue(BigDouble(10)), BigDouble(21));
    plusOne.Dispose();
    // The three updates are the global processor added, the income processor added and the global
    // processor removed.
    EXPECT_EQ(incomeUpdates, 3);
    EXPECT_EQ(income->ProcessValue(BigDouble(10)), BigDouble(20));
}

TEST_F(ProjectStartup, TheShopHasNoAdFreeOfferUnlessTheLaunchIncludesIt) {
    // Read from the source tree and shared by both launches, since a Launch sets no shop
    // configuration of its own.
    const auto config = std::make_shared<Shop::ShopConfig>(
        Shop::ShopConfig::Load(Platform::Services::Files(),
                               Testing::SourceDir() / "assets/shop" / Shop::ShopConfig::FileName));
    {
        Launch launch(dataFolder);
        launch.Project().shopConfig = config;
        launch.Start();
        ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
        const auto shop = launch.Container().Get<Qor::Shop::IShopController>();
        EXPECT_FALSE(shop->ShopOffersByCategoryId().ContainsKey(std::string("SpecialOffers")));
        EXPECT_FALSE(launch.Container().HasValue<Shop::NoAdsOfferController>());
    }
    Launch launch(dataFolder);
    launch.Project().shopConfig = config;
    auto adFree = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    launch.Project().isAdFree = adFree;
    // Has to come before Start, because the run builds the shop's categories and decides then
    // whether this offer is among them.
    launch.Project().IncludeNoAdsOfferInShop();
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    const auto shop = launch.Container().Get<Qor::Shop::IShopController>();
    const auto offer = shop->ShopOffersByCategoryId().At(std::string("SpecialOffers")).At(0);
    EXPECT_EQ(offer->Id(), "com.qor.falvenor.noads");
    const auto option = launch.Container().Get<Qor::Shop::InAppPurchasePurchaseOption>(
        std::string("com.qor.falvenor.noads"));
    // The store answers once it has initialised.
    launch.engine.RunUntil([&] { return option->IsAvailable().Value(); }, 1.0f / 60.0f, 600);
    EXPECT_EQ(option->LocalizedPrice(), "$2.99");
    EXPECT_TRUE(option->IsAvailable().Value());
    // The flag is watched while the game runs: availability and the highlight bubble follow it in
    // both directions without another start-up.
    adFree->Set(true);
    EXPECT_FALSE(option->IsAvailable().Value());
    const auto highlights = launch.Container().Get<Shop::IOfferHighlightController>();
    EXPECT_TRUE(highlights->HighlightedOfferBubbles().empty());
    adFree->Set(false);
    ASSERT_EQ(highlights->HighlightedOfferBubbles().size(), 1u);
    EXPECT_EQ(highlights->HighlightedOfferBubbles()[0],
              launch.Container().Get<Shop::NoAdsOfferController>());
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
