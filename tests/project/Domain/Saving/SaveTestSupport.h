/*
 * Gives the saving tests a disposable data folder, a source of purchases they can trigger, and a
 * short way to write times. The serializer and the data folder share one fault-injecting file
 * system, so a fault armed on it can reach both. Fixtures inherit the folder class to get these
 * parts ready-made.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Saving/BinaryPathSerializer.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/rx/Subject.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/services/DataFolder.h"
#include "platform/services/FaultInjectingFileSystem.h"
#include "platform/services/Files.h"
#include "platform/services/LocalFileSystem.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/IStorePurchaseSource.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::Saving::Testing {

using Platform::Services::Testing::ReadRaw;
using Platform::Services::Testing::TempFolder;
using Platform::Services::Testing::WriteRaw;

inline Platform::DateTimeOffset At(const char* text) {
    return Platform::DateTimeOffset::Parse(text);
}

// A temporary data folder seen through a file system that fails on purpose when told, and the
// save-file serializer over it.
class SaveFolder {
public:
    std::string SaveFile() const { return (folder / "data.save").string(); }
    std::string BackupFile() const { return (folder / "data.backup.save").string(); }

    // The encoding of a new saved game holding `softCurrency`.
    static std::string EncodedGame(double softCurrency) {
        GameSaveData game;
        // Creates the nested records first, as the next statement reaches through one of them.
        game.CreateIfNull();
        game.InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency",
                                                           BigDouble(softCurrency));
        const auto bytes = Platform::Serialization::Serialize(game);
        return std::string(bytes.begin(), bytes.end());
    }

    // The members below are built in this order and each uses earlier ones: the files wrap the
    // fault-injecting system, the data folder needs the files and the path, and the serializer
    // needs the files. Reordering them would use members that are not yet constructed.
    TempFolder folder;
    std::shared_ptr<Platform::Services::FaultInjectingFileSystem> faults =
        std::make_shared<Platform::Services::FaultInjectingFileSystem>(
            std::make_shared<Platform::Services::LocalFileSystem>());
    Platform::Services::Files files{faults};
    Platform::Services::DataFolder dataFolder{files, folder.Path()};
    std::shared_ptr<Qor::Saving::BinaryPathSerializer> serializer =
        std::make_shared<Qor::Saving::BinaryPathSerializer>(files);
};

// Store purchases raised by the test.
class FakeStorePurchases final : public IStorePurchaseSource {
public:
    Platform::Rx::Observable<StorePurchase> OnPurchaseSuccessful() override { return purchases; }

    // Subscribers run inside this call, so a test can check the outcome as soon as it returns. A
    // purchase counts as new unless the last argument says it was restored.
    void Buy(std::string productId, double price, std::string currency, bool restored = false) {
        purchases.OnNext(StorePurchase{std::move(productId), price, std::move(currency), restored});
    }

private:
    Platform::Rx::Subject<StorePurchase> purchases;
};

}  // namespace Qor::Falvenor::Saving::Testing
