/*
 * Wraps each report in a closure and passes it to Send, which runs it on the kit at once, queues
 * it in `held`, or discards it. SendHeld empties the queue from the front, called by the consent
 * subscription and by Send itself. The public methods only choose the event name and attributes,
 * so the rules on test devices, consent and order sit in Send alone.
 */
#include "common/SDKs/Attribution/AttributionController.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::SDKs::Attribution {

using Platform::Kits::Attribution::IAttributionKit;
using Platform::Kits::Store::Product;

AttributionController::AttributionController(
    std::shared_ptr<IAttributionKit> kit,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed)
    : kit(Platform::NotNull(std::move(kit), "kit")),
      dataCollectionAllowed(
          Platform::NotNull(std::move(dataCollectionAllowed), "dataCollectionAllowed")) {
    // Subscribing in the body means every member, `held` included, exists before the callback can
    // run. The parameter of the same name was moved from above, so this-> is needed to reach the
    // member.
    consentSubscription = this->dataCollectionAllowed->Subscribe([this](const bool& allowed) {
        if (allowed) SendHeld();
    });
}

// The callback captures a bare `this`, and the shared consent property can outlive the controller.
AttributionController::~AttributionController() { consentSubscription.Dispose(); }

void AttributionController::Send(std::function<void(IAttributionKit&)> call) {
    if (testDevice) return;
    // Consent alone is not enough to send directly: if A threw and left A, B in the queue, a new C
    // must wait behind them to keep the order.
    if (dataCollectionAllowed->Value() && held.empty()) {
        call(*kit);
        return;
    }
    if (held.size() >= HeldLimit) {
        // The post-increment tests the old count, so with 256 calls held the 257th logs and the
        // 258th is only counted.
        if (dropped++ == 0)
            Platform::Log::Warning(
                "Attribution: consent not given yet, further reports are dropped");
        return;
    }
    held.push_back(std::move(call));
    // Consent with a non-empty queue means an earlier call threw, so this retries it. If it throws
    // again, the exception reaches the present caller, whose own report is already queued.
    if (dataCollectionAllowed->Value()) SendHeld();
}

void AttributionController::SendHeld() {
    // A call that throws stays first in line for the next chance.
    while (!held.empty() && dataCollectionAllowed->Value()) {
        held.front()(*kit);
        held.erase(held.begin());
    }
}

void AttributionController::SetAttributionUserId(const std::string& userId) {
    // The id is captured by value because the closure may run long after the caller's string is
    // gone.
    Send([userId](IAttributionKit& k) { k.SetCustomUserId(userId); });
}

void AttributionController::InitializeKit() {
    Send([](IAttributionKit& k) { k.Initialize(); });
}

void AttributionController::SendLoginEvent(bool isSuccess) {
    Attributes attributes;
    attributes.Add(SUCCESS_ATTRIBUTE, isSuccess);
    SendGenericEvent(LOGIN_EVENT, attributes);
}

void AttributionController::SendRateAppEvent(bool isSuccess) {
    Attributes attributes;
    attributes.Add(SUCCESS_ATTRIBUTE, isSuccess);
    SendGenericEvent(RATE_APP_EVENT, attributes);
}

void AttributionController::SendGenericEvent(const std::string& eventName,
                                             const std::optional<Attributes>& attributes) {
    // An optional holding an empty Attributes still takes this branch; only nullopt sends the name
    // alone.
    if (attributes)
        Send([eventName, attributes = *attributes](IAttributionKit& k) {
            k.SendEvent(eventName, attributes);
        });
    else
        Send([eventName](IAttributionKit& k) { k.SendEvent(eventName); });
}

void AttributionController::SendPurchaseEvent(const Product& product, bool isRestored) {
    Send([product, isRestored](IAttributionKit& k) {
        k.SendInAppPurchase(product, std::nullopt, isRestored);
    });
}

void AttributionController::SendPurchaseEvent(const Product& product, const Attributes& attributes,
                                              bool isRestored) {
    Send([product, attributes, isRestored](IAttributionKit& k) {
        k.SendInAppPurchase(product, attributes, isRestored);
    });
}

void AttributionController::SendPurchaseFailedEvent(const Product& product,
                                                    const std::string& reason) {
    Attributes attributes;
    attributes.Add("product", product.Id);
    attributes.Add("reason", reason);
    SendGenericEvent(PURCHASE_FAILED_EVENT, attributes);
}

void AttributionController::SendAdRevenueEvent(const std::string& adNetwork,
                                               const std::string& currency, double revenue,
                                               const std::string& adUnitId) {
    Send([adNetwork, currency, revenue, adUnitId](IAttributionKit& k) {
        k.SendAdRevenue(adNetwork, currency, revenue, adUnitId);
    });
}

}  // namespace Qor::SDKs::Attribution
