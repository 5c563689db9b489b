#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "project/Domain/Saving/BackupSaveDataController.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "tests/project/Domain/Saving/SaveTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Saving {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Services::AtomicWriteStep;
using Testing::ReadRaw;
using Testing::SaveFolder;
using Testing::WriteRaw;

// What lies in a file before the start-up reads it.
enum class Content { Missing, Game10, Game20, Garbage, OnlyFF, CutShort, Empty };

std::optional<std::string> BytesOf(Content content) {
    switch (content) {
        case Content::Missing:
            return std::nullopt;
        case Content::Game10:
            return SaveFolder::EncodedGame(10);
        case Content::Game20:
            return SaveFolder::EncodedGame(20);
        case Content::Garbage:
            return std::string("\x0D\x01\x02garbage", 10);
        case Content::OnlyFF:
            return std::string("\xFF");
        case Content::CutShort: {
            const std::string whole = SaveFolder::EncodedGame(10);
            return whole.substr(0, whole.size() / 2);
        }
        case Content::Empty:
            return std::string();
    }
    return std::nullopt;
}

enum class Outcome { TheSave, TheBackup, ANewGame };

struct LoadCase {
    const char* name;
    Content save;
    Content backup;
    Outcome outcome;
};

class LoadMatrix : public ::testing::TestWithParam<LoadCase>, protected SaveFolder {};

TEST_P(LoadMatrix, PicksTheSaveTheBackupOrANewGame) {
    const auto& c = GetParam();
    const auto saveBytes = BytesOf(c.save);  // each new game has its own user id: made once
    if (saveBytes) WriteRaw(SaveFile(), *saveBytes);
    if (const auto bytes = BytesOf(c.backup)) WriteRaw(BackupFile(), *bytes);
    LogCapture log;

    const auto game = GameSaveDataController::Load(*serializer, dataFolder);

    ASSERT_TRUE(game);
    ASSERT_TRUE(game->MetaSaveData && game->InventorySaveData && game->NotificationBadgeSaveData)
        << "CreateIfNull gives every record";
    const auto& amounts = game->InventorySaveData->ItemAmountsPerUniqueId;
    const bool damaged = c.save != Content::Missing && c.save != Content::Game10;
    switch (c.outcome) {
        case Outcome::TheSave:
            EXPECT_EQ(amounts.At("soft-currency"), BigDouble(10));
            break;
        case Outcome::TheBackup:
            EXPECT_EQ(amounts.At("soft-currency"), BigDouble(20));
            break;
        case Outcome::ANewGame:
            EXPECT_TRUE(amounts.IsEmpty());
            break;
    }

    std::vector<std::string> expectedExceptions;
    if (c.outcome == Outcome::TheBackup)
        expectedExceptions.push_back("Failed to load save data from " + SaveFile() +
                                     ". Using backup save data");
    if (damaged && c.outcome == Outcome::ANewGame)
        expectedExceptions.push_back("Failed to load save data from " + SaveFile() +
                                     " and from its backup " + BackupFile() +
                                     ". Starting with new save data");
    EXPECT_EQ(log.Messages(LogLevel::Exception), expectedExceptions);

    // A damaged file is kept aside, byte for byte; the file itself is left for the first write.
    const std::string kept = (folder / "data.save.corrupt").string();
    EXPECT_EQ(std::filesystem::exists(kept), damaged);
    if (damaged) {
        EXPECT_EQ(ReadRaw(kept), *saveBytes);
        EXPECT_EQ(ReadRaw(SaveFile()), *saveBytes);
        EXPECT_EQ(log.Messages(LogLevel::Warning),
                  std::vector<std::string>{"Kept the save data that could not be loaded from " +
                                           SaveFile() + " as " + kept});
    } else {
        EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    SaveAndBackup, LoadMatrix,
    ::testing::Values(
        LoadCase{"NoFiles", Content::Missing, Content::Missing, Outcome::ANewGame},
        LoadCase{"NoSaveButABackup", Content::Missing, Content::Game20, Outcome::ANewGame},
        LoadCase{"AGoodSave", Content::Game10, Content::Missing, Outcome::TheSave},
        LoadCase{"AGoodSaveAndBackup", Content::Game10, Content::Game20, Outcome::TheSave},
        LoadCase{"GarbageAndABackup", Content::Garbage, Content::Game20, Outcome::TheBackup},
        LoadCase{"FFAndABackup", Content::OnlyFF, Content::Game20, Outcome::TheBackup},
        LoadCase{"CutShortAndABackup", Content::CutShort, Content::Game20, Outcome::TheBackup},
        LoadCase{"EmptyAndABackup", Content::Empty, Content::Game20, Outcome::TheBackup},
        LoadCase{"GarbageAndNoBackup", Content::Garbage, Content::Missing, Outcome::ANewGame},
        LoadCase{"GarbageAndGarbage", Content::Garbage, Content::Garbage, Outcome::ANewGame},
        LoadCase{"FFAndFF", Content::OnlyFF, Content::OnlyFF, Outcome::ANewGame},
        LoadCase{"CutShortAndEmpty", Content::CutShort, Content::Empty, Outcome::ANewGame}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

class LoadFailures : public ::testing::Test, protected SaveFolder {};

TEST_F(LoadFailures, TheLogCarriesTheSavesErrorAsItsInnerError) {
    WriteRaw(SaveFile(), "\xFF");
    WriteRaw(BackupFile(), SaveFolder::EncodedGame(20));
    LogCapture log;
    GameSaveDataController::Load(*serializer, dataFolder);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.back().level, LogLevel::Exception);
    EXPECT_EQ(Platform::Describe(entries.back().error),
              "Qor.Platform.Exception: Failed to load save data from " + SaveFile() +
                  ". Using backup save data ---> Qor.Platform.SerializationException: The file '" +
                  SaveFile() + "' holds no saved game");
}

TEST_F(LoadFailures, ANewGameHasAUserIdAndEmptyRecords) {
    const auto game = GameSaveDataController::Load(*serializer, dataFolder);
    EXPECT_EQ(game->MetaSaveData->SDKUserId->size(), 36u);
    EXPECT_EQ(game->MetaSaveData->SessionCount, 0);
    EXPECT_FALSE(game->ForceOverwriteLocalSaveGame);
    EXPECT_EQ(GameSaveDataController::SavePath(dataFolder).string(), SaveFile());
}

TEST_F(LoadFailures, AFileThatCannotBeReadFailsTheStartUp) {
    std::filesystem::create_directory(SaveFile());
    EXPECT_THROW(GameSaveDataController::Load(*serializer, dataFolder), Platform::IOException);
}

TEST_F(LoadFailures, ABackupThatCannotBeReadFailsTheStartUp) {
    WriteRaw(SaveFile(), "garbage");
    std::filesystem::create_directory(BackupFile());
    LogCapture log;
    EXPECT_THROW(GameSaveDataController::Load(*serializer, dataFolder), Platform::IOException);
}

TEST_F(LoadFailures, WhenTheDamagedFileCannotBeKeptAsideTheStartUpFailsAndTheFileStays) {
    WriteRaw(SaveFile(), "garbage");
    faults->FailAt(AtomicWriteStep::CreateTemporary);
    EXPECT_THROW(GameSaveDataController::Load(*serializer, dataFolder), Platform::IOException);
    EXPECT_EQ(ReadRaw(SaveFile()), "garbage");
    EXPECT_FALSE(std::filesystem::exists(folder / "data.save.corrupt"));
}

TEST_F(LoadFailures, RetriesKeepOneCopyAndAnotherDamageGetsTheNextName) {
    WriteRaw(SaveFile(), "garbage one");
    LogCapture log;
    GameSaveDataController::Load(*serializer, dataFolder);
    GameSaveDataController::Load(*serializer, dataFolder);  // a start-up retry
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);

    WriteRaw(SaveFile(), "garbage two");
    GameSaveDataController::Load(*serializer, dataFolder);
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"data.save", "data.save.corrupt", "data.save.corrupt.2"}));
    EXPECT_EQ(ReadRaw(folder / "data.save.corrupt"), "garbage one");
    EXPECT_EQ(ReadRaw(folder / "data.save.corrupt.2"), "garbage two");
}

TEST(BackupSaveDataControllerLoad, GivesTheBackupAsDecodedAndFailsWithoutOne) {
    SaveFolder files;
    EXPECT_THROW(BackupSaveDataController::Load(*files.serializer, files.dataFolder),
                 Platform::FileNotFoundException);
    WriteRaw(files.BackupFile(), "\xFF");
    EXPECT_EQ(BackupSaveDataController::Load(*files.serializer, files.dataFolder), nullptr);
    WriteRaw(files.BackupFile(), SaveFolder::EncodedGame(20));
    const auto backup = BackupSaveDataController::Load(*files.serializer, files.dataFolder);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(20));
    EXPECT_EQ(BackupSaveDataController::BackupSavePath(files.dataFolder).string(),
              files.BackupFile());
}

TEST(BackupSaveDataControllerLoad, TryLoadAnswersAMissingBackupWithFalse) {
    SaveFolder files;
    std::shared_ptr<GameSaveData> backup;
    EXPECT_FALSE(BackupSaveDataController::TryLoad(*files.serializer, files.dataFolder, backup));
    EXPECT_EQ(backup, nullptr);
    WriteRaw(files.BackupFile(), SaveFolder::EncodedGame(20));
    ASSERT_TRUE(BackupSaveDataController::TryLoad(*files.serializer, files.dataFolder, backup));
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(20));
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
