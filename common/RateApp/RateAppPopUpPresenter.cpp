/*
 * Ties three button lists to the controller's calls through one shared subscription set, filled on
 * enable and emptied on disable.
 */
#include "common/RateApp/RateAppPopUpPresenter.h"

namespace Qor::RateApp {

IRateAppPopUpController* RateAppPopUpPresenter::Controller() const {
    // Value throws before the asset's first reset, so HasValue comes first; a reset but unbound
    // asset still yields null.
    if (!controller || !controller->HasValue()) return nullptr;
    return controller->Value().get();
}

template <class Action>
void RateAppPopUpPresenter::SubscribeAll(
    const std::vector<Platform::Engine::WeakRef<Platform::UI::Button>>& buttons, Action action) {
    for (const auto& reference : buttons) {
        Platform::UI::Button* button = reference.Get();
        if (button == nullptr) continue;
        // The handler keeps a raw this, so its subscription must end before the presenter does.
        subscriptions.Add(button->OnClick().Subscribe([this, action](const Platform::Rx::Unit&) {
            if (IRateAppPopUpController* target = Controller()) action(*target);
        }));
    }
}

void RateAppPopUpPresenter::OnEnable() {
    // Without this, a repeated enable would make one click act twice.
    subscriptions.Clear();
    SubscribeAll(rateButtons, [](IRateAppPopUpController& c) { c.TriggerRateApp(); });
    SubscribeAll(closeButtons, [](IRateAppPopUpController& c) { c.ClosePopUp(); });
    SubscribeAll(dontShowAgainButtons, [](IRateAppPopUpController& c) { c.DontShowPopUpAgain(); });
}

void RateAppPopUpPresenter::OnDisable() { subscriptions.Clear(); }

}  // namespace Qor::RateApp
