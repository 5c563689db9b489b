/*
 * Drives the lucky draw page: its slots, the list of chances, the spin animation and the button
 * that opens the event. A click on the spin button runs Spin, which hands the draw controller an
 * action; the controller calls it with a slot, and Animate walks a highlight over the unwon slots
 * before celebrating that one. isSpinning is raised for the length of the animation and holds back
 * closing, further spins and the chances pop-up. Callbacks and coroutines hold the page weakly and
 * look it up again after each wait, since it may be gone by then.
 */
#include "project/Presentation/LuckyDraw/LuckyDrawPresenters.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/services/SeededRandom.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Falvenor::LuckyDraw::Presentation {

namespace {

void SetActive(const NodeRef& node, bool active) {
    if (auto* live = node.Get()) live->SetActive(active);
}

bool IsWon(Qor::LuckyDraw::ILuckyDrawController& draw, std::int32_t slot) {
    return draw.ClaimedSlots().Contains(slot);
}

// Null when the slot has no rewards or an empty list; callers must check. Further items of a slot
// are not looked at.
ItemPointer FirstReward(Qor::LuckyDraw::ILuckyDrawController& draw, std::int32_t slot) {
    const auto& rewards = draw.GetRewardsForSlot(slot).Value();
    if (!rewards) return nullptr;
    const auto items = rewards->Items();
    return items.empty() ? nullptr : items.front();
}

// The out-back easing of a scale: overshoots a little before settling.
float OutBack(float t) {
    // OutBack(0) is 0 and OutBack(1) is 1, but OutBack(0.5) is about 1.088, so a scale going from
    // 1 to 1.2 already stands near 1.218 halfway.
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

// Shares the chance among the slots that can still be drawn: weights 1, 3 and 4 with the last slot
// won give a total of 4, so the entries are 0.75, 0.25 and 0. Won slots and those without a
// positive weight stay in the list at 0.
std::vector<ProbabilityPointer> LuckyDrawProbabilities(Qor::LuckyDraw::ILuckyDrawController& draw) {
    const auto& slots = draw.Config().Items;
    float total = 0.0f;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!IsWon(draw, static_cast<std::int32_t>(i)) && slots[i].Weight > 0.0f)
            total += slots[i].Weight;
    std::vector<ProbabilityPointer> shown;
    shown.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto slot = static_cast<std::int32_t>(i);
        auto entry = std::make_shared<LuckyDrawProbability>();
        entry->item = FirstReward(draw, slot);
        // With nothing left to draw the total is 0, and this test also prevents the division by
        // it.
        const bool drawable = !IsWon(draw, slot) && slots[i].Weight > 0.0f && total > 0.0f;
        entry->probability = drawable ? slots[i].Weight / total : 0.0f;
        entry->rarity = draw.GetRarityForSlot(slot);
        shown.push_back(std::move(entry));
    }
    // Stable, so slots with equal chances keep the board's order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->probability > b->probability; });
    return shown;
}

// --- one slot --------------------------------------------------------------------------------

void LuckyDrawItemEntryPresenter::OnCreate() {
    // The images are switched off directly and not through SetHighlightEnabled, so this start
    // state does not count in highlightChanges.
    ReactiveAssetReferenceComponent::OnCreate();
    for (const auto& image : highlightImage)
        if (auto* live = image.Get()) live->GetNode().SetActive(false);
    highlighted = false;
}

void LuckyDrawItemEntryPresenter::OnModelChanged(const DrawPointer& model) {
    // A board with fewer slots than the page has entries leaves the extra entries empty.
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= model->Config().Items.size())
        return;
    // The callback keeps neither the entry nor the draw alive; it acts only if both still exist.
    const Platform::Engine::WeakRef<LuckyDrawItemEntryPresenter> self(*this);
    const std::weak_ptr<Qor::LuckyDraw::ILuckyDrawController> weak = model;
    ModelSubscriptions().Add(
        model->ClaimedSlots().ObserveCountChanged(true).Subscribe([self, weak](int) {
            auto* entry = self.Get();
            auto draw = weak.lock();
            if (entry != nullptr && draw) entry->SetIsClaimed(IsWon(*draw, entry->slotIndex));
        }));
    // Rewards are read once per model, while the claimed state above follows every change of the
    // count.
    const auto& rewards = model->GetRewardsForSlot(slotIndex).Value();
    PresentRewards(rewards ? rewards->Items() : std::vector<ItemPointer>{});
}

// Shows the first item only. The button, info label and icon scale are reset before the empty
// check, so a slot without rewards gets those resets too but keeps its earlier label, colours and
// activeAmount.
void LuckyDrawItemEntryPresenter::PresentRewards(const std::vector<ItemPointer>& items) {
    if (auto* live = button.Get()) live->SetInteractable(false);
    SetActive(infoLabel, false);
    if (auto* image = icon.Get()) image->GetNode().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (items.empty() || !items.front()) return;
    const auto& item = *items.front();
    if (presentationProvider) {
        const auto& config = presentationProvider->GetConfig(item.TypeId());
        if (auto* image = outlineImage.Get()) image->SetColor(config.PrimaryPresentationColor());
        if (auto* image = baseImage.Get()) image->SetColor(config.SecondaryPresentationColor());
        if (auto* image = icon.Get()) {
            presentationProvider->Present(item.TypeId(), *image);
            // An item drawn without a sprite shows as a disc of its colour.
            if (!config.Sprite()) image->SetColor(config.PrimaryPresentationColor());
        }
        // An amount of exactly 1 shows the item's name, other amounts show the number. Without a
        // provider there is no name to use, so the branch below always shows the number.
        if (auto* text = label.Get()) {
            if (item.Amount() == BigDouble(1.0))
                text->Set(config.Singular(), 0);
            else
                text->Set(item.Amount().ToString(), 0);
        }
    } else if (auto* text = label.Get()) {
        text->Set(item.Amount().ToString(), 0);
    }
    activeAmount = static_cast<std::int32_t>(std::floor(item.Amount().ToDouble()));
}

// The nodes in disableOnClaimed are the overlay's opposite: visible until the slot is claimed, and
// back again if it is shown as unclaimed.
void LuckyDrawItemEntryPresenter::SetIsClaimed(bool claimed) {
    claimedShown = claimed;
    SetActive(claimedOverlay, claimed);
    for (const auto& node : disableOnClaimed) SetActive(node, !claimed);
}

// highlightChanges counts real switches only; repeating the current state adds nothing.
// sortingRaise moves only when updateSorting is set, so the walk over the slots leaves it alone,
// and the won slot can lose its highlight yet stay raised until its scaling ends.
void LuckyDrawItemEntryPresenter::SetHighlightEnabled(bool enabled, bool updateSorting) {
    if (enabled != highlighted) ++highlightChanges;
    highlighted = enabled;
    for (const auto& image : highlightImage)
        if (auto* live = image.Get()) live->GetNode().SetActive(enabled);
    if (updateSorting) sortingRaise = enabled ? highlightedLayerIncrease : 0;
}

void LuckyDrawItemEntryPresenter::SetScale(float scale) {
    GetNode().SetLocalScale({scale, scale, 1.0f});
}

// Starts or restarts a push that OnUpdate plays out. A restart keeps the old rest position; taking
// the current one in mid-swing would leave the slot displaced for good.
void LuckyDrawItemEntryPresenter::Punch(Platform::Vector3 direction, float strength,
                                        float duration) {
    // A punch starts from where the slot stands now (or, during one, where it rests).
    if (punchLeft <= 0.0f) rest = GetNode().LocalPosition();
    punchDirection = direction;
    punchStrength = strength;
    // OnUpdate divides by the duration, so it must stay above zero.
    punchDuration = std::max(duration, 0.0001f);
    punchLeft = punchDuration;
}

void LuckyDrawItemEntryPresenter::OnUpdate() {
    if (punchLeft <= 0.0f) return;
    punchLeft = std::max(0.0f, punchLeft - GetEngine().GetClock().DeltaTime());
    // t runs from 0 to 1. Halfway the swing is sin(90 degrees) * 0.5 = 0.5, so a strength of 20
    // moves the slot by 10. In the last frame punchLeft is clamped to 0, t is 1 and the factor (1
    // - t) puts the slot exactly at rest.
    const float t = 1.0f - punchLeft / punchDuration;
    // Out along the direction and back, settling at rest.
    const float swing = std::sin(t * 3.14159265f) * (1.0f - t);
    GetNode().SetLocalPosition(rest + punchDirection * (punchStrength * swing));
}

// --- probabilities ---------------------------------------------------------------------------

std::string LuckyDrawItemProbabilityPresenter::PercentText(float probability) {
    // Rounds to whole percents, halves away from zero: 0.125 gives "13 %". A small chance such as
    // 0.004 reads "0 %", although its label is still shown.
    const double percent = std::round(static_cast<double>(probability) * 100.0);
    return std::to_string(static_cast<long long>(percent)) + " %";
}

void LuckyDrawItemProbabilityPresenter::OnModelChanged(const ProbabilityPointer& model) {
    if (!model || !model->item) return;
    if (auto* image = icon.Get()) image->GetNode().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Exactly 0 is what LuckyDrawProbabilities gives a slot that cannot be drawn, so the overlay
    // covers won slots and those without weight alike.
    SetActive(claimedOverlay, model->probability == 0.0f);
    if (auto* text = probabilityLabel.Get()) {
        text->GetNode().SetActive(model->probability > 0.0f);
        text->Set(PercentText(model->probability), 0);
    }
    const auto& item = *model->item;
    if (auto* text = amountLabel.Get()) text->Set(item.Amount().ToString(), 0);
    if (!inventoryItemPresentationProvider) return;
    const auto& config = inventoryItemPresentationProvider->GetConfig(item.TypeId());
    if (auto* text = nameLabel.Get())
        text->Set(item.Amount() > BigDouble(1.0) ? config.Plural() : config.Singular(), 0);
    if (auto* image = icon.Get()) {
        inventoryItemPresentationProvider->Present(item.TypeId(), *image);
        if (!config.Sprite()) image->SetColor(config.PrimaryPresentationColor());
    }
    if (auto* image = outlineImage.Get()) image->SetColor(config.PrimaryPresentationColor());
}

void LuckyDrawProbabilitiesPopUpPresenter::OnModelChanged(const DrawPointer& model) {
    // The chances are worked out when the model arrives; shown keeps the entries until the model
    // goes.
    shown = LuckyDrawProbabilities(*model);
    itemPresenters.Fill(shown);
}

void LuckyDrawProbabilitiesPopUpPresenter::OnModelChangedToNull() {
    shown.clear();
    itemPresenters.Clear();
}

// --- the page --------------------------------------------------------------------------------

void LuckyDrawUIPresenter::OnCreate() {
    ReactiveAssetReferenceComponent::OnCreate();
    // Used only to pick the slots the highlight passes through; the slot it ends on is handed in
    // by the caller.
    if (!random) random = std::make_shared<Platform::Services::SeededRandom>(7);
    if (!selectionAnimationCurve)
        // Twelve steps that slow down towards the end.
        selectionAnimationCurve = [](float elapsed) {
            // Maps seconds to a step number, quadratic ease-out: 0.6 s gives t = 0.5 and step 9,
            // and from 1.2 s on it stays at 12. The first half thus takes nine steps and the
            // second three.
            const float t = std::clamp(elapsed / 1.2f, 0.0f, 1.0f);
            return 12.0f * (1.0f - (1.0f - t) * (1.0f - t));
        };
}

// Null for a slot outside the board's entries or one whose view is gone. Animate relies on this
// when it asks for slot -1 before anything is highlighted.
LuckyDrawItemEntryPresenter* LuckyDrawUIPresenter::Entry(std::int32_t slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= itemEntries.size()) return nullptr;
    return itemEntries[static_cast<std::size_t>(slot)].Get();
}

void LuckyDrawUIPresenter::Close() {
    if (sceneLoader && sceneLoader->Value()) sceneLoader->Value()->Unload();
}

// Only slots that have an entry count: with 8 entries and 6 configured slots, the sixth claim
// hides the spin and chances buttons and shows the all-claimed view.
void LuckyDrawUIPresenter::UpdateButtons() {
    if (!draw) return;
    const auto slots = std::min(itemEntries.size(), draw->Config().Items.size());
    const bool allWon = draw->ClaimedSlots().Count() >= static_cast<int>(slots);
    if (auto* button = spinButton.Get()) button->GetNode().SetActive(!allWon);
    if (auto* button = probabilityButton.Get()) button->GetNode().SetActive(!allWon);
    SetActive(claimedAllRewardsView, allWon);
}

void LuckyDrawUIPresenter::OnModelChanged(const DrawPointer& model) {
    draw = model;
    // A new draw may close the page again, so the mark left by an earlier event's end is dropped.
    closing = false;
    for (std::size_t i = 0; i < itemEntries.size(); ++i)
        if (auto* entry = itemEntries[i].Get())
            entry->GetNode().SetActive(i < model->Config().Items.size());
    const Platform::Engine::WeakRef<LuckyDrawUIPresenter> self(*this);
    if (auto* image = mainRewardIcon.Get(); image != nullptr && presentationProvider) {
        const auto& id = model->Config().MainRewardItemId;
        presentationProvider->Present(id, *image);
        if (const auto& config = presentationProvider->GetConfig(id); !config.Sprite())
            image->SetColor(config.PrimaryPresentationColor());
    }
    for (const auto& close : closeButtons)
        if (auto* button = close.Get())
            ModelSubscriptions().Add(
                SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                    Platform::Rx::Unit>(button->OnClick(), *this, [self](const auto&) {
                    // A close click during a spin is dropped, not remembered.
                    auto* page = self.Get();
                    if (page != nullptr && !page->isSpinning) page->Close();
                }));
    auto* events = liveOpsEventCollectionController
                       ? liveOpsEventCollectionController->Value().get()
                       : nullptr;
    std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController> active;
    // The event is found under the draw's config id. Without an entry active stays null, and
    // neither the closing at the event's end nor the remaining time is set up.
    if (events != nullptr && events->EventActiveControllers().ContainsKey(model->Config().Id))
        active = events->EventActiveControllers().At(model->Config().Id);
    // When the event ends, the page closes as soon as no animation runs. The closing flag lets
    // only one CloseWhenIdle wait, even if the event goes inactive again meanwhile.
    if (active)
        ModelSubscriptions().Add(active->IsActive().Subscribe([self](bool isActive) {
            auto* page = self.Get();
            if (page == nullptr || isActive || page->closing) return;
            page->closing = true;
            Platform::Tasks::Forget(CloseWhenIdle(self));
        }));
    if (auto* button = spinButton.Get()) {
        const std::function<Platform::Tasks::Task<void>(const Platform::Rx::Unit&)> spin =
            [self](const Platform::Rx::Unit&) { return Spin(self); };
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(button->OnClick(), *this, spin, true));
    }
    if (auto* button = probabilityButton.Get())
        ModelSubscriptions().Add(button->OnClick().Subscribe([self](const Platform::Rx::Unit&) {
            auto* page = self.Get();
            if (page != nullptr && !page->isSpinning) SetActive(page->probabilitiesPopUp, true);
        }));
    if (auto* button = probabilitiesCloseButton.Get())
        ModelSubscriptions().Add(button->OnClick().Subscribe([self](const Platform::Rx::Unit&) {
            if (auto* page = self.Get()) SetActive(page->probabilitiesPopUp, false);
        }));
    if (auto* view = timeRemainingView.Get(); view != nullptr && active)
        view->SetTimespan(active->GetTimeUntilInActive(), {});
    if (costView.Get() != nullptr)
        ModelSubscriptions().Add(model->NextSpinCost().Subscribe(
            [self](const Qor::LuckyDraw::ILuckyDrawController::CostItems& cost) {
                // Only the first cost item is shown; an empty cost leaves the previous one in
                // place.
                auto* page = self.Get();
                if (page == nullptr || cost.empty()) return;
                if (auto* shown = page->costView.Get()) shown->Model().Set(cost.front());
            }));
    ModelSubscriptions().Add(model->ClaimedSlots().ObserveCountChanged().Subscribe([self](int) {
        if (auto* page = self.Get()) page->UpdateButtons();
    }));
    const std::weak_ptr<Qor::LuckyDraw::ILuckyDrawController> weak = model;
    // Sends the slot's first reward flying from the slot's position. It needs a live draw, an icon
    // display, an entry for the slot and a reward; if one is missing, the claim simply has no
    // flying icon.
    ModelSubscriptions().Add(model->OnSlotClaimed().Subscribe([self, weak](std::int32_t slot) {
        auto* page = self.Get();
        auto live = weak.lock();
        if (page == nullptr || !live || !page->flyingIconsConsumer) return;
        auto* icons = page->flyingIconsConsumer->Value().get();
        auto* entry = page->Entry(slot);
        const auto reward = FirstReward(*live, slot);
        if (icons != nullptr && entry != nullptr && reward)
            icons->Show(entry->GetNode().Position(), *reward);
    }));
    // Sets the buttons for slots claimed before the page opened, without waiting for a change.
    UpdateButtons();
}

// Static with a weak reference, because the page may be destroyed while the spin is awaited. The
// local target keeps the draw alive until TrySpin has finished, even if the page gets another
// model. isSpinning is not set here: Animate does that when the controller runs the action.
Platform::Tasks::Task<void> LuckyDrawUIPresenter::Spin(
    Platform::Engine::WeakRef<LuckyDrawUIPresenter> self) {
    auto* page = self.Get();
    if (page == nullptr || page->isSpinning || !page->draw) co_return;
    const auto target = page->draw;
    // The spin's action holds the page weakly: a page gone by then plays nothing.
    const Qor::LuckyDraw::ILuckyDrawController::SpinAction action = [self](std::int32_t slot) {
        auto* live = self.Get();
        return live != nullptr ? live->AnimateSelection(slot) : Platform::Tasks::CompletedTask();
    };
    auto spinning = target->TrySpin(action);
    co_await spinning;
}

// Waits for the animation to end before unloading. A page that has gone also ends the wait,
// otherwise this task would never finish; the check after it then skips Close.
Platform::Tasks::Task<void> LuckyDrawUIPresenter::CloseWhenIdle(
    Platform::Engine::WeakRef<LuckyDrawUIPresenter> self) {
    const std::function<bool()> idle = [self] {
        auto* page = self.Get();
        return page == nullptr || !page->isSpinning;
    };
    auto waiting = Platform::Tasks::WaitUntil(idle);
    co_await waiting;
    if (auto* page = self.Get()) page->Close();
}

// Brings the whole board back, not just the slot in play, so it works from whichever point the
// animation stopped.
void LuckyDrawUIPresenter::ResetAnimation() {
    isSpinning = false;
    for (const auto& entry : itemEntries)
        if (auto* live = entry.Get()) {
            live->SetHighlightEnabled(false, true);
            live->SetScale(1.0f);
        }
}

Platform::Tasks::Task<void> LuckyDrawUIPresenter::AnimateSelection(std::int32_t resultSlot) {
    return Animate(Platform::Engine::WeakRef<LuckyDrawUIPresenter>(*this), resultSlot);
}

// Plays in two parts: the highlight jumps over unwon slots at the curve's pace, then the result
// slot blinks, grows, holds, is marked claimed and shrinks while the others are pushed away. The
// page and its entries are fetched again after each frame, since raw pointers may not outlive a
// wait.
Platform::Tasks::Task<void> LuckyDrawUIPresenter::Animate(
    Platform::Engine::WeakRef<LuckyDrawUIPresenter> self, std::int32_t resultSlot) {
    auto* page = self.Get();
    if (page == nullptr) co_return;
    // Whatever ends the animation (its end, a failure, the page going away) leaves the page
    // idle with no slot highlighted.
    struct Reset {
        Platform::Engine::WeakRef<LuckyDrawUIPresenter> page;
        ~Reset() {
            if (auto* live = page.Get()) live->ResetAnimation();
        }
    } reset{self};
    page->isSpinning = true;
    // Capturing self by reference is valid across the waits, because the parameter lives in the
    // coroutine's frame. A page that is gone adds no time, and the loop then ends at its own
    // check.
    const auto frameTime = [&self]() -> float {
        auto* live = self.Get();
        return live != nullptr ? live->GetEngine().GetClock().DeltaTime() : 0.0f;
    };

    std::vector<std::int32_t> unwon;
    const auto slots = page->draw
                           ? std::min(page->itemEntries.size(), page->draw->Config().Items.size())
                           : page->itemEntries.size();
    for (std::int32_t slot = 0; slot < static_cast<std::int32_t>(slots); ++slot)
        if (!page->draw || !IsWon(*page->draw, slot)) unwon.push_back(slot);

    const float duration = page->selectionDuration;
    // The step the curve has reached at the end of the walk. In that step the highlight goes to
    // the result instead of a random slot.
    const auto finalStep =
        static_cast<std::int32_t>(std::floor(page->selectionAnimationCurve(duration)));
    std::int32_t currentStep = -1;
    std::int32_t highlightedSlot = -1;
    // With a single unwon slot there is nothing to choose between, so the walk is left out. At
    // least two also means that, with the current slot excluded, candidates is never empty and
    // back() is valid.
    if (unwon.size() >= 2) {
        double elapsed = 0.0;
        while (elapsed < duration) {
            page = self.Get();
            if (page == nullptr) co_return;
            const auto step = static_cast<std::int32_t>(
                std::floor(page->selectionAnimationCurve(static_cast<float>(elapsed))));
            // Several frames can fall into one step; the highlight moves only when the step number
            // changes.
            if (step != currentStep) {
                if (auto* entry = page->Entry(highlightedSlot))
                    entry->SetHighlightEnabled(false, false);
                std::int32_t next = resultSlot;
                if (step != finalStep) {
                    std::vector<std::int32_t> candidates;
                    for (std::int32_t slot : unwon)
                        if (slot != highlightedSlot) candidates.push_back(slot);
                    // Picks evenly by counting down: with three candidates, r = 1.4 becomes 0.4
                    // and then -0.6, which selects the second.
                    float r = page->random->Range(0.0f, static_cast<float>(candidates.size()));
                    next = candidates.back();
                    for (std::int32_t slot : candidates) {
                        r -= 1.0f;
                        if (r <= 0.0f) {
                            next = slot;
                            break;
                        }
                    }
                }
                highlightedSlot = next;
                if (auto* entry = page->Entry(highlightedSlot))
                    entry->SetHighlightEnabled(true, false);
                currentStep = step;
            }
            auto frame = Platform::Tasks::NextFrame();
            co_await frame;
            elapsed += frameTime();
        }
        page = self.Get();
        if (page == nullptr) co_return;
        // The walk may stop on another slot, so its highlight goes off before the result's comes
        // on.
        if (auto* entry = page->Entry(highlightedSlot)) entry->SetHighlightEnabled(false, false);
    }

    // The won slot: the pulse, the scale sequence, the push of the others.
    auto* result = page->Entry(resultSlot);
    if (result == nullptr) co_return;
    const float blink = page->blinkFrequency;
    const float wait = page->waitBeforeHighlight;
    // Times count from the end of the walk. With a wait of 1, scale time 0.25, hold 0.5 and
    // descale time 0.5, growth ends at 1.25, the hold at 1.75 and all at 2.25, with the push at
    // 2.0, halfway through the shrinking.
    const float scaleUpEnd = wait + page->highlightScaleTime;
    const float holdEnd = scaleUpEnd + page->highlightHoldDuration;
    const float end = holdEnd + page->highlightDescaleTime;
    const float pushAt = holdEnd + page->highlightDescaleTime * 0.5f;
    const float scale = page->highlightScale;
    result->SetHighlightEnabled(true, true);
    float pulseTime = 0.0f;
    // Without a positive blink interval the highlight stays on; the loop below would also never
    // advance with an interval of 0.
    bool pulsing = blink > 0.0f && pulseTime < wait;
    if (!pulsing) result->SetHighlightEnabled(true, true);
    bool won = false;
    bool pushed = false;
    double elapsed = 0.0;
    while (true) {
        page = self.Get();
        if (page == nullptr) co_return;
        result = page->Entry(resultSlot);
        if (result == nullptr) co_return;
        const auto at = static_cast<float>(elapsed);
        // A loop and not a single test, so a long frame catches up on missed blinks. With blink
        // 0.25 and wait 1, the highlight toggles at 0.25, 0.5, 0.75 and 1, and the last one ends
        // the blinking with the highlight forced on. The small tolerance absorbs rounding in the
        // summed times.
        while (pulsing && at >= pulseTime + blink - 1e-4f) {
            result->SetHighlightEnabled(!result->IsHighlighted(), false);
            pulseTime += blink;
            if (pulseTime >= wait - 1e-4f) {
                pulsing = false;
                result->SetHighlightEnabled(true, true);
            }
        }
        if (at < wait)
            result->SetScale(1.0f);
        else if (at < scaleUpEnd)
            result->SetScale(1.0f + (scale - 1.0f) * OutBack((at - wait) / (scaleUpEnd - wait)));
        else if (at < holdEnd)
            result->SetScale(scale);
        else
            result->SetScale(scale + (1.0f - scale) *
                                         OutBack(std::min(1.0f, (at - holdEnd) / (end - holdEnd))));
        // Marked claimed at the end of the hold, so the slot shrinks back already in its claimed
        // look. The flag makes this happen once, though the condition holds in later frames.
        if (!won && at >= holdEnd - 1e-4f) {
            won = true;
            result->SetIsClaimed(true);
            result->SetHighlightEnabled(false, false);
        }
        if (!pushed && at >= pushAt - 1e-4f) {
            pushed = true;
            const Platform::Vector3 from = result->GetNode().LocalPosition();
            for (std::int32_t slot = 0; slot < static_cast<std::int32_t>(page->itemEntries.size());
                 ++slot) {
                auto* other = page->Entry(slot);
                if (other == nullptr || slot == resultSlot) continue;
                const Platform::Vector3 away = other->GetNode().LocalPosition() - from;
                // Two entries at the same place have no direction between them; a zero vector
                // leaves the other one still instead of normalizing a zero length.
                const Platform::Vector3 direction =
                    away.Length() <= 0.00001f ? Platform::Vector3{} : away.Normalized();
                other->Punch(direction, page->shakeStrength, page->shakeDuration);
            }
        }
        if (at >= end - 1e-4f) break;
        auto frame = Platform::Tasks::NextFrame();
        co_await frame;
        elapsed += frameTime();
    }
    // Ends at exactly 1 whatever the last frame's easing gave, and drops the sorting raise kept
    // during the shrinking.
    result->SetScale(1.0f);
    result->SetHighlightEnabled(false, true);
    page->isSpinning = false;
}

// --- the game page's button ------------------------------------------------------------------

void OpenLuckyDrawButtonActiveHandler::OnEnable() {
    // Evaluate runs on the draw holder's notifications. Without a holder none would come, so it is
    // called directly and hides the button.
    const Platform::Engine::WeakRef<OpenLuckyDrawButtonActiveHandler> self(*this);
    if (luckyDrawController)
        disposables.Add(luckyDrawController->Subscribe([self](const DrawPointer&) {
            if (auto* handler = self.Get()) handler->Evaluate();
        }));
    else
        Evaluate();
    if (auto* clicked = button.Get())
        disposables.Add(clicked->OnClick().Subscribe([self](const Platform::Rx::Unit&) {
            auto* handler = self.Get();
            if (handler == nullptr || !handler->active) return;
            // The local copy keeps the event alive through OpenEvent, even if Evaluate or
            // OnDisable resets active during the call.
            const auto opened = handler->active;
            if (opened->IsActive().Value()) opened->OpenEvent();
        }));
}

// Links the button's visibility to the event of the current draw. The old subscription goes first,
// so an earlier draw's event can no longer switch the button. With no draw, no collection or no
// entry under the draw's id, the button is hidden.
void OpenLuckyDrawButtonActiveHandler::Evaluate() {
    activeSubscription.Dispose();
    active.reset();
    const auto draw = luckyDrawController ? luckyDrawController->Value() : nullptr;
    auto* events = liveOpsEventCollectionController
                       ? liveOpsEventCollectionController->Value().get()
                       : nullptr;
    if (draw && events != nullptr &&
        events->EventActiveControllers().ContainsKey(draw->Config().Id)) {
        active = events->EventActiveControllers().At(draw->Config().Id);
        // The callback needs only the button's node, so it holds that weakly and not the handler.
        const NodeRef target = buttonObject;
        activeSubscription =
            active->IsActive().Subscribe([target](bool isActive) { SetActive(target, isActive); });
        return;
    }
    SetActive(buttonObject, false);
}

// Undoes OnEnable and Evaluate, so a disabled handler no longer follows the draw or holds its
// event; the button object keeps its last visibility.
void OpenLuckyDrawButtonActiveHandler::OnDisable() {
    disposables.Clear();
    activeSubscription.Dispose();
    active.reset();
}

}  // namespace Qor::Falvenor::LuckyDraw::Presentation
