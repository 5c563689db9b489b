#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kits/Attribution/AttributionKit.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::SDKs::Attribution {

// The one object that talks to the attribution kit: the player's user id, the kit's
// initialisation, events, purchases and advertisement revenue. Every call does nothing while
// IsTestDevice() is true.
//
// Nothing is sent before the player's consent allows data collection (`dataCollectionAllowed`):
// until then the calls are held, in order, at most HeldLimit of them (later ones are dropped,
// so the user id and the initialisation, which come first, are never lost; the first drop logs
// the warning "Attribution: consent not given yet, further reports are dropped"), and sent as
// soon as it allows. Consent withdrawn later holds new calls again.
class AttributionController {
public:
    using Attributes = Platform::Kits::Attribution::IAttributionKit::Attributes;

    static constexpr const char* LOGIN_EVENT =
        Platform::Kits::Attribution::IAttributionKit::LoginEventName;
    static constexpr const char* RATE_APP_EVENT =
        Platform::Kits::Attribution::IAttributionKit::RateAppEventName;
    static constexpr const char* PURCHASE_FAILED_EVENT = "qor_purchase_failed";
    static constexpr const char* SUCCESS_ATTRIBUTE =
        Platform::Kits::Attribution::IAttributionKit::SuccessAttributeName;
    static constexpr bool EVENTS_OFF_FOR_TESTING = true;
    static constexpr std::size_t HeldLimit = 256;

    // A null kit or consent is an ArgumentNullException.
    AttributionController(
        std::shared_ptr<Platform::Kits::Attribution::IAttributionKit> kit,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed);
    ~AttributionController();
    AttributionController(const AttributionController&) = delete;
    AttributionController& operator=(const AttributionController&) = delete;

    void SetAttributionUserId(const std::string& userId);
    // Initialises the kit (after the user id, as the start-up does).
    void InitializeKit();
    void SetDeviceId(std::string id) { deviceId = std::move(id); }
    void SetIsTestDevice(bool isTestDevice) { testDevice = isTestDevice; }
    const std::string& DeviceId() const noexcept { return deviceId; }
    bool IsTestDevice() const noexcept { return testDevice; }

    void SendLoginEvent(bool isSuccess);
    void SendRateAppEvent(bool isSuccess);
    // The event with the attributes, or the name alone when there are none.
    void SendGenericEvent(const std::string& eventName,
                          const std::optional<Attributes>& attributes);
    void SendPurchaseEvent(const Platform::Kits::Store::Product& product, bool isRestored = false);
    void SendPurchaseEvent(const Platform::Kits::Store::Product& product,
                           const Attributes& attributes, bool isRestored);
    // "qor_purchase_failed" with "product" = the product's id and "reason".
    void SendPurchaseFailedEvent(const Platform::Kits::Store::Product& product,
                                 const std::string& reason);
    void SendAdRevenueEvent(const std::string& adNetwork, const std::string& currency,
                            double revenue, const std::string& adUnitId);

    // The calls waiting for consent, and how many were dropped.
    std::size_t HeldCount() const noexcept { return held.size(); }
    std::size_t DroppedCount() const noexcept { return dropped; }

private:
    void Send(std::function<void(Platform::Kits::Attribution::IAttributionKit&)> call);
    void SendHeld();

    std::shared_ptr<Platform::Kits::Attribution::IAttributionKit> kit;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed;
    Platform::Rx::Disposable consentSubscription;
    std::vector<std::function<void(Platform::Kits::Attribution::IAttributionKit&)>> held;
    std::size_t dropped = 0;
    std::string deviceId;
    bool testDevice = false;
};

}  // namespace Qor::SDKs::Attribution
