/*
 * Drives the purchase manager and its consumable products through a local store with a scripted
 * dialog, checking results, events, overlay calls and crash reports. Products register with the
 * manager when they are built, so they must exist before it is initialised; a frame later the
 * store has answered and they can be bought. Purchases run one at a time, and the next waits for
 * the one before it. Overlay calls and purchase events go into one shared log, which makes their
 * order testable. A second store, written here, answers within the call and can refuse to start a
 * purchase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/InAppPurchases/BuyIAPButton.h"
#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/tasks/FrameLoop.h"
#include "platform/ui/Label.h"
#include "tests/support/Assertions.h"

namespace Qor::InAppPurchases {
namespace {

using Platform::Kits::Store::LocalStore;
using Platform::Kits::Store::LocalStoreSettings;
using Platform::Kits::Store::PurchaseOutcome;
using Platform::Kits::Store::ScriptedPurchaseDialog;

// Stands in for the loading overlay and writes to the log it is given. The log is borrowed, so it
// must outlive the loader.
class RecordingLoader final : public SceneManagement::ISceneLoader {
public:
    std::vector<std::string>* log;
    explicit RecordingLoader(std::vector<std::string>* log) : log(log) {}
    void Load(std::optional<std::string>) override { log->push_back("overlay on"); }
    void Unload() override { log->push_back("overlay off"); }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    std::shared_ptr<SceneManagement::IScene> scene;
};

// Wires store, manager, two products and listeners together without initialising them, so a test
// can choose what happens before the store is ready. The listeners capture this object's address,
// so it must stay where it was built.
struct Fixture {
    explicit Fixture(LocalStoreSettings settings = Catalogue()) {
        store = std::make_shared<LocalStore>(std::move(settings), dialog);
        manager = std::make_shared<InAppPurchaseManager>(store, crash);
        // Built before the manager is initialised, as registering a product afterwards throws.
        small = std::make_shared<ConsumableInAppPurchase>("gems.small", manager, loader);
        large = std::make_shared<ConsumableInAppPurchase>("gems.large", manager, loader);
        // Success and error lines join the overlay lines in one log, so a single comparison checks
        // both content and order.
        successes = manager->OnPurchaseSuccessful().Subscribe([this](const PurchaseSuccess& s) {
            log.push_back("success " + s.Product.Id + (s.IsRestored ? " restored" : ""));
        });
        errors = manager->OnPurchaseError().Subscribe([this](const PurchaseError& e) {
            log.push_back("error " + e.Product.Id + " " +
                          std::string(Platform::Kits::Store::NameOf(e.Reason)));
        });
    }
    // Static, so it can be the constructor's default argument and a starting point for tests that
    // alter the settings.
    static LocalStoreSettings Catalogue() {
        LocalStoreSettings settings;
        settings.Catalogue = {{"gems.small", "0,99 €"}, {"gems.large", "4,99 €"}};
        return settings;
    }
    void Start() {
        manager->Initialize();
        small->Initialize();
        large->Initialize();
        // The store answers in a frame, not within Initialize; without this one the products would
        // remain unavailable.
        loop.RunFrames(1);
    }

    Platform::Tasks::FrameLoop loop;
    // Declared before the loader, which takes its address, and before the subscriptions, which
    // write to it. Members are destroyed in reverse order, so the log outlives both.
    std::vector<std::string> log;
    Platform::LogCapture capture;
    std::shared_ptr<ScriptedPurchaseDialog> dialog = std::make_shared<ScriptedPurchaseDialog>();
    std::shared_ptr<Platform::Kits::CrashReporting::RecordingCrashReporter> crash =
        std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>();
    std::shared_ptr<LocalStore> store;
    std::shared_ptr<InAppPurchaseManager> manager;
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>(&log);
    std::shared_ptr<ConsumableInAppPurchase> small;
    std::shared_ptr<ConsumableInAppPurchase> large;
    Platform::Rx::Disposable successes;
    Platform::Rx::Disposable errors;
};

TEST(InAppPurchaseManager, ProductsBecomeAvailableAndShowPricesOnceTheStoreAnswers) {
    Fixture f;
    f.manager->Initialize();
    f.small->Initialize();
    // The store has not answered yet, so there is a placeholder text instead of a price.
    EXPECT_EQ(f.small->GetLocalizedPrice(), "Not available");
    EXPECT_FALSE(f.small->IsAvailable().Value());
    f.loop.RunFrames(1);
    EXPECT_TRUE(f.small->IsAvailable().Value());
    EXPECT_EQ(f.small->GetLocalizedPrice(), "0,99 €");
    // A product initialised after the store answered is available at once.
    f.large->Initialize();
    EXPECT_TRUE(f.large->IsAvailable().Value());
    // Registration closes with initialisation, and the constructor itself throws because it
    // registers.
    EXPECT_THROW_MESSAGE(ConsumableInAppPurchase("gems.late", f.manager, f.loader),
                         Platform::InvalidOperationException,
                         "Cannot register IAP after initialization");
}

TEST(InAppPurchaseManager, ASuccessIsAnnouncedBeforeTheWaitingPurchaseResumes) {
    Fixture f;
    f.Start();
    auto purchase = f.small->PurchaseAsync();
    purchase.Completion();
    // Marks the point where the call has returned: the overlay goes on before it, the outcome
    // arrives in later frames.
    f.log.push_back("asked");
    EXPECT_TRUE(f.manager->IsPurchasing());
    f.loop.RunFrames(3);
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_EQ(purchase.Result(), PurchaseResultState::Success);
    // The success line stands before "overlay off", so listeners have heard of the purchase by the
    // time the waiting call goes on and closes the overlay.
    EXPECT_EQ(f.log, (std::vector<std::string>{"overlay on", "asked", "success gems.small",
                                               "overlay off"}));
    EXPECT_FALSE(f.manager->IsPurchasing());
    EXPECT_EQ(f.manager->PendingPurchaseCount(), 0u);
    // The transaction stays open until the game confirms it.
    ASSERT_EQ(f.store->PendingTransactions().size(), 1u);
}

// Both calls open their overlay at once, but the second waits before it reaches the store. The
// dialog is asked for the small pack alone until that purchase is over.
TEST(InAppPurchaseManager, TwoPurchasesInOneFrameRunOneAfterTheOther) {
    Fixture f;
    f.Start();
    auto first = f.small->PurchaseAsync();
    auto second = f.large->PurchaseAsync();
    f.loop.RunFrames(1);
    EXPECT_EQ(f.dialog->AskedProductIds(), (std::vector<std::string>{"gems.small"}));
    f.loop.RunFrames(4);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(f.dialog->AskedProductIds(), (std::vector<std::string>{"gems.small", "gems.large"}));
    // Two "overlay on" lines come first because each purchase loads the overlay before it waits
    // its turn. Each then unloads it after its own success.
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"overlay on", "overlay on", "success gems.small",
                                        "overlay off", "success gems.large", "overlay off"}));
}

TEST(InAppPurchaseManager, ACancelledPurchaseFailsAndLogsOnlyToTheCrashReporter) {
    Fixture f;
    f.Start();
    // Scripts the next answer of the dialog; with nothing pushed it accepts, as the tests above
    // rely on.
    f.dialog->Push(PurchaseOutcome::Cancelled());
    auto purchase = f.small->PurchaseAsync();
    f.loop.RunFrames(3);
    // The task itself succeeds: a failed purchase is reported as a result, not thrown at the
    // caller.
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_EQ(purchase.Result(), PurchaseResultState::Failed);
    EXPECT_EQ(f.crash->Lines(), (std::vector<std::string>{"Purchase failed: UserCancelled"}));
    // Cancelling is the user's choice, so it leaves a line with the crash reporter but no
    // exception in the engine log.
    EXPECT_TRUE(f.capture.Messages(Platform::LogLevel::Exception).empty());
    EXPECT_EQ(f.log, (std::vector<std::string>{"overlay on", "error gems.small UserCancelled",
                                               "overlay off"}));
    EXPECT_FALSE(f.manager->IsPurchasing());
}

TEST(InAppPurchaseManager, AStoreFailureIsAlsoAnExceptionInTheEngineLog) {
    Fixture f;
    f.Start();
    f.dialog->Push(PurchaseOutcome::Failed("BillingResponseCode: NetworkError"));
    auto purchase = f.small->PurchaseAsync();
    f.loop.RunFrames(3);
    EXPECT_EQ(purchase.Result(), PurchaseResultState::Failed);
    // The report names the failure reason, Unknown, and leaves out the message text that the store
    // supplied.
    EXPECT_EQ(f.crash->Lines(), (std::vector<std::string>{"Purchase failed: Unknown"}));
    EXPECT_EQ(f.capture.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{"Purchase failed: Unknown"}));
}

TEST(InAppPurchaseManager, APurchaseBeforeTheStoreIsReadyFailsAtOnceAndHoldsNothing) {
    Fixture f;
    // Nothing has been initialised at this point. The purchase ends within the call, and the
    // overlay is still closed again.
    auto purchase = f.small->PurchaseAsync();
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_EQ(purchase.Result(), PurchaseResultState::Failed);
    EXPECT_FALSE(f.manager->IsPurchasing());
    EXPECT_EQ(f.manager->PendingPurchaseCount(), 0u);
    EXPECT_EQ(f.log, (std::vector<std::string>{"overlay on", "overlay off"}));
    // Later purchases are not blocked.
    f.Start();
    // Would wait behind the failed attempt if that one had left the running flag set or an entry
    // pending.
    auto later = f.small->PurchaseAsync();
    f.loop.RunFrames(3);
    EXPECT_EQ(later.Result(), PurchaseResultState::Success);
}

TEST(InAppPurchaseManager, AnUnmatchedPurchaseIsKeptPendingAndAnUnmatchedFailureIgnored) {
    Fixture f;
    f.Start();
    // Handed straight to the manager, the way a store delivers a transaction nobody asked for in
    // this session.
    Platform::Kits::Store::Product product{"gems.small", {}, "0,99 €", "t-1", {}, 0, {}};
    EXPECT_EQ(f.manager->ProcessPurchase({product}),
              Platform::Kits::Store::ProcessingResult::Pending);
    EXPECT_EQ(
        f.capture.Messages(Platform::LogLevel::Warning),
        (std::vector<std::string>{"A purchase of gems.small (transaction t-1) arrived with no "
                                  "purchase waiting for it; the store keeps it"}));
    // No purchase waits for this product, so there is nothing to fail and the call must return
    // quietly.
    EXPECT_NO_THROW(f.manager->OnPurchaseFailed(
        product, {"gems.small", Platform::Kits::Store::PurchaseFailureReason::UserCancelled, {}}));
    // With a handler that accepts the transaction, the same purchase is completed instead of kept
    // pending.
    f.manager->SetRecoveryHandler(
        [](const Platform::Kits::Store::Product& p) { return p.TransactionId == "t-1"; });
    EXPECT_EQ(f.manager->ProcessPurchase({product}),
              Platform::Kits::Store::ProcessingResult::Complete);
}

// A store whose controller cannot start purchases until told to.
class RefusingStore final : public Platform::Kits::Store::IStore,
                            public Platform::Kits::Store::IStoreController {
public:
    bool refuse = true;
    int started = 0;
    std::weak_ptr<Platform::Kits::Store::IStoreListener> listener;
    std::vector<Platform::Kits::Store::Product> products{{"gems.small", {}, "$1", {}, {}, 0, {}}};
    // Must be set by the test before Initialize, which hands it to the listener as the controller.
    // It is weak because a strong pointer to itself would keep the object alive for good.
    std::weak_ptr<RefusingStore> self;
    void Initialize(std::vector<Platform::Kits::Store::ProductDefinition>,
                    std::weak_ptr<Platform::Kits::Store::IStoreListener> l) override {
        listener = l;
        l.lock()->OnInitialized(self.lock());
    }
    const std::vector<Platform::Kits::Store::Product>& Products() const override {
        return products;
    }
    // Ignores the id and returns the one product there is.
    const Platform::Kits::Store::Product* FindProduct(std::string_view) const override {
        return &products[0];
    }
    void InitiatePurchase(std::string_view) override {
        // Counted before the refusal, so a purchase accepted after one refusal has transaction
        // t-2.
        ++started;
        if (refuse) throw Platform::InvalidOperationException("billing service disconnected");
        // A copy, so the listed product keeps its empty transaction id.
        Platform::Kits::Store::Product bought = products[0];
        bought.TransactionId = "t-" + std::to_string(started);
        // Delivers the purchase before this call returns, so the manager must be ready for the
        // result while it is still starting the purchase.
        listener.lock()->ProcessPurchase({bought});
    }
    void ConfirmPendingPurchase(const Platform::Kits::Store::Product&) override {}
};

// When the store throws on starting, the manager logs the message as an error and turns it into a
// failed result. The flag and the entry must be released on that path too, or the second purchase
// would wait for one that never ends.
TEST(InAppPurchaseManager, APurchaseThatFailsToStartReleasesTheRunningFlagAndItsEntry) {
    Platform::Tasks::FrameLoop loop;
    Platform::LogCapture capture;
    std::vector<std::string> log;
    auto store = std::make_shared<RefusingStore>();
    store->self = store;
    auto manager = std::make_shared<InAppPurchaseManager>(
        store, std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>());
    auto product = std::make_shared<ConsumableInAppPurchase>(
        "gems.small", manager, std::make_shared<RecordingLoader>(&log));
    manager->Initialize();
    product->Initialize();
    auto refused = product->PurchaseAsync();
    ASSERT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_EQ(refused.Result(), PurchaseResultState::Failed);
    EXPECT_FALSE(manager->IsPurchasing());
    EXPECT_EQ(manager->PendingPurchaseCount(), 0u);
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{"billing service disconnected"}));
    EXPECT_EQ(log, (std::vector<std::string>{"overlay on", "overlay off"}));
    store->refuse = false;
    // Completes with no frame run, which shows that nothing from the refused attempt is still in
    // the way.
    auto next = product->PurchaseAsync();
    ASSERT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_EQ(next.Result(), PurchaseResultState::Success);
}

TEST(BuyIAPButton, BuysOnClickIsInteractableWhileAvailableAndShowsThePriceOnce) {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Buy");
    Fixture f;
    auto& node = scene.CreateRoot("Button");
    auto& button = node.AddComponent<Platform::UI::Button>();
    auto& label = node.AddComponent<Platform::UI::Label>();
    auto& price = node.AddComponent<UI::TextView>();
    // Inactive while the button is given its parts, so that enabling finds the control, the
    // product and the price view in place.
    node.SetActive(false);
    auto& buy = node.AddComponent<BuyIAPButton>();
    buy.SetButton(&button);
    buy.SetInAppPurchase(f.small);
    buy.SetPriceView(&price);
    node.SetActive(true);
    EXPECT_FALSE(button.Interactable());
    // The text is read from the label on the same node, through which the price view shows it.
    EXPECT_EQ(label.Text(), "Not available");
    // The store's answer makes the product available, and the button follows without being enabled
    // again.
    f.Start();
    EXPECT_TRUE(button.Interactable());
    button.InvokeClick();
    f.loop.RunFrames(3);
    EXPECT_EQ(f.dialog->AskedCount(), 1);
}

// Pairs a store message with what the crash reporter should hold: plain lines in one list,
// exceptions in the other.
struct InitFailureCase {
    const char* message;
    std::vector<std::string> lines;
    std::vector<std::string> exceptions;
};

class InitializationFailures : public ::testing::TestWithParam<InitFailureCase> {};

TEST_P(InitializationFailures, AreReportedToTheCrashReporterAndLeaveProductsUnavailable) {
    LocalStoreSettings settings = Fixture::Catalogue();
    // The reason is the same in both cases, so the message alone decides how the failure is
    // reported.
    settings.InitializationFailure =
        Platform::Kits::Store::InitializationFailureReason::PurchasingUnavailable;
    settings.InitializationFailureMessage = GetParam().message;
    Fixture f(settings);
    f.Start();
    EXPECT_EQ(f.crash->Lines(), GetParam().lines);
    EXPECT_EQ(f.crash->Exceptions(), GetParam().exceptions);
    EXPECT_FALSE(f.small->IsAvailable().Value());
    EXPECT_EQ(f.small->GetLocalizedPrice(), "Not available");
}

// A message that mentions the network error gives a plain line and no exception. The other gives
// an exception made of the reason followed by the message: "PurchasingUnavailable no billing".
INSTANTIATE_TEST_SUITE_P(
    Messages, InitializationFailures,
    ::testing::Values(
        InitFailureCase{"Error: BillingResponseCode: NetworkError",
                        {"Iap initialization failed due to network error"},
                        {}},
        InitFailureCase{
            "no billing", {}, {"Iap initialization failed: PurchasingUnavailable no billing"}}));

}  // namespace
}  // namespace Qor::InAppPurchases
