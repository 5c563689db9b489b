/*
 * Tracks the current page and its history, and reports each page change once the scene manager's
 * work for it has ended. Requests go through PageChange, which sets currentScene, from which the
 * page flags are derived, and starts a detached wait on sceneLoadTask. Scene manager events
 * complete that task, while a newer request or Dispose cancels it; either way AwaitPageChange
 * raises the event. SetUp must come before Initialize, and requests have no effect on the page
 * until Initialize has run.
 */
#include "common/SceneManagement/PageSceneController.h"

#include <algorithm>
#include <utility>

#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/PopUpSceneController.h"
#include "common/SceneManagement/QorSceneManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/tasks/Forget.h"

namespace Qor::SceneManagement {

using Platform::Tasks::Task;

PageSceneController::PageSceneController(std::shared_ptr<PopUpSceneController> popUps,
                                         std::shared_ptr<Platform::Engine::EngineHandle> engine)
    : popUpSceneController(std::move(popUps)), engine(std::move(engine)) {
    if (!popUpSceneController) throw Platform::ArgumentNullException("popUpSceneController");
    if (!this->engine) throw Platform::ArgumentNullException("engine");
}

PageSceneController::~PageSceneController() = default;

// Replaces the pages and drops the subscriptions, so Initialize has to run again afterwards.
// Settings are keyed by scene pointer: a page is recognised by identity, not by name.
void PageSceneController::SetUp(Pages boundPages, std::shared_ptr<QorSceneManager> manager,
                                std::shared_ptr<IScene> initial) {
    pages.clear();
    for (const auto& [scene, settings] : boundPages) {
        if (!scene) throw Platform::ArgumentNullException("pages");
        pages[scene.get()] = settings;
    }
    sceneManager = std::move(manager);
    initialScene = std::move(initial);
    subscriptions.Clear();
    isInitialized = false;
}

// Creates the flag on first request and keeps it, so callers asking for the same name share one
// flag. It follows currentScene and is false while there is no page.
std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>
PageSceneController::GetIsSceneLoaded(const std::string& sceneName) {
    auto found = isSceneLoaded.find(sceneName);
    if (found != isSceneLoaded.end()) return found->second;
    auto flag = Platform::Rx::ToReadOnlyReactiveProperty(
        Platform::Rx::Select(currentScene, [sceneName](const std::shared_ptr<IScene>& scene) {
            return scene != nullptr && scene->SceneName() == sceneName;
        }));
    isSceneLoaded.emplace(sceneName, flag);
    return flag;
}

void PageSceneController::Initialize() {
    if (!sceneManager)
        throw Platform::InvalidOperationException("The page controller is not set up.");
    subscriptions.Add(sceneManager->OnSceneLoaded().Subscribe(
        [this](const std::shared_ptr<IScene>&) { OnSceneUpdated(); }));
    subscriptions.Add(sceneManager->OnSceneUnloaded().Subscribe(
        [this](const std::shared_ptr<IScene>&) { OnSceneUpdated(); }));
    // The manager's busy flag falling: all scene work is done, even when none was needed.
    subscriptions.Add(Platform::Rx::Skip(*sceneManager->IsAnySceneLoadingOrUnloading(), 1)
                          .Subscribe([this](bool busy) {
                              if (!busy) OnSceneUpdated();
                          }));
    // Must be true before the first request, which PageChange would otherwise ignore. The
    // subscriptions above already exist by then, so the end of the first page's load is not
    // missed.
    isInitialized = true;
    RequestPageSceneLoad(initialScene, std::nullopt);
    subscriptions.Add(engine->EveryFrame(Platform::Tasks::FramePhase::Update)
                          .Subscribe([this](const Platform::Rx::FrameTick&) { CheckBackKey(); }));
}

void PageSceneController::Dispose() {
    if (!isInitialized) return;
    subscriptions.Clear();
    isInitialized = false;
    sceneHistory.clear();
    currentScene.Set(nullptr);
    if (sceneLoadTask) {
        // Moved out and reset before the cancel, which can run OnPageLoaded listeners: they see no
        // waiting change, and their requests are ignored because isInitialized is already false.
        Platform::Tasks::CompletionSource<> waiting = std::move(*sceneLoadTask);
        sceneLoadTask.reset();
        waiting.TrySetCanceled();
    }
}

void PageSceneController::OnSceneUpdated() {
    if (!sceneLoadTask) return;
    Platform::Tasks::CompletionSource<> waiting = *sceneLoadTask;  // completing it resets the field
    waiting.TrySetResult();
}

void PageSceneController::RequestPageSceneLoad(const std::shared_ptr<IScene>& scene,
                                               std::optional<std::string> source) {
    // Tested before the cancel below, so asking again for the current page leaves its waiting
    // change alone.
    if (scene != nullptr && scene == currentScene.Value()) return;
    if (sceneLoadTask) {
        Platform::Tasks::CompletionSource<> waiting = *sceneLoadTask;
        waiting.TrySetCanceled();
    }
    PageChange(scene, false, std::move(source));
}

void PageSceneController::RequestGoBack(std::optional<std::string> source) {
    if (sceneLoadTask) return;
    // With the history A, B, C the target is B; with only A it is the initial page.
    const std::shared_ptr<IScene> target = isInitialized && sceneHistory.size() >= 2
                                               ? sceneHistory[sceneHistory.size() - 2]
                                               : initialScene;
    PageChange(target, true, std::move(source));
}

// Moves the scene to the end of the history, so it is never listed twice. Going back from C in A,
// B, C: B is moved to give A, C, B, then the page left, C, is removed to give A, B. A plain
// request for A would give B, C, A.
void PageSceneController::PageChange(std::shared_ptr<IScene> scene,
                                     bool removePreviousSceneFromHistory,
                                     std::optional<std::string> source) {
    if (!isInitialized || !scene || scene == currentScene.Value()) return;
    std::erase(sceneHistory, scene);
    sceneHistory.push_back(scene);
    // Each change adds at most one entry, so dropping the oldest one is enough to keep the limit.
    if (sceneHistory.size() > MaxHistory) sceneHistory.erase(sceneHistory.begin());
    // Read before currentScene changes; both the history removal and the event need the page that
    // was left.
    const std::shared_ptr<IScene> previous = currentScene.Value();
    currentScene.Set(scene);
    if (removePreviousSceneFromHistory) {
        const auto first = std::find(sceneHistory.begin(), sceneHistory.end(), previous);
        if (first != sceneHistory.end()) sceneHistory.erase(first);
    }
    sceneLoadTask.emplace();
    // The number tells this wait from later ones that reuse the same field.
    const std::uint64_t id = ++sceneLoadId;
    Platform::Tasks::Forget(AwaitPageChange(weak_from_this(), sceneLoadTask->Task(), id,
                                            PageLoaded{previous, scene, std::move(source)}));
}

// Holds the controller weakly while waiting, so a pending change does not keep it alive; if it is
// gone, no event is raised.
Task<void> PageSceneController::AwaitPageChange(Weak self, Task<void> done, std::uint64_t id,
                                                PageLoaded change) {
    co_await done.Completion();  // carried out, or canceled by a newer request or Dispose
    auto controller = self.lock();
    if (!controller) co_return;
    // A newer change may already own the field, so only the latest wait resets it. The reset comes
    // before the event, so that a listener calling RequestGoBack is not turned away by a finished
    // change.
    if (controller->sceneLoadId == id) controller->sceneLoadTask.reset();
    controller->onPageLoaded.OnNext(change);
}

void PageSceneController::CheckBackKey() {
    if (!isInitialized) return;
    if (!(backKeyPressed ? backKeyPressed() : IsBackKeyPressedThisFrame(engine->TryGet()))) return;
    // While a pop-up is open, the key press does not change the page.
    if (!popUpSceneController->IsEmpty()) return;
    const std::shared_ptr<IScene>& current = currentScene.Value();
    if (!current) return;
    const auto settings = pages.find(current.get());
    // A page can be requested without being listed in SetUp; the missing settings then show up
    // here, when the back key is pressed on it.
    if (settings == pages.end())
        throw Platform::KeyNotFoundException(Platform::Format(
            "The given key '{0}' was not present in the dictionary.", current->SceneName()));
    if (settings->second.CanBeClosedWithBackGesture) RequestGoBack(std::string("BackGesture"));
}

}  // namespace Qor::SceneManagement
