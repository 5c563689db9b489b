/*
 * Runs saving inside the bootstrapping container, from binding through initialisation and frames
 * to teardown, and then reads the file back. A launch is one call to Install. The folder, the
 * engine and the clocks outlive it, so a second Install in the same test behaves like the next
 * start of the game on the same file. Changes to the inventory reach the disk when a frame is run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/Inventory.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/SessionManagement/SessionProvider.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "project/Domain/Inventory/InventorySaveDataController.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Domain/Saving/MetaSaveDataController.h"
#include "tests/project/Domain/Saving/SaveTestSupport.h"

namespace Qor::Falvenor::Saving {
namespace {

using Platform::TimeSpan;
using Testing::At;

// The saving part of a start-up as its install steps bind it: the loaded saved game, the session
// provider seeded from its meta record, the inventory's and the meta record's save-data
// controllers under their own types, and last the game save controller over every bound
// save-data controller; then the container's initialisation phases, and a teardown.
class SavingInstall : public ::testing::Test, protected Testing::SaveFolder {
protected:
    void Install() {
        container = std::make_shared<Bootstrapping::BootstrappingContainer>();
        const auto game =
            container->Bind<GameSaveData>(GameSaveDataController::Load(*serializer, dataFolder));
        // The count and timestamp come from the loaded game, so loading has to precede this step.
        // On a new folder the count is 0.
        const auto sessions = container->Bind<SessionManagement::ISessionProvider>(
            std::make_shared<SessionManagement::SessionProvider>(
                game->MetaSaveData->SessionCount, game->MetaSaveData->LastSessionTimestamp,
                TimeSpan::FromMinutes(10), time, engine.Handle()));
        const auto inventory =
            container->Bind<Items::IInventory>(std::make_shared<Items::Inventory>());
        container->Bind<Inventory::InventorySaveDataController>(
            std::make_shared<Inventory::InventorySaveDataController>(game->InventorySaveData,
                                                                     inventory));
        // The saved count is still 0 here on a first launch, because the session is counted later,
        // during initialisation. Moved below InitializeBoundObjects, this test would find 1 and
        // the starting currency would never be given.
        if (game->MetaSaveData->SessionCount == 0) inventory->Add("soft-currency", BigDouble(100));
        container->Bind<MetaSaveDataController>(std::make_shared<MetaSaveDataController>(
            game->MetaSaveData, nullptr, nullptr, nullptr, time, sessions));
        // The controllers are gathered at this moment, by the interface they implement and not by
        // the type they were bound under. One bound after this line would be left out of the save.
        container->Bind<GameSaveDataController>(std::make_shared<GameSaveDataController>(
            serializer, game, container->GetAllOfType<Qor::Saving::ISaveDataController>(), time,
            nullptr, dataFolder, "1.0.0"));
        container->InitializeBoundObjects();
    }

    // The container is null when a test never installed. Bound objects are disposed before the
    // container lets go of them.
    void TearDown() override {
        if (container) {
            container->DisposeBoundObjects();
            container->Clear();
        }
    }

    void Frame(double realSeconds = 1.0 / 60.0) {
        realTime->Advance(realSeconds);
        engine.Step(1.0f / 60.0f);
    }

    std::shared_ptr<GameSaveData> FileGame() {
        return serializer->DeserializeFrom<std::shared_ptr<GameSaveData>>(SaveFile());
    }

    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> realTime =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{realTime};
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<Bootstrapping::BootstrappingContainer> container;
};

TEST_F(SavingInstall, TheFirstLaunchWritesTheStartingInventoryAndItsSession) {
    time->SetFakeNow(At("2024-05-01T10:00:00Z"));
    Install();
    // These are the inventory's and the meta record's controllers; the game save controller does
    // not count as one of its own parts.
    EXPECT_EQ(container->GetAllOfType<Qor::Saving::ISaveDataController>().size(), 2u);
    Frame();
    const auto file = FileGame();
    EXPECT_EQ(file->MetaSaveData->SessionCount, 1);
    EXPECT_EQ(file->MetaSaveData->LastSessionTimestamp, At("2024-05-01T10:00:00Z"));
    EXPECT_EQ(file->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(100));
}

TEST_F(SavingInstall, ASecondLaunchCarriesOnFromTheFile) {
    Install();
    // On top of the 100 given at the first launch this makes 123, the amount expected in the file
    // from here on.
    container->Get<Items::IInventory>()->Add("soft-currency", BigDouble(23));
    Frame();
    container->DisposeBoundObjects();  // a teardown: nothing is written any more
    // The inventory can still be fetched until Clear and now holds more, but the file stays at 123
    // because the save controllers are disposed.
    container->Get<Items::IInventory>()->Add("soft-currency", BigDouble(1000));
    Frame();
    EXPECT_EQ(FileGame()->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
              BigDouble(123));
    container->Clear();
    Frame();  // the first launch's session watcher goes with its teardown

    Install();  // the next launch: no starting inventory, one session more
    Frame();
    const auto file = FileGame();
    EXPECT_EQ(file->MetaSaveData->SessionCount, 2);
    EXPECT_EQ(file->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(123));
    // Two launches leave one root node. If the first launch's node had outlived its teardown,
    // there would be two.
    EXPECT_EQ(engine.PersistentScene().RootNodes().size(), 1u);
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
