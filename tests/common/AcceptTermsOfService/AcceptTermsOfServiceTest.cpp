/*
 * Runs the terms-of-service gate, the consent check ahead of it and the privacy-settings button in
 * an engine that moves only when a test steps it. The base fixture registers a builder for the
 * terms scene; the scene's buttons find the controller through a shared holder, so a test makes
 * its controller first and then steps frames until the scene is up. Acceptance travels through a
 * preferences file in a folder named after the test, which is how one launch hands it to the next.
 * The derived fixtures add the bootstrapper with its container, then a presenter on a button in a
 * scene of its own. Clicks, form answers and captured log messages are the inputs and evidence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceController.h"
#include "common/AcceptTermsOfService/AcceptTermsOfServiceControllerReactiveAsset.h"
#include "common/AcceptTermsOfService/BootstrapAcceptTermsOfService.h"
#include "common/AcceptTermsOfService/ConsentController.h"
#include "common/AcceptTermsOfService/ConsentInformationReactiveAsset.h"
#include "common/AcceptTermsOfService/Presentation/AcceptTermsOfServiceUI.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineHandle.h"
#include "platform/kits/Consent/LocalConsentInformation.h"
#include "platform/kits/Consent/ScriptedConsentForms.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/tasks/ManualRealTimeClock.h"

namespace Qor::AcceptTermsOfService {
namespace {

using Platform::Kits::Consent::ConsentChoice;
using Platform::Kits::Consent::ConsentError;
using Platform::Kits::Consent::LocalConsentInformation;
using Platform::Kits::Consent::LocalConsentSettings;
using Platform::Kits::Consent::ScriptedConsentForms;
using Presentation::AcceptTermsOfServiceUI;
using Presentation::PrivacySettingsButtonPresenter;

constexpr const char* SceneName = "s_AcceptTerms";
constexpr const char* TermsUrl = "https://www.example.com/terms";
constexpr const char* PrivacyUrl = "https://www.example.com/privacy";

class TermsGate : public ::testing::Test {
protected:
    // A parameterized test has a slash in its name, such as
    // "ShowsTheSceneUntilThePlayerAccepts/0", so the folder can be two levels deep and needs
    // create_directories. Removing it first keeps an acceptance left by an interrupted run from
    // opening the gate.
    TermsGate() {
        folder = std::filesystem::temp_directory_path() /
                 (std::string("qor-terms-") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        holder->ResetValue();
        // The builder runs when the scene is loaded, not here. It captures the fixture, whose
        // engine member holds the registration, so both end together. The count it keeps lets a
        // test prove that the scene was not built at all, even for a moment.
        engine.RegisterScene(SceneName, [this](Platform::Engine::Scene scene) {
            ++builds;
            Platform::Engine::Node& root = scene.CreateRoot("Terms");
            Platform::Engine::Node& terms = root.CreateChild("Terms Button");
            Platform::Engine::Node& privacy = root.CreateChild("Privacy Button");
            Platform::Engine::Node& accept = root.CreateChild("Accept Button");
            auto& ui = root.AddComponent<AcceptTermsOfServiceUI>();
            // The UI gets the holder and not a controller, because no controller exists yet when
            // the scene is registered.
            ui.controller = holder;
            ui.linkOpener = links;
            ui.termsOfServiceURL = TermsUrl;
            ui.privacyPolicyURL = PrivacyUrl;
            ui.termsOfServiceButton = Platform::Engine::WeakRef<Platform::UI::Button>(
                terms.AddComponent<Platform::UI::Button>());
            ui.privacyPolicyButton = Platform::Engine::WeakRef<Platform::UI::Button>(
                privacy.AddComponent<Platform::UI::Button>());
            ui.acceptButton = Platform::Engine::WeakRef<Platform::UI::Button>(
                accept.AddComponent<Platform::UI::Button>());
        });
    }
    ~TermsGate() override { std::filesystem::remove_all(folder); }

    // Opens the same file through a new object on each call. A test that reads a value this way
    // sees what was saved to disk, not what a controller still has in memory.
    std::shared_ptr<Platform::Services::Preferences> Preferences() const {
        return std::make_shared<Platform::Services::Preferences>(Platform::Services::Files(),
                                                                 folder / "preferences.json");
    }
    // Tests call this before they make the controller, so that the value is in the file when the
    // controller's own Preferences is opened. Without Save() the value would stay in this local
    // object.
    void Store(int value) {
        auto preferences = Preferences();
        preferences->SetInt(AcceptTermsOfServiceController::AcceptedKey, value);
        preferences->Save();
    }
    // Also puts the new controller in the holder, in place of the one before, so that a scene
    // built later talks to the newest one. A second call in a test plays the next launch on the
    // same preferences file.
    std::shared_ptr<AcceptTermsOfServiceController> Controller(
        TermsOfServicePrompt prompt = TermsOfServicePrompt::AskThePlayer) {
        auto controller = std::make_shared<AcceptTermsOfServiceController>(
            SceneName, "AcceptIOSAppTracking", Preferences(), engine.Handle(), prompt);
        holder->SetValue(controller);
        return controller;
    }
    // Loading and unloading a scene take frames, so tests step a few before they look. The default
    // of 3 is 0.05 seconds of game time.
    void Frames(int count = 3) {
        for (int i = 0; i < count; ++i) engine.Step(1.0f / 60.0f);
    }
    bool SceneShown() const {
        const auto scene = engine.GetScene(SceneName);
        return scene.IsValid() && scene.IsLoaded();
    }
    // Needs a loaded scene with a root, since front() on an empty list is undefined. It searches
    // the direct children of the first root by exact name, and an unknown name ends the test with
    // an exception that tells which one.
    Platform::UI::Button& SceneButton(const std::string& name) {
        Platform::Engine::Node* root = engine.GetScene(SceneName).RootNodes().front();
        for (Platform::Engine::Node* child : root->Children())
            if (child->Name() == name) return *child->GetComponent<Platform::UI::Button>();
        throw std::runtime_error("no button " + name);
    }

    std::filesystem::path folder;
    // The manual clock keeps real-time waits independent of how fast the machine runs the test.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    std::shared_ptr<AcceptTermsOfServiceControllerReactiveAsset> holder =
        std::make_shared<AcceptTermsOfServiceControllerReactiveAsset>();
    std::shared_ptr<Platform::Services::RecordingLinkOpener> links =
        std::make_shared<Platform::Services::RecordingLinkOpener>();
    int builds = 0;
    Platform::LogCapture log;
};

// The gate must be complete on return from the call, before a single frame. The frames afterwards
// would bring up a scene that had been requested by mistake.
TEST_F(TermsGate, AStoredAcceptancePassesAtOnceWithoutTheScene) {
    Store(1);
    auto controller = Controller();
    const auto gate = controller->AcceptTermsOfServiceAsync();
    EXPECT_TRUE(gate.IsCompleted());
    Frames();
    EXPECT_EQ(builds, 0);
}

// The parameter is the number stored before launch; 0 stands for a launch with no stored key.
class TermsGateNotAccepted : public TermsGate, public ::testing::WithParamInterface<int> {};

// Only a stored 1 counts as acceptance: with 2 or -1 in the file the player is asked just as with
// no key. The 30 frames are half a second, in which the gate must not open by itself.
TEST_P(TermsGateNotAccepted, ShowsTheSceneUntilThePlayerAccepts) {
    if (GetParam() != 0) Store(GetParam());
    auto controller = Controller();
    const auto gate = controller->AcceptTermsOfServiceAsync();
    Frames(30);
    EXPECT_FALSE(gate.IsCompleted());
    ASSERT_TRUE(SceneShown());
    SceneButton("Accept Button").InvokeClick();
    // The click completes the gate inside the call, and the 1 is already readable from the file
    // then. Only the unloading of the scene needs the frames that follow.
    EXPECT_TRUE(gate.IsCompleted());
    EXPECT_EQ(Preferences()->GetInt(AcceptTermsOfServiceController::AcceptedKey), 1);
    Frames();
    EXPECT_FALSE(engine.GetScene(SceneName).IsValid());
    // The next launch passes at once.
    auto next = Controller();
    EXPECT_TRUE(next->AcceptTermsOfServiceAsync().IsCompleted());
}

INSTANTIATE_TEST_SUITE_P(StoredValues, TermsGateNotAccepted, ::testing::Values(0, 2, -1));

TEST_F(TermsGate, ARepeatedAcceptIsIgnored) {
    auto controller = Controller();
    const auto gate = controller->AcceptTermsOfServiceAsync();
    Frames();
    auto& accept = SceneButton("Accept Button");
    accept.InvokeClick();
    EXPECT_NO_THROW(accept.InvokeClick());  // the scene is still there this frame
    // A third acceptance, this time past the button. The empty error log at the end shows that the
    // repeats did not try to unload the scene again and fail.
    EXPECT_NO_THROW(controller->SetTermsOfServiceAccepted());
    Frames();
    EXPECT_TRUE(gate.IsCompleted());
    EXPECT_FALSE(engine.GetScene(SceneName).IsValid());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
}

TEST_F(TermsGate, AnAcceptBeforeTheSceneHasLoadedUnloadsItOnceLoaded) {
    auto controller = Controller();
    const auto gate = controller->AcceptTermsOfServiceAsync();
    // No frame has run since the gate was opened, so the scene's load is still under way. The gate
    // completes now, and the five frames give the load time to finish and the unload time to
    // follow it.
    controller->SetTermsOfServiceAccepted();
    EXPECT_TRUE(gate.IsCompleted());
    Frames(5);
    EXPECT_FALSE(engine.GetScene(SceneName).IsValid());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
}

TEST_F(TermsGate, AnAcceptWithoutAnOpenGateChangesNothing) {
    auto controller = Controller();
    controller->SetTermsOfServiceAccepted();
    // Checks for the key and not its value, so that even a stored 0 would fail the test. An
    // acceptance counts only after AcceptTermsOfServiceAsync has opened the gate.
    EXPECT_FALSE(Preferences()->HasKey(AcceptTermsOfServiceController::AcceptedKey));
}

// With NoPlayer the gate passes, leaves one warning and writes no key. If it stored a 1 here, a
// later player on the same preferences would not be asked.
TEST_F(TermsGate, ARunWithoutAPlayerPassesWithoutStoringAnAcceptance) {
    auto controller = Controller(TermsOfServicePrompt::NoPlayer);
    EXPECT_TRUE(controller->AcceptTermsOfServiceAsync().IsCompleted());
    Frames();
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(Preferences()->HasKey(AcceptTermsOfServiceController::AcceptedKey));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning).size(), 1u);
    // A player starting the game afterwards is still asked.
    auto player = Controller();
    EXPECT_FALSE(player->AcceptTermsOfServiceAsync().IsCompleted());
}

TEST_F(TermsGate, TheLinksOpenTheirFixedAddresses) {
    auto controller = Controller();
    const auto gate = controller->AcceptTermsOfServiceAsync();
    Frames();
    SceneButton("Terms Button").InvokeClick();
    SceneButton("Privacy Button").InvokeClick();
    // The list keeps the order of the clicks, terms before privacy. Reading either page is no
    // acceptance, so the gate stays closed.
    EXPECT_EQ(links->OpenedLinks(), (std::vector<std::string>{TermsUrl, PrivacyUrl}));
    EXPECT_FALSE(gate.IsCompleted());
}

TEST_F(TermsGate, DisposeClosesAnOpenScene) {
    auto controller = Controller();
    const auto gate = controller->AcceptTermsOfServiceAsync();
    Frames();
    controller->Dispose();
    // The task is canceled and not completed, so that code awaiting the gate can't take a shutdown
    // for an acceptance. With no key stored, the next launch asks again.
    EXPECT_TRUE(gate.IsCanceled());
    Frames();
    EXPECT_FALSE(engine.GetScene(SceneName).IsValid());
    EXPECT_FALSE(Preferences()->HasKey(AcceptTermsOfServiceController::AcceptedKey));
}

// Determination needs no frame and no answer from a player. Setting it again afterwards must do no
// harm.
TEST_F(TermsGate, TheAppTrackingStepCompletesAtOnce) {
    auto controller = Controller();
    EXPECT_TRUE(controller->DetermineAppTrackingAsync().IsCompleted());
    EXPECT_TRUE(controller->IsAppTrackingDetermined());
    EXPECT_NO_THROW(controller->SetAppTrackingDetermined());
}

// --- the consent check and the bootstrapper ---

class TermsStep : public TermsGate {
protected:
    // As the runner does before a retry and at the end: what was bound is disposed.
    ~TermsStep() override {
        // Tests that use the kit without calling Run leave the container null. This body runs
        // before the base destructor, so the bound objects are disposed while the engine and the
        // preferences folder still exist.
        if (container) container->DisposeBoundObjects();
    }
    // The kit shares the fixture's forms, so a test answers a form by calling Choose or Fail on
    // them.
    std::shared_ptr<LocalConsentInformation> Kit(LocalConsentSettings settings = {}) {
        return std::make_shared<LocalConsentInformation>(settings, Preferences(), forms);
    }
    // The bindings must be in place before the bootstrapper starts, as it takes its engine,
    // consent kit and preferences from the container. The asset list carries the same holder the
    // scene's UI reads, which is how the controller made by the bootstrapper reaches the buttons.
    void Run(std::shared_ptr<LocalConsentInformation> kit) {
        container = std::make_shared<Qor::Bootstrapping::BootstrappingContainer>(
            Qor::Bootstrapping::BootstrappingContainer::AssetList{holder});
        container->Bind<Platform::Engine::EngineHandle>(engine.Handle());
        container->Bind<Platform::Kits::Consent::IConsentInformation>(kit);
        container->Bind<Platform::Services::Preferences>(Preferences());
        run = bootstrapper->Run(container, {});
    }

    std::shared_ptr<ScriptedConsentForms> forms = std::make_shared<ScriptedConsentForms>();
    std::shared_ptr<Qor::Bootstrapping::BootstrapAcceptTermsOfService> bootstrapper =
        std::make_shared<Qor::Bootstrapping::BootstrapAcceptTermsOfService>(SceneName);
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> container;
    Platform::Tasks::Task<void> run;
};

TEST_F(TermsStep, FirstLaunchTheConsentFormComesFirstThenTheTermsScene) {
    Run(Kit());
    EXPECT_TRUE(bootstrapper->NeverTimeout());
    EXPECT_EQ(forms->Pending(), 1u);
    Frames();
    // Frames pass while the form is unanswered and the terms scene is still not built: the two
    // steps run one after the other.
    EXPECT_EQ(builds, 0);
    forms->Choose(ConsentChoice::Granted);
    Frames();
    ASSERT_TRUE(SceneShown());
    EXPECT_FALSE(run.IsCompleted());
    SceneButton("Accept Button").InvokeClick();
    Frames();
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_TRUE(container->HasValue<ConsentController>());
    // The container and the holder must give out one and the same controller; otherwise the click
    // would complete a gate that the bootstrapper is not waiting for.
    EXPECT_EQ(holder->Value(), container->Get<AcceptTermsOfServiceController>());
}

TEST_F(TermsStep, AConsentUpdateErrorIsLoggedAndTheTermsGateFollows) {
    LocalConsentSettings settings;
    settings.updateError = ConsentError{2, "Consent server unreachable"};
    Run(Kit(settings));
    // The message is the code, a colon with a space on both sides, and the text. A failed update
    // shows no form, yet the terms must still be asked, so the scene comes up next.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{"2 : Consent server unreachable"}));
    EXPECT_EQ(forms->Shown(), 0);
    Frames();
    EXPECT_TRUE(SceneShown());
}

TEST_F(TermsStep, AConsentFormErrorIsLoggedTheSameWay) {
    Run(Kit());
    // Here the update succeeds and the form itself reports the error, which ends the wait for an
    // answer.
    forms->Fail(ConsentError{5, "Form failed to load"});
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{"5 : Form failed to load"}));
    Frames();
    EXPECT_TRUE(SceneShown());
}

TEST_F(TermsStep, SecondLaunchNothingIsShown) {
    Store(1);
    LocalConsentSettings settings;
    settings.formRequired = false;
    Run(Kit(settings));
    // Complete without a frame: neither the consent check nor the gate had anything to wait for.
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(builds, 0);
}

TEST_F(TermsStep, ConsentCheckResults) {
    LocalConsentSettings failing;
    failing.updateError = ConsentError{1, "x"};
    // An update error gives false, and a check that needs no form gives true. Both tasks are
    // complete on return, so Result() can be read without stepping the engine.
    EXPECT_FALSE(ConsentController(Kit(failing)).CheckForConsentRequirementsAsync().Result());
    LocalConsentSettings none;
    none.formRequired = false;
    EXPECT_TRUE(ConsentController(Kit(none)).CheckForConsentRequirementsAsync().Result());
}

// --- the privacy-settings button ---

class PrivacyButton : public TermsStep {
protected:
    PrivacySettingsButtonPresenter& Make(std::shared_ptr<LocalConsentInformation> kit) {
        consentHolder->ResetValue();
        consentHolder->SetValue(kit);
        scene = engine.CreateScene("Settings");
        node = &scene.CreateRoot("Privacy");
        // The node is inactive while the presenter is added and given its button and consent
        // source. Activating it last lets the presenter start with both in place; it may hide the
        // node again at that moment.
        node->SetActive(false);
        button = &node->AddComponent<Platform::UI::Button>();
        auto& presenter = node->AddComponent<PrivacySettingsButtonPresenter>();
        presenter.button = Platform::Engine::WeakRef<Platform::UI::Button>(*button);
        presenter.consent = consentHolder;
        node->SetActive(true);
        return presenter;
    }
    // Tests run this before Make, so that the kit has its answer on privacy options when the
    // presenter is activated. The callback drops the result.
    static void Updated(LocalConsentInformation& kit) {
        kit.RequestConsentInfoUpdate([](const std::optional<ConsentError>&) {});
    }

    std::shared_ptr<ConsentInformationReactiveAsset> consentHolder =
        std::make_shared<ConsentInformationReactiveAsset>();
    Platform::Engine::Scene scene;
    // Node and button belong to the scene; these pointers are null until Make has run.
    Platform::Engine::Node* node = nullptr;
    Platform::UI::Button* button = nullptr;
};

TEST_F(PrivacyButton, IsHiddenWhereNoPrivacyOptionsAreRequired) {
    LocalConsentSettings settings;
    settings.privacyOptionsRequired = false;
    auto kit = Kit(settings);
    Updated(*kit);
    Make(kit);
    // Make ended by activating the node, so an inactive node here means that the presenter hid it,
    // with no frame in between.
    EXPECT_FALSE(node->ActiveSelf());
}

TEST_F(PrivacyButton, OpensTheFormAndLogsItsErrorsAsCodeColonMessage) {
    auto kit = Kit();
    Updated(*kit);
    Make(kit);
    EXPECT_TRUE(node->ActiveSelf());
    button->InvokeClick();
    EXPECT_EQ(forms->PrivacyOptionsShown(), 1);
    forms->Fail(ConsentError{4, "Form unavailable"});
    // This message has no spaces around the colon, unlike the "5 : Form failed to load" of the
    // consent check.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{"4:Form unavailable"}));
}

}  // namespace
}  // namespace Qor::AcceptTermsOfService
