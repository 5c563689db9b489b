/*
 * Builds the onboarding objects, publishes them and controls when they begin to work.
 * InstallOnboarding creates the flows over a fresh record map, then hands the same objects to the
 * container and to the reactive assets, so that code with access to only one of the two reaches
 * the same instances. Nothing is initialized until Start is called on the result, and Dispose ends
 * what Start began.
 */
#include "project/Bootstrapping/BootstrapOnboarding.h"

#include <utility>

#include "platform/kits/Analytics/IAnalyticsService.h"
#include "project/Domain/Onboarding/ProjectOnboardingFlowFactory.h"

namespace Qor::Falvenor::Bootstrapping {

namespace O = Qor::Onboarding;

std::shared_ptr<OnboardingInstallation> InstallOnboarding(
    Qor::Bootstrapping::BootstrappingContainer& container) {
    auto installation = std::make_shared<OnboardingInstallation>();
    auto factory = std::make_shared<Onboarding::ProjectOnboardingFlowFactory>();
    container.Bind<O::OnboardingFlowFactory>(factory);
    installation->factory = factory;
    installation->saveData = std::make_shared<O::OnboardingFlowSaveDataMap>();
    // Create receives the same record map that the save-data controller gets below, so both work
    // on one set of records.
    installation->flows = factory->Create(*installation->saveData);

    installation->flowsById = std::make_shared<Platform::Rx::ReactiveDictionary<
        std::string, std::shared_ptr<O::IOnboardingFlowController>>>();
    for (const auto& flow : installation->flows) installation->flowsById->Add(flow->Id(), flow);
    // The concrete dictionary is needed for Add; this pointer of the published type refers to the
    // same object for the binding and the asset.
    std::shared_ptr<O::OnboardingFlowDictionary> flowsById = installation->flowsById;
    container.Bind<O::OnboardingFlowDictionary>(flowsById);
    installation->flowsAsset =
        ReactiveAssets::LoadAsset<O::OnboardingFlowContollerDictionaryReactiveAsset>();
    installation->flowsAsset->SetValue(flowsById);

    installation->saveDataController = std::make_shared<O::OnboardingFlowSaveDataController>(
        installation->saveData, installation->flows);
    // Analytics is optional: without a bound service the pointer stays null, and Start and Dispose
    // skip it.
    if (container.HasValue<Platform::Kits::IAnalyticsService>())
        installation->analytics = std::make_shared<O::OnboardingFlowAnalyticsController>(
            container.Get<Platform::Kits::IAnalyticsService>(), installation->flows,
            O::OnboardingFlowAnalyticsController::NumericIds{});

    installation->pointers = std::make_shared<O::OnboardingPointerController>();
    container.Bind<O::OnboardingPointerController>(installation->pointers);
    installation->highlights = std::make_shared<O::OnboardingHighlightUIButtonController>();
    container.Bind<O::IOnboardingHighlightUIButtonController>(installation->highlights);
    installation->dialogue = std::make_shared<O::OnboardingDialogueController>();
    container.Bind<O::IOnboardingDialogueController>(installation->dialogue);

    installation->pointerAsset =
        ReactiveAssets::LoadAsset<O::OnboardingPointerControllerReactiveAsset>();
    installation->pointerAsset->SetValue(installation->pointers);
    installation->highlightAsset =
        ReactiveAssets::LoadAsset<O::OnboardingHighlightUIButtonControllerReactiveAsset>();
    installation->highlightAsset->SetValue(installation->highlights);
    installation->dialogueAsset =
        ReactiveAssets::LoadAsset<O::OnboardingDialogueControllerReactiveAsset>();
    installation->dialogueAsset->SetValue(installation->dialogue);
    return installation;
}

void OnboardingInstallation::Start() {
    // The flag is set before any controller is initialized, so a nested or repeated call returns
    // at once. Dispose does not clear it.
    if (started) return;
    started = true;
    saveDataController->Initialize();
    if (analytics) analytics->Initialize();
    // A flow takes part only if it also implements IInitializable; for others the cast gives null
    // and the flow is passed over.
    for (const auto& flow : flows)
        if (auto initializable = std::dynamic_pointer_cast<IInitializable>(flow))
            initializable->Initialize();
}

void OnboardingInstallation::Dispose() {
    // The null checks let Dispose run on an installation whose members were not all filled in.
    if (factory) factory->Dispose();
    if (analytics) analytics->Dispose();
    if (saveDataController) saveDataController->Dispose();
}

}  // namespace Qor::Falvenor::Bootstrapping
