#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ActionQueue/IActionQueue.h"
#include "common/Initalizables/IInitializable.h"
#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/ISceneLoadingController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

namespace Qor::SceneManagement {

// Keeps the engine's loaded scenes in line with the ShouldBeLoaded flags of the bound scenes.
//
// Updates. Whenever a flag changes the manager queues one update of all scenes on the action
// queue at priority 1000 (at most one is queued at a time: flag changes before it runs are
// covered by it). An update waits for the last point of the frame, then for each scene in order
// starts a load of a wanted scene that is neither loaded nor loading, or an unload of a loaded
// scene that is not wanted and not unloading; it does not wait for them, so the queue is free at
// once. Initialize subscribes to every flag (the first report queues the first update) and starts
// an update directly when no flag reported.
//
// A load waits for a running unload of the same scene, then loads the scene inside its show
// transition (when it has one) and waits for the frame's last point, makes the scene's root
// interactable, shows the scene's SceneActiveHandler with its show animation and waits for it,
// and raises OnSceneLoaded. An unload waits for a running load of the same scene, then inside its
// hide transition: switches the scene's root off (no more input), hides its SceneActiveHandler,
// tells the root the scene unloads, and unloads it in the engine; then OnSceneUnloaded. When the
// flag changed again while a load or unload ran, its end starts an update directly.
//
// Failures. A load or unload that fails (the engine, a transition or an active handler reports an
// error) raises no event: its entry is removed, the error line "Scene <name> failed to load:
// <error>" (or "... failed to unload: ...") is logged, and the busy flag is recomputed, so the
// manager goes on with every other scene and the next flag change retries.
//
// IsAnySceneLoadingOrUnloading: true from the start of an update until it has started its loads
// and unloads, then while any of them runs.
//
// Make it with std::make_shared. Main thread only; the continuations run at the frame points
// above. Dispose ends the flag subscriptions; running loads and unloads go on to their end.
class QorSceneManager final : public IInitializable,
                              public Platform::Rx::IDisposable,
                              public std::enable_shared_from_this<QorSceneManager> {
public:
    using Scenes = std::vector<std::shared_ptr<IScene>>;
    static constexpr int UpdatePriority = 1000;

    QorSceneManager(Scenes scenes, std::shared_ptr<ISceneLoadingController> sceneLoadingController,
                    std::shared_ptr<ActionQueues::IActionQueue> presenterActionQueue);
    ~QorSceneManager() override;
    QorSceneManager(const QorSceneManager&) = delete;
    QorSceneManager& operator=(const QorSceneManager&) = delete;

    void Initialize() override;
    void Dispose() override;

    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> IsAnySceneLoadingOrUnloading()
        const {
        return isAnySceneLoadingOrUnloading;
    }
    Platform::Rx::Observable<std::shared_ptr<IScene>> OnSceneLoaded() { return onSceneLoaded; }
    Platform::Rx::Observable<std::shared_ptr<IScene>> OnSceneUnloaded() { return onSceneUnloaded; }

    const Scenes& BoundScenes() const noexcept { return scenes; }
    bool IsLoading(const std::string& sceneName) const {
        return scenesCurrentlyLoading.contains(sceneName);
    }
    bool IsUnloading(const std::string& sceneName) const {
        return scenesCurrentlyUnloading.contains(sceneName);
    }
    bool IsUpdatingScenesThisFrame() const noexcept { return isUpdatingScenesThisFrame; }

private:
    using Weak = std::weak_ptr<QorSceneManager>;
    using Running = std::map<std::string, Platform::Tasks::Task<void>, std::less<>>;

    void OnAnySceneShouldBeLoadedChanged();
    void UpdateScene(const std::shared_ptr<IScene>& scene);
    void RecomputeBusy();

    static Platform::Tasks::Task<void> UpdateScenesEndOfFrame(Weak self);
    static Platform::Tasks::Task<void> LoadScene(Weak self, std::shared_ptr<IScene> scene);
    static Platform::Tasks::Task<void> UnloadScene(Weak self, std::shared_ptr<IScene> scene);
    static Platform::Tasks::Task<void> EngineLoadStep(
        std::shared_ptr<ISceneLoadingController> loader, std::shared_ptr<IScene> scene);
    static Platform::Tasks::Task<void> UnloadStep(std::shared_ptr<ISceneLoadingController> loader,
                                                  std::shared_ptr<IScene> scene);

    Scenes scenes;
    std::shared_ptr<ISceneLoadingController> sceneLoadingController;
    std::shared_ptr<ActionQueues::IActionQueue> presenterActionQueue;
    Running scenesCurrentlyLoading;
    Running scenesCurrentlyUnloading;
    Platform::Rx::Subject<std::shared_ptr<IScene>> onSceneUnloaded;
    Platform::Rx::Subject<std::shared_ptr<IScene>> onSceneLoaded;
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isAnySceneLoadingOrUnloading =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    Platform::Rx::CompositeDisposable disposables;
    bool isUpdatingScenesThisFrame = false;
};

}  // namespace Qor::SceneManagement
