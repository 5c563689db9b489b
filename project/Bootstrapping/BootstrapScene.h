#pragma once
#include <functional>
#include <memory>

#include "common/Bootstrap/BootstrapRunner.h"
#include "platform/engine/Forward.h"

namespace Qor::Falvenor::Bootstrapping {

// What the game's first scene is built with.
struct BootstrapSceneSettings {
    // Required: the runner the scene starts.
    std::shared_ptr<Qor::Bootstrapping::BootstrapRunner> runner;
    // How long the loading screen stays after the game has started, before it is hidden.
    float unloadLoadingSceneDelayInSeconds = 0.75f;
    // How long one start-up attempt may run before it is retried, when no bootstrapper of the
    // tree says it may never time out.
    float badConnectionTimeoutInSeconds = 30.0f;
    // Builds what the bootstrap scene shows until the game has started (under the root "Loading
    // Objects", for instance a backdrop that covers the frames before the loading scene is in);
    // none: the root stays empty.
    std::function<void(Platform::Engine::Node&)> buildLoadingObjects;
};

// The first scene of the game, "s_Bootstrap" (Qor::Bootstrapping::BootstrapSceneName): the root
// "Bootstrap" with the BootstrapInitializer that, when it starts, shows the loading objects (the
// root "Loading Objects"), loads the loading scene "s_Loading" (SceneIds::Loading) on top,
// initialises the runner with the bad-connection timeout and, once the game has started and the
// delay has passed, hides the loading objects, hides the loading scene through the active handler
// of its first root and unloads it. Whoever loads "s_Bootstrap" as the only scene starts the
// game; the loading scene's builder is the presentation's (or a stand-in's).
class BootstrapScene final {
public:
    BootstrapScene() = delete;

    // ArgumentNullException "runner" without a runner.
    static void Build(Platform::Engine::Scene scene, const BootstrapSceneSettings& settings);
    // Registers Build under "s_Bootstrap". ArgumentNullException "runner" without a runner; the
    // engine's ArgumentException when the name is registered already.
    static void Register(Platform::Engine::Engine& engine, BootstrapSceneSettings settings);
};

}  // namespace Qor::Falvenor::Bootstrapping
