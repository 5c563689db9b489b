#pragma once
#include <memory>
#include <string>

#include "common/Ads/IRewardedAdProvider.h"
#include "common/Ads/NoAds/NoAdsAdProvider.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/SerialDisposable.h"

namespace Qor::Ads {

// The provider the game binds: it answers through the ad-free provider while the ad-free flag is
// true and through the decorated (mediation) provider while it is false. Each call goes to the
// provider that answers at that moment; a show keeps the provider that started it until it ends.
// Every read of a stream or of IsWatchingAd gives a new one that follows the answering provider's
// and moves over when the flag changes. Initialize follows the flag; Dispose stops following it.
class NoAdsAdProviderDecorator final : public IRewardedAdProvider,
                                       public IInitializable,
                                       public Platform::Rx::IDisposable {
public:
    // Null providers or flag: ArgumentNullException.
    NoAdsAdProviderDecorator(
        std::shared_ptr<IRewardedAdProvider> decorated,
        std::shared_ptr<NoAdsAdProvider> noAdsAdProvider,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isNoAdsEnabled);

    bool IsRewardedAdReady(const std::string& adId) override {
        return Current()->IsRewardedAdReady(adId);
    }
    void LoadRewardedAd(const std::string& adId) override { Current()->LoadRewardedAd(adId); }
    Platform::Tasks::Task<IRewardedAd::ShowResult> ShowRewardedAd(
        const std::string& adId, const std::string& placement) override {
        return Current()->ShowRewardedAd(adId, placement);
    }
    Platform::Rx::Observable<RevenuePaidData> OnRevenuePaid() override;
    Platform::Rx::Observable<std::string> OnAdShown() override;
    Platform::Rx::Observable<Platform::TimeSpan> OnAdShownDuration() override;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> IsWatchingAd() override;

    void Initialize() override;
    void Dispose() override { subscription.Dispose(); }

    // The provider that answers now.
    const std::shared_ptr<IRewardedAdProvider>& Current() const { return currentProvider.Value(); }

private:
    std::shared_ptr<IRewardedAdProvider> decorated;
    std::shared_ptr<NoAdsAdProvider> noAdsAdProvider;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isNoAdsEnabled;
    Platform::Rx::ReactiveProperty<std::shared_ptr<IRewardedAdProvider>> currentProvider;
    Platform::Rx::SerialDisposable subscription;
};

}  // namespace Qor::Ads
