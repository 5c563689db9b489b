#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/kits/Store/Store.h"

namespace Qor::Platform::Services {
class JsonLinesFile;
}

namespace Qor::Platform::Kits::Attribution {

// The attribution kit as the game calls it: data-sharing limit, the player's user id,
// initialisation, events with attributes, in-app purchase reports and advertisement revenue
// reports. Nothing is read back but the device's advertising id. Main thread only.
class IAttributionKit {
public:
    using Attributes = IAnalyticsService::Parameters;

    // The kit's predefined names of the login and rating events and of their success attribute.
    static constexpr const char* LoginEventName = "af_login";
    static constexpr const char* RateAppEventName = "af_rate";
    static constexpr const char* SuccessAttributeName = "af_success";

    virtual ~IAttributionKit() = default;
    // Makes the kit's object in the scene; done before Initialize.
    virtual void CreateSceneObject() = 0;
    virtual void SetLimitDataSharing(bool limit) = 0;
    virtual void SetCustomUserId(const std::string& userId) = 0;
    virtual void Initialize() = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void SendEvent(const std::string& name, const Attributes& attributes) = 0;
    // The product is reported by its id and type (never its transaction).
    virtual void SendInAppPurchase(const Store::Product& product,
                                   const std::optional<Attributes>& attributes,
                                   bool isRestored) = 0;
    virtual void SendAdRevenue(const std::string& adNetwork, const std::string& currency,
                               double revenue, const std::string& adUnitId) = 0;
    // The device's advertising id; an exception of the device's service when it has none.
    virtual std::string AdvertisingId() = 0;
};

// The local attribution kit: keeps each call as one text line ("event qor_purchase_failed
// {product: gems.small, reason: UserCancelled}") and, when given a JSON-lines file (the
// analytics file in the window), writes each sent report there too as
// {"kind":"attribution","call":"event","name":"...","attributes":{...}}. The advertising id is
// scripted: empty by default, or a failure with a message.
class RecordingAttributionKit final : public IAttributionKit {
public:
    explicit RecordingAttributionKit(std::shared_ptr<Services::JsonLinesFile> file = nullptr);

    void CreateSceneObject() override;
    void SetLimitDataSharing(bool limit) override;
    void SetCustomUserId(const std::string& userId) override;
    void Initialize() override;
    void SendEvent(const std::string& name) override;
    void SendEvent(const std::string& name, const Attributes& attributes) override;
    void SendInAppPurchase(const Store::Product& product,
                           const std::optional<Attributes>& attributes, bool isRestored) override;
    void SendAdRevenue(const std::string& adNetwork, const std::string& currency, double revenue,
                       const std::string& adUnitId) override;
    std::string AdvertisingId() override;

    // Scripts the advertising id, or its failure (InvalidOperationException with the message).
    std::string advertisingId;
    std::optional<std::string> advertisingIdFailure;
    // When set, every call throws InvalidOperationException with this message before it is kept.
    std::optional<std::string> failure;

    const std::vector<std::string>& Calls() const noexcept { return calls; }

private:
    void Keep(std::string call, const char* kind, const std::string& name,
              const Attributes* attributes);

    std::shared_ptr<Services::JsonLinesFile> file;
    std::vector<std::string> calls;
    bool warned = false;
};

// "{key: value, ...}" of the attributes, values as IAnalyticsService::TextOf gives them.
std::string TextOf(const IAttributionKit::Attributes& attributes);

}  // namespace Qor::Platform::Kits::Attribution
