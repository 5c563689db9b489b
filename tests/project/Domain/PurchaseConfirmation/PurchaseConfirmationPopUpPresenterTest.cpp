/*
 * Drives the purchase pop-up through its real controller, presenter and buttons inside a small
 * engine scene built by hand. A request is made on the controller first, the controller is then
 * set as the presenter's model, and a click on a button completes the task the request returned.
 * The same presenter serves two requests in turn, one described by a text and one by a reward
 * item, with the model cleared in between. The inventory is shared with the controller, so the
 * balance shows whether the price was taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "project/Domain/PurchaseConfirmation/PurchaseConfirmationPopUpController.h"
#include "project/Domain/PurchaseConfirmation/PurchaseConfirmationPopUpPresenter.h"

namespace Qor::Falvenor::PurchaseConfirmation {
namespace {

// Loads nothing and hands out a null scene, because the test builds the pop-up and binds the
// presenter itself.
class NullLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override {}
    void Unload() override {}
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    // Scene() returns a reference, so the null pointer has to live in a member rather than in a
    // temporary.
    std::shared_ptr<SceneManagement::IScene> scene;
};

TEST(PurchaseConfirmationPopUpPresenter, ShowsTheRequestAndItsButtonsAnswerIt) {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("PopUp");
    auto inventory =
        std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
            std::make_shared<const Items::InventoryItem>("soft-currency", 50)});
    auto controller = std::make_shared<PurchaseConfirmationPopUpController>(
        inventory, std::make_shared<NullLoader>());

    auto& root = scene.CreateRoot("PopUp");
    auto& titleNode = scene.CreateRoot("Title");
    // The presenter gets the TextView while the test reads the Label, so both have to sit on the
    // same node.
    auto& titleLabel = titleNode.AddComponent<Platform::UI::Label>();
    auto& title = titleNode.AddComponent<UI::TextView>();
    auto& otherNode = scene.CreateRoot("Other");
    auto& otherLabel = otherNode.AddComponent<Platform::UI::Label>();
    auto& other = otherNode.AddComponent<UI::TextView>();
    auto& container = scene.CreateRoot("Rewards");
    auto& confirm = scene.CreateRoot("Confirm").AddComponent<Platform::UI::Button>();
    auto& cancel = scene.CreateRoot("Cancel").AddComponent<Platform::UI::Button>();
    auto& presenter = root.AddComponent<PurchaseConfirmationPopUpPresenter>();
    presenter.titleText = &title;
    presenter.otherRewardText = &other;
    presenter.rewardContainer = &container;
    presenter.confirmButtons = {&confirm};
    presenter.cancelButtons = {&cancel};

    auto free = controller->AwaitPurchaseConfirmationWithText(
        std::make_shared<const Items::InventoryItem>("soft-currency", 20), "A surprise", "Buy Item",
        "s");
    // No engine step follows, so the presenter has to fill in the texts and visibility during this
    // call.
    presenter.Model().Set(controller);
    EXPECT_EQ(titleLabel.Text(), "Buy Item");
    EXPECT_EQ(otherLabel.Text(), "A surprise");
    EXPECT_FALSE(container.ActiveSelf());
    EXPECT_TRUE(otherNode.ActiveSelf());
    confirm.InvokeClick();
    ASSERT_TRUE(free.IsCompletedSuccessfully());
    EXPECT_TRUE(free.Result());
    // The confirmed price was taken: 50 - 20 = 30.
    EXPECT_EQ(inventory->GetItem("soft-currency")->Amount().ToDouble(), 30.0);

    // Clearing first makes the later Set a change from null to the controller instead of the same
    // pointer again.
    presenter.Model().Set(nullptr);
    auto listed = controller->AwaitPurchaseConfirmation(
        std::make_shared<const Items::InventoryItem>("soft-currency", 20),
        std::make_shared<const Items::InventoryItem>("gem", 1), "Buy Item", "s");
    presenter.Model().Set(controller);
    EXPECT_TRUE(container.ActiveSelf());
    EXPECT_FALSE(otherNode.ActiveSelf());
    cancel.InvokeClick();
    EXPECT_FALSE(listed.Result());
    // Cancelling answers false and takes nothing, so the balance stays at 30.
    EXPECT_EQ(inventory->GetItem("soft-currency")->Amount().ToDouble(), 30.0);
}

}  // namespace
}  // namespace Qor::Falvenor::PurchaseConfirmation
