#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"

namespace Qor::SceneManagement {

// The root of a scene's input: one per scene, on its first root node. While the scene takes
// input its guarded streams (SubscribeWhereSceneIsInteractable) pass their values; the scene
// manager switches it off at the start of every unload, so no tap of a leaving scene is handled.
//
// Registry: each engine keeps the roots by scene name (on a node of its persistent scene). An
// enabled root registers itself under its scene's name (replacing any entry) and becomes
// interactable; a disabled one removes its scene's entry (even one that names another root).
//
// The guard reads the flags when each value arrives. One root serves every guarded stream of its
// scene, so a blocking asynchronous handler blocks them all until it ends; restoring the flag
// from IsUnloadingOrUnloaded keeps a scene that began unloading meanwhile blocked. A root that
// has been destroyed (its scene unloaded) drops every value.
class SceneRoot : public Platform::Engine::Component {
public:
    SceneRoot() = default;

    bool IsInteractable() const noexcept { return isInteractable; }
    bool IsUnloadingOrUnloaded() const noexcept { return isUnloadingOrUnloaded; }

    // The root of the node's scene: the registered one, else the SceneRoot of the scene's first
    // root node (remembered, also when there is none, until a root of that scene is enabled).
    static SceneRoot* Get(const Platform::Engine::Node& node);
    static SceneRoot* Get(const Platform::Engine::Component& component);

    // The scene starts to leave: no more input, marked unloading.
    void OnBeforeSceneUnload();
    // The scene was loaded or shown again: input on, no longer unloading.
    void OnAfterSceneLoad();
    // Tells every ISceneUnloadHandler on the root's node and its descendants (inactive ones
    // included), in the engine's order.
    void OnSceneUnload();

    // Each value reaches `onNext` only while the scene takes input; the handle is the caller's.
    template <class T>
    Platform::Rx::Disposable SubscribeWhereSceneIsInteractable(
        Platform::Rx::Observable<T> observable, std::function<void(const T&)> onNext) {
        Platform::Engine::WeakRef<SceneRoot> root(*this);
        return observable.Subscribe([root, onNext = std::move(onNext)](const T& value) {
            SceneRoot* current = root.Get();
            if (current != nullptr && current->isInteractable) onNext(value);
        });
    }

    // As above with an asynchronous handler. With `notInteractableWhileRunning` the scene takes
    // no input from the value's arrival until the handler's task has ended (however it ends);
    // otherwise the handler simply runs. A failure of the handler goes to the engine log.
    template <class T>
    Platform::Rx::Disposable SubscribeWhereSceneIsInteractable(
        Platform::Rx::Observable<T> observable,
        std::function<Platform::Tasks::Task<void>(const T&)> onNext,
        bool notInteractableWhileRunning) {
        Platform::Engine::WeakRef<SceneRoot> root(*this);
        return observable.Subscribe(
            [root, onNext = std::move(onNext), notInteractableWhileRunning](const T& value) {
                SceneRoot* current = root.Get();
                if (current == nullptr || !current->isInteractable) return;
                if (notInteractableWhileRunning) current->isInteractable = false;
                Platform::Tasks::Task<void> running;
                try {
                    running = onNext(value);
                } catch (...) {
                    running = Platform::Tasks::FromException(std::current_exception());
                }
                if (!notInteractableWhileRunning) {
                    Platform::Tasks::Forget(std::move(running));
                    return;
                }
                Platform::Tasks::Forget(RestoreWhenDone(root, std::move(running)));
            });
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { OnSceneUnload(); }

private:
    static Platform::Tasks::Task<void> RestoreWhenDone(Platform::Engine::WeakRef<SceneRoot> root,
                                                       Platform::Tasks::Task<void> running);

    bool isInteractable = true;
    bool isUnloadingOrUnloaded = true;
};

// The roots of one engine's scenes by scene name; see SceneRoot. A component of the node
// NodeName in the engine's persistent scene, made on first use.
class SceneRootRegistry final : public Platform::Engine::Component {
public:
    static constexpr const char* NodeName = "Scene Roots";

    static SceneRootRegistry& Of(Platform::Engine::Engine& engine);
    static SceneRootRegistry* TryOf(Platform::Engine::Engine& engine);

    // The entry of a scene name: false when there is none; `root` may be null (remembered none).
    bool TryGet(const std::string& sceneName, SceneRoot*& root) const;
    void Set(const std::string& sceneName, SceneRoot* root);
    void Remove(const std::string& sceneName);
    std::size_t Count() const noexcept { return roots.size(); }

private:
    std::map<std::string, Platform::Engine::WeakRef<SceneRoot>, std::less<>> roots;
};

// The click guard for any component of a scene: its scene root's guarded subscriptions. For a
// component whose scene has no scene root, values pass unguarded.
namespace SceneManagementExtensions {

inline SceneRoot* GetSceneRoot(const Platform::Engine::Component& component) {
    return SceneRoot::Get(component);
}

template <class T>
Platform::Rx::Disposable SubscribeWhereSceneIsInteractable(
    Platform::Rx::Observable<T> observable, const Platform::Engine::Component& componentInScene,
    std::function<void(const T&)> onNext) {
    if (SceneRoot* root = GetSceneRoot(componentInScene))
        return root->SubscribeWhereSceneIsInteractable<T>(std::move(observable), std::move(onNext));
    return observable.Subscribe(std::move(onNext));
}

template <class T>
Platform::Rx::Disposable SubscribeWhereSceneIsInteractable(
    Platform::Rx::Observable<T> observable, const Platform::Engine::Component& componentInScene,
    std::function<Platform::Tasks::Task<void>(const T&)> onNext, bool notInteractableWhileRunning) {
    if (SceneRoot* root = GetSceneRoot(componentInScene))
        return root->SubscribeWhereSceneIsInteractable<T>(std::move(observable), std::move(onNext),
                                                          notInteractableWhileRunning);
    return observable.Subscribe(
        [onNext = std::move(onNext)](const T& value) { Platform::Tasks::Forget(onNext(value)); });
}

}  // namespace SceneManagementExtensions

}  // namespace Qor::SceneManagement
