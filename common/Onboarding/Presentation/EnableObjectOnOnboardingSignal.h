#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Onboarding/ReactiveAssets/OnboardingFlowContollerDictionaryReactiveAsset.h"
#include "common/SignalBus/SignalBusReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Onboarding {

// Switches a set of objects by flow completion and by signals that flow steps fire. When enabled,
// in this order (later ones override earlier ones): every object is set active per
// isActiveByDefault; with an enable-flow key, the objects follow that flow's IsCompleted (active
// exactly when complete, the current value at once); with a disable-flow key, they follow the
// negation of that flow's; then every ObjectActivationSignal whose Key equals signalKey sets them
// to its IsActive. Afterwards the last event wins. Disabling ends every subscription. Missing
// objects are passed over; a flow id the map does not hold is the map's KeyNotFoundException.
class EnableObjectOnOnboardingSignal final : public Platform::Engine::Component {
public:
    struct ObjectActivationSignal {
        ObjectActivationSignal(std::string key, bool isActive)
            : Key(std::move(key)), IsActive(isActive) {}
        std::string Key;
        bool IsActive = false;
    };

    ~EnableObjectOnOnboardingSignal() override;

    // Scene data.
    void SetOnboardingFlowControllers(
        std::shared_ptr<OnboardingFlowContollerDictionaryReactiveAsset> flows) {
        onboardingFlowControllers = std::move(flows);
    }
    void SetSignalBus(std::shared_ptr<Signals::SignalBusReactiveAsset> bus) {
        signalBus = std::move(bus);
    }
    void SetSignalKey(std::string key) { signalKey = std::move(key); }
    void SetIsActiveByDefault(bool value) { isActiveByDefault = value; }
    void SetEnableWhenFlowIsCompletedKey(std::string key) {
        enableWhenFlowIsCompletedKey = std::move(key);
    }
    void SetDisableWhenFlowIsCompletedKey(std::string key) {
        disableWhenFlowIsCompletedKey = std::move(key);
    }
    void SetObjectsToEnable(const std::vector<Platform::Engine::Node*>& objects);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetAll(bool active);
    void FollowFlow(const std::string& key, bool activeWhenComplete);

    std::shared_ptr<OnboardingFlowContollerDictionaryReactiveAsset> onboardingFlowControllers;
    std::shared_ptr<Signals::SignalBusReactiveAsset> signalBus;
    std::string signalKey;
    bool isActiveByDefault = false;
    std::string enableWhenFlowIsCompletedKey;
    std::string disableWhenFlowIsCompletedKey;
    std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>> objectsToEnable;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Onboarding
