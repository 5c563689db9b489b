/*
 * Checks a local store that answers on later frames and keeps paid purchases in a file until they
 * are confirmed. A test initializes a store with a listener, runs frames so that the controller
 * arrives, starts purchases through it and runs more frames to collect the answers. The listener
 * turns each answer into a line of text, so the order of events can be compared as a list.
 * Building another store over the same folder plays a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/services/Files.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::Platform::Kits::Store {
namespace {

// Records the store's answers; answers Pending unless told otherwise.
class Listener final : public IStoreListener {
public:
    std::vector<std::string> heard;
    // Stays null until OnInitialized has been called, so a test has to run at least one frame
    // before using it.
    std::shared_ptr<IStoreController> controller;
    // Pending leaves a purchase open until ConfirmPendingPurchase is called, which is what makes
    // the store deliver it again after a restart.
    ProcessingResult answer = ProcessingResult::Pending;
    void OnInitialized(std::shared_ptr<IStoreController> c) override {
        controller = std::move(c);
        heard.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason, std::string message) override {
        heard.push_back("init failed " + message);
    }
    ProcessingResult ProcessPurchase(const PurchaseEvent& e) override {
        heard.push_back("bought " + e.PurchasedProduct.Id + " " + e.PurchasedProduct.TransactionId);
        return answer;
    }
    void OnPurchaseFailed(const Product& p, const PurchaseFailureDescription& f) override {
        // The message comes last, so an empty one leaves a space at the end of the line; the
        // expected texts below contain that space.
        heard.push_back("failed " + p.Id + " " + std::string(NameOf(f.Reason)) + " " + f.Message);
    }
};

class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("qor-local-store-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // All stores made in one test use the same pending file, so a later one picks up what an
    // earlier one left. The catalogue holds a single product, which makes any other id unknown.
    std::shared_ptr<LocalStore> MakeStore(std::shared_ptr<ScriptedPurchaseDialog> dialog) {
        LocalStoreSettings settings;
        settings.Catalogue = {{"gems.small", "$0.99"}};
        settings.PendingPurchasesFile = folder / "store-pending.json";
        return std::make_shared<LocalStore>(settings, dialog);
    }

    // The stores are not handed this loop, but their answers arrive while it runs frames, so it
    // has to be there before a store is initialized.
    Tasks::FrameLoop loop;
    std::filesystem::path folder;
};

TEST_F(LocalStoreTest, APaidButUnconfirmedPurchaseIsDeliveredAgainAfterARestartUntilConfirmed) {
    // Nothing is scripted for this dialog, and an unscripted purchase goes through as paid.
    auto dialog = std::make_shared<ScriptedPurchaseDialog>();
    {
        auto store = MakeStore(dialog);
        auto listener = std::make_shared<Listener>();
        store->Initialize({{"gems.small", ProductType::Consumable}}, listener);
        loop.RunFrames(1);
        listener->controller->InitiatePurchase("gems.small");
        loop.RunFrames(3);
        EXPECT_EQ(listener->heard,
                  (std::vector<std::string>{"initialized", "bought gems.small local-1"}));
    }
    auto store = MakeStore(dialog);
    auto listener = std::make_shared<Listener>();
    store->Initialize({{"gems.small", ProductType::Consumable}}, listener);
    // No purchase is started on this second store, so the one heard here comes from the pending
    // file, with its first transaction number.
    loop.RunFrames(2);
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"initialized", "bought gems.small local-1"}));
    Product product = *listener->controller->FindProduct("gems.small");
    // The product is a copy taken from the controller. It is given the transaction number from the
    // purchase event, so that the confirmation names the purchase it closes.
    product.TransactionId = "local-1";
    listener->controller->ConfirmPendingPurchase(product);
    EXPECT_TRUE(store->PendingTransactions().empty());

    auto again = MakeStore(dialog);
    auto third = std::make_shared<Listener>();
    again->Initialize({{"gems.small", ProductType::Consumable}}, third);
    // Two frames were enough to redeliver the purchase above, so hearing only the initialization
    // shows that the confirmation was saved as well.
    loop.RunFrames(2);
    EXPECT_EQ(third->heard, (std::vector<std::string>{"initialized"}));
    third->controller->InitiatePurchase("gems.small");
    loop.RunFrames(3);
    // Transaction numbers carry on across restarts.
    EXPECT_EQ(third->heard.back(), "bought gems.small local-2");
}

TEST_F(LocalStoreTest, AnswersComeOnALaterFrameAndUnknownProductsFail) {
    auto dialog = std::make_shared<ScriptedPurchaseDialog>();
    dialog->Push(PurchaseOutcome::Declined());
    auto store = MakeStore(dialog);
    auto listener = std::make_shared<Listener>();
    // An id missing from the catalogue does not make initialization fail; the product is left out,
    // and one of the two remains.
    store->Initialize(
        {{"gems.small", ProductType::Consumable}, {"gems.unknown", ProductType::Consumable}},
        listener);
    // Initialize must not call the listener before it returns.
    EXPECT_TRUE(listener->heard.empty());
    loop.RunFrames(1);
    EXPECT_EQ(listener->controller->Products().size(), 1u);
    EXPECT_EQ(listener->controller->FindProduct("gems.small")->LocalizedPriceString, "$0.99");
    // Both purchases are started before another frame runs, and neither is answered inside its
    // call: the list still has one line. The failures then arrive in the order of the calls.
    listener->controller->InitiatePurchase("gems.unknown");
    listener->controller->InitiatePurchase("gems.small");
    EXPECT_EQ(listener->heard.size(), 1u);
    loop.RunFrames(3);
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"initialized", "failed gems.unknown ProductUnavailable ",
                                        "failed gems.small PaymentDeclined "}));
}

TEST_F(LocalStoreTest, ADamagedPendingFileIsKeptAsideAndTheStoreStartsWithNone) {
    Services::Files files;
    files.WriteAllTextAtomic(folder / "store-pending.json", "{not json");
    // Capturing starts before the store is made, so the error is caught whether the file is read
    // at construction or during initialization.
    LogCapture capture;
    auto store = MakeStore(std::make_shared<ScriptedPurchaseDialog>());
    auto listener = std::make_shared<Listener>();
    store->Initialize({{"gems.small", ProductType::Consumable}}, listener);
    loop.RunFrames(2);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized"}));
    // The damaged text is kept unchanged beside the original, and the store initializes normally
    // with no purchase to deliver.
    EXPECT_EQ(*files.TryReadAllText(folder / "store-pending.json.corrupt"), "{not json");
    ASSERT_EQ(capture.Messages(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace Qor::Platform::Kits::Store
