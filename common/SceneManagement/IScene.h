#pragma once
#include <memory>
#include <string>

#include "common/SceneManagement/IScreenTransition.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::SceneManagement {

// A scene the system may show: its engine scene name (also the container key of the scene and of
// its loader), the flag that says while it is wanted, its screen transitions and how it leaves.
class IScene {
public:
    using Flag = std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>;

    virtual ~IScene() = default;

    virtual const std::string& SceneName() const = 0;
    // True while the scene is wanted; the scene manager loads it then and unloads it otherwise.
    virtual const Flag& ShouldBeLoaded() const = 0;
    // The transitions wrapped around the unload and the load; null for none.
    virtual const std::shared_ptr<IScreenTransition>& HideTransition() const = 0;
    virtual const std::shared_ptr<IScreenTransition>& ShowTransition() const = 0;
    // Unloading only hides the scene; it stays loaded in the engine.
    virtual bool NeverFullyUnload() const = 0;
    // A pop-up that brings its own backdrop: the shared pop-up background is not needed for it.
    virtual bool HasOwnBackground() const = 0;

    // The first component of type T in the scene's root nodes (in the engine's order) or their
    // descendants, inactive nodes included; null when none holds one. When `engine` is null or
    // does not report the scene as loaded: the warning "GetComponentInScene null, because Scene
    // <name> is not loaded!" and null.
    template <class T>
    T* GetComponentInScene(const Platform::Engine::Engine* engine) const {
        const Platform::Engine::Scene scene =
            engine != nullptr ? engine->GetScene(SceneName()) : Platform::Engine::Scene();
        if (!scene.IsLoaded()) {
            Platform::Log::Warning("GetComponentInScene null, because Scene " + SceneName() +
                                   " is not loaded!");
            return nullptr;
        }
        for (Platform::Engine::Node* root : scene.RootNodes()) {
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        }
        return nullptr;
    }

    // As GetComponentInScene; true when it found a live component.
    template <class T>
    bool TryGetComponentInScene(const Platform::Engine::Engine* engine, T*& component) const {
        component = GetComponentInScene<T>(engine);
        return component != nullptr && component->IsAlive();
    }

protected:
    IScene() = default;
};

}  // namespace Qor::SceneManagement
