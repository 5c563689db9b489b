/*
 * Carries a scene from creation to injected components as one detached coroutine. Creation starts
 * StartUp, which waits for the scene and then the project runner, runs the scene's own
 * bootstrapper in a new child container if there is one, and last collects and fills the injection
 * points. The coroutines are static and reach the component through a weak reference, so StartUp
 * checks after each wait that the component is alive and the token not cancelled.
 */
#include "common/Bootstrap/Scenes/SceneBootstrapper.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::DependencyInjection::Scenes {

using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void SceneBootstrapper<void>::OnCreate() {
    // A second creation replaces the source, so the earlier start-up must be told to stop first;
    // its token belongs to the old source and would not see a later cancel.
    if (cts) cts->Cancel();
    cts.emplace();
    Task<void> task = StartUp(WeakRef<SceneBootstrapper>(*this), cts->Token());
    Platform::Tasks::Forget(task);
    startUp = std::move(task);
}

void SceneBootstrapper<void>::OnDestroy() {
    if (cts) {
        // Cancelling comes before dropping the source, since a start-up that is still waiting
        // holds a token of this source and is told to stop through it.
        cts->Cancel();
        cts.reset();
    }
    if (const auto& bootstrapper = GetOrCreateBootstrapper()) bootstrapper->Reset();
}

bool SceneBootstrapper<void>::IsSceneLoaded() const { return GetNode().GetScene().IsLoaded(); }

std::shared_ptr<Bootstrapping::BootstrappingContainer>
SceneBootstrapper<void>::GetProjectContainer() const {
    return projectBootstrapper ? projectBootstrapper->GetContainer() : nullptr;
}

std::vector<IInjectableParent*> SceneBootstrapper<void>::InjectableParents() const {
    std::vector<IInjectableParent*> parents;
    for (const auto& parent : injectableParents)
        if (IInjectableParent* live = parent.Get()) parents.push_back(live);
    return parents;
}

Task<void> SceneBootstrapper<void>::WaitForScene(WeakRef<SceneBootstrapper> self,
                                                 CancellationToken token) {
    for (;;) {
        if (token.IsCancellationRequested()) co_return;
        // Looked up anew on each pass: the component can be destroyed while the coroutine is
        // suspended, so the raw pointer must not be kept across the wait.
        const SceneBootstrapper* component = self.Get();
        if (component == nullptr || component->IsSceneLoaded()) co_return;
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::Update, token);
    }
}

// The runner is taken by value so that the coroutine's own reference keeps it alive through the
// waits, even when the component that named it is destroyed.
Task<void> SceneBootstrapper<void>::WaitForProject(
    std::shared_ptr<Bootstrapping::BootstrapRunner> runner) {
    while (!runner->IsBootstrapped().Value())
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::Update);
}

Task<void> SceneBootstrapper<void>::StartUp(WeakRef<SceneBootstrapper> self,
                                            CancellationToken token) {
    Task<void> scene = WaitForScene(self, token);
    try {
        co_await scene;
    } catch (const Platform::OperationCanceledException&) {
        // Cancellation during the wait can surface as this exception; ending here keeps an
        // ordinary destruction from being logged as an error.
        co_return;
    }
    if (token.IsCancellationRequested() || !self.IsAlive()) co_return;

    std::shared_ptr<Bootstrapping::BootstrapRunner> runner = self->projectBootstrapper;
    if (!runner)
        throw Platform::InvalidOperationException(
            Platform::Format("ProjectBootstrapper is not set for {0} in scene {1}.",
                             self->GetNode().Name(), self->GetNode().GetScene().Name()));
    Task<void> project = WaitForProject(runner);
    co_await project;
    if (token.IsCancellationRequested() || !self.IsAlive()) co_return;

    // This local reference keeps the bootstrapper alive while its Run is suspended, whatever
    // happens to the component meanwhile.
    std::shared_ptr<Bootstrapping::IBootstrapper> bootstrapper = self->GetOrCreateBootstrapper();
    if (bootstrapper) {
        self->CreateSubContainer();
        Task<void> run = bootstrapper->Run(self->sceneSubContainer, token);
        co_await run;
    }
    if (token.IsCancellationRequested() || !self.IsAlive()) co_return;

    // Collected only after the bootstrapper has finished, so components it has added under the
    // scene's roots are found too.
    self->CollectInjectables();
    self->Inject();
}

std::string SceneBootstrapper<void>::SceneNameOrInvalid() const {
    const Platform::Engine::Scene scene = GetNode().GetScene();
    return scene.IsValid() ? scene.Name() : std::string("Invalid Scene");
}

void SceneBootstrapper<void>::CreateSubContainer() {
    std::shared_ptr<Bootstrapping::BootstrappingContainer> project = GetProjectContainer();
    if (!project)
        throw Platform::NullReferenceException(
            Platform::Format("InjectableSceneRootComponent Container null for {0} in {1}",
                             GetNode().Name(), SceneNameOrInvalid()));
    auto made = std::make_shared<Bootstrapping::BootstrappingContainer>(reactiveAssets);
    sceneSubContainer = made;
    made->SetParentContainer(std::move(project));
}

void SceneBootstrapper<void>::CollectInjectables() {
    // Cleared before the early returns, so an inactive object or an unloaded scene leaves an empty
    // list and Inject fills nothing instead of reusing old entries.
    injectableParents.clear();
    const Node& node = GetNode();
    if (node.IsDestroying() || !node.ActiveInHierarchy()) return;
    const Platform::Engine::Scene scene = node.GetScene();
    if (!scene.IsValid() || !scene.IsLoaded()) return;
    std::vector<IInjectableParent*> found;
    for (const Node* root : scene.RootNodes())
        for (IInjectableParent* parent : root->GetComponentsInChildren<IInjectableParent>(true))
            if (parent != nullptr) found.push_back(parent);
    std::reverse(found.begin(), found.end());
    std::vector<IInjectableParent*> seen;
    for (IInjectableParent* parent : found) {
        // Duplicates are dropped after the reversal, so the last find decides a parent's place:
        // found A, B, A is reversed to A, B, A and kept as A, B, while dropping them first would
        // have given B, A.
        if (std::find(seen.begin(), seen.end(), parent) != seen.end()) continue;
        seen.push_back(parent);
        // Every IInjectableParent found here is a component: held through it, weakly.
        auto* owner = dynamic_cast<Platform::Engine::Component*>(parent);
        injectableParents.emplace_back(*owner, *parent);
    }
}

void SceneBootstrapper<void>::Inject() {
    std::shared_ptr<Bootstrapping::IReadOnlyBootstrappingContainer> container = sceneSubContainer;
    if (!container) container = GetProjectContainer();
    if (!container)
        throw Platform::NullReferenceException(
            Platform::Format("InjectableSceneRootComponent Container null for {0} in {1}",
                             GetNode().Name(), SceneNameOrInvalid()));
    // The walk uses a copy, so it stays valid even if code run by an injection changes
    // injectableParents.
    const std::vector<WeakRef<IInjectableParent>> parents = injectableParents;
    for (const auto& parent : parents) {
        IInjectableParent* live = parent.Get();
        if (live == nullptr) continue;
        for (const auto& injectable : live->GetInjectables()) {
            if (!injectable)
                throw Platform::NullReferenceException(
                    Platform::Format("InjectableSceneRootComponent injectable null for {0} in {1}",
                                     GetNode().Name(), SceneNameOrInvalid()));
            injectable->Set(container->Get(injectable->Type(), injectable->Key()));
        }
    }
}

}  // namespace Qor::DependencyInjection::Scenes
