/*
 * Carries a rewarded show from the readiness check through the provider's awaited result to the
 * success signals and the next load. Show decides synchronously whether a show starts at all, and
 * ShowWhenReady is the coroutine that finishes it.
 */
#include "common/Ads/RewardedAd.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Ads {

using ShowResult = IRewardedAd::ShowResult;

RewardedAd::RewardedAd(std::string adId, std::string name, std::function<void()> onSuccessCallback,
                       std::function<void()> onAdNotAvailable,
                       std::shared_ptr<IRewardedAdProvider> provider)
    : name(std::move(name)),
      adId(std::move(adId)),
      onAdNotAvailable(std::move(onAdNotAvailable)),
      provider(std::move(provider)),
      onSuccessCallback(std::move(onSuccessCallback)) {
    if (!this->provider) throw Platform::ArgumentNullException("provider");
}

Platform::Tasks::Task<ShowResult> RewardedAd::Show(ParametersPointer optionalParameters) {
    if (!provider->IsRewardedAdReady(adId)) {
        if (onAdNotAvailable) onAdNotAvailable();
        return Platform::Tasks::FromResult(ShowResult::Failure);
    }
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the placement.
    // The coroutine's copy keeps the placement alive across the wait.
    return ShowWhenReady(shared_from_this(), std::move(optionalParameters));
}

Platform::Tasks::Task<ShowResult> RewardedAd::ShowWhenReady(std::shared_ptr<RewardedAd> self,
                                                            ParametersPointer parameters) {
    Platform::Tasks::Task<ShowResult> shown =
        self->provider->ShowRewardedAd(self->adId, self->name);
    const ShowResult result = co_await shown;
    if (result == ShowResult::Success) {
        self->onSuccess.OnNext(parameters);
        if (self->onSuccessCallback) self->onSuccessCallback();
    }
    // Runs after a failed show too, but an exception from the success callback leaves the
    // coroutine before this point.
    self->ReloadImmediate();
    co_return result;
}

}  // namespace Qor::Ads
