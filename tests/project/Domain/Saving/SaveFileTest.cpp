/*
 * Checks the save file at the level of its bytes: what a successful write holds, what remains
 * after a failed one, and how missing or damaged files are reported. The serializer works through
 * a file system that can be told to fail at a chosen step, over a real temporary folder. The raw
 * helpers take just a path, so they look at the disk without passing through the injected faults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Saving/BinaryPathSerializer.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/services/FaultInjectingFileSystem.h"
#include "platform/services/LocalFileSystem.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::Saving {
namespace {

namespace S = Platform::Serialization;
using Platform::Services::AtomicWriteStep;
using Platform::Services::Testing::ReadRaw;
using Platform::Services::Testing::TempFolder;
using Platform::Services::Testing::WriteRaw;

// CreateIfNull has to run before the inventory record is used, since the amount is added through
// that record's pointer.
std::shared_ptr<GameSaveData> SaveGameWithSoftCurrency(double amount) {
    auto game = std::make_shared<GameSaveData>();
    game->CreateIfNull();
    game->InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency", BigDouble(amount));
    return game;
}

class SaveFile : public ::testing::Test {
protected:
    // Declaration order is initialisation order: the path needs the folder, and the serializer
    // needs the fault-injecting file system.
    TempFolder folder;
    std::string savePath = folder.Path().string() + "/data.save";
    std::shared_ptr<Platform::Services::FaultInjectingFileSystem> faults =
        std::make_shared<Platform::Services::FaultInjectingFileSystem>(
            std::make_shared<Platform::Services::LocalFileSystem>());
    Qor::Saving::BinaryPathSerializer serializer{Platform::Services::Files(faults)};
};

TEST_F(SaveFile, HoldsExactlyTheEncodingOfTheSaveGame) {
    const auto game = SaveGameWithSoftCurrency(10);
    serializer.SerializeTo(game, savePath);
    const std::string bytes = ReadRaw(savePath);
    const auto encoded = S::Serialize(game);
    // The file carries the encoding and nothing else, with no header or trailer. The comparison
    // also relies on encoding the same game twice giving the same bytes.
    EXPECT_EQ(bytes, std::string(encoded.begin(), encoded.end()));
    const auto read = serializer.DeserializeFrom<std::shared_ptr<GameSaveData>>(savePath);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(10));
}

TEST_F(SaveFile, AFailedWriteLeavesThePreviousSaveByteIdentical) {
    serializer.SerializeTo(SaveGameWithSoftCurrency(10), savePath);
    const std::string before = ReadRaw(savePath);
    // Each step of the atomic write fails in turn, up to the final rename. The attempted save
    // holds 99 instead of 10, so new content reaching the file would break the byte comparison.
    for (const AtomicWriteStep step :
         {AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write, AtomicWriteStep::SyncFile,
          AtomicWriteStep::Close, AtomicWriteStep::Rename}) {
        faults->FailAt(step);
        EXPECT_THROW(serializer.SerializeTo(SaveGameWithSoftCurrency(99), savePath),
                     Platform::IOException);
        EXPECT_EQ(ReadRaw(savePath), before) << Platform::Services::AtomicWriteStepName(step);
    }
    faults->Disarm();
    const auto read = serializer.DeserializeFrom<std::shared_ptr<GameSaveData>>(savePath);
    EXPECT_EQ(read->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(10));
}

TEST_F(SaveFile, MissingIsNotFoundAndDamagedIsARejection) {
    EXPECT_THROW(serializer.DeserializeFrom<std::shared_ptr<GameSaveData>>(savePath),
                 Platform::FileNotFoundException);

    // A save cut short in the middle of a record.
    const auto encoded = S::Serialize(SaveGameWithSoftCurrency(10));
    // Keeps the first half of a valid encoding.
    WriteRaw(savePath, std::string(encoded.begin(), encoded.begin() + encoded.size() / 2));
    EXPECT_THROW(serializer.DeserializeFrom<std::shared_ptr<GameSaveData>>(savePath),
                 Platform::SerializationException);

    // This single byte is read as a null game instead of being refused, so a caller must check the
    // result for null as well as catch the exceptions.
    WriteRaw(savePath, "\xFF");
    EXPECT_EQ(serializer.DeserializeFrom<std::shared_ptr<GameSaveData>>(savePath), nullptr);
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
