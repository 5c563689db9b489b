/*
 * Shows the battle pass's levels, rewards, progress and quests, and turns clicks into calls on the
 * pass and quest controllers. A presenter's OnModelChanged fills the fixed parts and subscribes to
 * the controller; most callbacks ignore the value they are sent and read the controller again, so
 * one callback can serve several sources. The arithmetic for bars and levels sits in
 * BattlePassNumbers, apart from the views. Claims follow one order: ask whether it is claimable,
 * claim, then show icons or a pop-up. Callbacks hold presenters weakly, because they can outlive
 * the scene objects.
 */
#include "project/Presentation/BattlePass/BattlePassPresenters.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryItemRange.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Falvenor::BattlePass::Presentation {

namespace {

using Quests::QuestState;

// Nodes that are gone are skipped, so a list may hold dead or unset references.
void SetAllActive(const std::vector<NodeRef>& nodes, bool active) {
    for (const auto& node : nodes)
        if (auto* live = node.Get()) live->SetActive(active);
}

void SetActive(const NodeRef& node, bool active) {
    if (auto* live = node.Get()) live->SetActive(active);
}

// Sets the value without notifying, so code listening to the slider does not take a display update
// for input.
void SetBar(const Platform::Engine::WeakRef<Platform::UI::Slider>& slider, float value) {
    if (auto* live = slider.Get()) live->SetValueWithoutNotify(value);
}

// std::clamp would let a NaN through, so values that are not finite are caught first. Infinity
// also becomes 0, not 1.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

// Lists the levels that get an entry. Index 0 of the requirements is left out, so three
// requirements give levels 1 and 2, and one or none gives an empty list.
std::vector<std::int32_t> LevelsOf(const IBattlePassController& pass) {
    std::vector<std::int32_t> levels;
    const auto count = static_cast<std::int32_t>(pass.Config()->RequiredProgressPerLevel.size());
    levels.reserve(count > 1 ? static_cast<std::size_t>(count - 1) : 0);
    for (std::int32_t level = 1; level < count; ++level) levels.push_back(level);
    return levels;
}

// Rewards are indexed by the level itself, with no shift by one. A track or level outside the
// config gives an empty list, so callers need no range check. The sign is tested before the cast,
// which would turn -1 into a huge index.
std::vector<ItemPointer> RewardItems(const IBattlePassController& pass, std::int32_t track,
                                     std::int32_t level) {
    std::vector<ItemPointer> items;
    const auto& tracks = pass.Config()->Tracks;
    if (track < 0 || static_cast<std::size_t>(track) >= tracks.size()) return items;
    const auto& rewards = tracks[static_cast<std::size_t>(track)].RewardsPerLevel;
    if (level < 0 || static_cast<std::size_t>(level) >= rewards.size()) return items;
    for (const auto& item : rewards[static_cast<std::size_t>(level)])
        items.push_back(Items::SharedItemOf(item));
    return items;
}

std::vector<ItemPointer> ItemsOf(const Items::SerializableInventoryItemCollection& collection) {
    std::vector<ItemPointer> items;
    for (const auto& item : collection) items.push_back(Items::SharedItemOf(item));
    return items;
}

// The accessors are called through a non-const reference, hence the cast; only values are read.
// The result is not capped: 15 of 10 gives 1.5, which SelectQuests uses for sorting. A requirement
// of zero or less gives 0 instead of a division by zero.
float Ratio(const IBattlePassQuestController& quest) {
    auto& self = const_cast<IBattlePassQuestController&>(quest);
    const double required = self.RequiredProgress().Value().ToDouble();
    if (!(required > 0.0)) return 0.0f;
    return static_cast<float>(self.Progress().Value().ToDouble() / required);
}

// Sort key for SelectQuests, lowest first: quests ready to collect, then those still in progress,
// then the rest.
int StateRank(QuestState state) {
    switch (state) {
        case QuestState::Collectible:
            return 0;
        case QuestState::Fulfillable:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

// Holds back points whose icons are still in flight, so the display grows as they land. Only whole
// points count: progress 120 with 20.7 in flight shows 100. A value that is not finite is ignored.
std::int32_t DisplayedProgress(std::int32_t progress, float inFlight) {
    if (!std::isfinite(inFlight)) return progress;
    return progress - static_cast<std::int32_t>(std::trunc(inFlight));
}

// The requirements are running totals in ascending order. With {0, 100, 250} and p = 120, two are
// passed, so the next level is 2, its requirement 250 and the bar (120 - 100) / (250 - 100) =
// 0.13. At 250 all are passed and the result is the maximum. An empty list is the maximum too.
BattlePassNumbers::NextLevel BattlePassNumbers::Next(const std::vector<std::int32_t>& required,
                                                     std::int32_t p) {
    NextLevel next;
    const auto n = static_cast<std::int32_t>(required.size());
    std::int32_t passed = 0;
    while (passed < n && p >= required[static_cast<std::size_t>(passed)]) ++passed;
    // Index of the last requirement met, or -1 when p is below the first; the span then starts
    // from 0.
    const std::int32_t i = passed - 1;
    if (i < n - 1) {
        next.level = i + 1;
        next.requirement = required[static_cast<std::size_t>(i + 1)];
        const std::int32_t from = i >= 0 ? required[static_cast<std::size_t>(i)] : 0;
        const std::int32_t span = next.requirement - from;
        next.bar = span == 0 ? 0.0f
                             : std::min(1.0f, std::max(0.0f, static_cast<float>(p - from) /
                                                                 static_cast<float>(span)));
        return next;
    }
    next.max = true;
    next.bar = 1.0f;
    return next;
}

// Gives numbers relative to the current stretch, unlike Next, whose requirement is a total. With
// {0, 100, 250} and p = 120 the panel reads 20 of 150 towards level 2. From the last requirement
// on it counts towards the repeatable reward: with a step of 50, p = 270 reads 20 of 50.
BattlePassNumbers::Panel BattlePassNumbers::PagePanel(const std::vector<std::int32_t>& required,
                                                      std::int32_t step, std::int32_t p) {
    Panel panel;
    const std::int32_t last = required.empty() ? 0 : required.back();
    if (p >= last) {
        panel.repeatable = true;
        panel.total = step;
        // Without a positive step there is nothing to count towards; returning here also keeps the
        // remainder and the division below from a zero divisor.
        if (step <= 0) {
            panel.current = 0;
            panel.bar = 1.0f;
            return panel;
        }
        // The remainder starts again at each full step whether or not the reward was claimed: p =
        // 300 reads 0 of 50. RepeatableBar, by contrast, takes the claimed count into account.
        panel.current = (p - last) % step;
        panel.bar = static_cast<float>(panel.current) / static_cast<float>(step);
        return panel;
    }
    // Finds the first requirement above p. One exists in a non-empty list, because p is below the
    // last entry here.
    std::size_t i = 0;
    while (i < required.size() && required[i] <= p) ++i;
    const std::int32_t previous = i > 0 ? required[i - 1] : 0;
    panel.current = p - previous;
    panel.total = required[i] - previous;
    panel.bar = panel.total == 0
                    ? 1.0f
                    : Clamp01(static_cast<float>(panel.current) / static_cast<float>(panel.total));
    panel.nextLevel = static_cast<std::int32_t>(i);
    return panel;
}

// Measures progress past the last requirement and past the steps already claimed. With a last
// requirement of 250, a step of 50, one claim and p = 320, 20 of 50 remain counted, so the bar is
// 0.4. A claimable reward shows a full bar whatever the numbers say.
float BattlePassNumbers::RepeatableBar(const std::vector<std::int32_t>& required, std::int32_t step,
                                       std::int32_t claimed, std::int32_t p, bool claimable) {
    if (claimable) return 1.0f;
    if (step <= 0) return 0.0f;
    const std::int32_t last = required.empty() ? 0 : required.back();
    return Clamp01(static_cast<float>(p - last - step * claimed) / static_cast<float>(step));
}

// Fills one level's own stretch: with {0, 100, 250}, level 2 at p = 120 gives 20 / 150. A reached
// level is full and a later one stays empty until p passes the requirement before it, so the bars
// of neighbouring entries join up. Level 1 is measured from 0, not from the first requirement.
float BattlePassNumbers::LevelBar(const std::vector<std::int32_t>& required, std::int32_t level,
                                  std::int32_t r, std::int32_t p) {
    if (r >= level) return 1.0f;
    if (level <= 0 || static_cast<std::size_t>(level) >= required.size()) return 0.0f;
    const std::int32_t previous = level > 1 ? required[static_cast<std::size_t>(level - 1)] : 0;
    const std::int32_t span = required[static_cast<std::size_t>(level)] - previous;
    if (span <= 0) return 1.0f;
    return Clamp01(static_cast<float>(p - previous) / static_cast<float>(span));
}

// --- level entries ---------------------------------------------------------------------------

void BattlePassLevelEntryPresenter::OnModelChanged(const std::int32_t& model) {
    level = model;
    pass = battlePassController ? battlePassController->Value() : nullptr;
    // Level 0 means no level, as real ones start at 1. Both fields are stored before this test,
    // and Refresh and Claim repeat it because they can be called on an entry that stopped here.
    if (level == 0 || !pass) return;
    for (const auto& text : levelTexts)
        if (auto* view = text.Get()) view->Set(level, 0);
    const Platform::Engine::WeakRef<BattlePassLevelEntryPresenter> self(*this);
    // The parameter is generic and unused, so the same callback fits the count and progress
    // observables alike.
    const auto refresh = [self](const auto&) {
        if (auto* entry = self.Get()) entry->Refresh();
    };
    ModelSubscriptions().Add(pass->ClaimedItems().ObserveCountChanged().Subscribe(refresh));
    ModelSubscriptions().Add(pass->UnlockedTracks().ObserveCountChanged().Subscribe(refresh));
    ModelSubscriptions().Add(pass->Progress().Subscribe(refresh));
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto items = RewardItems(*pass, static_cast<std::int32_t>(i), level);
        auto& presenters = tracks[i].RewardPresenters;
        // Items are matched to presenters by position. With three presenters and two items the
        // third is hidden; items beyond the last presenter are not shown.
        for (std::size_t j = 0; j < presenters.size(); ++j) {
            auto* presenter = presenters[j].Get();
            if (presenter == nullptr) continue;
            const bool shown = j < items.size();
            presenter->GetNode().SetActive(shown);
            if (shown) presenter->Model().Set(items[j]);
        }
        if (auto* button = tracks[i].ClaimButton.Get()) {
            const auto track = static_cast<std::int32_t>(i);
            // The track index is copied into the callback, since the loop variable is gone by the
            // time of a click.
            ModelSubscriptions().Add(button->OnClick().Subscribe([self, track](const auto&) {
                if (auto* entry = self.Get()) entry->Claim(track);
            }));
        }
    }
    // Sets the indicators now, without relying on a subscription to deliver a first value.
    Refresh();
}

// Recomputes the whole entry from the controller, so it can be called at any time and in any
// order. The bar uses the real progress, without holding back points in flight.
void BattlePassLevelEntryPresenter::Refresh() {
    if (!pass || level == 0) return;
    const std::int32_t r = pass->ReachedLevel().Value();
    SetAllActive(levelReachedIndicators, r >= level);
    SetAllActive(levelNotReachedIndicators, r < level);
    SetBar(progressToLevelSlider,
           BattlePassNumbers::LevelBar(pass->Config()->RequiredProgressPerLevel, level, r,
                                       pass->Progress().Value()));
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto track = static_cast<std::int32_t>(i);
        const bool claimed = pass->ClaimedItems().Contains({track, level});
        // A reward is locked when its level is not reached or its track is not unlocked: with
        // level 3 reached, level 4 is locked on every track. The claimed state is looked up
        // separately, and claimable needs neither to be true.
        const bool locked = r < level || !pass->UnlockedTracks().Contains(track);
        SetAllActive(tracks[i].claimableIndicators, !claimed && !locked);
        SetAllActive(tracks[i].claimedIndicators, claimed);
        SetAllActive(tracks[i].lockedIndicators, locked);
    }
}

// Claims first and animates second, so a missing icon controller or button costs only the
// animation. The claimable test is made at the click, because the indicators may be older than the
// controller's state. The icons show what ClaimReward returned, not the config's list.
void BattlePassLevelEntryPresenter::Claim(std::int32_t track) {
    if (!pass || level == 0) return;
    if (!pass->GetIsClaimable(track, level).Value()) return;
    const auto granted = pass->ClaimReward(track, level);
    auto* controller = flyingIconsController ? flyingIconsController->Value().get() : nullptr;
    if (controller == nullptr || static_cast<std::size_t>(track) >= tracks.size()) return;
    if (auto* button = tracks[static_cast<std::size_t>(track)].ClaimButton.Get())
        controller->Show(button->GetNode().Position(), ItemsOf(granted));
}

// Shows only the first item of the level's reward on its track. When there is none the presenter's
// model is left as it was.
void BattlePassLevelRewardPresenter::OnModelChanged(const std::int32_t& level) {
    if (level == 0 || !battlePassController || !battlePassController->Value()) return;
    const auto items = RewardItems(*battlePassController->Value(), trackIndex, level);
    if (auto* presenter = rewardPresenter.Get(); presenter != nullptr && !items.empty())
        presenter->Model().Set(items.front());
}

// --- claim all, unlock, offer pop-up ---------------------------------------------------------

void BattlePassPageClaimAllButton::OnModelChanged(const BattlePassPointer& model) {
    pass = model;
    const Platform::Engine::WeakRef<BattlePassPageClaimAllButton> self(*this);
    if (auto* button = claimAllButton.Get())
        ModelSubscriptions().Add(button->OnClick().Subscribe([self](const auto&) {
            if (auto* presenter = self.Get()) presenter->ClaimAll();
        }));
    // Bound only when there is a palette to switch. The palette does not block the click: with
    // nothing to claim, ClaimAll finds no rewards and opens no pop-up.
    if (claimAllButtonColorPaletteSwitcher.applyButtonColorPalette.Get() != nullptr)
        ModelSubscriptions().Add(claimAllButtonColorPaletteSwitcher.SetActive(
            Platform::Rx::Observable<bool>(model->IsAnyRewardClaimable())));
}

// Claims everything claimable and shows it as one pop-up. The two lists are members and are
// emptied first, so an earlier run's rewards do not appear again, even when there is no pass.
void BattlePassPageClaimAllButton::ClaimAll() {
    rewards.clear();
    merged.clear();
    if (!pass) return;
    const auto& config = *pass->Config();
    // One claim takes one step, and several may be due. The loop ends only because claiming makes
    // CanClaimRepeatableReward turn false in the end.
    while (pass->CanClaimRepeatableReward().Value()) {
        pass->ClaimRepeatableReward();
        for (auto& item : ItemsOf(config.RepeatableRewards)) rewards.push_back(std::move(item));
    }
    const auto tracks = static_cast<std::int32_t>(config.Tracks.size());
    // Levels start at 1, as in LevelsOf. The reached level is read again on each turn, so a claim
    // that raises it is taken into account.
    for (std::int32_t t = 0; t < tracks; ++t)
        for (std::int32_t l = 1; l <= pass->ReachedLevel().Value(); ++l) {
            if (!pass->GetIsClaimable(t, l).Value()) continue;
            for (auto& item : RewardItems(*pass, t, l)) rewards.push_back(std::move(item));
            pass->ClaimReward(t, l);
        }
    if (rewards.empty()) return;
    for (const auto& item : rewards) {
        // Rewards with the same id become one entry: 50 and then 30 of an item show as 80. The sum
        // goes into a new item, because the listed pointer may be shared with others and must not
        // change. First appearance decides the order.
        auto same = std::find_if(merged.begin(), merged.end(), [&](const ItemPointer& shown) {
            return shown->UniqueId() == item->UniqueId();
        });
        if (same == merged.end()) {
            merged.push_back(item);
            continue;
        }
        *same = std::make_shared<Items::InventoryItem>(item->UniqueId(), item->UniqueId(),
                                                       (*same)->Amount() + item->Amount());
    }
    // The rewards are already granted here, so a missing pop-up controller only means that nothing
    // is shown.
    if (rewardsPopUpController && rewardsPopUpController->Value())
        Platform::Tasks::Forget(rewardsPopUpController->Value()->Show(merged));
}

void BattlePassUnlockTrackButton::OnModelChanged(const BattlePassPointer& model) {
    const auto& tracks = model->Config()->Tracks;
    if (auto* view = textView.Get(); view != nullptr && trackIndex >= 0 &&
                                     static_cast<std::size_t>(trackIndex) < tracks.size()) {
        const auto& purchase = tracks[static_cast<std::size_t>(trackIndex)].Purchase;
        // A track without a store product shows no price.
        view->Set(
            purchase && purchase->Value() ? purchase->Value()->GetLocalizedPrice() : std::string(),
            0);
    }
    auto* clicked = button.Get();
    if (clicked == nullptr) return;
    // The callback gets copies and a weak pointer instead of the presenter, so it works without it
    // and does not keep the pass alive. A change to the track index or celebration after this
    // point is not seen by this subscription.
    const std::weak_ptr<IBattlePassController> weak = model;
    const std::int32_t track = trackIndex;
    const auto celebration = celebrate;
    ModelSubscriptions().Add(clicked->OnClick().Subscribe([weak, track, celebration](const auto&) {
        // The lambda captures nothing and takes its data as parameters: parameters are copied into
        // the coroutine frame, while captures would die with the lambda object when the click
        // handler returns.
        const auto run = [](std::weak_ptr<IBattlePassController> target, std::int32_t index,
                            std::function<void()> onUnlocked) -> Platform::Tasks::Task<void> {
            // This strong pointer lives in the coroutine frame and keeps the controller alive
            // until the unlock has finished. A track that is already unlocked starts no new
            // attempt.
            auto locked = target.lock();
            if (!locked || locked->UnlockedTracks().Contains(index)) co_return;
            auto unlocking = locked->TryUnlockTrack(index);
            const bool unlocked = co_await std::move(unlocking);
            if (unlocked && onUnlocked) onUnlocked();
        };
        Platform::Tasks::Forget(run(weak, track, celebration));
    }));
}

void PremiumBattlePassOfferPopUpPresenter::OnModelChanged(const BattlePassPointer& model) {
    entries.Fill(LevelsOf(*model));
    // Copied so that the callback does not need the presenter. Unlocking any track, by this pop-up
    // or otherwise, unloads the scene.
    const auto loader = sceneLoader;
    ModelSubscriptions().Add(model->UnlockedTracks().ObserveAdd().Subscribe([loader](const auto&) {
        if (loader && loader->Value()) loader->Value()->Unload();
    }));
}

void PremiumBattlePassOfferPopUpPresenter::OnModelChangedToNull() { entries.Clear(); }

// --- progress displays -----------------------------------------------------------------------

void BattlePassNextLevelProgressPresenter::OnModelChanged(const BattlePassPointer& model) {
    pass = model;
    const Platform::Engine::WeakRef<BattlePassNextLevelProgressPresenter> self(*this);
    // Progress and the points in flight both change the number shown, so both run this callback,
    // and it reads the two afresh. The first draw comes from whichever subscription delivers
    // first.
    const auto update = [self](const auto&) {
        if (auto* presenter = self.Get(); presenter != nullptr && presenter->pass) {
            const float flying = presenter->inFlight ? presenter->inFlight->Value() : 0.0f;
            presenter->Update(DisplayedProgress(presenter->pass->Progress().Value(), flying));
        }
    };
    ModelSubscriptions().Add(model->Progress().Subscribe(update));
    if (inFlight) ModelSubscriptions().Add(inFlight->Subscribe(update));
}

// The text shows totals while the bar shows the current stretch: with {0, 100, 250} and p = 120 it
// reads 120 and 250 beside a bar of 0.13.
void BattlePassNextLevelProgressPresenter::Update(std::int32_t p) {
    const auto next = BattlePassNumbers::Next(pass->Config()->RequiredProgressPerLevel, p);
    SetBar(progressToNextLevelSlider, next.bar);
    auto* text = progressText.Get();
    if (next.max) {
        if (auto* view = nextLevelView.Get()) view->Set(std::string("MAX"), 0);
        if (text != nullptr) text->GetNode().SetActive(false);
        return;
    }
    if (auto* view = nextLevelView.Get()) view->Set(next.level, 0);
    if (text != nullptr) {
        // Turned on again because an earlier call may have hidden it at the maximum, and the
        // displayed progress can fall back when points are in flight.
        text->GetNode().SetActive(true);
        text->Set(p, 0);
        text->Set(next.requirement, 1);
    }
}

void BattlePassPageProgressPresenter::OnModelChanged(const BattlePassPointer& model) {
    pass = model;
    const Platform::Engine::WeakRef<BattlePassPageProgressPresenter> self(*this);
    const auto refresh = [self](const auto&) {
        if (auto* presenter = self.Get()) presenter->Refresh();
    };
    ModelSubscriptions().Add(model->Progress().Subscribe(refresh));
    if (inFlight) ModelSubscriptions().Add(inFlight->Subscribe(refresh));
    Refresh();
}

// The points in flight are taken off before the panel is computed, so the level and the bonus icon
// also change only when the points land.
void BattlePassPageProgressPresenter::Refresh() {
    if (!pass) return;
    const float flying = inFlight ? inFlight->Value() : 0.0f;
    const auto& config = *pass->Config();
    const auto panel = BattlePassNumbers::PagePanel(
        config.RequiredProgressPerLevel, config.RepeatableRewardsRequiredProgress,
        DisplayedProgress(pass->Progress().Value(), flying));
    if (auto* text = nextLevelProgressText.Get()) {
        text->Set(panel.current, 0);
        text->Set(panel.total, 1);
    }
    SetBar(nextLevelProgressSlider, panel.bar);
    if (auto* text = nextLevelText.Get()) {
        // The repeatable stretch has no next level, so the bonus icon takes the place of the level
        // number.
        text->GetNode().SetActive(!panel.repeatable);
        if (!panel.repeatable) text->Set(panel.nextLevel, 0);
    }
    SetActive(nextLevelBonusRewardIcon, panel.repeatable);
}

void BattlePassRepeatableRewardsPresenter::OnModelChanged(const BattlePassPointer& model) {
    pass = model;
    const auto& config = *model->Config();
    if (auto* presenter = rewardPresenter.Get(); presenter != nullptr) {
        // Only the first repeatable reward is displayed here, though a claim shows icons for the
        // whole list.
        const auto items = ItemsOf(config.RepeatableRewards);
        if (!items.empty()) presenter->Model().Set(items.front());
    }
    if (auto* text = requiredProgressText.Get())
        text->Set(config.RepeatableRewardsRequiredProgress, 0);
    const Platform::Engine::WeakRef<BattlePassRepeatableRewardsPresenter> self(*this);
    const auto refresh = [self](const auto&) {
        if (auto* presenter = self.Get()) presenter->Refresh();
    };
    ModelSubscriptions().Add(model->CanClaimRepeatableReward().Subscribe(refresh));
    // The bar moves with progress even while the claimable state stays the same, so both are
    // followed.
    ModelSubscriptions().Add(model->Progress().Subscribe(refresh));
    if (auto* button = claimButton.Get())
        ModelSubscriptions().Add(button->OnClick().Subscribe([self](const auto&) {
            auto* presenter = self.Get();
            if (presenter == nullptr || !presenter->pass) return;
            auto& shown = *presenter->pass;
            // Asked again at the click. One click claims one reward; if another is due, the button
            // has to be pressed again.
            if (!shown.CanClaimRepeatableReward().Value()) return;
            shown.ClaimRepeatableReward();
            auto* icons = presenter->flyingIconsController
                              ? presenter->flyingIconsController->Value().get()
                              : nullptr;
            if (auto* source = presenter->claimButton.Get(); icons != nullptr && source != nullptr)
                icons->Show(source->GetNode().Position(),
                            ItemsOf(shown.Config()->RepeatableRewards));
        }));
}

// Uses the real progress, not the displayed one, so the bar agrees with the claimable indicator.
void BattlePassRepeatableRewardsPresenter::Refresh() {
    if (!pass) return;
    const bool claimable = pass->CanClaimRepeatableReward().Value();
    SetActive(lockedIndicator, !claimable);
    SetActive(claimableIndicator, claimable);
    const auto& config = *pass->Config();
    SetBar(progressSlider,
           BattlePassNumbers::RepeatableBar(
               config.RequiredProgressPerLevel, config.RepeatableRewardsRequiredProgress,
               pass->RepeatableRewardsClaimedCount().Value(), pass->Progress().Value(), claimable));
}

// --- quests ----------------------------------------------------------------------------------

void BattlePassQuestPresenter::OnModelChanged(const QuestPointer& model) {
    // Read once and captured by value, so the text and the points sent after a collect are the
    // same number.
    const std::int32_t points = model->Config()->RewardedBattlePassProgress;
    for (const auto& text : rewardedPointTexts)
        if (auto* view = text.Get()) view->Set(points, 0);
    const std::weak_ptr<IBattlePassQuestController> weak = model;
    if (auto* button = collectButton.Get()) {
        const Platform::Engine::WeakRef<BattlePassQuestPresenter> self(*this);
        ModelSubscriptions().Add(button->OnClick().Subscribe([self, weak, points](const auto&) {
            auto quest = weak.lock();
            if (!quest || quest->State().Value() != QuestState::Collectible) return;
            // Collects before looking at the presenter, so the quest is collected even if the view
            // is gone. Only sending the points from the button's position depends on the view.
            quest->Collect();
            auto* presenter = self.Get();
            if (presenter == nullptr || !presenter->sendPoints) return;
            if (auto* source = presenter->collectButton.Get())
                presenter->sendPoints(source->GetNode().Position(), points);
        }));
    }
    const Platform::Engine::WeakRef<BattlePassQuestPresenter> self(*this);
    // At most one of the three groups is active; any other state hides all of them.
    ModelSubscriptions().Add(model->State().Subscribe([self](QuestState state) {
        auto* presenter = self.Get();
        if (presenter == nullptr) return;
        SetAllActive(presenter->fulfillableStateObjects, state == QuestState::Fulfillable);
        SetAllActive(presenter->collectibleStateObjects, state == QuestState::Collectible);
        SetAllActive(presenter->collectedStateObjects, state == QuestState::Collected);
    }));
    // Either number changes the ratio, so both subscriptions share this callback and both values
    // are read again.
    const auto progress = [self, weak](const auto&) {
        auto* presenter = self.Get();
        auto quest = weak.lock();
        if (presenter == nullptr || !quest) return;
        if (auto* text = presenter->progressText.Get()) {
            text->Set(quest->Progress().Value().ToString(), 0);
            text->Set(quest->RequiredProgress().Value().ToString(), 1);
        }
        SetBar(presenter->progressSlider, Ratio(*quest));
    };
    ModelSubscriptions().Add(model->Progress().Subscribe(progress));
    ModelSubscriptions().Add(model->RequiredProgress().Subscribe(progress));
    if (auto* text = fulfillableConditionDescriptionText.Get())
        text->Set(model->GetFulfillableConditionDescription(), 0);
}

// --- the page --------------------------------------------------------------------------------

std::vector<QuestPointer> BattlePassPagePresenter::SelectQuests(
    const std::vector<QuestPointer>& quests) {
    // Reduces each named group to one quest: its first uncollected one, or its last one when all
    // are collected. For A collected, B collectible and C in progress this leaves B; with all
    // three collected it leaves C. Quests without a group are all kept.
    std::set<std::string> groups;
    std::vector<QuestPointer> first;
    for (const auto& quest : quests) {
        const auto& group = quest->Config()->GroupId;
        if (quest->State().Value() == QuestState::Collected || group.empty()) {
            first.push_back(quest);
            continue;
        }
        if (groups.insert(group).second) first.push_back(quest);
    }
    std::vector<QuestPointer> second;
    // Runs backwards so that the first collected quest met is the group's last. Groups that kept
    // an uncollected quest are already in the set, so their collected ones drop out.
    for (auto it = first.rbegin(); it != first.rend(); ++it) {
        const auto& quest = *it;
        const auto& group = quest->Config()->GroupId;
        if (quest->State().Value() != QuestState::Collected || group.empty()) {
            second.push_back(quest);
            continue;
        }
        if (groups.insert(group).second) second.push_back(quest);
    }
    // Restores the original order, which the stable sort then keeps for quests that tie on
    // everything.
    std::reverse(second.begin(), second.end());
    std::stable_sort(second.begin(), second.end(),
                     [](const QuestPointer& a, const QuestPointer& b) {
                         // Orders by state, then by higher progress ratio, then by higher
                         // ShowOrder. A quest at 8 of 10 thus comes before one at 5 of 10 in the
                         // same state, whatever their ShowOrder.
                         const int rankA = StateRank(a->State().Value());
                         const int rankB = StateRank(b->State().Value());
                         if (rankA != rankB) return rankA < rankB;
                         const float ratioA = Ratio(*a);
                         const float ratioB = Ratio(*b);
                         if (ratioA != ratioB) return ratioA > ratioB;
                         return a->Config()->ShowOrder > b->Config()->ShowOrder;
                     });
    return second;
}

bool BattlePassPagePresenter::AnyCollectible(ResetMode mode) const {
    if (!pass) return false;
    return std::any_of(pass->Quests().begin(), pass->Quests().end(), [mode](const auto& quest) {
        return quest->Config()->Reset == mode && quest->State().Value() == QuestState::Collectible;
    });
}

// Clears first, so without a pass the list ends up empty. Quests are filtered by reset mode before
// the selection, so a group is reduced within one tab only.
void BattlePassPagePresenter::FillQuests(ResetMode mode) {
    questsPresenters.Clear();
    if (!pass) return;
    std::vector<QuestPointer> shown;
    for (const auto& quest : pass->Quests())
        if (quest->Config()->Reset == mode) shown.push_back(quest);
    questsPresenters.Fill(SelectQuests(shown));
}

void BattlePassPagePresenter::SetPalettes(ResetMode shown) {
    const auto apply =
        [this](const Platform::Engine::WeakRef<ColorPalettes::ApplyButtonColorPalette>& target,
               bool active) {
            if (auto* live = target.Get())
                live->Model().Set(active ? activeColorPalette : inactiveColorPalette);
        };
    apply(mainContentButtonColorPalette, shown == ResetMode::BattlePass);
    apply(dailyQuestsButtonColorPalette, shown == ResetMode::Daily);
    apply(weeklyQuestsButtonColorPalette, shown == ResetMode::Weekly);
}

void BattlePassPagePresenter::ShowMainTab() {
    SetActive(mainContent, true);
    SetActive(questContent, false);
    questsPresenters.Clear();
    SetPalettes(ResetMode::BattlePass);
    const Platform::Engine::WeakRef<BattlePassPagePresenter> self(*this);
    // ScrollToLevel reads the sizes of the entries and the content, so it waits a frame after the
    // tab is switched on. The page is passed as a weak parameter and looked up after the wait,
    // since it may have closed or lost its pass.
    const auto scroll =
        [](Platform::Engine::WeakRef<BattlePassPagePresenter> page) -> Platform::Tasks::Task<void> {
        auto frame = Platform::Tasks::NextFrame();
        co_await frame;
        if (auto* live = page.Get(); live != nullptr && live->pass)
            live->ScrollToLevel(live->PointOfInterest());
    };
    Platform::Tasks::Forget(scroll(self));
}

// Picks the lowest level with something to claim on any track, or the reached level when there is
// none. With level 5 reached and rewards open on 3 and 4, the page scrolls to 3.
std::int32_t BattlePassPagePresenter::PointOfInterest() const {
    if (!pass) return 0;
    const std::int32_t reached = pass->ReachedLevel().Value();
    const auto tracks = static_cast<std::int32_t>(pass->Config()->Tracks.size());
    for (std::int32_t level = 1; level <= reached; ++level)
        for (std::int32_t track = 0; track < tracks; ++track)
            if (pass->GetIsClaimable(track, level).Value()) return level;
    return reached;
}

void BattlePassPagePresenter::ScrollToLevel(std::int32_t level) {
    auto* scroll = scrollView.Get();
    auto* group = scrollContentGroup.Get();
    auto* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content == nullptr || group == nullptr) return;
    // Takes the first entry's height for all of them, so the entries need equal heights for the
    // position to be right.
    const auto shown = levelEntryPresenters.FilledActiveComponents();
    const float h =
        shown.empty() ? 0.0f : Platform::UI::RectTransform::Of(shown.front()->GetNode()).Size().y;
    float y = group->GetPadding().top;
    // With a top padding of 10, a height of 100 and a spacing of 20, level 4 starts at 10 + 3 *
    // 120 = 370. Level 0 or 1 stays at the padding.
    if (level > 1) y += static_cast<float>(level - 1) * (h + group->Spacing());
    // The furthest the content can scroll. Content shorter than the viewport gives 0, which also
    // keeps the upper bound of the clamp from falling below the lower one.
    const float range = std::max(0.0f, content->Size().y - scroll->Viewport().Size().y);
    const float target = std::clamp(y - scrollYOffset, 0.0f, range);
    content->SetAnchoredPosition({content->AnchoredPosition().x, target});
}

void BattlePassPagePresenter::ShowQuestTab(ResetMode mode) {
    SetActive(mainContent, false);
    SetActive(questContent, true);
    SetPalettes(mode);
    // Remembered for the quest state subscriptions, which refill the list for this mode.
    currentQuestResetMode = mode;
    FillQuests(mode);
}

void BattlePassPagePresenter::OnModelChanged(const BattlePassPointer& model) {
    // Set before anything else, because AnyCollectible, FillQuests and the subscription callbacks
    // all read it.
    pass = model;
    levelEntryPresenters.Fill(LevelsOf(*model));
    const auto& id = model->Config()->Id;
    if (auto* view = timeUntilInactiveView.Get(); view != nullptr &&
                                                  liveOpsEventActiveControllerCollection &&
                                                  liveOpsEventActiveControllerCollection->Value()) {
        auto& events = liveOpsEventActiveControllerCollection->Value()->EventActiveControllers();
        // The pass's id doubles as the event's key. A pass without a running event leaves the
        // timer untouched.
        if (events.ContainsKey(id)) view->SetTimespan(events.At(id)->GetTimeUntilInActive(), {});
    }
    const Platform::Engine::WeakRef<BattlePassPagePresenter> self(*this);
    ModelSubscriptions().Add(
        model->UnlockedTracks().ObserveCountChanged(true).Subscribe([self](int) {
            auto* page = self.Get();
            if (page == nullptr || !page->pass) return;
            // Track 1 is the one that decides between the locked and unlocked premium content;
            // other tracks do not matter here.
            const bool unlocked = page->pass->UnlockedTracks().Contains(1);
            SetAllActive(page->premiumPassLockedContent, !unlocked);
            SetAllActive(page->premiumPassUnlockedContent, unlocked);
        }));
    if (auto* text = levelText.Get())
        ModelSubscriptions().Add(
            text->Set(Platform::Rx::Observable<std::int32_t>(model->ReachedLevel()), 0));
    // Captures by this and by reference because it is only called within this method. The click
    // callback it creates outlives the method, so that one copies the weak reference.
    const auto onClick = [this, &self](
                             const Platform::Engine::WeakRef<Platform::UI::Button>& button,
                             ResetMode mode) {
        if (auto* live = button.Get())
            ModelSubscriptions().Add(live->OnClick().Subscribe([self, mode](const auto&) {
                auto* page = self.Get();
                if (page == nullptr) return;
                if (mode == ResetMode::BattlePass)
                    page->ShowMainTab();
                else
                    page->ShowQuestTab(mode);
            }));
    };
    onClick(mainContentButton, ResetMode::BattlePass);
    onClick(dailyQuestsButton, ResetMode::Daily);
    onClick(weeklyQuestsButton, ResetMode::Weekly);
    if (isAnyRewardClaimableIndicator.Get() != nullptr)
        ModelSubscriptions().Add(model->IsAnyRewardClaimable().Subscribe([self](bool claimable) {
            if (auto* page = self.Get()) SetActive(page->isAnyRewardClaimableIndicator, claimable);
        }));
    // One quest's new state cannot tell whether another is still collectible, so both indicators
    // are worked out from all quests.
    const auto questsChanged = [self](QuestState) {
        auto* page = self.Get();
        if (page == nullptr) return;
        SetActive(page->isAnyDailyQuestClaimableIndicator, page->AnyCollectible(ResetMode::Daily));
        SetActive(page->isAnyWeeklyQuestClaimableIndicator,
                  page->AnyCollectible(ResetMode::Weekly));
    };
    for (const auto& quest : model->Quests())
        ModelSubscriptions().Add(quest->State().Subscribe(questsChanged));
    if (battlePassQuestResetHandler && battlePassQuestResetHandler->Value()) {
        auto handler = battlePassQuestResetHandler->Value();
        const std::weak_ptr<Qor::BattlePass::IBattlePassQuestResetHandler> weakHandler = handler;
        // Each reset starts the countdown again with the time to the following one. The handler is
        // held weakly, so the subscription does not keep it alive.
        ModelSubscriptions().Add(handler->LastDailyQuestReset().Subscribe(
            [self, weakHandler](const Platform::DateTimeOffset&) {
                auto* page = self.Get();
                auto live = weakHandler.lock();
                if (page == nullptr || !live) return;
                if (auto* view = page->dailyQuestsTimeLeft.Get())
                    view->SetTimespan(live->GetTimeUntilNextDailyQuestReset(), {});
            }));
        ModelSubscriptions().Add(handler->LastWeeklyQuestReset().Subscribe(
            [self, weakHandler](const Platform::DateTimeOffset&) {
                auto* page = self.Get();
                auto live = weakHandler.lock();
                if (page == nullptr || !live) return;
                if (auto* view = page->weeklyQuestsTimeLeft.Get())
                    view->SetTimespan(live->GetTimeUntilNextWeeklyQuestReset(), {});
            }));
    }
    // A state change can alter both the order and the choice within a group, so the list is
    // rebuilt rather than patched. Any mode other than daily is treated as weekly.
    for (const auto& quest : model->Quests())
        ModelSubscriptions().Add(quest->State().Subscribe([self](QuestState) {
            auto* page = self.Get();
            if (page == nullptr) return;
            page->FillQuests(page->currentQuestResetMode == ResetMode::Daily ? ResetMode::Daily
                                                                             : ResetMode::Weekly);
        }));
    // Comes after the subscriptions, so the chosen tab has the last word on what the quest list
    // holds. A claimable level reward wins and opens the main tab; otherwise collectible daily
    // quests go before weekly ones, and with none of these the main tab opens.
    if (!model->IsAnyRewardClaimable().Value() && AnyCollectible(ResetMode::Daily))
        ShowQuestTab(ResetMode::Daily);
    else if (!model->IsAnyRewardClaimable().Value() && AnyCollectible(ResetMode::Weekly))
        ShowQuestTab(ResetMode::Weekly);
    else
        ShowMainTab();
}

// Releases the entries but keeps the pass, unlike the change to no model below.
void BattlePassPagePresenter::OnSceneUnload() {
    levelEntryPresenters.Clear();
    questsPresenters.Clear();
}

void BattlePassPagePresenter::OnModelChangedToNull() {
    // Also stops a scroll still waiting for its frame, which checks the pass before it moves
    // anything.
    pass = nullptr;
    levelEntryPresenters.Clear();
    questsPresenters.Clear();
}

// --- the game page's button ------------------------------------------------------------------

void OpenBattlePassButtonPresenter::OnModelChanged(const BattlePassPointer& model) {
    const std::weak_ptr<IBattlePassController> weak = model;
    const Platform::Engine::WeakRef<OpenBattlePassButtonPresenter> self(*this);
    const auto evaluate = [self, weak](const auto&) {
        auto* presenter = self.Get();
        auto pass = weak.lock();
        // A pass without quests leaves the indicator as it is.
        if (presenter == nullptr || !pass || pass->Quests().empty()) return;
        const bool any =
            pass->IsAnyRewardClaimable().Value() ||
            std::any_of(pass->Quests().begin(), pass->Quests().end(), [](const auto& quest) {
                return quest->State().Value() == QuestState::Collectible;
            });
        SetActive(presenter->notificationIndicator, any);
    };
    // The indicator joins level rewards and quests, so every quest's state and the reward flag run
    // the same evaluation.
    for (const auto& quest : model->Quests())
        ModelSubscriptions().Add(quest->State().Subscribe(evaluate));
    ModelSubscriptions().Add(model->IsAnyRewardClaimable().Subscribe(evaluate));
    if (auto* clicked = button.Get()) {
        const auto loader = sceneLoader;
        ModelSubscriptions().Add(clicked->OnClick().Subscribe([loader](const auto&) {
            if (loader && loader->Value()) loader->Value()->Load(std::nullopt);
        }));
    }
}

void OpenBattlePassButtonActiveHandler::OnEnable() {
    const Platform::Engine::WeakRef<OpenBattlePassButtonActiveHandler> self(*this);
    const auto evaluate = [self](const auto&) {
        if (auto* handler = self.Get()) handler->Evaluate();
    };
    if (battlePassController) disposables.Add(battlePassController->Subscribe(evaluate));
    if (flowCompleted) disposables.Add(flowCompleted->Subscribe(evaluate));
    // Without a controller source no subscription would report on it, so the button's state is
    // settled here; otherwise that is left to the callback.
    if (!battlePassController) Evaluate();
}

void OpenBattlePassButtonActiveHandler::Evaluate() {
    // Ended first, so that the previous event can no longer switch the button while the new state
    // is worked out.
    activeSubscription.Dispose();
    // A missing flow flag counts as completed, so the button is then not held back by it.
    const bool completed = !flowCompleted || flowCompleted->Value();
    const auto pass = battlePassController ? battlePassController->Value() : nullptr;
    auto* collection = liveOpsEventCollectionController
                           ? liveOpsEventCollectionController->Value().get()
                           : nullptr;
    if (completed && pass && collection != nullptr &&
        collection->EventActiveControllers().ContainsKey(pass->Config()->Id)) {
        const auto active = collection->EventActiveControllers().At(pass->Config()->Id);
        // Copied so that the callback switches the button without reaching back into this handler.
        // From here on the event's own active state decides.
        const NodeRef target = battlePassButtonPresenter;
        activeSubscription =
            active->IsActive().Subscribe([target](bool isActive) { SetActive(target, isActive); });
        return;
    }
    // Reached when the flow is not completed, there is no pass, or the pass has no event.
    SetActive(battlePassButtonPresenter, false);
}

// Ends both kinds of subscription, so enabling again does not double them. The button keeps the
// state it had.
void OpenBattlePassButtonActiveHandler::OnDisable() {
    disposables.Clear();
    activeSubscription.Dispose();
}

}  // namespace Qor::Falvenor::BattlePass::Presentation
