/*
 * Forwards two kinds of advertisement events to the analytics service: successful rewarded shows,
 * one subscription per placement, and revenue reported by the provider. Initialize makes the
 * subscriptions and Dispose drops them. A success event carries the placement name plus the
 * parameters given to the show, each converted by ParameterValue, and it is sent whole or not at
 * all.
 */
#include "common/Analytics/AdsAnalyticsListener.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace Qor::Analytics {

using Parameters = Platform::Kits::IAnalyticsService::Parameters;
using Value = Platform::Kits::IAnalyticsService::Value;

AdsAnalyticsListener::AdsAnalyticsListener(
    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService,
    std::vector<std::shared_ptr<Ads::RewardedAdReactiveAsset>> rewardedAds,
    std::shared_ptr<Ads::IRewardedAdProvider> rewardedAdProvider,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree)
    : analyticsService(std::move(analyticsService)),
      rewardedAds(std::move(rewardedAds)),
      rewardedAdProvider(std::move(rewardedAdProvider)),
      isAdFree(std::move(isAdFree)) {
    if (!this->analyticsService) throw Platform::ArgumentNullException("analyticsService");
    // One null asset rejects the whole list, so Initialize can use each entry unchecked. An empty
    // list is valid and leaves revenue reporting alone.
    for (const auto& asset : this->rewardedAds)
        if (!asset) throw Platform::ArgumentNullException("rewardedAds");
    if (!this->rewardedAdProvider) throw Platform::ArgumentNullException("rewardedAdProvider");
    if (!this->isAdFree) throw Platform::ArgumentNullException("isAdFree");
}

AdsAnalyticsListener::~AdsAnalyticsListener() { disposables.Dispose(); }

// The pointer form of any_cast returns null on a mismatch instead of throwing, and it matches the
// exact type without conversion. An std::int32_t of 5 is accepted, while an unsigned 5 falls
// through to nullopt.
std::optional<Value> AdsAnalyticsListener::ParameterValue(const std::any& value) {
    if (const auto* text = std::any_cast<std::string>(&value)) return Value(*text);
    // A string literal stored in std::any arrives as const char*. A null pointer counts as a value
    // that cannot be sent, since building a std::string from it would be undefined.
    if (const auto* text = std::any_cast<const char*>(&value))
        return *text ? std::optional<Value>(Value(std::string(*text))) : std::nullopt;
    if (const auto* number = std::any_cast<std::int32_t>(&value)) return Value(*number);
    if (const auto* number = std::any_cast<std::int64_t>(&value)) return Value(*number);
    if (const auto* number = std::any_cast<float>(&value)) return Value(*number);
    if (const auto* number = std::any_cast<double>(&value)) return Value(*number);
    if (const auto* flag = std::any_cast<bool>(&value)) return Value(*flag);
    if (const auto* date = std::any_cast<Platform::DateTimeOffset>(&value)) return Value(*date);
    return std::nullopt;
}

void AdsAnalyticsListener::Initialize() {
    // Placements are looked up once, here, so they must be bound to their assets before this runs.
    // A second call without Dispose in between would subscribe again and log each success twice.
    for (const auto& asset : rewardedAds) {
        // An asset that holds no placement yet has nothing to report.
        if (!asset->HasValue() || !asset->Value()) continue;
        const std::shared_ptr<Ads::IRewardedAd> ad = asset->Value();
        const std::string name = asset->Name();
        disposables.Add(ad->OnSuccess().Subscribe(
            [this, name](const Ads::IRewardedAd::ParametersPointer& shown) {
                // Read when the show succeeds, not when subscribing, so a change of the flag takes
                // effect from the next success.
                if (isAdFree->Value()) return;
                Parameters parameters;
                parameters.Set(PlacementParameter, name);
                if (shown) {
                    for (const auto& [key, value] : *shown) {
                        // The placement name is already in the set, so a caller's parameter under
                        // that same key is refused rather than overwriting it.
                        if (parameters.Find(key))
                            throw Platform::ArgumentException("The parameter '" + key +
                                                              "' is already set.");
                        std::optional<Value> sent = ParameterValue(value);
                        // Throwing here leaves before LogEvent, so one unsupported value keeps the
                        // entire event from being sent.
                        if (!sent)
                            throw Platform::ArgumentException("The parameter '" + key +
                                                              "' cannot be sent to analytics.");
                        parameters.Set(key, std::move(*sent));
                    }
                }
                analyticsService->LogEvent(RewardedAdSuccessEvent, parameters);
            }));
    }
    disposables.Add(
        rewardedAdProvider->OnRevenuePaid().Subscribe([this](const Ads::RevenuePaidData& revenue) {
            analyticsService->LogAdRevenuePaid(revenue.AdNetwork, revenue.AdUnitId,
                                               revenue.Currency, revenue.Revenue, std::nullopt);
        }));
}

// Clear drops the subscriptions but leaves the container usable, so Initialize can subscribe again
// later; the destructor disposes it for good.
void AdsAnalyticsListener::Dispose() { disposables.Clear(); }

}  // namespace Qor::Analytics
