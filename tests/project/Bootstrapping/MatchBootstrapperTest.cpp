/*
 * Runs the match scene's bootstrapper against two linked containers and checks that the match
 * currency lives only in the scene's one. The fixture binds what the bootstrapper finds in the
 * parent, except the item presentation, which a test adds itself so that its absence can be tested
 * too. The player's inventory holds 10 soft currency throughout, which shows that match spending
 * leaves it alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "project/Bootstrapping/MatchBootstrapper.h"
#include "tests/common/Inventory/InventoryTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Qor::Bootstrapping::BootstrappingContainer;

// The project container of a finished start-up (the parts the match scene reads) and a match
// scene whose bootstrapper runs in a child container of it.
class MatchScene : public ::testing::Test {
protected:
    // The members are all initialised before this body runs, although they are declared further
    // down. Linking the scene to the project lets lookups that fail in the scene continue in the
    // project.
    MatchScene() {
        project->Bind<Items::IInventory>(player);
        project->Bind<OverlayText::IOverlayTextController>(overlay);
        scene->SetParentContainer(project);
    }
    // Kept out of the constructor because one test needs the provider to be absent. It must be
    // called before the bootstrapper runs.
    void BindPresentation() {
        project->Bind<Items::IInventoryItemPresentationProvider>(
            std::make_shared<Items::Testing::ConfigOnlyPresentationProvider>(std::vector{
                Items::Testing::NamedConfig("match-currency", "Match coin", "Match coins")}));
    }
    // Hands back the task without calling Get, so a test can look at a finished run or receive the
    // error of a failed one.
    Platform::Tasks::Task<void> RunMatchBootstrapper() {
        auto& component = engine.CreateNode("Match Bootstrapper").AddComponent<MatchBootstrapper>();
        return component.Run(scene, {});
    }

    Platform::LogCapture capture;
    // Declared before the scene below, which is created from it.
    Platform::Engine::Engine engine;
    Platform::Engine::Scene match = engine.CreateScene("s_Match");
    std::shared_ptr<Items::Inventory> player =
        std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
            std::make_shared<const Items::InventoryItem>("soft-currency", BigDouble(10))});
    std::shared_ptr<Items::Testing::RecordingOverlayTextController> overlay =
        std::make_shared<Items::Testing::RecordingOverlayTextController>();
    std::shared_ptr<BootstrappingContainer> project = std::make_shared<BootstrappingContainer>();
    std::shared_ptr<BootstrappingContainer> scene = std::make_shared<BootstrappingContainer>();
};

TEST_F(MatchScene, BindsItsOwnCurrencyAtZeroBesideThePlayersInventory) {
    BindPresentation();
    ASSERT_TRUE(RunMatchBootstrapper().IsCompletedSuccessfully());

    const auto match = scene->Get<Items::IInventory>("match-inventory");
    ASSERT_EQ(match->Items().size(), 1u);
    EXPECT_EQ(match->Items().front()->UniqueId(), "match-currency");
    EXPECT_EQ(match->Items().front()->Amount(), BigDouble(0));

    // Removing 1 from a balance of 0 is refused and tells the player why, using the last of the
    // names given to NamedConfig. The later steps show normal use: 0 + 5 - 3 leaves 2.
    EXPECT_FALSE(match->TryRemove("match-currency", BigDouble(1)));
    EXPECT_EQ(overlay->Texts(), std::vector<std::string>{"Not enough Match coins"});
    match->Add("match-currency", BigDouble(5));
    EXPECT_TRUE(match->TryRemove("match-currency", BigDouble(3)));
    EXPECT_EQ(match->GetItem("match-currency")->Amount(), BigDouble(2));

    // The keyed inventory must not leak into the project container, where it would outlast the
    // match scene.
    EXPECT_FALSE(project->HasValue<Items::IInventory>("match-inventory"));
    EXPECT_EQ(scene->Get<Items::IInventory>(), player);  // the player's, found in the parent
    ASSERT_EQ(player->Items().size(), 1u);
    EXPECT_EQ(player->GetItem("soft-currency")->Amount(), BigDouble(10));
}

TEST_F(MatchScene, FailsWithoutTheItemPresentation) {
    // The run itself does not throw here; the error is stored in the task and comes out of Get.
    Platform::Tasks::Task<void> run = RunMatchBootstrapper();
    EXPECT_THROW_MESSAGE(run.Get(), Platform::KeyNotFoundException,
                         "No value found for type Qor.Items.IInventoryItemPresentationProvider and "
                         "key ");
    // A failed run leaves no half-made match inventory behind in the scene.
    EXPECT_FALSE(scene->HasValue<Items::IInventory>("match-inventory"));
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
