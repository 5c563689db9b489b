#pragma once
#include <memory>

#include "common/Bootstrap/BootstrapRunner.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::Bootstrapping::Presentation {

// A loading bar that follows the runner's start-up progress: when enabled it sets the fill bar's
// model to 0 and watches Progress; each value (the current one included) stops the running move
// and starts a move to it, whose first step runs at once. A move goes from the bar's current value
// to the target over moveDuration seconds of scaled time, one step a frame
// (start + (target - start) x clamp(t / moveDuration, 0, 1)), and ends exactly on the target; with
// moveDuration <= 0 the bar jumps. Disabling ends the watch and the move.
//
// The runner must have been initialised before the bar is enabled (Progress needs its entry
// bootstrapper).
class BootstrapLoadingBarPresenter final : public Platform::Engine::Component {
public:
    // --- stored data, set while the scene is built ---
    std::shared_ptr<BootstrapRunner> bootstrapper;
    Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<float>> fillBar;
    float moveDuration = 0.175f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Tasks::Task<void> Move(float target, Platform::Tasks::CancellationToken token);

    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::Bootstrapping::Presentation
