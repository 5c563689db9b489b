#pragma once
#include "common/Animations/ActiveHandler.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReference.h"

namespace Qor::ActiveAnimations {

// An active handler that follows a flag: from its creation in the scene every value of IsActive
// (the current one first) calls SetActive(value); its start then re-applies that value without
// animation. The subscription ends when it is destroyed.
class ReactiveActiveHandler final : public ActiveHandler {
public:
    ReactiveAssets::ReactiveAssetReference<bool>& IsActiveReference() noexcept {
        return isActiveValue;
    }

protected:
    void OnCreate() override;
    void OnDestroy() override { subscription.Dispose(); }

private:
    ReactiveAssets::ReactiveAssetReference<bool> isActiveValue;
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::ActiveAnimations
