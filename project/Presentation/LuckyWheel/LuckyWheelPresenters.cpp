/*
 * Runs a prize wheel's pop-up and the game page button that leads to it. A click asks the wheel
 * controller for a spin, the controller reports the rolled slot through OnRewardIndexRolled,
 * OnRolled turns it into a number of steps, OnUpdate moves the marker frame by frame, and
 * FinishSpin lands it and passes the rewards on. The click handlers, UpdateButtons and OnUpdate
 * share the flags spinning, waitingForAd and eventEnded, so a change to one of them has to be
 * followed by UpdateButtons. Callbacks hold weak references and do nothing once their target is
 * gone.
 */
#include "project/Presentation/LuckyWheel/LuckyWheelPresenters.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/SceneManagement/SceneRoot.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Forget.h"

namespace Qor::Falvenor::LuckyWheel::Presentation {

namespace {

using LiveOpsEvents::LuckyWheel::ILuckyWheelController;

// Like the setters below, skips a reference that resolves to nothing, so callers need no check for
// a view that is unset or already destroyed.
void SetActive(const NodeRef& node, bool active) {
    if (auto* live = node.Get()) live->SetActive(active);
}

void SetText(const LabelRef& label, const std::string& text) {
    if (auto* live = label.Get()) live->SetText(text);
}

void SetText(const std::vector<LabelRef>& labels, const std::string& text) {
    for (const auto& label : labels) SetText(label, text);
}

void SetInteractable(const ButtonRef& button, bool interactable) {
    if (auto* live = button.Get()) live->SetInteractable(interactable);
}

// Fast at first, slowing down onto the end.
double OutCubic(double t) {
    // Halfway through the time, t = 0.5 gives 1 - 0.125 = 0.875, so seven eighths of the way is
    // already covered.
    const double u = 1.0 - t;
    return 1.0 - u * u * u;
}

// Finds the event window stored under the wheel's id. Gives null when there is no holder, the
// holder is empty or the id is unknown; the key is checked before At is called.
std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController> WindowOf(
    const std::shared_ptr<LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>& holder,
    const std::string& id) {
    auto* events = holder ? holder->Value().get() : nullptr;
    if (events == nullptr || !events->EventActiveControllers().ContainsKey(id)) return nullptr;
    return events->EventActiveControllers().At(id);
}

}  // namespace

// --- the pop-up ------------------------------------------------------------------------------

std::string LuckyWheelPopUpPresenter::SpinText() const {
    if (!wheel) return "Spin";
    const auto& config = wheel->Config();
    // FreeSpinCount counts the spins already used: 3 allowed and 1 used leaves 2. The clamp keeps
    // a count above the allowance from giving a negative number.
    const std::int32_t free = std::max(0, config.FreeSpinAmount - wheel->FreeSpinCount().Value());
    if (free > 0) return "Spin (" + std::to_string(free) + " free)";
    const auto& cost = config.CostPerSpin;
    // The raw type id stands in as the name when there is no provider or it has no entry for the
    // cost item.
    std::string name = cost.TypeId();
    if (presentationProvider)
        if (const auto* look = presentationProvider->FindConfig(cost.TypeId()))
            name = cost.Amount() == BigDouble(1.0) ? look->Singular() : look->Plural();
    return "Spin: " + cost.Amount().ToString() + " " + name;
}

std::string LuckyWheelPopUpPresenter::AdSpinText() const {
    if (!wheel) return "Watch ad";
    const std::int32_t left =
        std::max(0, wheel->Config().AdSpinAmount - wheel->AdSpinCount().Value());
    return "Watch ad (" + std::to_string(left) + " left)";
}

// Needs a wheel: it dereferences it unchecked, so OnModelChanged stores the model before calling
// this. Views beyond the number of rewards are hidden, and all markers go off, which matches
// marked being -1.
void LuckyWheelPopUpPresenter::ShowSlots() {
    const auto& rewards = wheel->Config().Rewards;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& view = slots[i];
        const bool used = i < rewards.size();
        SetActive(view.root, used);
        SetActive(view.marker, false);
        if (!used) continue;
        SetActive(view.star, rewards[i].IsHighlighted);
        const auto& items = rewards[i].RewardItems.Items();
        if (items.empty()) {
            SetText(view.amount, "");
            continue;
        }
        const auto& item = items.front();
        SetText(view.amount, item.Amount().ToString());
        if (auto* image = view.icon.Get(); image != nullptr && presentationProvider) {
            presentationProvider->Present(item.TypeId(), *image);
            // An item drawn without a sprite shows as a disc of its colour.
            const auto& look = presentationProvider->GetConfig(item.TypeId());
            if (!look.Sprite()) image->SetColor(look.PrimaryPresentationColor());
        }
    }
}

void LuckyWheelPopUpPresenter::OnModelChanged(const WheelPointer& model) {
    // Must come before the new wheel is stored: Reset may finish a running spin, and FinishSpin
    // looks up the rolled index in the rewards of the wheel that rolled it.
    Reset();
    wheel = model;
    eventEnded = false;
    closing = false;
    // With no slot marked, the next spin starts counting from slot 0.
    marked = -1;
    ShowSlots();
    if (auto* text = title.Get())
        text->SetText(model->Config().Title.empty() ? "Lucky Wheel" : model->Config().Title);
    const Platform::Engine::WeakRef<LuckyWheelPopUpPresenter> self(*this);
    // Takes its argument generically because the observables below carry different types; the
    // value is ignored and UpdateButtons reads the current state from the wheel.
    const auto refresh = [self](const auto&) {
        if (auto* popUp = self.Get()) popUp->UpdateButtons();
    };
    ModelSubscriptions().Add(model->CanAffordSpin().Subscribe(refresh));
    ModelSubscriptions().Add(model->CanWatchAd().Subscribe(refresh));
    ModelSubscriptions().Add(model->CanDoFreeSpin().Subscribe(refresh));
    ModelSubscriptions().Add(model->FreeSpinCount().Subscribe(refresh));
    ModelSubscriptions().Add(model->AdSpinCount().Subscribe(refresh));
    // Both the plain spin and the one after an advertisement arrive here, so the click handlers
    // never start the marker themselves.
    ModelSubscriptions().Add(model->OnRewardIndexRolled().Subscribe([self](std::int32_t index) {
        if (auto* popUp = self.Get()) popUp->OnRolled(index);
    }));
    if (auto* button = spinButton.Get())
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(button->OnClick(), *this, [self](const auto&) {
                // Checks the flags again at the click instead of relying on the button's
                // interactable state alone.
                auto* popUp = self.Get();
                if (popUp == nullptr || popUp->spinning || popUp->waitingForAd ||
                    popUp->eventEnded || !popUp->wheel)
                    return;
                // The local copy keeps the controller alive through the call, even if the spin
                // leads to the pop-up's wheel being replaced.
                const auto target = popUp->wheel;
                target->TrySpin();
            }));
    if (auto* button = adSpinButton.Get())
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(button->OnClick(), *this, [self](const auto&) {
                auto* popUp = self.Get();
                if (popUp == nullptr || popUp->spinning || popUp->waitingForAd ||
                    popUp->eventEnded || !popUp->wheel)
                    return;
                Platform::Tasks::Forget(SpinWithAd(self, popUp->wheel));
            }));
    if (auto* button = closeButton.Get())
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(button->OnClick(), *this, [self](const auto&) {
                auto* popUp = self.Get();
                if (popUp != nullptr && !popUp->spinning && !popUp->waitingForAd) popUp->Close();
            }));
    const auto window = WindowOf(liveOpsEventCollectionController, model->Config().Id);
    if (window) {
        if (auto* view = timeRemainingView.Get()) view->SetTimespan(window->GetTimeUntilInActive());
        ModelSubscriptions().Add(window->IsActive().Subscribe([self](bool isActive) {
            auto* popUp = self.Get();
            if (popUp == nullptr || isActive) return;
            // Only notes the end. OnUpdate does the closing, so that a running spin or
            // advertisement can finish first.
            popUp->eventEnded = true;
            popUp->UpdateButtons();
        }));
    }
    // Sets the first state of the buttons directly, whether or not the subscriptions above have
    // reported a value yet.
    UpdateButtons();
}

void LuckyWheelPopUpPresenter::OnModelChangedToNull() {
    Reset();
    wheel.reset();
    UpdateButtons();
}

void LuckyWheelPopUpPresenter::UpdateButtons() {
    // A null wheel makes idle false, which also protects the wheel access in the ad button's
    // condition below.
    const bool idle = wheel && !spinning && !waitingForAd && !eventEnded;
    const bool canSpin =
        wheel && (wheel->CanDoFreeSpin().Value() || wheel->CanAffordSpin().Value());
    SetInteractable(spinButton, idle && canSpin);
    SetText(spinLabels, SpinText());
    const bool hasAds = wheel && wheel->Config().AdSpinAmount > 0;
    // A wheel that offers no ad spins hides the button altogether; one whose ad spins are used up
    // keeps it visible but blocked.
    if (auto* button = adSpinButton.Get()) button->GetNode().SetActive(hasAds);
    SetInteractable(adSpinButton, idle && hasAds && wheel->CanWatchAd().Value());
    SetText(adSpinLabels, AdSpinText());
    // Leaves out eventEnded and the wheel, so the player can still close a pop-up whose event is
    // over or whose wheel is gone.
    SetInteractable(closeButton, !spinning && !waitingForAd);
}

// Takes its arguments by value, so the coroutine keeps its own hold on the wheel while it is
// suspended. The pop-up is held weakly and may disappear during the wait.
Platform::Tasks::Task<void> LuckyWheelPopUpPresenter::SpinWithAd(
    Platform::Engine::WeakRef<LuckyWheelPopUpPresenter> self, WheelPointer target) {
    auto* popUp = self.Get();
    if (popUp == nullptr) co_return;
    // However the advertisement ends (watched, skipped, failed, the pop-up gone), the pop-up
    // stops waiting for it.
    struct Waiting {
        Platform::Engine::WeakRef<LuckyWheelPopUpPresenter> popUp;
        ~Waiting() {
            if (auto* live = popUp.Get()) {
                live->waitingForAd = false;
                // This does not necessarily free the buttons: if the spin has been rolled by now,
                // spinning still blocks them.
                live->UpdateButtons();
            }
        }
    } waiting{self};
    popUp->waitingForAd = true;
    popUp->UpdateButtons();
    // The guard above already exists at this point, so a failure in the call or in the wait also
    // clears the flag.
    auto spin = target->TrySpinWithAd();
    co_await spin;
}

void LuckyWheelPopUpPresenter::OnRolled(std::int32_t index) {
    if (!wheel || slots.empty()) return;
    // The marker walks only over slots that have both a view and a reward.
    const auto count =
        static_cast<std::int32_t>(std::min(slots.size(), wheel->Config().Rewards.size()));
    if (count <= 0) return;
    // A spin rolled while another runs ends the running one first.
    if (spinning) FinishSpin();
    rolled = index;
    // Starts where the last spin ended. When a running spin was just finished above, that is the
    // slot it had rolled.
    startSlot = std::max(marked, 0);
    // The distance forward to the rolled slot, with the remainder made non-negative. With 8 slots,
    // start 6 and index 1: (-5 + 8) % 8 = 3. Two laps make 2 * 8 + 3 = 19 steps, and (6 + 19) % 8
    // = 1 is the rolled slot.
    const std::int32_t ahead = ((index - startSlot) % count + count) % count;
    steps = std::max(0, laps) * count + ahead;
    elapsed = 0.0;
    spinning = true;
    UpdateButtons();
    // Nothing to animate, for example with no laps and the marker already on the rolled slot.
    // Finishing here also keeps OnUpdate from dividing by a zero duration.
    if (steps == 0 || spinSeconds <= 0.0f) FinishSpin();
}

// Keeps at most one marker lit by switching the old one off before the new one on. An index
// without a view, such as -1, lights nothing but is still remembered.
void LuckyWheelPopUpPresenter::Mark(std::int32_t slot) {
    if (slot == marked) return;
    if (marked >= 0 && static_cast<std::size_t>(marked) < slots.size())
        SetActive(slots[static_cast<std::size_t>(marked)].marker, false);
    marked = slot;
    if (marked >= 0 && static_cast<std::size_t>(marked) < slots.size())
        SetActive(slots[static_cast<std::size_t>(marked)].marker, true);
}

void LuckyWheelPopUpPresenter::OnUpdate() {
    if (spinning) {
        elapsed += GetEngine().GetClock().DeltaTime();
        // Tested before the position is computed, so t stays below 1 and the final slot is set by
        // FinishSpin from the rolled index, not by rounding.
        if (elapsed >= spinSeconds) {
            FinishSpin();
        } else {
            const auto count = static_cast<std::int32_t>(
                std::min(slots.size(), wheel ? wheel->Config().Rewards.size() : 0));
            const double t = elapsed / static_cast<double>(spinSeconds);
            // With 19 steps at half time, 0.875 * 19 = 16.625 gives step 16; from slot 6 of 8 the
            // marker is then on (6 + 16) % 8 = 6.
            const auto step = static_cast<std::int32_t>(std::floor(OutCubic(t) * steps));
            if (count > 0) Mark((startSlot + step) % count);
        }
    }
    // Comes after the spin block, so a spin that ends in this frame has handed over its rewards
    // before the pop-up unloads. The closing flag keeps later frames from asking for the unload
    // again.
    if (eventEnded && !closing && !spinning && !waitingForAd) {
        closing = true;
        Close();
    }
}

// The common end of a spin: its time ran out, another roll came in, or Reset cut it short. Calling
// it with no spin running does nothing.
void LuckyWheelPopUpPresenter::FinishSpin() {
    if (!spinning) return;
    // The flag and the rolled index are cleared before anything else is called, so a nested call
    // cannot hand out the same rewards twice.
    spinning = false;
    const std::int32_t index = rolled;
    rolled = -1;
    Mark(index);
    UpdateButtons();
    if (!wheel || index < 0 || static_cast<std::size_t>(index) >= wheel->Config().Rewards.size())
        return;
    auto* popUp = rewardsPopUp ? rewardsPopUp->Value().get() : nullptr;
    if (popUp == nullptr) return;
    const auto& config = wheel->Config();
    Platform::Tasks::Forget(
        popUp->Show(config.Rewards[static_cast<std::size_t>(index)].RewardItems.Items(),
                    config.Title.empty() ? std::string("Lucky Wheel") : config.Title));
}

void LuckyWheelPopUpPresenter::Reset() {
    // A spin cut short still shows what it rolled, so the rewards pop-up grants it.
    FinishSpin();
    spinning = false;
    waitingForAd = false;
    elapsed = 0.0;
}

// Without a loader, or with an empty one, this does nothing.
void LuckyWheelPopUpPresenter::Close() {
    if (sceneLoader && sceneLoader->Value()) sceneLoader->Value()->Unload();
}

// --- the game page's button ------------------------------------------------------------------

void OpenLuckyWheelButtonActiveHandler::OnEnable() {
    const Platform::Engine::WeakRef<OpenLuckyWheelButtonActiveHandler> self(*this);
    const auto evaluate = [self](const auto&) {
        if (auto* handler = self.Get()) handler->Evaluate();
    };
    // A change of the held wheel can change which event the button stands for, so it is looked up
    // afresh.
    if (luckyWheelController) disposables.Add(luckyWheelController->Subscribe(evaluate));
    if (liveOpsEventCollectionController)
        disposables.Add(liveOpsEventCollectionController->Subscribe(
            [self](
                const std::shared_ptr<LiveOpsEvents::ILiveOpsEventCollectionController>& events) {
                auto* handler = self.Get();
                if (handler == nullptr) return;
                // The outer subscription sees the collection being replaced, this one sees events
                // being added to it or removed from it.
                if (events)
                    handler->disposables.Add(
                        events->EventActiveControllers().ObserveCountChanged().Subscribe(
                            [self](int) {
                                if (auto* live = self.Get()) live->Evaluate();
                            }));
                handler->Evaluate();
            }));
    Evaluate();
    if (auto* clicked = button.Get())
        disposables.Add(clicked->OnClick().Subscribe([self](const Platform::Rx::Unit&) {
            auto* handler = self.Get();
            if (handler == nullptr || !handler->active) return;
            // OpenEvent fills the wheel holder, which can run Evaluate and reset active in the
            // middle of the call; the copy keeps the window alive until it returns.
            const auto opened = handler->active;
            if (opened->IsActive().Value()) opened->OpenEvent();
        }));
}

void OpenLuckyWheelButtonActiveHandler::Evaluate() {
    // Dropped first, so that the previous window can no longer switch the button once another one
    // is chosen.
    activeSubscription.Dispose();
    active.reset();
    const auto held = luckyWheelController ? luckyWheelController->Value() : nullptr;
    if (held) {
        // A held wheel whose event is not in the collection leaves active null and hides the
        // button; there is no fallback to another wheel.
        active = WindowOf(liveOpsEventCollectionController, held->Config().Id);
    } else if (auto* events = liveOpsEventCollectionController
                                  ? liveOpsEventCollectionController->Value().get()
                                  : nullptr) {
        // No wheel opened yet: the first wheel among the events.
        for (const auto& [id, window] : events->EventActiveControllers().Items())
            if (window &&
                std::dynamic_pointer_cast<ILuckyWheelController>(window->EventController())) {
                active = window;
                break;
            }
    }
    if (!active) {
        SetActive(buttonObject, false);
        return;
    }
    // The callback needs only the node, so it captures that reference and not the handler.
    const NodeRef target = buttonObject;
    activeSubscription =
        active->IsActive().Subscribe([target](bool isActive) { SetActive(target, isActive); });
}

void OpenLuckyWheelButtonActiveHandler::OnDisable() {
    // Cleared before the window's subscription, so no remaining callback can run Evaluate and set
    // up a new one. The button object keeps its last visibility.
    disposables.Clear();
    activeSubscription.Dispose();
    active.reset();
}

}  // namespace Qor::Falvenor::LuckyWheel::Presentation
