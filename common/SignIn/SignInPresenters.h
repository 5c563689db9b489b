#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"
#include "common/SignIn/ISignInService.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextInput.h"

namespace Qor::SignIn {

using SignInPresenterBase =
    ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<ISignInService>>;

// The account entry of the settings pop-up.
//
// On a new model: the loading content hides; the anonymous content shows while the user is
// anonymous and the signed-in content while not; the delete button (when there is one) shows
// only for a user who is not anonymous and only when the service supports the other platform's
// sign-in provider; each provider button shows when its provider is supported.
// A provider button signs in with its provider, the sign-out button signs out, each as a signing
// action: the loading content shows, the provider and sign-out buttons hide, the operation runs;
// a failure goes to the log as an exception. Afterwards, success or failure, and only while the
// entry is still active and enabled: the loading content hides, the provider buttons show when
// supported and the user is anonymous, the sign-out button when the user is not. The delete
// button opens the delete-account pop-up through its scene loader.
class SignInSettingsPopUpEntry final : public SignInPresenterBase {
public:
    struct SignInProviderButton {
        std::string ProviderName;
        Platform::Engine::WeakRef<Platform::UI::Button> Button;
    };

    void SetDeleteUserSceneLoader(
        std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> asset) {
        deleteUserSceneLoader = std::move(asset);
    }
    void SetSignInProviderButtons(std::vector<SignInProviderButton> buttons) {
        signInProviderButtons = std::move(buttons);
    }
    void SetSignOutButton(Platform::UI::Button& button) { signOutButton = button; }
    void SetAnonymousSignedInContent(Platform::Engine::Node& node) {
        anonymousSignedInContent = node;
    }
    void SetSignedInContent(Platform::Engine::Node& node) { signedInContent = node; }
    void SetLoadingContent(Platform::Engine::Node& node) { loadingContent = node; }
    void SetDeleteUserButton(Platform::UI::Button& button) { deleteUserButton = button; }

protected:
    void OnModelChanged(const std::shared_ptr<ISignInService>& model) override;

private:
    void HandleSigningAction(const std::function<Platform::Tasks::Task<void>()>& start);
    void ShowButtonsFor(ISignInService& model);
    static Platform::Tasks::Task<void> AwaitSigningAction(
        Platform::Engine::WeakRef<SignInSettingsPopUpEntry> self,
        Platform::Tasks::Task<void> operation);

    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> deleteUserSceneLoader;
    std::vector<SignInProviderButton> signInProviderButtons;
    Platform::Engine::WeakRef<Platform::UI::Button> signOutButton;
    Platform::Engine::WeakRef<Platform::Engine::Node> anonymousSignedInContent;
    Platform::Engine::WeakRef<Platform::Engine::Node> signedInContent;
    Platform::Engine::WeakRef<Platform::Engine::Node> loadingContent;
    Platform::Engine::WeakRef<Platform::UI::Button> deleteUserButton;
};

namespace Presentation {

// The sign-in pop-up: a button per supported provider and an anonymous sign-in.
//
// On a new model: the error and loading contents hide, the explanation and the anonymous button
// show, each provider button shows only when its provider is supported. A click starts the
// sign-in: the error content, the explanation, the anonymous and provider buttons hide and the
// loading indicator shows. On success nothing more changes (whoever opened the pop-up closes
// it); on a failure (one at the call included) the error goes to the error log, the error
// content shows, the explanation and the loading indicator hide, and the anonymous button and
// the supported provider buttons show again.
class SignInPopUpPresenter final : public SignInPresenterBase {
public:
    struct SignInProviderButton {
        std::string ProviderName;
        Platform::Engine::WeakRef<Platform::UI::Button> Button;
    };

    void SetSignInProviderButtons(std::vector<SignInProviderButton> buttons) {
        signInProviderButtons = std::move(buttons);
    }
    void SetAnonymousSignInButton(Platform::UI::Button& button) { anonymousSignInButton = button; }
    void SetErrorContent(Platform::Engine::Node& node) { errorContent = node; }
    void SetLoadingIndicator(Platform::Engine::Node& node) { loadingIndicator = node; }
    void SetExplanationContent(Platform::Engine::Node& node) { explanationContent = node; }

protected:
    void OnModelChanged(const std::shared_ptr<ISignInService>& model) override;

private:
    void TrySignIn(const std::function<Platform::Tasks::Task<void>()>& start);
    void ShowChoices(bool errorShown);
    static Platform::Tasks::Task<void> AwaitSignIn(
        Platform::Engine::WeakRef<SignInPopUpPresenter> self,
        Platform::Tasks::Task<void> operation);

    std::vector<SignInProviderButton> signInProviderButtons;
    Platform::Engine::WeakRef<Platform::UI::Button> anonymousSignInButton;
    Platform::Engine::WeakRef<Platform::Engine::Node> errorContent;
    Platform::Engine::WeakRef<Platform::Engine::Node> loadingIndicator;
    Platform::Engine::WeakRef<Platform::Engine::Node> explanationContent;
};

// The confirmation pop-up of the account's deletion.
//
// Every frame the input's text, when it changed since the previous frame, is replaced by its
// upper-case form, and the canvas group over the delete button is enabled (blocking it) exactly
// when that text is not "DELETE". A cancel button closes the pop-up, taken only while the scene
// takes input and no deletion runs. The delete button, taken while no deletion runs, blocks the
// whole scene while the deletion runs: the loading content shows and the service deletes the
// account; success closes the pop-up (input stays blocked), a failure unblocks, hides the
// loading content and goes to the log as an exception.
class DeleteAccountConfirmationPopUpPresenter final : public SignInPresenterBase {
public:
    static constexpr const char* ConfirmationWord = "DELETE";

    void SetDeleteAccountSceneLoader(
        std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> asset) {
        deleteAccountSceneLoader = std::move(asset);
    }
    void SetDeleteAccountInputField(Platform::UI::TextInput& input) {
        deleteAccountInputField = input;
    }
    void SetDeleteAccountButton(Platform::UI::Button& button) { deleteAccountButton = button; }
    void SetCancelButtons(std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> buttons) {
        cancelButtons = std::move(buttons);
    }
    void SetDeleteButtonCanvasGroup(Platform::UI::CanvasGroup& group) {
        deleteButtonCanvasGroup = group;
    }
    void SetLoadingContent(Platform::Engine::Node& node) { loadingContent = node; }

    bool IsBlockingInput() const noexcept { return isBlockingInput; }

protected:
    void OnModelChanged(const std::shared_ptr<ISignInService>& model) override;
    void OnUpdate() override;

private:
    void Unload();
    static Platform::Tasks::Task<void> RunDeletion(
        Platform::Engine::WeakRef<DeleteAccountConfirmationPopUpPresenter> self,
        std::shared_ptr<ISignInService> model);

    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> deleteAccountSceneLoader;
    Platform::Engine::WeakRef<Platform::UI::TextInput> deleteAccountInputField;
    Platform::Engine::WeakRef<Platform::UI::Button> deleteAccountButton;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> cancelButtons;
    Platform::Engine::WeakRef<Platform::UI::CanvasGroup> deleteButtonCanvasGroup;
    Platform::Engine::WeakRef<Platform::Engine::Node> loadingContent;
    bool isBlockingInput = false;
    std::optional<std::string> previousText;
};

}  // namespace Presentation
}  // namespace Qor::SignIn
