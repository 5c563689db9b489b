/*
 * Gives out weighted random items, either for a price or after an advertisement. Both ways draw
 * with GetRandomItem and add the reward to the inventory; the paid one finishes within the call,
 * the other is a coroutine that continues when the advertisement ends and then records the time. A
 * second coroutine, started by the constructor, refreshes canRollWithAd at each frame update, and
 * the advertisement roll relies on that flag. Both coroutines work through a plain pointer to the
 * controller.
 */
#include "common/Talents/TalentGachaController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Talents {

using Platform::Tasks::Task;

TalentGachaController::TalentGachaController(
    std::shared_ptr<const TalentGachaConfig> config, std::shared_ptr<Items::IInventory> inventory,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    Platform::DateTimeOffset savedLastAdRollTime,
    std::shared_ptr<Platform::Services::IRandom> random)
    : config(Platform::NotNull(std::move(config), "config")),
      inventory(Platform::NotNull(std::move(inventory), "inventory")),
      timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")),
      random(Platform::NotNull(std::move(random), "random")),
      lastAdRollTime(savedLastAdRollTime),
      canAffordToRoll(this->inventory->CanAfford(this->config->RollCost)) {
    subscriptions.Add(this->inventory->CanAffordAsObservable(this->config->RollCost)
                          .Subscribe([this](const bool& value) { canAffordToRoll.Set(value); }));
    // Until the first frame update the flag stays false, even if this subscription reports the
    // saved time at once.
    subscriptions.Add(lastAdRollTime.Subscribe([this](const Platform::DateTimeOffset&) {
        if (framePassed) UpdateCanRollWithAd();
    }));
    // Started last, when the fields the loop uses are all set.
    Platform::Tasks::Forget(WatchAdAvailability(this, watchCancellation.Token()));
}

TalentGachaController::~TalentGachaController() {
    // The loop holds a plain pointer to this object, so it is told to stop before the fields go
    // away.
    watchCancellation.Cancel();
    subscriptions.Clear();
}

void TalentGachaController::UpdateCanRollWithAd() {
    // Calendar days count, not 24 hours: after a roll at 23:50 the next one is free ten minutes
    // later.
    canRollWithAd.Set(timeProvider->IsOtherDayInPast(lastAdRollTime.Value()));
}

Task<void> TalentGachaController::WatchAdAvailability(TalentGachaController* self,
                                                      Platform::Tasks::CancellationToken token) {
    // Nothing announces midnight, so the day is compared again at every update.
    while (!token.IsCancellationRequested()) {
        Task<void> update =
            Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::Update, token);
        co_await update;
        self->framePassed = true;
        self->UpdateCanRollWithAd();
    }
}

Platform::TimeSpan TalentGachaController::GetTimeUntilNextAdUnlock() const {
    // Follows the stored flag, the same one RollWithAd tests, so the two agree at any moment.
    if (canRollWithAd.Value()) return Platform::TimeSpan::Zero;
    return timeProvider->GetTimeUntilMidnight();
}

const TalentGachaConfig::Item& TalentGachaController::GetRandomItem() {
    const auto& items = config->Items;
    float total = 0;
    for (const auto& item : items) total += item.Weight;
    // With weights 1, 3 and 6 the total is 10; a draw of 3.5 passes the first running sum, 1, and
    // stops at the second, 4. Both loops add the same floats in the same order, so the last
    // running sum equals the total and rounding cannot leave a draw without an item.
    const float r = random->Range(0.0f, total);
    float running = 0;
    for (const auto& item : items) {
        running += item.Weight;
        if (r <= running) return item;
    }
    throw Platform::InvalidOperationException("No item selected, this should not happen.");
}

bool TalentGachaController::TryRoll(std::optional<TalentGachaConfig::Item>& rolledItem) {
    // Cleared first, so a refused roll does not leave the caller with an earlier result.
    rolledItem.reset();
    // A gacha without items cannot roll: it fails before anything is paid.
    if (config->Items.empty())
        throw Platform::InvalidOperationException("No item selected, this should not happen.");
    // The price is taken before the draw; a refusal leaves the inventory's reward and the random
    // source untouched.
    if (!inventory->TryRemove(config->RollCost, std::string_view())) return false;
    const TalentGachaConfig::Item& item = GetRandomItem();
    rolledItem = item;
    inventory->Add(item.Reward, std::string_view());
    return true;
}

Task<std::optional<TalentGachaConfig::Item>> TalentGachaController::RollWithAd() {
    // The advertisement is looked up at the call and handed over as a shared pointer, which the
    // coroutine keeps until the showing ends.
    return RunRollWithAd(this, config->RewardedAd());
}

// The gacha outlives a pending advertisement roll.
Task<std::optional<TalentGachaConfig::Item>> TalentGachaController::RunRollWithAd(
    TalentGachaController* self, std::shared_ptr<Ads::IRewardedAd> ad) {
    if (!self->canRollWithAd.Value())
        throw Platform::InvalidOperationException("Cannot roll with ad at this time.");
    if (!ad) throw Platform::InvalidOperationException("The talent gacha has no rewarded ad.");
    Task<Ads::IRewardedAd::ShowResult> shown = ad->Show();
    const Ads::IRewardedAd::ShowResult result = co_await shown;
    // The last roll time is not touched here, so an advertisement without success does not use up
    // the day's roll.
    if (result != Ads::IRewardedAd::ShowResult::Success) co_return std::nullopt;
    const TalentGachaConfig::Item item = self->GetRandomItem();
    self->inventory->Add(item.Reward, std::string_view());
    // Setting the time makes the constructor's subscription refresh canRollWithAd at once, not at
    // the next frame. The time is read after the showing: one begun at 23:59 and finished at 00:01
    // uses the new day's roll.
    self->lastAdRollTime.Set(self->timeProvider->GetNow());
    co_return item;
}

}  // namespace Qor::Talents
