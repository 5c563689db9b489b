/*
 * Drives the attribution analytics service through a real controller and compares the text lines
 * that a recording kit collects. A call on the service goes to the controller and from there to
 * the kit, and consent is true from the start, so nothing is held back on the way. The tests cover
 * the translation of events, the inputs that are refused before the kit hears of them, and the
 * watching of a changing value.
 */
#include "common/SDKs/Attribution/AttributionAnalyticsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/support/Assertions.h"

namespace Qor::SDKs::Attribution {
namespace {

using Lines = std::vector<std::string>;
using Parameters = Platform::Kits::IAnalyticsService::Parameters;

Platform::Kits::Store::Product ProductOf(std::string id) {
    Platform::Kits::Store::Product product;
    product.Id = std::move(id);
    return product;
}

class AttributionSink : public ::testing::Test {
protected:
    // The order of these three members matters: the controller is built from the kit and the sink
    // from the controller, and members are initialised in the order of their declaration.
    std::shared_ptr<Platform::Kits::Attribution::RecordingAttributionKit> kit =
        std::make_shared<Platform::Kits::Attribution::RecordingAttributionKit>();
    std::shared_ptr<AttributionController> controller = std::make_shared<AttributionController>(
        kit, std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true));
    AttributionAnalyticsService sink{controller};
};

TEST_F(AttributionSink, SendsEventsLoginPurchasesAndRevenueThroughTheController) {
    // This one call yields two lines, the user id and then the login event.
    sink.SetEnabled("u-1");
    sink.LogEvent("level_done");
    sink.LogEvent("level_done", "level", std::int32_t{3});
    Parameters reason;
    reason.Add("reason", std::string("PaymentDeclined"));
    // The reason is looked up in the parameters under the key "reason" and becomes part of the
    // failure event.
    sink.LogPurchaseFailedEvent(ProductOf("gems.small"), reason, false);
    sink.LogPurchaseSuccessEvent(ProductOf("gems.small"), {}, true);
    sink.LogRateAppEvent(true);
    sink.LogAdRevenuePaid("local", "unit-1", "USD", 0.5, std::nullopt);
    EXPECT_EQ(
        kit->Calls(),
        (Lines{"user id u-1", "event af_login {af_success: True}", "event level_done",
               "event level_done {level: 3}",
               "event qor_purchase_failed {product: gems.small, reason: PaymentDeclined}",
               "purchase gems.small restored {}", "event af_rate {af_success: True}",
               "ad revenue {network: local, currency: USD, revenue: 0.5, ad_unit_id: unit-1}"}));
}

TEST_F(AttributionSink, RefusesRevenueWithAdditionalParametersAndAFailureWithoutAReason) {
    Parameters extra;
    extra.Add("placement", std::string("p"));
    EXPECT_THROW_MESSAGE(
        sink.LogAdRevenuePaid("local", "unit-1", "USD", 0.5, extra),
        Platform::InvalidOperationException,
        "Attribution does not support additional parameters for Ad Revenue Paid event.");
    EXPECT_THROW(sink.LogPurchaseFailedEvent(ProductOf("gems.small"), {}, false),
                 Platform::KeyNotFoundException);
    // Both refusals come before anything is sent, so no half-finished report is left in the kit.
    EXPECT_TRUE(kit->Calls().empty());
}

TEST_F(AttributionSink, AChangeWatchReportsEveryValueButTheFirstOfEachPair) {
    Platform::Rx::ReactiveProperty<std::int32_t> gems(3);
    Platform::Rx::Disposable watch = sink.LogChangeEvents("gems", "amount", gems);
    // The value 3 that is present when the watch starts is not reported; the change to 4 gives the
    // single event.
    gems.Set(4);
    EXPECT_EQ(kit->Calls(), (Lines{"event gems {amount: 4}"}));
}

}  // namespace
}  // namespace Qor::SDKs::Attribution
