#pragma once
#include <memory>

#include "common/Bootstrap/Bootstrapper.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/kits/Social/SocialKit.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::InAppPurchases {
class InAppPurchaseManager;
}

namespace Qor::SDKs::Social {

// Initialises the social network's kit (at once when it already is) and activates the app. A
// kit that fails to initialise logs the error "Failed to Initialize the social SDK"; the run
// completes either way, so it never fails the start-up.
class BootstrapSocialSDK final : public Qor::Bootstrapping::Bootstrapper {
public:
    // A null kit is an ArgumentNullException.
    explicit BootstrapSocialSDK(std::shared_ptr<Platform::Kits::Social::ISocialKit> kit);

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;

private:
    void Complete();

    std::shared_ptr<Platform::Kits::Social::ISocialKit> kit;
    std::shared_ptr<Platform::Tasks::CompletionSource<void>> taskCompletionSource;
};

// Logs every successful store purchase, restored ones included, to the social network's kit
// with the product's localized price and currency code, from Initialize until Dispose.
class SocialIAPAnalyticsListener final : public IInitializable, public Platform::Rx::IDisposable {
public:
    // A null kit or manager is an ArgumentNullException.
    SocialIAPAnalyticsListener(std::shared_ptr<Platform::Kits::Social::ISocialKit> kit,
                               std::shared_ptr<InAppPurchases::InAppPurchaseManager> iapManager);
    ~SocialIAPAnalyticsListener() override;

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<Platform::Kits::Social::ISocialKit> kit;
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> iapManager;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::SDKs::Social
