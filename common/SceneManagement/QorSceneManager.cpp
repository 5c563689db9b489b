/*
 * Brings the scenes held by the engine in line with their ShouldBeLoaded flags. A flag change
 * queues one pass, which at the frame's last point compares wanted with loaded for each bound
 * scene and starts the load or unload that is needed. Work that does not finish at once is kept in
 * two maps by scene name; they prevent double starts, let opposite work on the same scene wait its
 * turn, and feed the busy flag. Each load or unload checks the flag again when it ends and starts
 * another pass if the wish has changed.
 */
#include "common/SceneManagement/QorSceneManager.h"

#include <exception>
#include <utility>

#include "common/SceneManagement/Animations/SceneActiveHandler.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/FrameLoop.h"
#include "platform/tasks/Waits.h"

namespace Qor::SceneManagement {

using Platform::Tasks::FramePhase;
using Platform::Tasks::Task;
using SceneActiveHandler = Animations::SceneActiveHandler;

QorSceneManager::QorSceneManager(Scenes boundScenes,
                                 std::shared_ptr<ISceneLoadingController> loadingController,
                                 std::shared_ptr<ActionQueues::IActionQueue> actionQueue)
    : scenes(std::move(boundScenes)),
      sceneLoadingController(std::move(loadingController)),
      presenterActionQueue(std::move(actionQueue)) {
    // The checks read the members because the parameters have already been moved from.
    if (!sceneLoadingController) throw Platform::ArgumentNullException("sceneLoadingController");
    if (!presenterActionQueue) throw Platform::ArgumentNullException("presenterActionQueue");
    for (const auto& scene : scenes)
        if (!scene) throw Platform::ArgumentNullException("scenes");
}

QorSceneManager::~QorSceneManager() = default;

void QorSceneManager::Initialize() {
    for (const auto& scene : scenes) {
        if (!scene->ShouldBeLoaded()) continue;
        disposables.Add(scene->ShouldBeLoaded()->Subscribe(
            [this](bool) { OnAnySceneShouldBeLoadedChanged(); }));
    }
    // Subscribing may already have queued a pass through the callback. If it did not, one starts
    // here, so that scenes already loaded but not wanted are also dealt with.
    if (!isUpdatingScenesThisFrame)
        Platform::Tasks::Forget(UpdateScenesEndOfFrame(weak_from_this()));
}

void QorSceneManager::Dispose() { disposables.Clear(); }

void QorSceneManager::OnAnySceneShouldBeLoadedChanged() {
    // Changes are gathered: three flags changing before the pass has run lead to a single pass
    // that reads all of them.
    if (isUpdatingScenesThisFrame) return;
    isUpdatingScenesThisFrame = true;
    Platform::Tasks::Forget(presenterActionQueue->EnqueueTask(
        [self = weak_from_this()] { return UpdateScenesEndOfFrame(self); }, UpdatePriority));
}

void QorSceneManager::RecomputeBusy() {
    isAnySceneLoadingOrUnloading->Set(!scenesCurrentlyLoading.empty() ||
                                      !scenesCurrentlyUnloading.empty());
}

Task<void> QorSceneManager::UpdateScenesEndOfFrame(Weak self) {
    if (auto manager = self.lock()) {
        // Busy is raised before the wait, so observers do not see an idle manager between the
        // request and the pass.
        manager->isAnySceneLoadingOrUnloading->Set(true);
    } else {
        co_return;
    }
    Platform::Tasks::Task<void> lastPoint =
        Platform::Tasks::WaitForPhase(FramePhase::LastPostLateUpdate);
    co_await lastPoint;
    auto manager = self.lock();
    if (!manager) co_return;
    const Scenes scenes = manager->scenes;  // a load may change nothing here, but be safe
    for (const auto& scene : scenes) manager->UpdateScene(scene);
    // While this is set, a load or unload that ends leaves the busy flag alone; it is settled
    // once, after the whole pass.
    manager->isUpdatingScenesThisFrame = false;
    manager->RecomputeBusy();
}

void QorSceneManager::UpdateScene(const std::shared_ptr<IScene>& scene) {
    const std::string& name = scene->SceneName();
    // Only a difference leads to work. A scene still loading is wanted but not yet loaded, so the
    // map look-up is what keeps a second load from starting.
    const bool loaded = sceneLoadingController->IsSceneLoaded(*scene);
    const bool wanted = scene->ShouldBeLoaded() && scene->ShouldBeLoaded()->Value();
    if (wanted && !loaded && !scenesCurrentlyLoading.contains(name)) {
        Task<void> loading = LoadScene(weak_from_this(), scene);
        // A task that has already completed has done its own erase, so adding it now would leave
        // an entry that nothing removes and keep the manager busy.
        if (!loading.IsCompleted()) scenesCurrentlyLoading.insert_or_assign(name, loading);
        Platform::Tasks::Forget(std::move(loading));
    } else if (loaded && !wanted && !scenesCurrentlyUnloading.contains(name)) {
        Task<void> unloading = UnloadScene(weak_from_this(), scene);
        if (!unloading.IsCompleted()) scenesCurrentlyUnloading.insert_or_assign(name, unloading);
        Platform::Tasks::Forget(std::move(unloading));
    }
}

Task<void> QorSceneManager::EngineLoadStep(std::shared_ptr<ISceneLoadingController> loader,
                                           std::shared_ptr<IScene> scene) {
    Platform::Tasks::Task<void> engineLoad = loader->LoadScene(*scene);
    co_await engineLoad;
    // The step ends only at the frame's last point, so the root and handler calls in LoadScene
    // come no earlier than that.
    Platform::Tasks::Task<void> lastPoint =
        Platform::Tasks::WaitForPhase(FramePhase::LastPostLateUpdate);
    co_await lastPoint;
}

Task<void> QorSceneManager::UnloadStep(std::shared_ptr<ISceneLoadingController> loader,
                                       std::shared_ptr<IScene> scene) {
    SceneRoot* root = nullptr;
    const bool hasRoot = scene->TryGetComponentInScene(loader->SceneEngine(), root);
    // Hiding may take several frames and the root may be destroyed in that time, so it is held
    // weakly and fetched again before its second call.
    Platform::Engine::WeakRef<SceneRoot> rootRef;
    if (hasRoot) {
        root->OnBeforeSceneUnload();
        rootRef = Platform::Engine::WeakRef<SceneRoot>(*root);
    }
    SceneActiveHandler* handler = nullptr;
    if (scene->TryGetComponentInScene(loader->SceneEngine(), handler)) {
        Platform::Tasks::Task<void> hidden = handler->SetActiveAsync(false);
        co_await hidden;
    }
    if (SceneRoot* current = rootRef.Get()) current->OnSceneUnload();
    Platform::Tasks::Task<void> engineUnload = loader->UnloadScene(*scene);
    co_await engineUnload;
}

namespace {
// A wait that ended because the frame loop shut down is no failure of the scene.
bool IsShutDown() {
    const Platform::Tasks::FrameLoop* loop = Platform::Tasks::FrameLoop::TryCurrent();
    return loop == nullptr || loop->IsShutDown();
}

void LogFailure(const std::string& sceneName, const char* what, const std::exception_ptr& error) {
    Platform::Log::Error(Platform::Format("Scene {0} failed to {1}: {2}", sceneName, what,
                                          Platform::MessageOf(error)));
}
}  // namespace

Task<void> QorSceneManager::LoadScene(Weak self, std::shared_ptr<IScene> scene) {
    std::shared_ptr<ISceneLoadingController> loader;
    Task<void> unloading;
    {
        auto manager = self.lock();
        if (!manager) co_return;
        loader = manager->sceneLoadingController;
        // The running unload is copied out because its map entry is erased when it ends. The wait
        // happens outside this block, without holding the manager.
        const auto running = manager->scenesCurrentlyUnloading.find(scene->SceneName());
        if (running != manager->scenesCurrentlyUnloading.end()) unloading = running->second;
    }
    if (unloading.IsValid()) co_await unloading.Completion();

    std::exception_ptr failure;
    try {
        // With a transition, the engine load is handed over as a callback and runs when the
        // transition calls it; the root and handler steps follow after the transition's task has
        // ended.
        if (const auto& transition = scene->ShowTransition()) {
            Platform::Tasks::Task<void> covered = transition->OpenTransition(
                [loader, scene] { return EngineLoadStep(loader, scene); });
            co_await covered;
        } else {
            Platform::Tasks::Task<void> loadStep = EngineLoadStep(loader, scene);
            co_await loadStep;
        }
        SceneRoot* root = nullptr;
        if (scene->TryGetComponentInScene(loader->SceneEngine(), root)) root->OnAfterSceneLoad();
        SceneActiveHandler* handler = nullptr;
        if (scene->TryGetComponentInScene(loader->SceneEngine(), handler)) {
            Platform::Tasks::Task<void> shown = handler->SetActiveAsync(true);
            co_await shown;
        }
    } catch (...) {
        // The error is kept instead of leaving the coroutine, so the map entry is still erased
        // below; otherwise the name would stay marked as loading and block later attempts.
        failure = std::current_exception();
    }

    if (failure && IsShutDown()) co_return;
    auto manager = self.lock();
    if (!manager) co_return;
    manager->scenesCurrentlyLoading.erase(scene->SceneName());
    // A failed load raises no loaded event, and no new pass starts here while the scene is still
    // wanted.
    if (failure)
        LogFailure(scene->SceneName(), "load", failure);
    else
        manager->onSceneLoaded.OnNext(scene);
    // The wish may have been withdrawn during the load. A pass at that time found the scene not
    // loaded and did nothing, so a new one is needed to unload it.
    if (!(scene->ShouldBeLoaded() && scene->ShouldBeLoaded()->Value()))
        Platform::Tasks::Forget(UpdateScenesEndOfFrame(self));
    if (!manager->isUpdatingScenesThisFrame) manager->RecomputeBusy();
}

Task<void> QorSceneManager::UnloadScene(Weak self, std::shared_ptr<IScene> scene) {
    std::shared_ptr<ISceneLoadingController> loader;
    Task<void> loading;
    {
        auto manager = self.lock();
        if (!manager) co_return;
        loader = manager->sceneLoadingController;
        // The engine can report a scene as loaded while its root and handler steps are still
        // running, so an unload may have to wait for the rest of the load.
        const auto running = manager->scenesCurrentlyLoading.find(scene->SceneName());
        if (running != manager->scenesCurrentlyLoading.end()) loading = running->second;
    }
    if (loading.IsValid()) co_await loading.Completion();

    std::exception_ptr failure;
    try {
        if (const auto& transition = scene->HideTransition()) {
            Platform::Tasks::Task<void> covered =
                transition->OpenTransition([loader, scene] { return UnloadStep(loader, scene); });
            co_await covered;
        } else {
            Platform::Tasks::Task<void> unloadStep = UnloadStep(loader, scene);
            co_await unloadStep;
        }
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure && IsShutDown()) co_return;
    auto manager = self.lock();
    if (!manager) co_return;
    // The entry goes before the event, so subscribers no longer find this unload in progress.
    manager->scenesCurrentlyUnloading.erase(scene->SceneName());
    if (failure)
        LogFailure(scene->SceneName(), "unload", failure);
    else
        manager->onSceneUnloaded.OnNext(scene);
    // A scene wanted again while it was being hidden still counted as loaded, so no load was
    // started then; this pass picks it up.
    if (scene->ShouldBeLoaded() && scene->ShouldBeLoaded()->Value())
        Platform::Tasks::Forget(UpdateScenesEndOfFrame(self));
    if (!manager->isUpdatingScenesThisFrame) manager->RecomputeBusy();
}

}  // namespace Qor::SceneManagement
