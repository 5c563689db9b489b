#pragma once
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Onboarding/IOnboardingFlowController.h"
#include "common/Onboarding/OnboardingFlowSaveData.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Onboarding {

// Mirrors the flows' progress into their records. Initialize, for each flow in order: adds a new
// record (missing id, false, 0) under the flow's id when the map has none, then follows the
// flow's CurrentStepIndex and IsCompleted (their current values at once), writing each value into
// the record and signalling a change while initialised; then it marks itself initialised, which
// signals once. So every finished step stores its new index at once and completion stores the
// flag. Dispose marks it not initialised and ends every subscription. Records of flows it does
// not mirror are kept as they are.
class OnboardingFlowSaveDataController final
    : public Saving::SaveDataController<OnboardingFlowSaveDataMap>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" for a missing map.
    OnboardingFlowSaveDataController(
        std::shared_ptr<OnboardingFlowSaveDataMap> saveData,
        std::vector<std::shared_ptr<IOnboardingFlowController>> onboardingFlowControllers);
    ~OnboardingFlowSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    Platform::Rx::CompositeDisposable subscriptions;
    std::vector<std::shared_ptr<IOnboardingFlowController>> onboardingFlowControllers;
};

}  // namespace Qor::Onboarding
