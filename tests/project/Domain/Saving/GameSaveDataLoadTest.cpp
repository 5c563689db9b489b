/*
 * Checks what a start-up makes of the files it finds in the data folder. The tests put raw bytes,
 * folders, links or pipes in place of the save and its backup, call Load, and compare the game,
 * the log and the folder's contents with what is expected. A save that cannot be decoded leads to
 * the backup or to a new game, with its bytes first copied to another name; one that cannot be
 * read at all ends the start-up with an exception. The log capture must be created before Load to
 * see its entries.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/serialization/BinaryReader.h"
#include "platform/serialization/BinaryWriter.h"
#include "platform/serialization/ObjectLayout.h"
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

// Gives no value for a missing file and an empty string for a file of zero length. The difference
// matters: the first means a new game without complaint, the second counts as damage.
std::optional<std::string> BytesOf(Content content) {
    switch (content) {
        case Content::Missing:
            return std::nullopt;
        case Content::Game10:
            // The amounts 10 and 20 serve to tell the save and the backup apart after loading.
            return SaveFolder::EncodedGame(10);
        case Content::Game20:
            return SaveFolder::EncodedGame(20);
        case Content::Garbage:
            // The length covers three leading bytes and the seven letters. The last escape ends
            // before the g, which is not a hexadecimal digit.
            return std::string("\x0D\x01\x02garbage", 10);
        case Content::OnlyFF:
            // This byte decodes without an error but yields no game, which is a different path
            // from bytes that fail to decode.
            return std::string("\xFF");
        case Content::CutShort: {
            const std::string whole = SaveFolder::EncodedGame(10);
            // Half of a valid encoding: the beginning looks right and the data ends too early.
            return whole.substr(0, whole.size() / 2);
        }
        case Content::Empty:
            return std::string();
    }
    // Reached by no listed value; it gives the function a result after the switch.
    return std::nullopt;
}

enum class Outcome { TheSave, TheBackup, ANewGame };

// One row of the table: what lies in the two files, and which of the three results Load must give.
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
    // The backup's bytes are not compared later, so they need not be kept as the save's are.
    if (const auto bytes = BytesOf(c.backup)) WriteRaw(BackupFile(), *bytes);
    LogCapture log;

    const auto game = GameSaveDataController::Load(*serializer, dataFolder);

    ASSERT_TRUE(game);
    ASSERT_TRUE(game->MetaSaveData && game->InventorySaveData && game->NotificationBadgeSaveData)
        << "CreateIfNull gives every record";
    const auto& amounts = game->InventorySaveData->ItemAmountsPerUniqueId;
    // Anything but a missing file or the good game of 10 counts as damaged, so a file of zero
    // length does too. The table uses the game of 20 for backups alone.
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

    // Built from the row: one message when the backup steps in, another when neither file gives a
    // game, and none for a good or a missing save. Comparing the whole list also catches an entry
    // too many.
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
        // Loading leaves the damaged file where it is. The same bytes therefore exist twice until
        // the first write replaces data.save.
        EXPECT_EQ(ReadRaw(SaveFile()), *saveBytes);
        EXPECT_EQ(log.Messages(LogLevel::Warning),
                  std::vector<std::string>{"Kept the save data that could not be loaded from " +
                                           SaveFile() + " as " + kept});
    } else {
        EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
    }
}

// The second row is easily misread: a missing save is not a damaged one, so the backup is left
// alone and a new game starts, with nothing logged as an exception. The backup steps in when the
// save exists and gives no game, as in FFAndABackup, where the amount loaded is 20.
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
    // The warning about the kept copy is logged as well, but earlier, so the last entry is the one
    // that reports the switch to the backup.
    ASSERT_EQ(entries.back().level, LogLevel::Exception);
    // The part after the arrow is the inner error. It tells why the save was refused, while the
    // outer message tells what was done about it.
    EXPECT_EQ(Platform::Describe(entries.back().error),
              "Qor.Platform.Exception: Failed to load save data from " + SaveFile() +
                  ". Using backup save data ---> Qor.Platform.SerializationException: The file '" +
                  SaveFile() + "' holds no saved game");
}

TEST_F(LoadFailures, ANewGameHasAUserIdAndEmptyRecords) {
    // The folder is empty here, so Load has to create the game and its records by itself.
    const auto game = GameSaveDataController::Load(*serializer, dataFolder);
    EXPECT_EQ(game->MetaSaveData->SDKUserId->size(), 36u);
    EXPECT_EQ(game->MetaSaveData->SessionCount, 0);
    EXPECT_FALSE(game->ForceOverwriteLocalSaveGame);
    // The fixture and the controller work out the path separately; the other tests rely on the two
    // being the same.
    EXPECT_EQ(GameSaveDataController::SavePath(dataFolder).string(), SaveFile());
}

TEST_F(LoadFailures, AFileThatCannotBeReadFailsTheStartUp) {
    // A folder in the save's place exists but cannot be read. That is treated neither as a missing
    // save nor as a damaged one: the exception leaves Load and no new game is begun.
    std::filesystem::create_directory(SaveFile());
    EXPECT_THROW(GameSaveDataController::Load(*serializer, dataFolder), Platform::IOException);
}

// Nothing but a regular file is read: a FIFO (which would block the start-up for ever) or a link
// to an endless device (which would be read without bound) is an unreadable save, whose error
// names the file.
enum class Special { Fifo, LinkToZero, Folder };

class SpecialSaveFiles : public ::testing::TestWithParam<Special>, protected SaveFolder {};

TEST_P(SpecialSaveFiles, AreRefusedAtOnceAsAnUnreadableSave) {
    switch (GetParam()) {
        case Special::Fifo:
            // Readable and writable by its owner, so the refusal comes from the kind of file and
            // not from its permissions.
            ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0600), 0);
            break;
        case Special::LinkToZero:
            // The name in the data folder is a link, so what counts here is the kind of file it
            // leads to.
            std::filesystem::create_symlink("/dev/zero", SaveFile());
            break;
        case Special::Folder:
            std::filesystem::create_directory(SaveFile());
            break;
    }
    // A folder has a message of its own; the pipe and the device share the other.
    const std::string why = GetParam() == Special::Folder ? "Is a directory" : "Not a regular file";
    EXPECT_THROW_MESSAGE(GameSaveDataController::Load(*serializer, dataFolder),
                         Platform::IOException, "Could not read file '" + SaveFile() + "': " + why);
    // The listing would show a copy kept aside or a temporary file left behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.save"}) << "nothing kept or written";
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfTheSave, SpecialSaveFiles,
                         ::testing::Values(Special::Fifo, Special::LinkToZero, Special::Folder),
                         [](const ::testing::TestParamInfo<Special>& info) {
                             switch (info.param) {
                                 case Special::Fifo:
                                     return std::string("AFifo");
                                 case Special::LinkToZero:
                                     return std::string("ALinkToDevZero");
                                 case Special::Folder:
                                     return std::string("AFolder");
                             }
                             // The switch returns for the three kinds above; this line gives the
                             // lambda a result on the remaining path.
                             return std::string();
                         });

TEST_F(LoadFailures, ABackupThatCannotBeReadFailsTheStartUp) {
    // The damaged save is needed to make Load turn to the backup at all. The backup then proves
    // unreadable, which ends the start-up instead of leading to a new game.
    WriteRaw(SaveFile(), "garbage");
    std::filesystem::create_directory(BackupFile());
    LogCapture log;
    EXPECT_THROW(GameSaveDataController::Load(*serializer, dataFolder), Platform::IOException);
}

TEST_F(LoadFailures, WhenTheDamagedFileCannotBeKeptAsideTheStartUpFailsAndTheFileStays) {
    WriteRaw(SaveFile(), "garbage");
    // Makes the copy fail at its first step. Load must not go on from there: a new game's first
    // write would replace bytes of which no copy exists.
    faults->FailAt(AtomicWriteStep::CreateTemporary);
    EXPECT_THROW(GameSaveDataController::Load(*serializer, dataFolder), Platform::IOException);
    EXPECT_EQ(ReadRaw(SaveFile()), "garbage");
    EXPECT_FALSE(std::filesystem::exists(folder / "data.save.corrupt"));
}

TEST_F(LoadFailures, RetriesKeepOneCopyAndAnotherDamageGetsTheNextName) {
    WriteRaw(SaveFile(), "garbage one");
    LogCapture log;
    GameSaveDataController::Load(*serializer, dataFolder);
    // Finds a copy with the same bytes and makes no other, so the warning count stays at 1.
    GameSaveDataController::Load(*serializer, dataFolder);  // a start-up retry
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);

    // Different bytes must not overwrite the first copy, so they go to the name ending in 2 and
    // both kinds of damage are kept.
    WriteRaw(SaveFile(), "garbage two");
    GameSaveDataController::Load(*serializer, dataFolder);
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"data.save", "data.save.corrupt", "data.save.corrupt.2"}));
    EXPECT_EQ(ReadRaw(folder / "data.save.corrupt"), "garbage one");
    EXPECT_EQ(ReadRaw(folder / "data.save.corrupt.2"), "garbage two");
}

// ---- files that decode but look damaged: taken, with a warning and a copy kept aside ----

// The saved game of `softCurrency` re-framed with its first `members` members only (an older
// version's file), or with `extra` encoded after its 13 (a newer version's).
std::string Reframed(double softCurrency, std::size_t members, const std::string& extra = {}) {
    // Takes a valid game apart and puts it together again in the same layout: the number of
    // members in one byte, then the lengths of the members, then their bytes in the same order.
    const std::string whole = SaveFolder::EncodedGame(softCurrency);
    const std::vector<std::uint8_t> bytes(whole.begin(), whole.end());
    Platform::Serialization::BinaryReader reader(bytes);
    Platform::Serialization::ObjectReader object(reader);
    std::vector<std::string> encodings;
    for (std::size_t i = 0; i < object.Count(); ++i) {
        // Next and Length have to go in step: the reader hands out the members in order, and the
        // length at i says how many bytes belong to the one just reached.
        const auto member = object.Next().ReadBytes(object.Length(i));
        encodings.emplace_back(member.begin(), member.end());
    }
    // Drops the members from the end. With 13 nothing is dropped; a larger number would add empty
    // members instead.
    encodings.resize(members);
    if (!extra.empty()) encodings.push_back(extra);
    // Counted after the cut and the addition, so it matches what follows: 5 for the shorter file,
    // 14 for the longer one. A single byte is enough for such small numbers.
    std::string framed(1, static_cast<char>(encodings.size()));
    for (const auto& encoding : encodings) {
        std::uint8_t length[5];
        // The encoding takes a varying number of bytes, so only the part reported as used is
        // appended from the buffer.
        const std::size_t used = Platform::Serialization::BinaryWriter::EncodeVarInt32(
            static_cast<std::int32_t>(encoding.size()), length);
        framed.append(reinterpret_cast<const char*>(length), used);
    }
    // A second loop is needed because the lengths of all members stand together in front of the
    // first member's bytes.
    for (const auto& encoding : encodings) framed += encoding;
    return framed;
}

struct OddFileCase {
    const char* name;
    // An owning string and not a plain pointer, since several rows contain zero bytes, at which a
    // C string would end.
    std::string bytes;
    double softCurrency;  // what the game holds after loading; 0 for a new game
    const char* oddness;  // "" when the file is taken without a word
};

class OddFiles : public ::testing::TestWithParam<OddFileCase>, protected SaveFolder {};

TEST_P(OddFiles, AreLoadedButKeptAsideWithAWarningBeforeAnyWrite) {
    const auto& c = GetParam();
    WriteRaw(SaveFile(), c.bytes);
    LogCapture log;

    const auto game = GameSaveDataController::Load(*serializer, dataFolder);

    ASSERT_TRUE(game && game->InventorySaveData);
    const auto& amounts = game->InventorySaveData->ItemAmountsPerUniqueId;
    // An amount of 0 in the row means that the inventory must be empty, so the key is not looked
    // up at all.
    if (c.softCurrency == 0)
        EXPECT_TRUE(amounts.IsEmpty());
    else
        EXPECT_EQ(amounts.At("soft-currency"), BigDouble(c.softCurrency));
    // Unlike a file that gives no game, such a file is accepted. The oddity is told as a warning,
    // and the backup plays no part.
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());
    EXPECT_EQ(ReadRaw(SaveFile()), c.bytes) << "the file itself waits for the first write";

    const std::string kept = (folder / "data.save.corrupt").string();
    // The rows without an oddity end here: no warning and no copy, even though the number of
    // members differs from today's.
    if (std::string(c.oddness).empty()) {
        EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.save"});
        return;
    }
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"The save data in " + SaveFile() + " may be damaged (" +
                                       c.oddness + "); kept a copy as " + kept});
    EXPECT_EQ(ReadRaw(kept), c.bytes);

    // The damaged file is still in place, so the second load sees the same oddity again. It must
    // recognise the copy it has already made.
    GameSaveDataController::Load(*serializer, dataFolder);  // a start-up retry
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"data.save", "data.save.corrupt"}))
        << "one copy of the same bytes";
}

// In the page of zeros the first byte is read as a count of no members, which leaves 4095 bytes
// over. OnlyEmptyMembers announces 13 members, each with length 0, so nothing is left over but
// there is no content either. The shorter file still carries the inventory among its first 5
// members and gives 10; the longer one has a fourteenth member that is passed over without a
// warning.
INSTANTIATE_TEST_SUITE_P(
    DecodableButDamaged, OddFiles,
    ::testing::Values(OddFileCase{"PageOfZeroBytes", std::string(4096, '\0'), 0,
                                  "it has no members and 4095 bytes follow the saved game"},
                      OddFileCase{"OneZeroByte", std::string(1, '\0'), 0, "it has no members"},
                      OddFileCase{"OnlyEmptyMembers", std::string("\x0D") + std::string(13, '\0'),
                                  0, "it has no members"},
                      OddFileCase{"TrailingBytes", SaveFolder::EncodedGame(10) + "junk", 10,
                                  "4 bytes follow the saved game"},
                      OddFileCase{"OneTrailingByte",
                                  SaveFolder::EncodedGame(10) + std::string(1, '\0'), 10,
                                  "1 byte follows the saved game"},
                      OddFileCase{"AnOlderShorterFile", Reframed(10, 5), 10, ""},
                      OddFileCase{"ANewerLongerFile", Reframed(10, 13, "new member"), 10, ""},
                      OddFileCase{"AWholeGame", SaveFolder::EncodedGame(10), 10, ""}),
    [](const ::testing::TestParamInfo<OddFileCase>& info) { return std::string(info.param.name); });

// ---- a copy's name taken by something else ----

enum class Occupant { Folder, LinkToAFile, DanglingLink, Fifo, OtherBytes, TheSameBytes };

struct TakenNameCase {
    const char* name;
    Occupant occupant;
    const char* keptAs;  // the name the damaged bytes end up in
    bool warned;         // whether a new copy was made (and the warning given)
};

class TakenNames : public ::testing::TestWithParam<TakenNameCase>, protected SaveFolder {};

TEST_P(TakenNames, AreSkippedForTheNextFreeName) {
    const auto& c = GetParam();
    // Lies outside the data folder, so the links have targets whose contents can be checked
    // afterwards.
    Platform::Services::Testing::TempFolder elsewhere;
    WriteRaw(elsewhere / "target", "someone else's");
    const auto occupied = folder / "data.save.corrupt";
    switch (c.occupant) {
        case Occupant::Folder:
            std::filesystem::create_directory(occupied);
            break;
        case Occupant::LinkToAFile:
            std::filesystem::create_symlink(elsewhere / "target", occupied);
            break;
        case Occupant::DanglingLink:
            // The target does not exist. Writing through this link would create it, which the last
            // expectation would notice.
            std::filesystem::create_symlink(elsewhere / "nowhere", occupied);
            break;
        case Occupant::Fifo:
            ASSERT_EQ(::mkfifo(occupied.c_str(), 0600), 0);
            break;
        case Occupant::OtherBytes:
            WriteRaw(occupied, "other damage");
            break;
        case Occupant::TheSameBytes:
            // The same text as the save written below. That equality is what makes this row differ
            // from the one before it.
            WriteRaw(occupied, "garbage");
            break;
    }
    // The save is damaged in every row, so Load has to look for a name to keep it under while the
    // first choice is already taken.
    WriteRaw(SaveFile(), "garbage");
    LogCapture log;

    const auto game = GameSaveDataController::Load(*serializer, dataFolder);

    ASSERT_TRUE(game) << "the start-up goes on";
    const std::string kept = (folder / c.keptAs).string();
    EXPECT_EQ(ReadRaw(kept), "garbage");
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), c.warned ? 1u : 0u);
    // Had the copy been written through the link, the other folder's file would now hold the
    // damaged bytes.
    EXPECT_EQ(ReadRaw(elsewhere / "target"), "someone else's") << "a link is never followed";
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "nowhere"));
}

// Whatever occupies the first name without holding these bytes pushes the copy on to the name
// ending in 2. Equal bytes in a regular file count as the copy itself, so no second one is made
// and no warning is given.
INSTANTIATE_TEST_SUITE_P(
    ByAnythingButTheSameBytes, TakenNames,
    ::testing::Values(
        TakenNameCase{"AFolder", Occupant::Folder, "data.save.corrupt.2", true},
        TakenNameCase{"ALinkToAFile", Occupant::LinkToAFile, "data.save.corrupt.2", true},
        TakenNameCase{"ADanglingLink", Occupant::DanglingLink, "data.save.corrupt.2", true},
        TakenNameCase{"AFifo", Occupant::Fifo, "data.save.corrupt.2", true},
        TakenNameCase{"OtherBytes", Occupant::OtherBytes, "data.save.corrupt.2", true},
        TakenNameCase{"TheSameBytes", Occupant::TheSameBytes, "data.save.corrupt", false}),
    [](const ::testing::TestParamInfo<TakenNameCase>& info) {
        return std::string(info.param.name);
    });

TEST(BackupSaveDataControllerLoad, GivesTheBackupAsDecodedAndFailsWithoutOne) {
    SaveFolder files;
    // A missing backup is an exception here, while one that decodes to no game gives a null
    // pointer, as the next expectation shows. A caller has to deal with both.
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
    // Here a missing file is an ordinary answer and not an exception, and the pointer passed in is
    // still null afterwards.
    EXPECT_FALSE(BackupSaveDataController::TryLoad(*files.serializer, files.dataFolder, backup));
    EXPECT_EQ(backup, nullptr);
    WriteRaw(files.BackupFile(), SaveFolder::EncodedGame(20));
    ASSERT_TRUE(BackupSaveDataController::TryLoad(*files.serializer, files.dataFolder, backup));
    // The result and the pointer are checked one after the other, since the game is read through
    // the pointer below.
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(20));
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
