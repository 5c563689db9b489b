#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Notifications/INotificationSettingsController.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"

namespace Qor::Platform::Engine {
class Node;
}
namespace Qor::Platform::UI {
class Button;
class CanvasGroup;
class Toggle;
}  // namespace Qor::Platform::UI

namespace Qor::Notifications::Presentation {

// The pop-up of the notification settings. Each entry's toggle follows whether its id is
// allowed; turning it on while the id is not allowed allows it, turning it off while allowed
// disallows it, and a change that matches the flag does nothing. The request objects show while
// neither permission nor a request exists, the after-cancel objects while a request was made and
// no permission exists; the toggles' canvas group is enabled (the toggles unavailable) while
// there is no permission. Every request button asks for the permission. The widgets must
// outlive the presenter's model.
class NotificationSettingsPopUpPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<
          std::shared_ptr<INotificationSettingsController>> {
public:
    struct Entry {
        std::string NotificationId;
        Platform::UI::Toggle* Toggle = nullptr;
    };

    std::vector<Entry> entries;
    std::vector<Platform::Engine::Node*> requestPermissionObjects;
    std::vector<Platform::Engine::Node*> requestPermissionAfterCancelObjects;
    Platform::UI::CanvasGroup* togglesCanvasGroup = nullptr;
    std::vector<Platform::UI::Button*> requestPermissionButtons;

protected:
    void OnModelChanged(const std::shared_ptr<INotificationSettingsController>& model) override;

private:
    void ShowPermissionState(INotificationSettingsController& model);
};

}  // namespace Qor::Notifications::Presentation
