#pragma once
#include <functional>
#include <memory>
#include <string>

#include "common/Ads/IRewardedAd.h"
#include "common/Ads/IRewardedAdProvider.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Subject.h"

namespace Qor::Ads {

// One placement over the provider's ad unit. Initialize asks the provider to load the unit. Show:
// a unit that is not ready gives Failure at once (running the not-available callback; nothing is
// loaded, nothing emitted); else the provider's show is awaited, a Success emits the call's
// parameters on OnSuccess and runs the success callback, and after either result the next
// advertisement of the unit is asked for. Faults of the provider's readiness or show reach the
// caller (and nothing is reloaded). Make it with std::make_shared. Main thread only.
class RewardedAd final : public IRewardedAd,
                         public IInitializable,
                         public std::enable_shared_from_this<RewardedAd> {
public:
    RewardedAd(std::string adId, std::string name, std::function<void()> onSuccessCallback,
               std::function<void()> onAdNotAvailable,
               std::shared_ptr<IRewardedAdProvider> provider);

    const std::string& Name() const override { return name; }
    const std::string& AdId() const noexcept { return adId; }
    Platform::Tasks::Task<ShowResult> Show() override { return Show(nullptr); }
    Platform::Tasks::Task<ShowResult> Show(ParametersPointer optionalParameters) override;
    Platform::Rx::Observable<ParametersPointer> OnSuccess() override { return onSuccess; }
    void Initialize() override { ReloadImmediate(); }
    void Dispose() override { disposables.Clear(); }

private:
    static Platform::Tasks::Task<ShowResult> ShowWhenReady(std::shared_ptr<RewardedAd> self,
                                                           ParametersPointer parameters);
    void ReloadImmediate() { provider->LoadRewardedAd(adId); }

    std::string name;
    std::string adId;
    Platform::Rx::Subject<ParametersPointer> onSuccess;
    std::function<void()> onAdNotAvailable;
    std::shared_ptr<IRewardedAdProvider> provider;
    std::function<void()> onSuccessCallback;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Ads
