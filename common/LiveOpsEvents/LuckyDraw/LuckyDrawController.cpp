/*
 * Runs a draw in which each slot can be won once per cycle, with a price that depends on how many
 * slots are already won. The list of won slots is the source of the rest: a change in it flows
 * through the subscriptions made in the constructor to the spin count, then the next cost, then
 * the notification flag. A spin is a coroutine that charges, rolls a slot by weight, waits for the
 * caller's animation and only then grants. Slot rewards are passed through a processing pipeline
 * when they are read, so they reflect the won slots at that moment. The object must be owned by a
 * shared_ptr, since spins, reward reads and opening the event rely on pointers to itself.
 */
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawController.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::LuckyDraw {

namespace {

// Both checks protect later code: CostFor subtracts 1 from the number of costs, and Spin takes
// front() of the current cost without testing for an empty list.
std::vector<ILuckyDrawController::CostItems> SharedCosts(const LuckyDrawConfig& config) {
    if (config.CostPerSpin.empty())
        throw Platform::ArgumentException("A lucky draw needs at least one cost per spin.",
                                          "config");
    std::vector<ILuckyDrawController::CostItems> costs;
    for (const auto& entry : config.CostPerSpin) {
        if (entry.Items().empty())
            throw Platform::ArgumentException("Every cost per spin of a lucky draw needs an item.",
                                              "config");
        ILuckyDrawController::CostItems items;
        for (const auto& item : entry)
            items.push_back(std::make_shared<const Items::SerializableInventoryItem>(item));
        costs.push_back(std::move(items));
    }
    return costs;
}

// Clamps the spin count to the list, so the last cost repeats for good. With 3 costs, spin counts
// 0, 1, 2 and 5 give entries 0, 1, 2 and 2. The list must not be empty, or size() - 1 would wrap
// around.
const ILuckyDrawController::CostItems& CostFor(
    const std::vector<ILuckyDrawController::CostItems>& costs, std::int32_t spins) {
    const std::size_t last = costs.size() - 1;
    const std::size_t index = spins < 0 ? 0 : static_cast<std::size_t>(spins);
    return costs[std::min(index, last)];
}

// Clears the draw's running flag when the spin ends, however it ends.
class SpinningFlag {
public:
    explicit SpinningFlag(std::weak_ptr<bool> flag) : flag(std::move(flag)) {}
    SpinningFlag(const SpinningFlag&) = delete;
    SpinningFlag& operator=(const SpinningFlag&) = delete;
    ~SpinningFlag() {
        // The lock fails once the draw is gone, so a spin that outlives its draw does not write
        // into freed memory.
        if (const auto alive = flag.lock()) *alive = false;
    }

private:
    std::weak_ptr<bool> flag;
};

}  // namespace

// The initializers depend on the declaration order of the members: nextSpinCost is declared before
// claimedSlots, so it reads the size of the parameter before that vector is moved into the member.
// The spin count comes later and therefore reads the member.
LuckyDrawController::LuckyDrawController(
    std::shared_ptr<const LuckyDrawConfig> config,
    std::shared_ptr<LuckyDrawControllerReactiveAsset> activeLuckyDraw,
    std::vector<std::int32_t> claimedSlots, std::shared_ptr<Items::IInventory> playerInventory,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> startableCondition,
    std::shared_ptr<SceneManagement::ISceneLoader> luckyDrawSceneLoader,
    std::shared_ptr<Platform::Services::IRandom> random)
    : activeLuckyDraw(Platform::NotNull(std::move(activeLuckyDraw), "activeLuckyDraw")),
      playerInventory(Platform::NotNull(std::move(playerInventory), "playerInventory")),
      luckyDrawSceneLoader(
          Platform::NotNull(std::move(luckyDrawSceneLoader), "luckyDrawSceneLoader")),
      config(Platform::NotNull(std::move(config), "config")),
      startableCondition(Platform::NotNull(std::move(startableCondition), "startableCondition")),
      random(Platform::NotNull(std::move(random), "random")),
      costs(SharedCosts(*this->config)),
      nextSpinCost(CostFor(costs, static_cast<std::int32_t>(claimedSlots.size()))),
      claimedSlots(std::move(claimedSlots)),
      rewardsProcessingPipeline(this->random),
      spinsSinceEventStart(this->claimedSlots.Count()) {
    // Evaluates directly as well as through the cost, because a win can use up the last slot while
    // the cost stays on its final entry.
    subscriptions.Add(this->claimedSlots.ObserveCountChanged().Subscribe([this](const int& count) {
        spinsSinceEventStart.Set(count);
        EvaluateNotification();
    }));
    // The properties already hold their starting values, so the first emission is skipped here and
    // in the next two subscriptions; the single evaluation at the end of the constructor covers
    // the start.
    subscriptions.Add(
        Platform::Rx::Skip(spinsSinceEventStart, 1).Subscribe([this](const std::int32_t& spins) {
            nextSpinCost.Set(CostFor(costs, spins));
        }));
    subscriptions.Add(Platform::Rx::Skip(nextSpinCost, 1).Subscribe([this](const CostItems&) {
        EvaluateNotification();
    }));
    subscriptions.Add(
        Platform::Rx::Skip(this->playerInventory->GetItemAmount(NotificationCurrencyId), 1)
            .Subscribe([this](const BigDouble&) { EvaluateNotification(); }));
    subscriptions.Add(rewardsProcessingPipeline.OnUpdated().Subscribe(
        [this](const Platform::Rx::Unit&) { RefreshSlotRewards(); }));
    EvaluateNotification();
}

// The callbacks capture a raw this, and the inventory is shared and can outlive the draw, so they
// have to be disconnected here.
LuckyDrawController::~LuckyDrawController() { subscriptions.Clear(); }

void LuckyDrawController::EvaluateNotification() {
    const bool slotLeft = static_cast<std::size_t>(claimedSlots.Count()) < config->Items.size();
    isNotificationActive.Set(startableCondition->Value() && slotLeft &&
                             playerInventory->CanAfford(nextSpinCost.Value()));
}

void LuckyDrawController::CheckSlot(std::int32_t slot) const {
    // The negative test must come first, since a negative slot cast to size_t would become a huge
    // number.
    if (slot < 0 || static_cast<std::size_t>(slot) >= config->Items.size())
        throw Platform::ArgumentOutOfRangeException(
            "slot",
            "Index was out of range. Must be non-negative and less than the size of the "
            "collection.");
}

bool LuckyDrawController::IsClaimed(std::int32_t slot) const {
    const auto& won = claimedSlots.Items();
    return std::find(won.begin(), won.end(), slot) != won.end();
}

// Expects a slot already checked by the caller. The claimed state is read once, so all items of
// one read agree on it. The shared processingReward is refilled for each item, and its Item is
// collected after the pipeline has run, so a replacement made by a step is what the caller gets.
std::vector<ItemPointer> LuckyDrawController::ProcessRewards(std::int32_t slot) {
    const bool claimed = IsClaimed(slot);
    std::vector<ItemPointer> processed;
    for (const auto& item : config->Items[static_cast<std::size_t>(slot)].Rewards) {
        processingReward.Item = std::make_shared<const Items::SerializableInventoryItem>(item);
        processingReward.IsClaimed = claimed;
        rewardsProcessingPipeline.Process(processingReward);
        processed.push_back(processingReward.Item);
    }
    return processed;
}

// The callback holds the draw weakly, so rewards kept by a caller do not keep the draw alive; read
// after its end, they are empty.
ILuckyDrawController::SlotRewards LuckyDrawController::MakeSlotRewards(std::int32_t slot) {
    return std::make_shared<const LuckyDrawSlotRewards>([self = weak_from_this(), slot] {
        const auto draw = self.lock();
        return draw ? draw->ProcessRewards(slot) : std::vector<ItemPointer>{};
    });
}

Platform::Rx::IReadOnlyReactiveProperty<ILuckyDrawController::SlotRewards>&
LuckyDrawController::GetRewardsForSlot(std::int32_t slot) {
    // Checking before the map is touched matters: operator[] would otherwise leave a null entry
    // for a bad slot, and RefreshSlotRewards dereferences each entry.
    CheckSlot(slot);
    auto& entry = rewardsForSlots[slot];
    if (!entry)
        entry =
            std::make_unique<Platform::Rx::ReactiveProperty<SlotRewards>>(MakeSlotRewards(slot));
    return *entry;
}

// Gives each slot requested so far a new rewards object, so that observers learn that the pipeline
// changed and read again.
void LuckyDrawController::RefreshSlotRewards() {
    for (auto& [slot, rewards] : rewardsForSlots) rewards->Set(MakeSlotRewards(slot));
}

LuckyDrawItemConfig::Rarity LuckyDrawController::GetRarityForSlot(std::int32_t slot) const {
    CheckSlot(slot);
    return config->Items[static_cast<std::size_t>(slot)].ItemRarity;
}

// Not a coroutine itself, so an empty action throws at the call and not through the task. The spin
// gets only a weak pointer and does not extend the life of the draw.
Platform::Tasks::Task<bool> LuckyDrawController::TrySpin(SpinAction spinAction) {
    if (!spinAction) throw Platform::ArgumentNullException("spinAction");
    return Spin(weak_from_this(), std::move(spinAction));
}

Platform::Tasks::Task<bool> LuckyDrawController::Spin(Weak self, SpinAction spinAction) {
    std::int32_t chosen = -1;
    std::shared_ptr<bool> running;
    {
        // The strong pointer lives only in this block, so nothing here keeps the draw alive during
        // the animation.
        const auto draw = self.lock();
        if (!draw || draw->spinning) co_return false;

        const auto& slots = draw->config->Items;
        float total = 0.0f;
        std::optional<std::int32_t> lastWinnable;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const auto slot = static_cast<std::int32_t>(i);
            if (draw->IsClaimed(slot)) continue;
            total += slots[i].Weight;
            if (slots[i].Weight > 0.0f) lastWinnable = slot;
        }
        if (!lastWinnable)
            throw Platform::InvalidOperationException("No lucky draw item was selected.");

        const ItemPointer& price = draw->nextSpinCost.Value().front();
        const BigDouble amount(BigDoubleVexloExtensions::FloorToInt(price->Amount()));
        // The payment comes after the check for a winnable slot and before the roll, so a refusal
        // uses up no random number and leaves the running flag untouched.
        if (!draw->playerInventory->TryRemove(price->UniqueId(), amount, draw->config->Id))
            co_return false;

        const float r = draw->random->Range(0.0f, total);
        float runningSum = 0.0f;
        // With weights 1, 0 and 3 left, the total is 4: a roll below 1 picks slot 0, a roll from 1
        // up to but not including 4 picks slot 2, and slot 1 never raises the sum, so it cannot be
        // picked. A roll of exactly 4 passes every sum and falls to lastWinnable, slot 2.
        for (std::size_t i = 0; i < slots.size() && chosen < 0; ++i) {
            const auto slot = static_cast<std::int32_t>(i);
            if (draw->IsClaimed(slot)) continue;
            runningSum += slots[i].Weight;
            if (r < runningSum) chosen = slot;
        }
        if (chosen < 0) chosen = *lastWinnable;

        draw->spinning = true;
        // An aliasing pointer: it points at the flag but shares ownership of the draw, so a weak
        // pointer made from it expires together with the draw.
        running = std::shared_ptr<bool>(draw, &draw->spinning);
    }
    const SpinningFlag flag{std::weak_ptr<bool>(running)};
    // Without this reset the coroutine would own the draw throughout the animation.
    running.reset();

    Platform::Tasks::Task<void> animation = spinAction(chosen);
    co_await std::move(animation);

    const auto draw = self.lock();
    if (!draw) co_return false;
    // Read before the slot joins the won ones, so the pipeline sees it as not yet claimed.
    const std::vector<ItemPointer> rewards = draw->GetRewardsForSlot(chosen).Value()->Items();
    draw->onSlotClaimed.OnNext(chosen);
    draw->playerInventory->Add(rewards);
    // Comes last, so the notification is evaluated with the rewards already in the inventory. The
    // running flag is still set here, so a handler that calls TrySpin gets false.
    draw->claimedSlots.Add(chosen);
    co_return true;
}

void LuckyDrawController::OnEventRestarted() { claimedSlots.Clear(); }

void LuckyDrawController::OpenEvent() {
    // The holder is set before the load, so that the page can find this draw when it comes up.
    if (const auto holder = activeLuckyDraw.lock()) holder->Set(shared_from_this());
    luckyDrawSceneLoader->Load();
}

}  // namespace Qor::LuckyDraw
