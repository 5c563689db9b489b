/*
 * Binds the notification settings to the pop-up's widgets in both directions. Model values drive
 * the toggles and the permission objects, while toggle changes and button clicks call back into
 * the model. Each binding is added to the model's subscriptions.
 */
#include "common/Notifications/Presentation/NotificationSettingsPopUpPresenter.h"

#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"

namespace Qor::Notifications::Presentation {

void NotificationSettingsPopUpPresenter::OnModelChanged(
    const std::shared_ptr<INotificationSettingsController>& model) {
    std::weak_ptr<INotificationSettingsController> weak = model;
    for (const auto& entry : entries) {
        if (!entry.Toggle) continue;
        auto* toggle = entry.Toggle;
        const std::string id = entry.NotificationId;
        auto& allowed = model->IsNotificationAllowed(id);
        // Setting the toggle without notifying keeps a model change from coming back through
        // OnValueChanged as a player's change.
        ModelSubscriptions().Add(allowed.Subscribe(
            [toggle](const bool& value) { toggle->SetIsOnWithoutNotify(value); }));
        // The weak pointer keeps this callback from extending the model's life; once the model is
        // gone, a change is ignored.
        ModelSubscriptions().Add(toggle->OnValueChanged().Subscribe([weak, id](bool isOn) {
            const auto controller = weak.lock();
            if (!controller) return;
            // The current flag is read first because Allow and Disallow treat a repeated request
            // as an error.
            const bool isAllowed = controller->IsNotificationAllowed(id).Value();
            if (isOn && !isAllowed) controller->Allow(id);
            if (!isOn && isAllowed) controller->Disallow(id);
        }));
    }
    // These callbacks sit in the model's own properties, so capturing the shared pointer would
    // make the model keep itself alive.
    auto* raw = model.get();
    ModelSubscriptions().Add(model->HasSystemPermission().Subscribe(
        [this, raw](const bool&) { ShowPermissionState(*raw); }));
    ModelSubscriptions().Add(model->HasRequestedSystemPermission().Subscribe(
        [this, raw](const bool&) { ShowPermissionState(*raw); }));
    for (auto* button : requestPermissionButtons) {
        if (!button) continue;
        ModelSubscriptions().Add(button->OnClick().Subscribe([weak](const Platform::Rx::Unit&) {
            if (const auto controller = weak.lock()) controller->RequestSystemPermission();
        }));
    }
}

// Runs when either flag changes and reads both again, so the order of the changes does not matter.
// With permission false and requested true, the first group hides and the second shows; with
// permission true, both hide.
void NotificationSettingsPopUpPresenter::ShowPermissionState(
    INotificationSettingsController& model) {
    const bool permission = model.HasSystemPermission().Value();
    const bool requested = model.HasRequestedSystemPermission().Value();
    for (auto* node : requestPermissionObjects) {
        if (node) node->SetActive(!permission && !requested);
    }
    for (auto* node : requestPermissionAfterCancelObjects) {
        if (node) node->SetActive(requested && !permission);
    }
    if (togglesCanvasGroup) togglesCanvasGroup->SetEnabled(!permission);
}

}  // namespace Qor::Notifications::Presentation
