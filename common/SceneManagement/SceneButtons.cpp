/*
 * Turns clicks on engine buttons into scene loads, unloads and page steps back. When the model
 * loader changes, SceneButtonBase subscribes through the scene root's guard, and a click that
 * passes reaches the subclass's OnClicked. PageBackButton subscribes directly for as long as it is
 * enabled.
 */
#include "common/SceneManagement/SceneButtons.h"

#include "common/SceneManagement/PopUpSceneController.h"
#include "common/SceneManagement/SceneRoot.h"

namespace Qor::SceneManagement {

Platform::UI::Button* SceneButtonBase::GetButton() {
    // A button that was set wins; one found on the node is stored, so later calls skip the lookup.
    if (auto* set = button.Get()) return set;
    if (auto* own = GetComponent<Platform::UI::Button>()) {
        button = *own;
        return own;
    }
    return nullptr;
}

void SceneButtonBase::ResetButtonInEditor() {
    if (auto* own = GetComponent<Platform::UI::Button>()) button = *own;
}

void SceneButtonBase::OnModelChanged(const std::shared_ptr<ISceneLoader>& model) {
    Platform::UI::Button* clicks = GetButton();
    if (clicks == nullptr || !model) return;
    // The handler holds weak references, so the subscription keeps neither this component nor the
    // loader alive.
    std::weak_ptr<ISceneLoader> loader = model;
    Platform::Engine::WeakRef<SceneButtonBase> self(*this);
    ModelSubscriptions().Add(
        SceneManagementExtensions::SubscribeWhereSceneIsInteractable<Platform::Rx::Unit>(
            clicks->OnClick(), *this, [self, loader](const Platform::Rx::Unit&) {
                auto* owner = self.Get();
                auto current = loader.lock();
                if (owner != nullptr && current) owner->OnClicked(*current);
            }));
}

void LoadPopUpButton::OnClicked(ISceneLoader& loader) {
    // The controller is read at click time, so it may be filled after the subscription was made;
    // until then clicks do nothing.
    if (!popUpSceneController || !popUpSceneController->HasValue()) return;
    if (const auto& controller = popUpSceneController->Value())
        controller->Load(loader.Scene(), loadPopUpMode);
}

Platform::UI::Button* PageBackButton::GetButton() {
    if (auto* set = button.Get()) return set;
    if (auto* own = GetComponent<Platform::UI::Button>()) {
        button = *own;
        return own;
    }
    return nullptr;
}

void PageBackButton::OnEnable() {
    Platform::UI::Button* clicks = GetButton();
    if (clicks == nullptr) return;
    subscription = clicks->OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (!sceneController || !sceneController->HasValue()) return;
        if (const auto& controller = sceneController->Value()) controller->RequestGoBack();
    });
}

}  // namespace Qor::SceneManagement
