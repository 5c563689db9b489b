#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrapRunner.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Bootstrap/ComponentBootstrapper.h"
#include "common/DependencyInjection/IInjectableParent.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::DependencyInjection::Scenes {

template <class T = void>
class SceneBootstrapper;

// A scene component that, once its scene has loaded and the project's start-up has finished,
// runs its scene's bootstrapper in a child container of the project container and then fills
// the injection points of the scene's components from that container.
//
// Start-up, begun when the component is created; it runs detached (the engine does not wait for
// it) and its errors go to the engine log as unhandled, ending it there (nothing is retried; what
// was bound or injected before stays):
//   1. An earlier start-up's cancellation source is cancelled; a new one is made.
//   2. The scene: when the component's scene is loaded it goes on at once, else it checks once a
//      frame at the update. This wait checks the source's token: destroying the component ends it
//      quietly at the next check.
//   3. The project: without projectBootstrapper an InvalidOperationException "ProjectBootstrapper
//      is not set for <object> in scene <scene>."; when its IsBootstrapped is set it goes on at
//      once, else it checks once a frame at the update (a failing, retrying start-up keeps it
//      waiting). This wait ignores the token; the start-up ends quietly after it when cancelled.
//   4. When GetOrCreateBootstrapper() gives a bootstrapper (a plain SceneBootstrapper gives
//      none): the child container is made from reactiveAssets with the project container as its
//      parent (a NullReferenceException "InjectableSceneRootComponent Container null for <object>
//      in <scene>" when the runner has none), and the bootstrapper is run in it with the token and
//      awaited. It ends quietly after that when cancelled.
//   5. The injection points are collected: nothing when the object is gone or not active in the
//      hierarchy, or its scene is not valid or loaded; else every IInjectableParent component
//      under each root of the scene, in root order, each object's components before its
//      children's, inactive ones included; then reversed, so injection walks them from the last
//      found to the first (each parent once).
//   6. From the child container, or the project container without one (the "Container null"
//      error without either), each parent's injection points in the order yielded get the value
//      bound under their type and key (the empty text without one), found in the container or up
//      its parents ("No value found for type {0} and key {1}" when nowhere); an empty point is a
//      NullReferenceException "InjectableSceneRootComponent injectable null for <object> in
//      <scene>". The scene is named "Invalid Scene" in these two messages when it is not valid.
// The child container gets no tick provider and no initialisation phase.
//
// Destroying the component cancels and drops the source and resets its bootstrapper (made now if
// it was not); the child container is neither cleared nor disposed.
template <>
class SceneBootstrapper<void> : public Bootstrapping::ComponentBootstrapper {
public:
    // --- stored data, set while the scene is built ---
    std::shared_ptr<Bootstrapping::BootstrapRunner> projectBootstrapper;
    Bootstrapping::BootstrappingContainer::AssetList reactiveAssets;

    // The child container, once made.
    const std::shared_ptr<Bootstrapping::BootstrappingContainer>& SceneSubContainer()
        const noexcept {
        return sceneSubContainer;
    }
    // The owners of injection points found at the last collection, in injection order.
    std::vector<IInjectableParent*> InjectableParents() const;
    // The latest start-up (for tests and tools; the component itself only forgets it).
    const std::optional<Platform::Tasks::Task<void>>& StartUpTask() const noexcept {
        return startUp;
    }

protected:
    std::shared_ptr<Bootstrapping::IBootstrapper> CreateBootstrapper() const override {
        return nullptr;
    }

    void OnCreate() override;
    void OnDestroy() override;

    // Whether the component's scene has loaded (the wait of step 2 checks it).
    virtual bool IsSceneLoaded() const;
    // The project runner's container (null when the runner has none).
    virtual std::shared_ptr<Bootstrapping::BootstrappingContainer> GetProjectContainer() const;

private:
    static Platform::Tasks::Task<void> StartUp(Platform::Engine::WeakRef<SceneBootstrapper> self,
                                               Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<void> WaitForScene(
        Platform::Engine::WeakRef<SceneBootstrapper> self,
        Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<void> WaitForProject(
        std::shared_ptr<Bootstrapping::BootstrapRunner> runner);

    std::string SceneNameOrInvalid() const;
    void CreateSubContainer();
    void CollectInjectables();
    void Inject();

    std::vector<Platform::Engine::WeakRef<IInjectableParent>> injectableParents;
    std::shared_ptr<Bootstrapping::BootstrappingContainer> sceneSubContainer;
    std::optional<Platform::Tasks::CancellationSource> cts;
    std::optional<Platform::Tasks::Task<void>> startUp;
};

// The scene bootstrapper whose bootstrapper is a new T (an IBootstrapper made without arguments).
template <class T>
class SceneBootstrapper : public SceneBootstrapper<void> {
    static_assert(std::is_base_of_v<Bootstrapping::IBootstrapper, T>,
                  "a scene bootstrapper runs a bootstrapper");

protected:
    std::shared_ptr<Bootstrapping::IBootstrapper> CreateBootstrapper() const override {
        return std::make_shared<T>();
    }
};

}  // namespace Qor::DependencyInjection::Scenes
