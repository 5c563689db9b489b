/*
 * Checks a pop-up controller that asks the player to confirm a purchase and answers through a
 * task. Awaiting a confirmation publishes the title, cost and rewards and loads the scene. Confirm
 * or Cancel then completes the task, and a successful confirm also takes the price from the
 * inventory and unloads the scene. One request can be open at a time, which the last test covers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"
#include "project/Domain/PurchaseConfirmation/PurchaseConfirmationPopUpController.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::PurchaseConfirmation {
namespace {

class RecordingLoader final : public SceneManagement::ISceneLoader {
public:
    // Loads and unloads share one list so that their order can be checked, not just their number.
    std::vector<std::string> calls;
    void Load(std::optional<std::string>) override { calls.push_back("load"); }
    void Unload() override { calls.push_back("unload"); }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    std::shared_ptr<SceneManagement::IScene> scene;
};

ItemPointer Item(const char* id, double amount) {
    return std::make_shared<const Items::InventoryItem>(id, amount);
}

struct Fixture {
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>(
        std::vector<Items::IReadOnlyInventory::ItemPointer>{Item("soft-currency", 100)});
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();
    PurchaseConfirmationPopUpController controller{inventory, loader};
    // Needs the item to be present in the inventory, since the result of GetItem is dereferenced
    // directly.
    double Coins() const { return inventory->GetItem("soft-currency")->Amount().ToDouble(); }
};

TEST(PurchaseConfirmation, ConfirmTakesThePriceAndAnswersTrue) {
    Fixture f;
    auto answer = f.controller.AwaitPurchaseConfirmation(Item("soft-currency", 30), Item("gem", 1),
                                                         "Buy Item", "confirm-shop");
    EXPECT_EQ(f.loader->calls, (std::vector<std::string>{"load"}));
    EXPECT_EQ(*f.controller.Title().Value(), "Buy Item");
    ASSERT_TRUE(f.controller.Rewards().Value().has_value());
    EXPECT_EQ((*f.controller.Rewards().Value())[0]->UniqueId(), "gem");
    EXPECT_FALSE(f.controller.RewardText().Value().has_value());
    // Watches the removal to see that the last argument of the request, "confirm-shop", is passed
    // on as the sink.
    std::string sink;
    auto removed = f.inventory->ObserveRemove().Subscribe(
        [&](const Items::InventoryItemEvent& e) { sink = e.faucetOrSink; });
    f.controller.ConfirmPurchase();
    ASSERT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_TRUE(answer.Result());
    EXPECT_EQ(f.Coins(), 70.0);
    EXPECT_EQ(sink, "confirm-shop");
    EXPECT_EQ(f.loader->calls, (std::vector<std::string>{"load", "unload"}));
    // The published values are cleared once the answer is given, so the next request does not show
    // old ones.
    EXPECT_EQ(f.controller.Cost().Value(), nullptr);
    EXPECT_FALSE(f.controller.Title().Value().has_value());
}

TEST(PurchaseConfirmation, CancelAndAnUnaffordablePriceAnswerFalseAndTakeNothing) {
    Fixture f;
    // A request with text publishes the text and leaves the reward list unset; the first test
    // shows the reverse.
    auto cancelled = f.controller.AwaitPurchaseConfirmationWithText(Item("soft-currency", 30),
                                                                    "A surprise", "Buy Item", "s");
    EXPECT_FALSE(f.controller.Rewards().Value().has_value());
    EXPECT_EQ(*f.controller.RewardText().Value(), "A surprise");
    f.controller.CancelPurchase();
    EXPECT_FALSE(cancelled.Result());
    auto tooDear = f.controller.AwaitPurchaseConfirmation(
        Item("soft-currency", 300), std::vector<ItemPointer>{Item("gem", 1), Item("key", 2)},
        "Buy Items", "s");
    // The price of 300 exceeds the 100 held. Confirming does not throw but answers false, and the
    // coins stay untouched.
    f.controller.ConfirmPurchase();
    EXPECT_FALSE(tooDear.Result());
    EXPECT_EQ(f.Coins(), 100.0);
}

TEST(PurchaseConfirmation, OneConfirmationAtATime) {
    Fixture f;
    // With no request open, both calls throw directly, as there is no task to carry the error.
    EXPECT_THROW_MESSAGE(f.controller.ConfirmPurchase(), Platform::InvalidOperationException,
                         "No purchase confirmation is in progress.");
    EXPECT_THROW_MESSAGE(f.controller.CancelPurchase(), Platform::InvalidOperationException,
                         "No purchase confirmation is in progress.");
    auto first = f.controller.AwaitPurchaseConfirmation(Item("soft-currency", 10), Item("gem", 1),
                                                        "First", "s");
    auto second = f.controller.AwaitPurchaseConfirmation(Item("soft-currency", 20), Item("key", 1),
                                                         "Second", "s");
    // The second request fails through its own task rather than at the call, and Get rethrows the
    // error. The title and reward of the first stay as they were.
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW_MESSAGE(second.Get(), Platform::InvalidOperationException,
                         "A purchase confirmation is already in progress.");
    EXPECT_EQ(*f.controller.Title().Value(), "First");
    EXPECT_EQ((*f.controller.Rewards().Value())[0]->UniqueId(), "gem");
    EXPECT_FALSE(first.IsCompleted());
    f.controller.ConfirmPurchase();
    EXPECT_TRUE(first.Result());
    // The first request's price is taken, 100 - 10 = 90, and not the 20 of the refused one.
    EXPECT_EQ(f.Coins(), 90.0);
}

}  // namespace
}  // namespace Qor::Falvenor::PurchaseConfirmation
