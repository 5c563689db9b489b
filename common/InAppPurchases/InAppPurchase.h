#pragma once
#include <memory>
#include <string>

#include "common/InAppPurchases/IInAppPurchase.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/rx/Disposable.h"

namespace Qor::InAppPurchases {

// One store product. Each kind registers itself with the manager at the end of its constructor
// (RegisterWithManager: the manager tells the kinds apart) and leaves it when destroyed;
// Initialize waits for the manager's first initialised value (at once when it is already
// initialised) and then calls OnInAppPurchaseManagerInitialized once.
class InAppPurchase : public IInAppPurchase, public IInitializable {
public:
    ~InAppPurchase() override;

    const std::string& Id() const override { return id; }
    std::string GetLocalizedPrice() const override;
    void Purchase() override;
    void Initialize() override;

protected:
    // A null manager is an ArgumentNullException "inAppPurchaseManager".
    InAppPurchase(std::string id, std::shared_ptr<InAppPurchaseManager> inAppPurchaseManager);
    virtual void OnInAppPurchaseManagerInitialized() = 0;
    void RegisterWithManager();

    const std::shared_ptr<InAppPurchaseManager>& Manager() const noexcept {
        return inAppPurchaseManager;
    }

private:
    std::shared_ptr<InAppPurchaseManager> inAppPurchaseManager;
    Platform::Rx::Disposable initializationSubscription;
    std::string id;
    bool registered = false;
};

}  // namespace Qor::InAppPurchases
