#pragma once
#include <memory>
#include <optional>

#include "common/Inventory/IInventory.h"
#include "common/Talents/ITalentGachaController.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/IRandom.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Talents {

// The gacha over an inventory. The weighted roll sums the weights in order (as floats), draws r
// from random.Range(0, sum) and takes the first item whose running sum reaches r, so at a tie
// the earlier item wins and all weights 0 always give the first. A gacha without items cannot
// roll: its rolls fail with an InvalidOperationException "No item selected, this should not
// happen." and a paid roll then takes no cost.
//
// CanRollWithAd starts false and, from the first frame update on (checked at every update and
// at every change of the last advertisement roll), tells whether that roll fell on an earlier
// calendar day than today.
class TalentGachaController final : public ITalentGachaController {
public:
    // ArgumentNullException "config", "inventory", "timeProvider" or "random" for a missing one.
    TalentGachaController(std::shared_ptr<const TalentGachaConfig> config,
                          std::shared_ptr<Items::IInventory> inventory,
                          std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                          Platform::DateTimeOffset savedLastAdRollTime,
                          std::shared_ptr<Platform::Services::IRandom> random);
    ~TalentGachaController() override;
    TalentGachaController(const TalentGachaController&) = delete;
    TalentGachaController& operator=(const TalentGachaController&) = delete;

    const TalentGachaConfig& Config() const override { return *config; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanAffordToRoll() override {
        return canAffordToRoll;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanRollWithAd() override {
        return canRollWithAd;
    }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& LastAdRollTime() override {
        return lastAdRollTime;
    }
    Platform::TimeSpan GetTimeUntilNextAdUnlock() const override;
    bool TryRoll(std::optional<TalentGachaConfig::Item>& rolledItem) override;
    Platform::Tasks::Task<std::optional<TalentGachaConfig::Item>> RollWithAd() override;

    // The weighted roll on its own (nothing is paid or added).
    const TalentGachaConfig::Item& GetRandomItem();

private:
    static Platform::Tasks::Task<void> WatchAdAvailability(
        TalentGachaController* self, Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<std::optional<TalentGachaConfig::Item>> RunRollWithAd(
        TalentGachaController* self, std::shared_ptr<Ads::IRewardedAd> ad);
    void UpdateCanRollWithAd();

    std::shared_ptr<const TalentGachaConfig> config;
    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<Platform::Services::IRandom> random;
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> lastAdRollTime;
    Platform::Rx::ReactiveProperty<bool> canAffordToRoll;
    Platform::Rx::ReactiveProperty<bool> canRollWithAd{false};
    Platform::Rx::CompositeDisposable subscriptions;
    Platform::Tasks::CancellationSource watchCancellation;
    bool framePassed = false;
};

}  // namespace Qor::Talents
