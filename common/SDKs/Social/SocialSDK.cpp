/*
 * Starts the social kit and reports purchases to it. RunInternal returns a task that is finished
 * either at once through Complete or later by the kit's callback, which repeats the same steps
 * without using `this`. The purchase listener is independent of that step and calls the kit
 * directly.
 */
#include "common/SDKs/Social/SocialSDK.h"

#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::SDKs::Social {

BootstrapSocialSDK::BootstrapSocialSDK(std::shared_ptr<Platform::Kits::Social::ISocialKit> kit)
    : kit(Platform::NotNull(std::move(kit), "kit")) {}

Platform::Tasks::Task<void> BootstrapSocialSDK::RunInternal(Platform::Tasks::CancellationToken) {
    auto completion = std::make_shared<Platform::Tasks::CompletionSource<void>>();
    // Complete reads this member, so it must be set first. It also keeps the source alive after
    // this method returns, because the callback holds only a weak pointer.
    taskCompletionSource = completion;
    if (kit->IsInitialized()) {
        Complete();
    } else {
        std::weak_ptr<Platform::Tasks::CompletionSource<void>> current = completion;
        std::shared_ptr<Platform::Kits::Social::ISocialKit> social = kit;
        kit->Initialize([social, current] {
            // If the bootstrapper has been destroyed meanwhile, the lock gives null: the app is
            // still activated or the error logged, but no task is completed.
            std::shared_ptr<Platform::Tasks::CompletionSource<void>> source = current.lock();
            if (social->IsInitialized())
                social->ActivateApp();
            else
                Platform::Log::Error("Failed to Initialize the social SDK");
            if (source) source->TrySetResult();
        });
    }
    return completion->Task();
}

void BootstrapSocialSDK::Complete() {
    if (kit->IsInitialized())
        kit->ActivateApp();
    else
        Platform::Log::Error("Failed to Initialize the social SDK");
    taskCompletionSource->TrySetResult();
}

SocialIAPAnalyticsListener::SocialIAPAnalyticsListener(
    std::shared_ptr<Platform::Kits::Social::ISocialKit> kit,
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> iapManager)
    : kit(Platform::NotNull(std::move(kit), "kit")),
      iapManager(Platform::NotNull(std::move(iapManager), "iapManager")) {}

// Ends the subscription before `kit` is released, as the callback holds a bare pointer to it.
SocialIAPAnalyticsListener::~SocialIAPAnalyticsListener() { disposables.Clear(); }

void SocialIAPAnalyticsListener::Initialize() {
    Platform::Kits::Social::ISocialKit* social = kit.get();
    disposables.Add(iapManager->OnPurchaseSuccessful().Subscribe(
        [social](const InAppPurchases::PurchaseSuccess& success) {
            // The restored flag is not passed on, so the kit sees a restored purchase like a new
            // one.
            social->LogPurchase(success.Product.LocalizedPrice, success.Product.IsoCurrencyCode);
        }));
}

void SocialIAPAnalyticsListener::Dispose() { disposables.Clear(); }

}  // namespace Qor::SDKs::Social
