/*
 * Fills the idle pop-up from its controller once and wires its buttons. A close button flies the
 * icons for the reward and claims it, while the advertisement button runs a coroutine that flies
 * icons for twice the reward if the advertisement was watched. Both paths end in FlyIcons, which
 * does nothing when the icon controller or the source node is absent.
 */
#include "project/Presentation/IdleIncome/IdlePopUpPresenter.h"

#include <string>

#include "common/Extensions/TimeSpanExtensions.h"
#include "common/Inventory/InventoryItem.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/rx/Unit.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::IdleIncome::Presentation {

// An idle time of 45 minutes out of 2 hours gives 2700 / 7200 = 0.375.
float IdlePopUpPresenter::IdleTimeFill(Platform::TimeSpan current, Platform::TimeSpan max) {
    const auto maxSeconds = static_cast<float>(max.TotalSeconds());
    // The controller caps the idle time, so with no maximum the idle time is the maximum.
    if (!(maxSeconds > 0.0f)) return 1.0f;
    return static_cast<float>(current.TotalSeconds()) / maxSeconds;
}

void IdlePopUpPresenter::OnModelChanged(const std::shared_ptr<IIdleIncomeController>& model) {
    rewardPresenter.Present(ItemIds::Currencies::SoftCurrency, model->LastIdleReward());
    if (auto* view = timerText.Get()) {
        view->Set(Extensions::TimeSpanExtensions::Format(model->CurrentIdleTime()), 0);
        view->Set(Extensions::TimeSpanExtensions::Format(model->MaxIdleTime()), 1);
    }
    if (auto* slider = idleTimeSlider.Get())
        slider->SetValue(IdleTimeFill(model->CurrentIdleTime(), model->MaxIdleTime()));

    // The click handlers hold the controller and this presenter weakly, so a subscription keeps
    // neither alive, and each handler checks them again on every click.
    const std::weak_ptr<IIdleIncomeController> controller = model;
    const Platform::Engine::WeakRef<IdlePopUpPresenter> self(*this);
    for (const auto& button : closeButtons)
        if (auto* live = button.Get())
            ModelSubscriptions().Add(
                SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                    Platform::Rx::Unit>(live->OnClick(), *this,
                                        [self, controller](const Platform::Rx::Unit&) {
                                            const auto current = controller.lock();
                                            if (!current) return;
                                            // The icons go first, so the reward amount is read
                                            // before the claim can change it. A destroyed
                                            // presenter skips only the icons; the claim is still
                                            // made.
                                            if (auto* owner = self.Get())
                                                owner->FlyIcons(current->LastIdleReward());
                                            current->ClaimIdleReward();
                                        }));
    if (auto* live = watchAdButton.Get())
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(
                live->OnClick(), *this,
                std::function<Platform::Tasks::Task<void>(const Platform::Rx::Unit&)>(
                    [self, controller](const Platform::Rx::Unit&) {
                        return WatchAd(self, controller);
                    }),
                true));
}

// Static and given its handles by value, so the coroutine owns copies of them and does not depend
// on the presenter outliving the wait.
Platform::Tasks::Task<void> IdlePopUpPresenter::WatchAd(
    Platform::Engine::WeakRef<IdlePopUpPresenter> self,
    std::weak_ptr<IIdleIncomeController> controller) {
    // The locked pointer lives in the coroutine, which keeps the controller alive until the
    // advertisement has finished.
    const auto current = controller.lock();
    if (!current) co_return;
    // Copied before the wait, so the icons show twice the amount at the click even if the
    // controller's reward changes meanwhile.
    const BigDouble reward = current->LastIdleReward();
    Platform::Tasks::Task<bool> watching = current->WatchDoubleIncomeAd();
    const bool watched = co_await watching;
    if (!watched) co_return;
    // The presenter is looked up only after the wait, since it may have been destroyed in the
    // meantime.
    if (auto* owner = self.Get()) owner->FlyIcons(reward * BigDouble(2.0));
}

void IdlePopUpPresenter::FlyIcons(const BigDouble& amount) {
    if (!flyingIconsController || !flyingIconsController->HasValue()) return;
    const auto icons = flyingIconsController->Value();
    Platform::Engine::Node* source = flyingIconsSource.Get();
    if (!icons || source == nullptr) return;
    const Platform::Vector3 from = sourceToWorld ? sourceToWorld(*source) : source->Position();
    icons->Show(from, Items::InventoryItem(std::string(ItemIds::Currencies::SoftCurrency), amount));
}

}  // namespace Qor::Falvenor::IdleIncome::Presentation
