/*
 * Drives a list of weakly held nodes from three sources that all end in SetAll: a default, flow
 * completion and bus signals. OnEnable wires them up and gathers the subscriptions, which
 * OnDisable clears. The default and the two flow keys are read only at enable, so changing them
 * later has no effect until the next enable, whereas signalKey is compared afresh at each signal.
 */
#include "common/Onboarding/Presentation/EnableObjectOnOnboardingSignal.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"

namespace Qor::Onboarding {

EnableObjectOnOnboardingSignal::~EnableObjectOnOnboardingSignal() = default;

void EnableObjectOnOnboardingSignal::SetObjectsToEnable(
    const std::vector<Platform::Engine::Node*>& objects) {
    objectsToEnable.clear();
    for (auto* object : objects)
        objectsToEnable.push_back(object
                                      ? Platform::Engine::WeakRef<Platform::Engine::Node>(*object)
                                      : Platform::Engine::WeakRef<Platform::Engine::Node>());
}

void EnableObjectOnOnboardingSignal::SetAll(bool active) {
    for (const auto& object : objectsToEnable)
        if (auto* node = object.Get()) node->SetActive(active);
}

// Comparing the two flags covers both directions: with activeWhenComplete false, completed = false
// gives SetAll(true) and completed = true gives SetAll(false).
void EnableObjectOnOnboardingSignal::FollowFlow(const std::string& key, bool activeWhenComplete) {
    const auto& flows = Platform::NotNull(onboardingFlowControllers, "onboardingFlowControllers");
    const std::shared_ptr<IOnboardingFlowController> flow = flows->Value()->At(key);
    subscriptions.Add(flow->IsCompleted().Subscribe(
        [this, activeWhenComplete](bool completed) { SetAll(completed == activeWhenComplete); }));
}

void EnableObjectOnOnboardingSignal::OnEnable() {
    SetAll(isActiveByDefault);
    if (!enableWhenFlowIsCompletedKey.empty()) FollowFlow(enableWhenFlowIsCompletedKey, true);
    if (!disableWhenFlowIsCompletedKey.empty()) FollowFlow(disableWhenFlowIsCompletedKey, false);
    // The bus is optional, unlike the flow map, which FollowFlow demands once a key is set.
    if (signalBus && signalBus->HasValue() && signalBus->Value()) {
        subscriptions.Add(signalBus->Value()->AsObservable<ObjectActivationSignal>().Subscribe(
            [this](const ObjectActivationSignal& signal) {
                if (signal.Key == signalKey) SetAll(signal.IsActive);
            }));
    }
}

void EnableObjectOnOnboardingSignal::OnDisable() { subscriptions.Clear(); }

}  // namespace Qor::Onboarding
