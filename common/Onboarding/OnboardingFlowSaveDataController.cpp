/*
 * Copies live flow progress into the saved map through two subscriptions per flow, one for the
 * step index and one for the completed flag. Initialize subscribes first and raises the
 * initialised flag last; Dispose lowers the flag before it drops the subscriptions.
 */
#include "common/Onboarding/OnboardingFlowSaveDataController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Onboarding {

OnboardingFlowSaveDataController::OnboardingFlowSaveDataController(
    std::shared_ptr<OnboardingFlowSaveDataMap> saveData,
    std::vector<std::shared_ptr<IOnboardingFlowController>> onboardingFlowControllers)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      onboardingFlowControllers(std::move(onboardingFlowControllers)) {}

OnboardingFlowSaveDataController::~OnboardingFlowSaveDataController() = default;

void OnboardingFlowSaveDataController::Initialize() {
    auto& records = *SaveData();
    for (const auto& flow : onboardingFlowControllers) {
        if (!flow) continue;
        std::shared_ptr<OnboardingFlowSaveData> record;
        // A null entry is replaced as well, so the callbacks below can use the record without a
        // check.
        if (!records.TryGetValue(flow->Id(), record) || !record) {
            record = std::make_shared<OnboardingFlowSaveData>();
            records.Set(flow->Id(), record);
        }
        // The callback shares ownership of the record that sits in the map, so a write here
        // changes the saved data directly.
        subscriptions.Add(flow->CurrentStepIndex().Subscribe([this, record](std::int32_t index) {
            OnSaveDataChanged(index,
                              [&record](std::int32_t value) { record->CurrentStepIndex = value; });
        }));
        subscriptions.Add(flow->IsCompleted().Subscribe([this, record](bool completed) {
            OnSaveDataChanged(completed, [&record](bool value) { record->IsCompleted = value; });
        }));
    }
    // Raised after the loop because each subscription delivers its current value at once. Raising
    // it earlier would signal a change for every one of those values.
    SetIsInitialized(true);
}

void OnboardingFlowSaveDataController::Dispose() {
    SetIsInitialized(false);
    subscriptions.Clear();
}

}  // namespace Qor::Onboarding
