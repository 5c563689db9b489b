/*
 * Offers a provider that grants each show without an advertisement, and a decorator that picks
 * between it and the real provider by a flag. The decorator keeps its choice in a reactive
 * property: the constructor sets it from the flag's current value, and Initialize keeps it in step
 * with later changes. The streams are built on that property, so a subscriber stays subscribed
 * when the provider changes.
 */
#include "common/Ads/NoAds/NoAdsAdProvider.h"

#include <utility>

#include "common/Ads/NoAds/NoAdsAdProviderDecorator.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"

namespace Qor::Ads {

using Platform::Rx::Observable;

// The placement is reported before the finished task is returned, so subscribers hear of the show
// before the caller has its result.
Platform::Tasks::Task<IRewardedAd::ShowResult> NoAdsAdProvider::ShowRewardedAd(
    const std::string&, const std::string& placement) {
    onAdShown.OnNext(placement);
    return Platform::Tasks::FromResult(IRewardedAd::ShowResult::Success);
}

Observable<RevenuePaidData> NoAdsAdProvider::OnRevenuePaid() {
    // An empty stream completes without a value: no advertisement ran, so there is no revenue to
    // report.
    return Platform::Rx::Empty<RevenuePaidData>();
}

Observable<Platform::TimeSpan> NoAdsAdProvider::OnAdShownDuration() {
    return Platform::Rx::Empty<Platform::TimeSpan>();
}

NoAdsAdProviderDecorator::NoAdsAdProviderDecorator(
    std::shared_ptr<IRewardedAdProvider> decorated,
    std::shared_ptr<NoAdsAdProvider> noAdsAdProvider,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isNoAdsEnabled)
    : decorated(std::move(decorated)),
      noAdsAdProvider(std::move(noAdsAdProvider)),
      isNoAdsEnabled(std::move(isNoAdsEnabled)) {
    if (!this->decorated) throw Platform::ArgumentNullException("decorated");
    if (!this->noAdsAdProvider) throw Platform::ArgumentNullException("noAdsAdProvider");
    if (!this->isNoAdsEnabled) throw Platform::ArgumentNullException("isNoAdsEnabled");
    // Calls made before Initialize already reach the right provider. The cast gives both branches
    // of the conditional the same pointer type.
    currentProvider.Set(this->isNoAdsEnabled->Value()
                            ? std::static_pointer_cast<IRewardedAdProvider>(this->noAdsAdProvider)
                            : this->decorated);
}

void NoAdsAdProviderDecorator::Initialize() {
    // The handler uses this object directly, so the subscription must not outlive it.
    subscription.Set(isNoAdsEnabled->Subscribe([this](const bool enabled) {
        currentProvider.Set(enabled ? std::static_pointer_cast<IRewardedAdProvider>(noAdsAdProvider)
                                    : decorated);
    }));
}

namespace {

// The named stream of whichever provider answers, moving along with the answering provider.
template <class T, class F>
Observable<T> Follow(Platform::Rx::ReactiveProperty<std::shared_ptr<IRewardedAdProvider>>& current,
                     F stream) {
    // Select turns each provider into its stream, and Switch listens to the newest one only. When
    // the flag goes from off to on, the real provider's stream is dropped and later values come
    // from the ad-free one.
    return Platform::Rx::Switch(Platform::Rx::Select(
        Observable<std::shared_ptr<IRewardedAdProvider>>(current),
        [stream](const std::shared_ptr<IRewardedAdProvider>& provider) -> Observable<T> {
            return stream(*provider);
        }));
}

}  // namespace

Observable<RevenuePaidData> NoAdsAdProviderDecorator::OnRevenuePaid() {
    return Follow<RevenuePaidData>(currentProvider,
                                   [](IRewardedAdProvider& p) { return p.OnRevenuePaid(); });
}

Observable<std::string> NoAdsAdProviderDecorator::OnAdShown() {
    return Follow<std::string>(currentProvider,
                               [](IRewardedAdProvider& p) { return p.OnAdShown(); });
}

Observable<Platform::TimeSpan> NoAdsAdProviderDecorator::OnAdShownDuration() {
    return Follow<Platform::TimeSpan>(currentProvider,
                                      [](IRewardedAdProvider& p) { return p.OnAdShownDuration(); });
}

std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>
NoAdsAdProviderDecorator::IsWatchingAd() {
    // Each call builds a new property over the followed stream, so callers get separate objects
    // that show the same state.
    return std::make_shared<Platform::Rx::ReadOnlyReactiveProperty<bool>>(
        Follow<bool>(currentProvider,
                     [](IRewardedAdProvider& p) { return Observable<bool>(p.IsWatchingAd()); }));
}

}  // namespace Qor::Ads
