#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrapRunner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Bootstrapping {

// The start-up component of the bootstrap scene. When it starts it shows the loading objects,
// starts loading the loading scene additively (not awaited; a load that cannot start is logged and
// start-up goes on), initialises the runner with the bad-connection timeout and watches
// IsBootstrapped.
//
// Each true from IsBootstrapped (a later one restarts it) runs the hiding sequence, cancelling one
// under way: wait unloadLoadingSceneDelayInSeconds of scaled time; hide the loading objects; hide
// the loading scene's first root object through its IActiveHandler
// (SetActiveAsync(false, false)) and await it; unload the loading scene and await that. A
// cancelled sequence ends quietly; a failure is written to the log (Log::Exception), among them
// InvalidOperationException "The loading scene \"{0}\" is not loaded.", "... has no root object."
// and "... has no active handler on its first root object.".
//
// Destroying the component ends its subscription and cancels a sequence under way.
class BootstrapInitializer final : public Platform::Engine::Component {
public:
    // --- stored data, set while the scene is built ---
    std::shared_ptr<BootstrapRunner> bootstrapper;
    std::string loadingSceneName;
    float unloadLoadingSceneDelayInSeconds = 0.0f;
    float badConnectionTimeoutInSeconds = 30.0f;
    std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>> deactivateOnLoaded;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnBootstrapped(bool value);
    void SetLoadingObjectsActive(bool active) const;
    static Platform::Tasks::Task<void> HideLoadingScene(
        Platform::Engine::WeakRef<BootstrapInitializer> self, std::string sceneName, float delay,
        Platform::Tasks::CancellationToken token);

    Platform::Rx::Disposable subscription;
    std::optional<Platform::Tasks::CancellationSource> hiding;
};

}  // namespace Qor::Bootstrapping
