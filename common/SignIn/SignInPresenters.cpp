/*
 * Connects the account buttons of three pop-ups to the sign-in service. OnModelChanged sets the
 * starting view and registers the click handlers; a click switches the view to its busy state
 * before the service call starts. A static coroutine then waits for the result and restores the
 * view where that is needed. Handlers and coroutines hold their presenter weakly, because the
 * scene may drop it while a call is still running.
 */
#include "common/SignIn/SignInPresenters.h"

#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/tasks/Forget.h"

namespace Qor::SignIn {

using Platform::Tasks::Task;

namespace {

// A reference that was not set, or whose node is gone, is skipped, so a scene may leave such a
// node out.
void Show(const Platform::Engine::WeakRef<Platform::Engine::Node>& node, bool shown) {
    if (auto* held = node.Get()) held->SetActive(shown);
}

void Show(const Platform::Engine::WeakRef<Platform::UI::Button>& button, bool shown) {
    if (auto* held = button.Get()) held->GetNode().SetActive(shown);
}

// Runs the call and turns an error thrown by the call itself into a failed task.
// SignInWithAuthProvider, for one, throws before it has a task to return when the provider is not
// supported. The awaiting coroutine thus needs one catch for both kinds of failure, and the
// loading view is not left standing.
Task<void> Start(const std::function<Task<void>()>& start) {
    try {
        return start();
    } catch (...) {
        return Platform::Tasks::FromException(std::current_exception());
    }
}

bool Supports(ISignInService& model, const std::string& provider) {
    return model.SupportedAuthProviders().contains(provider);
}

}  // namespace

// --- SignInSettingsPopUpEntry ---

void SignInSettingsPopUpEntry::OnModelChanged(const std::shared_ptr<ISignInService>& model) {
    Show(loadingContent, false);
    // The handlers below hold the service weakly. One of them is subscribed to the service's own
    // property, so a shared pointer there could keep the service alive through itself.
    std::weak_ptr<ISignInService> weakModel = model;
    Platform::Engine::WeakRef<SignInSettingsPopUpEntry> self(*this);
    ModelSubscriptions().Add(model->IsAnonymousUser().Subscribe([self,
                                                                 weakModel](const bool& anonymous) {
        auto* entry = self.Get();
        auto current = weakModel.lock();
        if (!entry || !current) return;
        Show(entry->anonymousSignedInContent, anonymous);
        Show(entry->signedInContent, !anonymous);
        Show(entry->deleteUserButton,
             !anonymous &&
                 Supports(*current, std::string(Platform::Kits::Cloud::OtherPlatformProviderId)));
    }));
    for (const auto& entry : signInProviderButtons) {
        Show(entry.Button, Supports(*model, entry.ProviderName));
        auto* button = entry.Button.Get();
        if (!button) continue;
        // Copied for the handler, since SetSignInProviderButtons may replace the list while the
        // subscription lives.
        auto provider = entry.ProviderName;
        ModelSubscriptions().Add(
            button->OnClick().Subscribe([self, weakModel, provider](const Platform::Rx::Unit&) {
                auto* owner = self.Get();
                auto current = weakModel.lock();
                if (!owner || !current) return;
                owner->HandleSigningAction(
                    [current, provider] { return current->SignInWithAuthProvider(provider); });
            }));
    }
    if (auto* button = signOutButton.Get()) {
        ModelSubscriptions().Add(button->OnClick().Subscribe([self, weakModel](
                                                                 const Platform::Rx::Unit&) {
            auto* owner = self.Get();
            auto current = weakModel.lock();
            if (!owner || !current) return;
            owner->HandleSigningAction([current] { return current->SignOutFromAuthProvider(); });
        }));
    }
    if (auto* button = deleteUserButton.Get()) {
        ModelSubscriptions().Add(button->OnClick().Subscribe([self](const Platform::Rx::Unit&) {
            auto* owner = self.Get();
            // The click does nothing while the asset is unset, has no value or holds a null
            // loader.
            if (!owner || !owner->deleteUserSceneLoader ||
                !owner->deleteUserSceneLoader->HasValue())
                return;
            if (const auto& loader = owner->deleteUserSceneLoader->Value()) loader->Load();
        }));
    }
}

// The busy view comes before the start for the sake of an operation that is already finished when
// it returns: the coroutine then restores the buttons last, whereas hiding them afterwards would
// leave the entry busy. Hidden buttons also keep a second click from starting a second operation.
void SignInSettingsPopUpEntry::HandleSigningAction(const std::function<Task<void>()>& start) {
    Show(loadingContent, true);
    for (const auto& entry : signInProviderButtons) Show(entry.Button, false);
    Show(signOutButton, false);
    auto operation = Start(start);
    Platform::Tasks::Forget(AwaitSigningAction(
        Platform::Engine::WeakRef<SignInSettingsPopUpEntry>(*this), std::move(operation)));
}

// Takes the task by value so that it lives in the coroutine's frame until the wait ends, and looks
// the entry up again only after the wait.
Task<void> SignInSettingsPopUpEntry::AwaitSigningAction(
    Platform::Engine::WeakRef<SignInSettingsPopUpEntry> self, Task<void> operation) {
    try {
        co_await operation;
    } catch (...) {
        Platform::Log::Exception(std::current_exception());
    }
    auto* entry = self.Get();
    if (!entry || !entry->IsActiveAndEnabled()) co_return;
    Show(entry->loadingContent, false);
    // The model is read again here, since it may have been replaced or cleared during the wait.
    if (const auto& model = entry->Model().Value()) entry->ShowButtonsFor(*model);
}

// With two provider buttons of which one is supported, an anonymous user gets that one button and
// no sign-out button; after a sign-in with the provider both are hidden and the sign-out button
// shows.
void SignInSettingsPopUpEntry::ShowButtonsFor(ISignInService& model) {
    bool anonymous = model.IsAnonymousUser().Value();
    for (const auto& entry : signInProviderButtons)
        Show(entry.Button, anonymous && Supports(model, entry.ProviderName));
    Show(signOutButton, !anonymous);
}

namespace Presentation {

// --- SignInPopUpPresenter ---

void SignInPopUpPresenter::OnModelChanged(const std::shared_ptr<ISignInService>& model) {
    ShowChoices(false);
    Show(explanationContent, true);
    std::weak_ptr<ISignInService> weakModel = model;
    Platform::Engine::WeakRef<SignInPopUpPresenter> self(*this);
    for (const auto& entry : signInProviderButtons) {
        auto* button = entry.Button.Get();
        if (!button) continue;
        auto provider = entry.ProviderName;
        ModelSubscriptions().Add(
            button->OnClick().Subscribe([self, weakModel, provider](const Platform::Rx::Unit&) {
                auto* owner = self.Get();
                auto current = weakModel.lock();
                if (owner && current)
                    owner->TrySignIn(
                        [current, provider] { return current->SignInWithAuthProvider(provider); });
            }));
    }
    if (auto* button = anonymousSignInButton.Get()) {
        ModelSubscriptions().Add(
            button->OnClick().Subscribe([self, weakModel](const Platform::Rx::Unit&) {
                auto* owner = self.Get();
                auto current = weakModel.lock();
                if (owner && current)
                    owner->TrySignIn([current] { return current->SignInAnonymously(); });
            }));
    }
}

void SignInPopUpPresenter::ShowChoices(bool errorShown) {
    Show(errorContent, errorShown);
    Show(loadingIndicator, false);
    Show(anonymousSignInButton, true);
    // Without a model the provider buttons hide, as no service can be asked about support; the
    // anonymous button stays shown.
    const auto& model = Model().Value();
    for (const auto& entry : signInProviderButtons)
        Show(entry.Button, model && Supports(*model, entry.ProviderName));
}

// The busy view is set first, because a call that fails at once may lead straight to ShowChoices,
// whose settings must be the last ones applied.
void SignInPopUpPresenter::TrySignIn(const std::function<Task<void>()>& start) {
    Show(errorContent, false);
    Show(loadingIndicator, true);
    Show(explanationContent, false);
    Show(anonymousSignInButton, false);
    for (const auto& entry : signInProviderButtons) Show(entry.Button, false);
    auto operation = Start(start);
    Platform::Tasks::Forget(
        AwaitSignIn(Platform::Engine::WeakRef<SignInPopUpPresenter>(*this), std::move(operation)));
}

Task<void> SignInPopUpPresenter::AwaitSignIn(Platform::Engine::WeakRef<SignInPopUpPresenter> self,
                                             Task<void> operation) {
    std::exception_ptr failure;
    try {
        co_await operation;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // Logged before the presenter is looked up, so a failure is recorded even when the pop-up is
    // already gone.
    Platform::Log::Error(Platform::MessageOf(failure));
    auto* presenter = self.Get();
    if (!presenter) co_return;
    Show(presenter->explanationContent, false);
    presenter->ShowChoices(true);
}

// --- DeleteAccountConfirmationPopUpPresenter ---

void DeleteAccountConfirmationPopUpPresenter::OnModelChanged(
    const std::shared_ptr<ISignInService>& model) {
    Show(loadingContent, false);
    // Forgetting the last text makes the next OnUpdate evaluate the field even if its text has not
    // changed, so the group over the delete button gets its state for the new model.
    previousText.reset();
    Platform::Engine::WeakRef<DeleteAccountConfirmationPopUpPresenter> self(*this);
    for (const auto& cancel : cancelButtons) {
        auto* button = cancel.Get();
        if (!button) continue;
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(button->OnClick(), *this, [self](const Platform::Rx::Unit&) {
                auto* owner = self.Get();
                if (owner && !owner->isBlockingInput) owner->Unload();
            }));
    }
    if (auto* button = deleteAccountButton.Get()) {
        std::weak_ptr<ISignInService> weakModel = model;
        std::function<Task<void>(const Platform::Rx::Unit&)> onDelete =
            [self, weakModel](const Platform::Rx::Unit&) {
                auto* owner = self.Get();
                auto current = weakModel.lock();
                // A click during a running deletion ends here with a finished task, so a second
                // DeleteUser is not started beside the first.
                if (!owner || !current || owner->isBlockingInput)
                    return Platform::Tasks::CompletedTask();
                return RunDeletion(self, current);
            };
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(button->OnClick(), *this, std::move(onDelete), true));
    }
}

// Typing "delete" ends with the field rewritten to "DELETE", which equals ConfirmationWord, so the
// group is disabled and the button can be reached. "DELETE " with a trailing blank is not equal
// and keeps the button blocked. Without an input field or a model nothing is evaluated.
void DeleteAccountConfirmationPopUpPresenter::OnUpdate() {
    auto* input = deleteAccountInputField.Get();
    if (!input || !Model().Value()) return;
    if (previousText && *previousText == input->Text()) return;
    std::string upper = input->Text();
    // Upper case without a locale: the confirmation word is plain ASCII.
    for (auto& character : upper)
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    if (upper != input->Text()) input->SetText(upper);
    // Read back after the rewrite: the typed "delete" stored here would differ from the field's
    // "DELETE" and cost another pass in the next frame.
    previousText = input->Text();
    if (auto* group = deleteButtonCanvasGroup.Get())
        group->SetEnabled(input->Text() != ConfirmationWord);
}

void DeleteAccountConfirmationPopUpPresenter::Unload() {
    if (!deleteAccountSceneLoader || !deleteAccountSceneLoader->HasValue()) return;
    if (const auto& loader = deleteAccountSceneLoader->Value()) loader->Unload();
}

Task<void> DeleteAccountConfirmationPopUpPresenter::RunDeletion(
    Platform::Engine::WeakRef<DeleteAccountConfirmationPopUpPresenter> self,
    std::shared_ptr<ISignInService> model) {
    if (auto* owner = self.Get()) {
        // Set before DeleteUser is called, so both click handlers already refuse input when the
        // call begins.
        owner->isBlockingInput = true;
        Show(owner->loadingContent, true);
    }
    std::exception_ptr failure;
    try {
        auto deletion = model->DeleteUser();
        co_await deletion;
    } catch (...) {
        failure = std::current_exception();
    }
    auto* owner = self.Get();
    if (!failure) {
        // The flag stays set on success, so a late click on cancel or delete does nothing while
        // the scene unloads.
        if (owner) owner->Unload();
        co_return;
    }
    if (owner) {
        owner->isBlockingInput = false;
        Show(owner->loadingContent, false);
    }
    Platform::Log::Exception(failure);
}

}  // namespace Presentation
}  // namespace Qor::SignIn
