#pragma once
#include <memory>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButtonController.h"
#include "common/Onboarding/Dialogue/OnboardingDialogueController.h"
#include "common/Onboarding/OnboardingFlowAnalyticsController.h"
#include "common/Onboarding/OnboardingFlowFactory.h"
#include "common/Onboarding/OnboardingFlowSaveDataController.h"
#include "common/Onboarding/Pointer/OnboardingPointerController.h"
#include "common/Onboarding/ReactiveAssets/OnboardingDialogueControllerReactiveAsset.h"
#include "common/Onboarding/ReactiveAssets/OnboardingFlowContollerDictionaryReactiveAsset.h"
#include "common/Onboarding/ReactiveAssets/OnboardingHighlightUIButtonControllerReactiveAsset.h"
#include "common/Onboarding/ReactiveAssets/OnboardingPointerControllerReactiveAsset.h"
#include "platform/rx/ReactiveDictionary.h"

namespace Qor::Falvenor::Bootstrapping {

// The onboarding of one run, as InstallOnboarding wires it. The game's factory yields no flows,
// so `flows` is empty and nothing is ever shown; the pieces work all the same for flows a game
// defines.
//
// The flows' records live in `saveData`, for this run only: the saved game has no member for
// them, so a restarted game starts every flow from its record's defaults.
struct OnboardingInstallation {
    std::shared_ptr<Qor::Onboarding::OnboardingFlowFactory> factory;
    std::shared_ptr<Qor::Onboarding::OnboardingFlowSaveDataMap> saveData;
    Qor::Onboarding::OnboardingFlowFactory::FlowList flows;
    std::shared_ptr<Platform::Rx::ReactiveDictionary<
        std::string, std::shared_ptr<Qor::Onboarding::IOnboardingFlowController>>>
        flowsById;
    std::shared_ptr<Qor::Onboarding::OnboardingFlowSaveDataController> saveDataController;
    // Null when the container has no analytics sink.
    std::shared_ptr<Qor::Onboarding::OnboardingFlowAnalyticsController> analytics;
    std::shared_ptr<Qor::Onboarding::OnboardingPointerController> pointers;
    std::shared_ptr<Qor::Onboarding::OnboardingHighlightUIButtonController> highlights;
    std::shared_ptr<Qor::Onboarding::OnboardingDialogueController> dialogue;
    // The holders the overlay scene and the flow components read, holding the objects above.
    std::shared_ptr<Qor::Onboarding::OnboardingPointerControllerReactiveAsset> pointerAsset;
    std::shared_ptr<Qor::Onboarding::OnboardingHighlightUIButtonControllerReactiveAsset>
        highlightAsset;
    std::shared_ptr<Qor::Onboarding::OnboardingDialogueControllerReactiveAsset> dialogueAsset;
    std::shared_ptr<Qor::Onboarding::OnboardingFlowContollerDictionaryReactiveAsset> flowsAsset;

    // Starts the onboarding: the save-data controller, then the analytics, then every flow (in
    // the factory's order). Once only.
    void Start();
    // Stops it: the flows (through the factory), the analytics and the save-data controller.
    void Dispose();

private:
    bool started = false;
};

// Wires the onboarding into `container` with the game's flow factory: binds the factory as
// Qor::Onboarding::OnboardingFlowFactory (the container disposes it), the flows by id as
// Qor::Onboarding::OnboardingFlowDictionary, and the three hint controllers under
// Qor::Onboarding::OnboardingPointerController, IOnboardingHighlightUIButtonController and
// IOnboardingDialogueController; makes the save-data controller over a new record map and, when
// the container holds a Platform::Kits::IAnalyticsService, the analytics of completed flows
// (with no numeric ids: the game has no flows). Nothing is started: call Start() on the result.
// The default start-up does not call this.
std::shared_ptr<OnboardingInstallation> InstallOnboarding(
    Qor::Bootstrapping::BootstrappingContainer& container);

}  // namespace Qor::Falvenor::Bootstrapping
