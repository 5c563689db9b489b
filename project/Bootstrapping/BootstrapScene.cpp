/*
 * Describes the first scene as a builder that the engine calls by name. Register stores the
 * settings inside that builder, and Build creates two root nodes and hands the runner, the delays
 * and the loading objects to the initializer component. Nothing is started here; the component
 * acts on these values later.
 */
#include "project/Bootstrapping/BootstrapScene.h"

#include <string>
#include <utility>

#include "common/Bootstrap/BootstrapInitializer.h"
#include "common/Bootstrap/LoadBootstrapScene.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WeakRef.h"
#include "project/Domain/Constants/SceneIds.h"

namespace Qor::Falvenor::Bootstrapping {

void BootstrapScene::Build(Platform::Engine::Scene scene, const BootstrapSceneSettings& settings) {
    // Repeated from Register because Build can also be called directly.
    if (!settings.runner) throw Platform::ArgumentNullException("runner");
    Platform::Engine::Node& root = scene.CreateRoot("Bootstrap");
    Platform::Engine::Node& loadingObjects = scene.CreateRoot("Loading Objects");
    if (settings.buildLoadingObjects) settings.buildLoadingObjects(loadingObjects);

    auto& initializer = root.AddComponent<Qor::Bootstrapping::BootstrapInitializer>();
    initializer.bootstrapper = settings.runner;
    initializer.loadingSceneName = std::string(SceneIds::Loading);
    initializer.unloadLoadingSceneDelayInSeconds = settings.unloadLoadingSceneDelayInSeconds;
    initializer.badConnectionTimeoutInSeconds = settings.badConnectionTimeoutInSeconds;
    // A weak reference, so the initializer does not own the node, which belongs to the scene.
    initializer.deactivateOnLoaded = {
        Platform::Engine::WeakRef<Platform::Engine::Node>(loadingObjects)};
}

void BootstrapScene::Register(Platform::Engine::Engine& engine, BootstrapSceneSettings settings) {
    // Checked before the settings are moved away, so a missing runner fails at registration and
    // not when the scene is first loaded.
    if (!settings.runner) throw Platform::ArgumentNullException("runner");
    // The builder owns its copy of the settings, and each build of the scene uses the same runner.
    engine.RegisterScene(Qor::Bootstrapping::BootstrapSceneName,
                         [settings = std::move(settings)](Platform::Engine::Scene scene) {
                             Build(std::move(scene), settings);
                         });
}

}  // namespace Qor::Falvenor::Bootstrapping
