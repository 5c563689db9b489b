/*
 * Drives the sign-in pop-up, the settings entry and the delete-account pop-up on engine nodes and
 * checks what is visible at each stage. A test clicks a button, the presenter calls
 * ScriptedSignIn, and the task stays pending until Succeed or Fail settles it, so the state during
 * the operation can be checked as well as the one after it. The rigs attach their presenter under
 * an inactive root, hand over its references and its model, and only then activate the root. The
 * State methods turn visibility into one string, so an unexpected element fails a test just as a
 * missing one does.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/SceneManagement/ISceneLoader.h"
#include "common/SignIn/SignInPresenters.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::SignIn {
namespace {

using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;

const std::string GameService(Platform::Kits::Cloud::GameServiceProviderId);
const std::string OtherPlatform(Platform::Kits::Cloud::OtherPlatformProviderId);

// A sign-in service whose operations the test completes; each call is recorded.
class ScriptedSignIn final : public ISignInService {
public:
    // Succeed and Fail leave userId and anonymous alone. A test that plays a change of user sets
    // them itself, before it settles the task.
    Platform::Rx::ReactiveProperty<std::string> userId{std::string("anon")};
    Platform::Rx::ReactiveProperty<bool> anonymous{true};
    std::set<std::string> providers{GameService};
    std::vector<std::string> calls;
    // Calls not settled yet, oldest first. Succeed and Fail take the front entry without a check,
    // so an operation must be pending when they are called.
    std::deque<CompletionSource<void>> pending;

    Platform::Rx::IReadOnlyReactiveProperty<std::string>& UserId() override { return userId; }
    const std::set<std::string>& SupportedAuthProviders() const override { return providers; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnonymousUser() override { return anonymous; }
    Task<void> SignInAutomatically() override { return Record("automatically"); }
    Task<void> SignInWithAuthProvider(std::string provider) override {
        return Record("provider " + provider);
    }
    Task<void> SignInAnonymously() override { return Record("anonymously"); }
    Task<void> SignOutFromAuthProvider() override { return Record("sign out"); }
    Task<void> DeleteUser() override { return Record("delete"); }

    void Succeed() {
        // The source is copied and taken off the queue before it is settled, so a continuation
        // that starts another operation finds the queue already in order. The copy settles the
        // task that Record handed out.
        auto source = pending.front();
        pending.pop_front();
        source.SetResult();
    }
    void Fail(const char* message) {
        auto source = pending.front();
        pending.pop_front();
        source.SetException(std::make_exception_ptr(Platform::InvalidOperationException(message)));
    }

private:
    // Notes the call and returns a task that stays pending until the test settles it, so a click
    // returns with the operation still running.
    Task<void> Record(std::string call) {
        calls.push_back(std::move(call));
        pending.emplace_back();
        return pending.back().Task();
    }
};

class RecordingLoader final : public SceneManagement::ISceneLoader {
public:
    std::vector<std::string> calls;
    void Load(std::optional<std::string> source) override {
        // An absent source is recorded as plain "load", a source "x" as "load x", so a test can
        // tell the two apart.
        calls.push_back(source ? "load " + *source : "load");
    }
    void Unload() override { calls.push_back("unload"); }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }

private:
    std::shared_ptr<SceneManagement::IScene> scene;
};

// Members are initialised in the order they are declared: the engine makes the scene and the scene
// makes the root. Derived rigs create their children from root in their own member initialisers,
// which run after all of these.
struct Rig {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("s_Account");
    Platform::Engine::Node& root = scene.CreateRoot("Root");
    std::shared_ptr<ScriptedSignIn> service = std::make_shared<ScriptedSignIn>();
    Platform::LogCapture log;

    Platform::Engine::Node& Child(const char* name) { return root.CreateChild(name); }
    // Creates a new child with a button and does not look one up, so a rig asks for each name once
    // and keeps the reference.
    Platform::UI::Button& ButtonNamed(const char* name) {
        return Child(name).AddComponent<Platform::UI::Button>();
    }
    static bool Shown(const Platform::UI::Button& button) {
        // Takes the parents into account: while the root is inactive, everything below it counts
        // as hidden.
        return button.GetNode().ActiveInHierarchy();
    }
    static bool Shown(const Platform::Engine::Node& node) { return node.ActiveInHierarchy(); }
};

// --- The sign-in pop-up ---

struct PopUpRig : Rig {
    // The body runs after the initialisers of the members declared below it, so the buttons and
    // nodes used here already exist.
    PopUpRig() {
        // Keeps the presenter inactive while it is wired. It becomes active at the end, with its
        // references and its model in place.
        root.SetActive(false);
        presenter = &root.AddComponent<Presentation::SignInPopUpPresenter>();
        presenter->SetSignInProviderButtons(
            {{GameService, gameServiceButton}, {OtherPlatform, otherButton}});
        presenter->SetAnonymousSignInButton(anonymousButton);
        presenter->SetErrorContent(error);
        presenter->SetLoadingIndicator(loading);
        presenter->SetExplanationContent(explanation);
        presenter->Model().Set(service);
        root.SetActive(true);
    }
    Platform::UI::Button& gameServiceButton = ButtonNamed("GameService");
    Platform::UI::Button& otherButton = ButtonNamed("Other");
    Platform::UI::Button& anonymousButton = ButtonNamed("Anonymous");
    Platform::Engine::Node& error = Child("Error");
    Platform::Engine::Node& loading = Child("Loading");
    Platform::Engine::Node& explanation = Child("Explanation");
    Presentation::SignInPopUpPresenter* presenter = nullptr;

    // Lists the visible elements in a fixed order with single spaces, for example "game-service
    // anonymous error". The expected strings depend on that order, so a new element changes them
    // only where it is visible.
    std::string State() {
        std::string text;
        auto add = [&](const char* name, bool shown) {
            if (shown) text += std::string(text.empty() ? "" : " ") + name;
        };
        add("game-service", Shown(gameServiceButton));
        add("other", Shown(otherButton));
        add("anonymous", Shown(anonymousButton));
        add("error", Shown(error));
        add("loading", Shown(loading));
        add("explanation", Shown(explanation));
        return text;
    }
};

TEST(SignInPopUp, ShowsTheSupportedProvidersAndTheAnonymousChoice) {
    PopUpRig rig;
    EXPECT_EQ(rig.State(), "game-service anonymous explanation")
        << "an unsupported provider stays hidden";
}

TEST(SignInPopUp, ASuccessfulSignInKeepsTheLoadingIndicator) {
    PopUpRig rig;
    rig.gameServiceButton.InvokeClick();
    EXPECT_EQ(rig.service->calls, std::vector<std::string>{"provider " + GameService});
    // The choices and the explanation are gone while the sign-in runs.
    EXPECT_EQ(rig.State(), "loading");
    rig.service->Succeed();
    // Success changes nothing on screen; of the two results, only a failure brings the choices
    // back.
    EXPECT_EQ(rig.State(), "loading");
}

TEST(SignInPopUp, AFailureShowsTheErrorAndTheChoicesAgain) {
    PopUpRig rig;
    rig.anonymousButton.InvokeClick();
    EXPECT_EQ(rig.service->calls, std::vector<std::string>{"anonymously"});
    rig.service->Fail("no network");
    // The error appears, but the explanation shown at the start does not return.
    EXPECT_EQ(rig.State(), "game-service anonymous error");
    // The pop-up logs the bare message at Error level, whereas the settings entry below logs its
    // failures at Exception level.
    EXPECT_EQ(rig.log.Messages(Platform::LogLevel::Error), std::vector<std::string>{"no network"});
}

// --- The settings entry ---

struct EntryRig : Rig {
    // Leaves the root inactive and the model unset, so a test can still change the providers or
    // the anonymous flag before Start.
    EntryRig() {
        root.SetActive(false);
        entry = &root.AddComponent<SignInSettingsPopUpEntry>();
        entry->SetDeleteUserSceneLoader(deleteScene);
        entry->SetSignInProviderButtons(
            {{GameService, gameServiceButton}, {OtherPlatform, otherButton}});
        entry->SetSignOutButton(signOutButton);
        entry->SetAnonymousSignedInContent(anonymousContent);
        entry->SetSignedInContent(signedInContent);
        entry->SetLoadingContent(loading);
        entry->SetDeleteUserButton(deleteButton);
        deleteScene->ResetValue();
        // The entry was given the asset above, before it held a loader; the loader reaches the
        // entry through the asset.
        deleteScene->SetValue(loader);
    }
    void Start() {
        // The model goes in before the activation, so the entry has its service when it becomes
        // active.
        entry->Model().Set(service);
        root.SetActive(true);
    }
    std::string State() {
        std::string text;
        auto add = [&](const char* name, bool shown) {
            if (shown) text += std::string(text.empty() ? "" : " ") + name;
        };
        add("game-service", Shown(gameServiceButton));
        add("other", Shown(otherButton));
        add("sign-out", Shown(signOutButton));
        add("anonymous-content", Shown(anonymousContent));
        add("signed-in-content", Shown(signedInContent));
        add("loading", Shown(loading));
        add("delete", Shown(deleteButton));
        return text;
    }

    Platform::UI::Button& gameServiceButton = ButtonNamed("GameService");
    Platform::UI::Button& otherButton = ButtonNamed("Other");
    Platform::UI::Button& signOutButton = ButtonNamed("SignOut");
    Platform::UI::Button& deleteButton = ButtonNamed("Delete");
    Platform::Engine::Node& anonymousContent = Child("AnonymousContent");
    Platform::Engine::Node& signedInContent = Child("SignedInContent");
    Platform::Engine::Node& loading = Child("Loading");
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> deleteScene =
        std::make_shared<SceneManagement::SceneLoaderReactiveAsset>();
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();
    SignInSettingsPopUpEntry* entry = nullptr;
};

TEST(SignInSettingsEntry, AfterAProviderSignInTheSignOutShowsAndAfterSignOutTheProvidersAgain) {
    EntryRig rig;
    rig.Start();
    EXPECT_EQ(rig.State(), "game-service sign-out anonymous-content");
    rig.gameServiceButton.InvokeClick();
    // All buttons are hidden while the action runs, but the content for the anonymous user stays.
    EXPECT_EQ(rig.State(), "anonymous-content loading");
    // The user changes before the task completes, as the entry chooses its buttons from the new
    // value once the action is over.
    rig.service->anonymous.Set(false);
    rig.service->Succeed();
    EXPECT_EQ(rig.State(), "sign-out signed-in-content")
        << "no delete: the other platform is not supported";

    rig.signOutButton.InvokeClick();
    EXPECT_EQ(rig.service->calls.back(), "sign out");
    rig.service->anonymous.Set(true);
    rig.service->Succeed();
    EXPECT_EQ(rig.State(), "game-service anonymous-content");
}

TEST(SignInSettingsEntry, AFailedActionIsLoggedAndTheButtonsComeBack) {
    EntryRig rig;
    rig.Start();
    rig.gameServiceButton.InvokeClick();
    rig.service->Fail("refused");
    EXPECT_EQ(rig.State(), "game-service anonymous-content");
    // Exactly one entry, so the failure is reported once.
    ASSERT_EQ(rig.log.Entries().size(), 1u);
    EXPECT_EQ(rig.log.Entries()[0].level, Platform::LogLevel::Exception);
}

TEST(SignInSettingsEntry, AnEntryDisabledWhileItsActionRanLeavesItsButtonsAlone) {
    EntryRig rig;
    rig.Start();
    rig.gameServiceButton.InvokeClick();
    // The action is still pending, so its success below arrives at an entry that is no longer
    // enabled.
    rig.entry->SetEnabled(false);
    rig.service->anonymous.Set(false);
    rig.service->Succeed();
    // In an enabled entry this success would show sign-out and hide the loading content. Here both
    // stay as the click left them.
    EXPECT_FALSE(Rig::Shown(rig.signOutButton));
    EXPECT_TRUE(Rig::Shown(rig.loading));
}

TEST(SignInSettingsEntry,
     TheDeleteButtonShowsForASignedInUserWithTheOtherPlatformAndOpensThePopUp) {
    EntryRig rig;
    // Added before Start, so that the entry already finds the second provider when it is
    // activated.
    rig.service->providers.insert(OtherPlatform);
    rig.service->anonymous.Set(false);
    rig.Start();
    EXPECT_TRUE(Rig::Shown(rig.deleteButton));
    EXPECT_TRUE(Rig::Shown(rig.otherButton));
    rig.deleteButton.InvokeClick();
    EXPECT_EQ(rig.loader->calls, std::vector<std::string>{"load"});
    // No action runs here: the change of the flag alone is enough to hide the button.
    rig.service->anonymous.Set(true);
    EXPECT_FALSE(Rig::Shown(rig.deleteButton));
}

// --- The delete-account pop-up ---

struct DeleteRig : Rig {
    DeleteRig() {
        root.SetActive(false);
        presenter = &root.AddComponent<Presentation::DeleteAccountConfirmationPopUpPresenter>();
        presenter->SetDeleteAccountSceneLoader(scene);
        presenter->SetDeleteAccountInputField(input);
        presenter->SetDeleteAccountButton(deleteButton);
        presenter->SetCancelButtons({cancelButton});
        presenter->SetDeleteButtonCanvasGroup(group);
        presenter->SetLoadingContent(loading);
        scene->ResetValue();
        scene->SetValue(loader);
        presenter->Model().Set(service);
        root.SetActive(true);
        // Steps one frame after the activation, so that the tests start with a pop-up that has
        // already been through an update.
        engine.Step(0.016f);
    }
    // Hides the engine scene of the same name in Rig: inside this rig, scene means the loader
    // asset.
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> scene =
        std::make_shared<SceneManagement::SceneLoaderReactiveAsset>();
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();
    Platform::UI::TextInput& input = Child("Input").AddComponent<Platform::UI::TextInput>();
    Platform::UI::Button& deleteButton = ButtonNamed("Delete");
    // Sits on the delete button's own node, so it must be declared after deleteButton.
    Platform::UI::CanvasGroup& group =
        deleteButton.GetNode().AddComponent<Platform::UI::CanvasGroup>();
    Platform::UI::Button& cancelButton = ButtonNamed("Cancel");
    Platform::Engine::Node& loading = Child("Loading");
    Presentation::DeleteAccountConfirmationPopUpPresenter* presenter = nullptr;
};

struct TypedCase {
    const char* typed;
    const char* shown;
    bool available;
};

class DeleteAccountTyping : public ::testing::TestWithParam<TypedCase> {};

TEST_P(DeleteAccountTyping, TurnsTheTextUpperCaseAndUnblocksOnlyForTheWord) {
    DeleteRig rig;
    rig.input.SetText(GetParam().typed);
    // Gives the pop-up a frame to react to the typed text before it is checked.
    rig.engine.Step(0.016f);
    EXPECT_EQ(rig.input.Text(), GetParam().shown);
    // The group blocks the delete button while it is enabled, so a disabled group means that the
    // button is available.
    EXPECT_EQ(!rig.group.Enabled(), GetParam().available);
}

// "delet" and "deleted" are one letter off on either side, which rules out a match on part of the
// word; the empty text must stay blocked too.
INSTANTIATE_TEST_SUITE_P(
    Words, DeleteAccountTyping,
    ::testing::Values(TypedCase{"delete", "DELETE", true}, TypedCase{"DeLeTe", "DELETE", true},
                      TypedCase{"DELETE", "DELETE", true}, TypedCase{"delet", "DELET", false},
                      TypedCase{"deleted", "DELETED", false}, TypedCase{"", "", false}));

TEST(DeleteAccountPopUp, AFailedDeletionLetsThePlayerCancelAndASuccessfulOneCloses) {
    DeleteRig rig;
    EXPECT_FALSE(Rig::Shown(rig.loading));
    // No word is typed first: InvokeClick reaches the handler without it, and the typing tests
    // above cover the word.
    rig.deleteButton.InvokeClick();
    EXPECT_TRUE(rig.presenter->IsBlockingInput());
    EXPECT_TRUE(Rig::Shown(rig.loading));
    // Both clicks fall into the running deletion and must have no effect: no "unload" from the
    // cancel, no second "delete" from the button.
    rig.cancelButton.InvokeClick();
    rig.deleteButton.InvokeClick();
    EXPECT_TRUE(rig.loader->calls.empty()) << "no cancel and no second deletion while one runs";
    EXPECT_EQ(rig.service->calls, std::vector<std::string>{"delete"});
    rig.service->Fail("offline");
    EXPECT_FALSE(rig.presenter->IsBlockingInput());
    EXPECT_FALSE(Rig::Shown(rig.loading));
    ASSERT_EQ(rig.log.Entries().size(), 1u);
    EXPECT_EQ(rig.log.Entries()[0].level, Platform::LogLevel::Exception);
    rig.cancelButton.InvokeClick();
    EXPECT_EQ(rig.loader->calls, std::vector<std::string>{"unload"});

    // The loader only records its calls, so the pop-up is still there after the cancel and can be
    // used for a second attempt.
    rig.deleteButton.InvokeClick();
    rig.service->Succeed();
    // The second "unload" comes from the successful deletion itself, as cancel was not clicked
    // again.
    EXPECT_EQ(rig.loader->calls, (std::vector<std::string>{"unload", "unload"}));
    // Input stays blocked after a success, while the failure above released it.
    EXPECT_TRUE(rig.presenter->IsBlockingInput());
}

}  // namespace
}  // namespace Qor::SignIn
