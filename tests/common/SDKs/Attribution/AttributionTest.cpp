/*
 * Tests attribution reporting from the controller up to the bootstrap step that wires it into a
 * container. Reports pass from a listener or a direct call to the controller, which forwards them
 * to the recording kit, holds them while consent is false, or discards them on a test device. The
 * kit, the consent property and the controller are shared through the base fixture, and the
 * bootstrap fixture adds a scripted ad provider and a working purchase manager. Purchases need
 * frames of the loop to finish, so a result is examined only after the loop has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Analytics/DataCollectionConsent.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "common/SDKs/Attribution/AttributionController.h"
#include "common/SDKs/Attribution/BootstrapAttribution.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/FrameLoop.h"
#include "tests/common/Ads/AdsTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::SDKs::Attribution {
namespace {

using Lines = std::vector<std::string>;
using Platform::Kits::Attribution::RecordingAttributionKit;
using Platform::Kits::Store::Product;

// Fills in the id alone, which is the one product field the expected lines show. The unnamed
// namespace keeps this helper local to its translation unit, so the same name can be used
// elsewhere.
Product ProductOf(std::string id) {
    Product product;
    product.Id = std::move(id);
    return product;
}

// Satisfies the scene loader that a consumable purchase asks for, without loading anything.
class NoLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override {}
    void Unload() override {}
    // Returns a reference, so the pointer has to be a member; a local one would dangle. It stays
    // null here.
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    std::shared_ptr<SceneManagement::IScene> scene;
};

class AttributionTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingAttributionKit> kit = std::make_shared<RecordingAttributionKit>();
    // The property is kept by the fixture as well as given to the controller, so a test can change
    // consent while the controller is in use.
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> consent =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    std::shared_ptr<AttributionController> controller =
        std::make_shared<AttributionController>(kit, consent);
};

TEST_F(AttributionTest, EachReportReachesTheKitAsThePlayerMadeIt) {
    controller->SetAttributionUserId("u-1");
    controller->InitializeKit();
    controller->SendLoginEvent(true);
    controller->SendRateAppEvent(false);
    controller->SendGenericEvent("tutorial_done", std::nullopt);
    // Without further arguments the line is plain "purchase gems.small"; the next call passes
    // empty parameters and true, which gives "restored {}".
    controller->SendPurchaseEvent(ProductOf("gems.small"));
    controller->SendPurchaseEvent(ProductOf("gems.large"), {}, true);
    controller->SendPurchaseFailedEvent(ProductOf("gems.small"), "UserCancelled");
    controller->SendAdRevenueEvent("local", "USD", 0.25, "unit-1");
    EXPECT_EQ(
        kit->Calls(),
        (Lines{"user id u-1", "initialize", "event af_login {af_success: True}",
               "event af_rate {af_success: False}", "event tutorial_done", "purchase gems.small",
               "purchase gems.large restored {}",
               "event qor_purchase_failed {product: gems.small, reason: UserCancelled}",
               "ad revenue {network: local, currency: USD, revenue: 0.25, ad_unit_id: unit-1}"}));
    EXPECT_STREQ(AttributionController::PURCHASE_FAILED_EVENT, "qor_purchase_failed");
}

TEST_F(AttributionTest, ATestDeviceSendsNothing) {
    // Set before the first report, since it is consulted when reports are made. Consent is true
    // here, so the empty kit is due to this flag alone.
    controller->SetIsTestDevice(true);
    controller->SetAttributionUserId("u-1");
    controller->SendLoginEvent(true);
    controller->SendPurchaseEvent(ProductOf("gems.small"));
    controller->SendAdRevenueEvent("local", "USD", 0.25, "unit-1");
    EXPECT_TRUE(kit->Calls().empty());
    // A test device's reports are discarded and not queued, so they could not go out later.
    EXPECT_EQ(controller->HeldCount(), 0u);
}

TEST_F(AttributionTest, NothingIsSentBeforeConsentAllowsThenEverythingHeldGoesInOrder) {
    consent->Set(false);
    controller->SetAttributionUserId("u-1");
    controller->InitializeKit();
    controller->SendLoginEvent(true);
    EXPECT_TRUE(kit->Calls().empty());
    // The user id and the initialisation are held as well as the event, which makes three. Their
    // order has to survive, because the kit should know the user before it is initialised.
    EXPECT_EQ(controller->HeldCount(), 3u);
    // Setting the property to true sends the held calls at once, with no further call on the
    // controller.
    consent->Set(true);
    EXPECT_EQ(kit->Calls(),
              (Lines{"user id u-1", "initialize", "event af_login {af_success: True}"}));
    consent->Set(false);  // withdrawn: held again
    controller->SendRateAppEvent(true);
    // The size is still the three calls sent earlier; the rate event waits in the queue as its
    // only entry.
    EXPECT_EQ(kit->Calls().size(), 3u);
    EXPECT_EQ(controller->HeldCount(), 1u);
}

TEST_F(AttributionTest, WhileWaitingItHoldsAtMostItsLimitKeepingTheFirstCalls) {
    Platform::LogCapture log;
    consent->Set(false);
    controller->SetAttributionUserId("u-1");
    // With the user id already held, the loop brings the total to HeldLimit + 5 calls. The first
    // HeldLimit are kept and the last 5 are dropped.
    for (std::size_t i = 0; i < AttributionController::HeldLimit + 4; ++i)
        controller->SendGenericEvent("e" + std::to_string(i), std::nullopt);
    EXPECT_EQ(controller->HeldCount(), AttributionController::HeldLimit);
    EXPECT_EQ(controller->DroppedCount(), 5u);
    // Five drops give one warning, so a long wait for consent does not fill the log.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (Lines{"Attribution: consent not given yet, further reports are dropped"}));
    consent->Set(true);
    ASSERT_EQ(kit->Calls().size(), AttributionController::HeldLimit);
    // The oldest calls are the ones kept. Dropping from the front would lose the user id that the
    // later reports belong to.
    EXPECT_EQ(kit->Calls().front(), "user id u-1");
}

// The purchase manager over a local store whose dialog is scripted.
struct Purchases {
    // The members with initialisers, the loop and the dialog among them, exist before this body
    // runs. The store is then built on the dialog, the manager on the store and the purchase on
    // the manager.
    Purchases() {
        Platform::Kits::Store::LocalStoreSettings settings;
        settings.Catalogue = {{"gems.small", "0,99 €"}};
        store = std::make_shared<Platform::Kits::Store::LocalStore>(std::move(settings), dialog);
        manager = std::make_shared<InAppPurchases::InAppPurchaseManager>(
            store, std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>());
        small = std::make_shared<InAppPurchases::ConsumableInAppPurchase>(
            "gems.small", manager, std::make_shared<NoLoader>());
        // The manager is initialised before the purchase that relies on it, and one frame is run
        // before the first purchase is made.
        manager->Initialize();
        small->Initialize();
        loop.RunFrames(1);
    }
    void Buy() {
        auto purchase = small->PurchaseAsync();
        loop.RunFrames(3);
        // A cancelled purchase also passes this check, because cancellation is an outcome of the
        // task and not a failure of it. A failed ASSERT returns from Buy only, so the calling test
        // would continue.
        ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    }

    // Declared first, so it is built before the members below and destroyed after them.
    Platform::Tasks::FrameLoop loop;
    std::shared_ptr<Platform::Kits::Store::ScriptedPurchaseDialog> dialog =
        std::make_shared<Platform::Kits::Store::ScriptedPurchaseDialog>();
    std::shared_ptr<Platform::Kits::Store::LocalStore> store;
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> manager;
    std::shared_ptr<InAppPurchases::ConsumableInAppPurchase> small;
};

TEST_F(AttributionTest, TheListenerReportsPurchasesAndFailuresWithTheReasonsName) {
    Purchases purchases;
    AttributionIAPAnalyticsListener listener(controller, purchases.manager);
    listener.Initialize();
    // One outcome is scripted, and the first purchase uses it up. The second finds none and
    // succeeds. The third succeeds too, but after Dispose, so it adds no line.
    purchases.dialog->Push(Platform::Kits::Store::PurchaseOutcome::Cancelled());
    purchases.Buy();
    purchases.Buy();
    listener.Dispose();
    purchases.Buy();
    EXPECT_EQ(kit->Calls(),
              (Lines{"event qor_purchase_failed {product: gems.small, reason: UserCancelled}",
                     "purchase gems.small"}));
}

TEST_F(AttributionTest, EveryRevenueReportReachesTheKitOnceUntilTheListenerIsDisposed) {
    auto provider = std::make_shared<Ads::Testing::ScriptedProvider>();
    AttributionAdsAnalyticsListener listener(provider, controller);
    listener.Initialize();
    provider->onRevenuePaid.OnNext(Ads::RevenuePaidData("local", "unit-1", "USD", 0.5));
    listener.Dispose();
    // A different amount from the first report, so a line that slipped through after Dispose could
    // be told apart from a repeat of the first.
    provider->onRevenuePaid.OnNext(Ads::RevenuePaidData("local", "unit-1", "USD", 0.25));
    EXPECT_EQ(
        kit->Calls(),
        (Lines{"ad revenue {network: local, currency: USD, revenue: 0.5, ad_unit_id: unit-1}"}));
}

class BootstrapAttributionTest : public AttributionTest {
protected:
    // The container is filled here with what the bootstrapper and the listeners look up. This body
    // runs after all members are initialised, so the container can be used although it is declared
    // further down.
    BootstrapAttributionTest() {
        container->Bind<std::string>(std::string("u-7"), "SDKUserId");
        // The base fixture's property, which starts as true, so reports from the bound controller
        // go straight to the kit.
        container->Bind<Analytics::DataCollectionAllowed>(consent,
                                                          Analytics::DataCollectionAllowedKey);
        container->Bind<InAppPurchases::InAppPurchaseManager>(purchases.manager);
        container->Bind<Ads::IRewardedAdProvider>(provider);
    }

    std::shared_ptr<Ads::Testing::ScriptedProvider> provider =
        std::make_shared<Ads::Testing::ScriptedProvider>();

    Purchases purchases;
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> container =
        std::make_shared<Qor::Bootstrapping::BootstrappingContainer>();
    // The text is the key under which the container holds the user id, not the id itself:
    // "SDKUserId" leads to "u-7".
    std::shared_ptr<BootstrapAttribution> bootstrapper =
        std::make_shared<BootstrapAttribution>("SDKUserId", kit);
};

TEST_F(BootstrapAttributionTest, SetsTheKitUpWithTheUserIdBeforeItsInitialisationAndBindsTheRest) {
    // Has to be set before the run, which reads it and passes it on as the controller's device id.
    kit->advertisingId = "ad-id-1";
    ASSERT_TRUE(bootstrapper->Run(container, {}).IsCompletedSuccessfully());
    EXPECT_EQ(kit->Calls(),
              (Lines{"limit data sharing false", "scene object", "user id u-7", "initialize"}));
    const auto bound = container->Get<AttributionController>();
    EXPECT_EQ(bound->DeviceId(), "ad-id-1");
    // The run binds the listener, and the test starts it by hand before buying.
    container->Get<AttributionIAPAnalyticsListener>()->Initialize();
    purchases.Buy();
    EXPECT_EQ(kit->Calls().back(), "purchase gems.small");
    container->Get<AttributionAdsAnalyticsListener>()->Initialize();
    provider->onRevenuePaid.OnNext(Ads::RevenuePaidData("local", "unit-2", "USD", 0.125));
    EXPECT_EQ(kit->Calls().back(),
              "ad revenue {network: local, currency: USD, revenue: 0.125, ad_unit_id: unit-2}");
}

TEST_F(BootstrapAttributionTest, AMissingAdvertisingIdIsOnlyAWarning) {
    Platform::LogCapture log;
    kit->advertisingIdFailure = "no play services";
    // The run still completes and binds the controller, whose device id is then empty.
    ASSERT_TRUE(bootstrapper->Run(container, {}).IsCompletedSuccessfully());
    EXPECT_EQ(container->Get<AttributionController>()->DeviceId(), "");
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (Lines{"AttributionSDK: Failed to get Android Advertiser ID: no play services"}));
}

TEST_F(BootstrapAttributionTest, ACancelledRunMakesTheSceneObjectButBindsNothing) {
    Platform::Tasks::CancellationSource cancel;
    // Cancelled before the run starts, so the outcome does not depend on timing.
    cancel.Cancel();
    ASSERT_TRUE(bootstrapper->Run(container, cancel.Token()).IsCompletedSuccessfully());
    // These two kit calls come ahead of the point where cancellation takes effect. The run then
    // ends as completed, not as cancelled, so a caller has to look in the container to tell the
    // difference.
    EXPECT_EQ(kit->Calls(), (Lines{"limit data sharing false", "scene object"}));
    EXPECT_FALSE(container->HasValue<AttributionController>());
}

TEST_F(BootstrapAttributionTest, AKitFaultFailsTheRun) {
    kit->failure = "kit down";
    // Run itself must return normally here: the error is kept in the task and thrown by Get. A
    // throw from this line would fail the test.
    Platform::Tasks::Task<void> run = bootstrapper->Run(container, {});
    EXPECT_THROW_MESSAGE(run.Get(), Platform::InvalidOperationException, "kit down");
}

}  // namespace
}  // namespace Qor::SDKs::Attribution
